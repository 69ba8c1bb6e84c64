"""Data files: the colour tables, the level tips and the tool list sizes."""
import math
import plistlib

from common import out_path
from tools import SKIN_COLOURS, PEN_COLOURS, SPRAY_COLOURS
import variants

# One tip per level, with the level-mode voice line that speaks it.
TIPS = [
    ("Cut her long hair once with the scissors, just like in the picture.",
     "用剪刀把她的长头发剪短一次，和图片里一样吧。"),
    ("Give her the blue dress, just like in the picture.",
     "给公主换上蓝色的裙子，和图片里一样吧。"),
    ("Use the first hair styler on her long hair to make soft waves, like in the picture.",
     "用第一个卷发夹把她的长头发做成柔柔的波浪，和图片里一样吧。"),
    ("Pick the pink pen and colour all of her hair pink.",
     "选粉色的彩笔，把她的头发全都涂成粉色吧。"),
    ("Cut her long hair two times. Then give her the yellow dress and the golden heart "
     "necklace.",
     "把长头发剪两次，再给她穿上黄色的裙子，戴上金色的爱心项链吧。"),
    ("Curl the hair on both sides of her face with the blue styler, add heart earrings, then"
     " put a pink bow on top of her hair.",
     "用蓝色卷发夹把脸两边的头发都卷起来，戴上爱心耳环，最后在头顶放一个粉色蝴蝶结吧。"),
    ("Cut her long hair once. Then use the green curler on her long hair and on both locks "
     "by her face.",
     "把她的长头发剪一次。再用绿色卷发棒卷她的长头发和脸旁边的两缕头发。"),
    ("Make her eyes pretty: purple eye shadow, thick black eyelashes and pink heart eyes.",
     "把她的眼睛打扮漂亮：紫色眼影、浓浓的黑睫毛和粉色爱心眼睛。"),
    ("Cut her long hair twice, up to her shoulders. Then give her pink cheeks and red lips.",
     "把她的长头发剪两次，剪到肩膀。再给她画上粉粉的脸蛋和红红的嘴唇。"),
    ("Give her the sideways magic bangs, the flower crown, star earrings and the flower "
     "necklace.",
     "给她换上斜斜的魔法刘海，戴上花环、星星耳环和花朵项链。"),
    ("Braid all her hair with the comb and spray it all blue-green. Then put on the pearl "
     "necklace.",
     "用梳子把她的头发全部编成辫子，再用喷雾全部喷成蓝绿色。然后戴上珍珠项链。"),
    ("Make all her hair wavy with the red curler, then give her blue eye shadow, pink "
     "cheeks, pink lips and the purple dress. Last, put the butterfly on her hair.",
     "先用红色卷发棒把她的头发全部变成波浪，再画蓝色眼影、粉色脸蛋和粉色嘴唇，穿上紫色"
     "裙子。最后把蝴蝶戴在她的头发上。"),
    ("Brush all her hair with the pink brush, left and right, top and bottom, for braids and"
     " buns. Then put on the blue dress.",
     "用粉色梳子梳她所有的头发，左边右边、上面下面都要梳，变成辫子和发髻。再穿上蓝色的"
     "裙子。"),
    ("Brush all her hair with the blue brush, on both sides, for high pigtails. Add the "
     "heart earrings and red lip gloss.",
     "用蓝色梳子梳她所有的头发，两边都要梳，扎成高高的双马尾。再戴上爱心耳环，涂上红色"
     "唇彩。"),
    ("Comb all her hair with the purple comb, on both sides, for curls. Add purple eye "
     "shadow and a white flower on the left of her head.",
     "用紫色梳子梳她所有的头发，两边都要梳，变成卷发。再涂上紫色眼影，在她头的左边戴一"
     "朵白色小花。"),
    ("Give all her hair soft waves, on both sides. Put a pink heart on each side of her "
     "head, then the purple dress and the heart necklace.",
     "把她所有的头发都卷成柔柔的波浪，两边都要卷。在她头的两边各戴一颗粉色爱心，再穿上"
     "紫色裙子，戴上爱心项链。"),
    ("Cut her long hair twice and plait all of it. Colour all her hair pink until no yellow "
     "shows, then add pink eye shadow and heart cheeks.",
     "把她的长头发剪两次，再把所有头发都编成麻花辫。用画笔把头发全部涂成粉色，直到看不"
     "见黄色，再涂上粉色眼影和爱心腮红。"),
    ("The grand ball! Cut her hair once, make purple pigtails, then add make-up, two stars, "
     "a tiara, pearls and the lilac gown.",
     "盛大的舞会！剪一次头发，梳成紫色双马尾，再化妆，戴上两颗星星、小皇冠和珍珠，穿上"
     "淡紫色礼服。"),
]


def write(folder, name, obj):
    with open(out_path(folder, name), "wb") as f:
        plistlib.dump(obj, f, fmt=plistlib.FMT_XML, sort_keys=True)


def colour(c):
    return "%d|%d|%d" % c


def colours_values():
    tables = {}
    tables["colVal-1"] = {str(i): colour(c) for i, c in enumerate(SKIN_COLOURS)}
    tables["colVal-2"] = {str(i): colour(c or (255, 255, 255)) for i, c in enumerate(PEN_COLOURS)}
    tables["colVal-3"] = {str(i): colour(c or (255, 255, 255)) for i, c in enumerate(SPRAY_COLOURS)}
    assert len(PEN_COLOURS) == variants.COUNTS[2] and len(SPRAY_COLOURS) == variants.COUNTS[3]
    write("cols", "ColorsValues.plist", tables)


def tip_delay(en):
    """Enough time to hear the spoken tip, and a little more to read it."""
    return str(max(6, int(math.ceil(len(en.split()) * 0.42 + 3.5))))


# The tip box gives its text the whole width of the screen less 15 units at
# the left and 5 at the right, where the box's border is: lines are broken
# here so they end well inside it. The tip is drawn in "ec.ttf" at 27 units.
TIP_FONT_SIZE = 27
TIP_LINE = 720          # the longest line, in design units
TIP_LINE_ZH = 26        # characters; every one is a full-width glyph


def wrap_en(text):
    from PIL import ImageFont
    import os
    # the Debian original: the copy in resources/ may be being written meanwhile
    path = FONT_SOURCE if os.path.exists(FONT_SOURCE) else out_path("fonts", "ec.ttf")
    font = ImageFont.truetype(path, TIP_FONT_SIZE)
    lines, line = [], ""
    for word in text.split():
        longer = (line + " " + word) if line else word
        if line and font.getlength(longer) > TIP_LINE:
            lines.append(line)
            line = word
        else:
            line = longer
    return "\n".join(lines + [line])


def wrap_zh(text):
    """Breaks after TIP_LINE_ZH characters, never before a closing mark."""
    lines, line = [], ""
    for ch in text:
        if len(line) >= TIP_LINE_ZH and ch not in "，。、；：！？）」":
            lines.append(line)
            line = ""
        line += ch
    return "\n".join(lines + [line])


def level_tips():
    rows = []
    for lvl, (en, zh) in enumerate(TIPS):
        rows.append({"en": wrap_en(en), "zh": wrap_zh(zh), "sound": "Copymode:%03d" % (8 + lvl),
                     "delay": tip_delay(en)})
    write("datalist", "lvlTip.plist", rows)


def tool_variants():
    write("datalist", "toolVariants.plist",
          {str(k): v for k, v in sorted(variants.COUNTS.items())})


def jobs():
    return [(colours_values,), (level_tips,), (tool_variants,), (fonts,)]


FONT_SOURCE = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"
FONT_LICENCE = "/usr/share/doc/fonts-comic-neue/copyright"


def fonts():
    """ "ec.ttf" is a copy of Comic Neue Bold (SIL Open Font License) from the
    Debian package fonts-comic-neue; FreeType reads it whatever its suffix."""
    import os
    import shutil
    if not os.path.exists(FONT_SOURCE):
        return      # keep the committed copy
    shutil.copyfile(FONT_SOURCE, out_path("fonts", "ec.ttf"))
    shutil.copyfile(FONT_LICENCE, out_path("fonts", "ec.ttf.LICENSE"))
