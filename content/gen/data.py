"""Data files: the colour tables, the level tips and the tool list sizes."""
import math
import plistlib

from common import out_path
from tools import SKIN_COLOURS, PEN_COLOURS, SPRAY_COLOURS
import variants

# One tip per level, with the level-mode voice line that speaks it.
TIPS = [
    ("Welcome to your first level! Look at the picture and cut her hair to the same length.",
     "欢迎来到第一关！看看图片，把头发剪到一样长吧。"),
    ("Her hair grew too short? Use the magic bottle to make it long again!",
     "头发太短了？用魔法瓶让它再长长吧！"),
    ("Try the hair stylers to make soft waves, just like in the picture.",
     "试试卷发夹，做出和图片里一样的波浪吧。"),
    ("Pick a pretty colour with the pen and paint her hair.",
     "用彩笔挑一个漂亮的颜色，给头发涂上吧。"),
    ("Choose the same dress and a sparkly necklace for the princess.",
     "给公主选一样的裙子和闪亮的项链吧。"),
    ("Add hair clips on her hair. You can move them where you like!",
     "在头发上加几个发夹，你可以随意移动它们哦！"),
    ("New tools! Give her curls and ringlets like the picture.",
     "新工具来啦！像图片一样给她做卷卷的头发吧。"),
    ("Look at her eyes. Choose the same eye shadow and eyelashes.",
     "看看她的眼睛，选一样的眼影和睫毛吧。"),
    ("Pick pretty eyes and rosy cheeks for the princess.",
     "给公主挑一双漂亮的眼睛和粉粉的脸蛋吧。"),
    ("A shiny lip gloss and a lovely hat will make her perfect.",
     "亮晶晶的唇彩和可爱的帽子会让她更完美。"),
    ("Use the spray to give her hair a rainbow of colours!",
     "用喷雾给头发喷上彩虹的颜色吧！"),
    ("Try the magic bangs and find the ones in the picture.",
     "试试魔法刘海，找到图片里的那一款吧。"),
    ("All the tools are ready! Braid her hair like the picture.",
     "所有工具都准备好了！像图片一样给她编辫子吧。"),
    ("Make a cute bun on top of her head with the combs.",
     "用梳子在头顶做一个可爱的发髻吧。"),
    ("A ponytail day! Style her hair and pick the earrings.",
     "今天扎马尾！做好发型，再挑一对耳环吧。"),
    ("Pigtails and bows! Look closely at every detail.",
     "双马尾和蝴蝶结！仔细看看每一个细节哦。"),
    ("Almost a royal stylist! Copy the hair, the face and the dress.",
     "你快成为皇家造型师啦！发型、妆容和裙子都要一样哦。"),
    ("The last level! Make her the most beautiful princess of all.",
     "最后一关啦！让她成为最美丽的公主吧。"),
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


def level_tips():
    rows = []
    for lvl, (en, zh) in enumerate(TIPS):
        rows.append({"en": en, "zh": zh, "sound": "Copymode:%03d" % (8 + lvl),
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
