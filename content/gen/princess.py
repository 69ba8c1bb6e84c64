"""The princess: body pictures, the eye parts of the eye armature, and every
make-up layer, all drawn in model space (see model.py)."""
import math

import cairo

from common import (INK, WHITE, darker, lighter, mix, save, heart_path, star_path,
                    sparkle, rgb)
from model import (BODY_W, BODY_H, CX, EYE_C, EYE_DX, EYE_RX, EYE_RY, SKINS, layer_pic,
                   mpic)

EYES = [(EYE_C[0] - EYE_DX, EYE_C[1]), (EYE_C[0] + EYE_DX, EYE_C[1])]


def head_path(c):
    c.new_path()
    c.move_to(CX, 872)
    c.curve_to(CX + 112, 872, CX + 186, 800, CX + 186, 700)
    c.curve_to(CX + 186, 630, CX + 178, 572, CX + 152, 520)
    c.curve_to(CX + 120, 455, CX + 60, 428, CX, 428)
    c.curve_to(CX - 60, 428, CX - 120, 455, CX - 152, 520)
    c.curve_to(CX - 178, 572, CX - 186, 630, CX - 186, 700)
    c.curve_to(CX - 186, 800, CX - 112, 872, CX, 872)
    c.close_path()


def eye_path(c, ex, ey, grow=0.0):
    c.new_sub_path()
    c.save()
    c.translate(ex, ey)
    c.scale(EYE_RX + grow, EYE_RY + grow)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()


def skin_fill(sk, cx, cy, r):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgb(0, *sk["skin"])
    g.add_color_stop_rgb(0.7, *sk["skin"])
    g.add_color_stop_rgb(1, *sk["shade"])
    return g


def body(skin):
    sk = SKINS[skin]
    s, c = mpic((0, 0, BODY_W, BODY_H))
    ink = INK
    # arms and shoulders
    for side in (-1, 1):
        c.new_path()
        c.move_to(CX + side * 60, 350)
        c.curve_to(CX + side * 120, 345, CX + side * 160, 330, CX + side * 172, 290)
        c.curve_to(CX + side * 190, 220, CX + side * 200, 130, CX + side * 198, 70)
        c.line_to(CX + side * 160, 70)
        c.curve_to(CX + side * 158, 140, CX + side * 145, 220, CX + side * 130, 250)
        c.line_to(CX + side * 60, 250)
        c.close_path()
        c.set_source(skin_fill(sk, CX + side * 150, 260, 160))
        c.fill_preserve()
        c.set_source_rgb(*ink)
        c.set_line_width(5)
        c.stroke()
        # hand
        c.new_path()
        c.arc(CX + side * 180, 58, 26, 0, 2 * math.pi)
        c.set_source_rgb(*sk["skin"])
        c.fill_preserve()
        c.set_source_rgb(*ink)
        c.stroke()
    # torso with a plain camisole (the dress covers it)
    c.new_path()
    c.move_to(CX - 132, 0)
    c.curve_to(CX - 128, 120, CX - 140, 250, CX - 150, 330)
    c.curve_to(CX - 80, 352, CX + 80, 352, CX + 150, 330)
    c.curve_to(CX + 140, 250, CX + 128, 120, CX + 132, 0)
    c.close_path()
    c.set_source(skin_fill(sk, CX, 300, 190))
    c.fill_preserve()
    c.set_source_rgb(*ink)
    c.set_line_width(5)
    c.stroke()
    c.new_path()
    c.move_to(CX - 128, 0)
    c.curve_to(CX - 126, 120, CX - 128, 220, CX - 118, 290)
    c.curve_to(CX - 60, 300, CX + 60, 300, CX + 118, 290)
    c.curve_to(CX + 128, 220, CX + 126, 120, CX + 128, 0)
    c.close_path()
    c.set_source_rgb(1.0, 0.94, 0.97)
    c.fill_preserve()
    c.set_source_rgb(*ink)
    c.set_line_width(4)
    c.stroke()
    # neck
    c.new_path()
    c.move_to(CX - 46, 470)
    c.line_to(CX - 48, 350)
    c.curve_to(CX - 20, 330, CX + 20, 330, CX + 48, 350)
    c.line_to(CX + 46, 470)
    c.close_path()
    g = cairo.LinearGradient(0, 470, 0, 380)
    g.add_color_stop_rgb(0, *sk["shade"])
    g.add_color_stop_rgb(1, *sk["skin"])
    c.set_source(g)
    c.fill_preserve()
    c.set_source_rgb(*ink)
    c.set_line_width(5)
    c.stroke()
    # ears
    for side in (-1, 1):
        c.new_path()
        c.save()
        c.translate(CX + side * 178, 610)
        c.scale(30, 38)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        c.set_source_rgb(*sk["skin"])
        c.fill_preserve()
        c.set_source_rgb(*ink)
        c.set_line_width(5)
        c.stroke()
        c.new_path()
        c.arc(CX + side * 182, 610, 14, math.pi * 0.6, math.pi * 1.4) if side < 0 else \
            c.arc(CX + side * 182, 610, 14, -math.pi * 0.4, math.pi * 0.4)
        c.set_source_rgb(*sk["shade"])
        c.set_line_width(5)
        c.stroke()
    # head
    head_path(c)
    c.set_source(skin_fill(sk, CX, 650, 265))
    c.fill_preserve()
    c.set_source_rgb(*ink)
    c.set_line_width(6)
    c.stroke()
    # soft natural blush
    for side in (-1, 1):
        c.save()
        c.translate(CX + side * 120, 530)
        c.scale(40, 24)
        g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
        g.add_color_stop_rgba(0, *sk["cheek"], 0.35)
        g.add_color_stop_rgba(1, *sk["cheek"], 0)
        c.set_source(g)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.fill()
        c.restore()
    # eye whites with a soft top shadow
    for ex, ey in EYES:
        eye_path(c, ex, ey)
        g = cairo.LinearGradient(0, ey + EYE_RY, 0, ey - EYE_RY)
        g.add_color_stop_rgb(0, 0.86, 0.86, 0.95)
        g.add_color_stop_rgb(0.35, 1, 1, 1)
        g.add_color_stop_rgb(1, 1, 1, 1)
        c.set_source(g)
        c.fill_preserve()
        c.set_source_rgb(*mix(INK, sk["shade"], 0.4))
        c.set_line_width(3)
        c.stroke()
    # nose
    c.new_path()
    c.arc(CX, 548, 9, math.pi * 1.15, math.pi * 1.85)
    c.set_source_rgb(*darker(sk["shade"], 0.15))
    c.set_line_width(4)
    c.stroke()
    save(s, "mosp_skin_%d.png" % skin)


# ------------------------------------------------------------ eye parts
# Rectangles in model space; each is symmetric about the eye centre so the
# armature's bounding box is centred on EYE_C (see armatures.py).
PUPIL_RECT = (EYE_C[0] - 130, EYE_C[1] - 59, 260, 118)
MASK_RECT = (EYE_C[0] - 200, EYE_C[1] - 75, 400, 150)
LID_RECT = (EYE_C[0] - 133, EYE_C[1] - 60, 266, 128)
LASH_RECT = (EYE_C[0] - 134, EYE_C[1] - 12, 268, 76)


def iris(c, ex, ey, color, kind="round"):
    iy = ey - 4
    r = 36
    g = cairo.RadialGradient(ex, iy - 10, 2, ex, iy, r)
    g.add_color_stop_rgb(0, *lighter(color, 0.45))
    g.add_color_stop_rgb(0.7, *color)
    g.add_color_stop_rgb(1, *darker(color, 0.35))
    c.new_path()
    c.arc(ex, iy, r, 0, 2 * math.pi)
    c.set_source(g)
    c.fill_preserve()
    c.set_source_rgb(*darker(color, 0.55))
    c.set_line_width(3)
    c.stroke()
    c.new_path()
    if kind == "heart":
        c.save()
        c.translate(ex, iy)
        c.scale(1, -1)
        heart_path(c, 0, 0, 16)
        c.restore()
    elif kind == "star":
        c.save()
        c.translate(ex, iy)
        c.scale(1, -1)
        star_path(c, 0, 0, 21, 9, round_tips=0.15)
        c.restore()
    else:
        c.arc(ex, iy, 17, 0, 2 * math.pi)
    c.set_source_rgb(*darker(color, 0.75))
    c.fill()
    # shines (y up: the big one is up-left)
    c.new_path()
    c.arc(ex - 12, iy + 14, 10, 0, 2 * math.pi)
    c.set_source_rgba(1, 1, 1, 0.95)
    c.fill()
    c.new_path()
    c.arc(ex + 13, iy - 13, 5, 0, 2 * math.pi)
    c.fill()


PUPILS = [
    (rgb(70, 150, 240), "round"), (rgb(60, 180, 110), "round"), (rgb(150, 90, 220), "round"),
    (rgb(240, 90, 150), "heart"), (rgb(240, 170, 30), "star"), (rgb(40, 190, 200), "round"),
]


def pupil(idx, skin=None):
    s, c = mpic(PUPIL_RECT)
    if idx == 0:
        color, kind = SKINS[skin]["iris"], "round"
    else:
        color, kind = PUPILS[idx - 1]
    for ex, ey in EYES:
        iris(c, ex, ey, color, kind)
        if idx == 6:
            sparkle(c, ex + 16, ey + 10, 9)
    name = "mosp_pupil_0_%d.png" % skin if idx == 0 else "mosp_pupil_%d.png" % idx
    save(s, name)


def eyeskin2(skin):
    """Skin around the eyes, with eye-shaped holes: it trims the irises to the
    eye opening, so it fades out well inside the flat part of the face."""
    sk = SKINS[skin]
    s, c = mpic(MASK_RECT)
    for ex, ey in EYES:
        c.save()
        c.translate(ex, ey)
        c.scale(1.0, 0.96)
        g = cairo.RadialGradient(0, 0, 0, 0, 0, 70)
        g.add_color_stop_rgba(0, *sk["skin"], 1)
        g.add_color_stop_rgba(0.85, *sk["skin"], 1)
        g.add_color_stop_rgba(1, *sk["skin"], 0)
        c.set_source(g)
        c.arc(0, 0, 70, 0, 2 * math.pi)
        c.fill()
        c.restore()
    c.set_operator(cairo.OPERATOR_CLEAR)
    for ex, ey in EYES:
        eye_path(c, ex, ey, -1.0)
        c.fill()
    c.set_operator(cairo.OPERATOR_OVER)
    for ex, ey in EYES:
        eye_path(c, ex, ey)
        c.set_source_rgb(*mix(INK, sk["shade"], 0.4))
        c.set_line_width(3)
        c.stroke()
    save(s, "mosp_eyeskin2_%d.png" % skin)


def eyeskin1(skin):
    """The upper lid, closed: the armature shrinks it towards its top edge.
    It is the face's own skin colour, so half-way down it reads as the lid
    over the eye and never as a patch beside it; the moving lash line is its
    edge."""
    sk = SKINS[skin]
    s, c = mpic(LID_RECT)
    for ex, ey in EYES:
        eye_path(c, ex, ey, 3)
        c.set_source_rgb(*sk["skin"])
        c.fill()
    save(s, "mosp_eyeskin1_%d.png" % skin)


def lash_line(c, ex, ey, color, width=8, flicks=3, length=16):
    c.new_path()
    c.save()
    c.translate(ex, ey)
    c.scale(EYE_RX + 1, EYE_RY + 1)
    c.arc(0, 0, 1, math.radians(8), math.radians(172))
    c.restore()
    c.set_source_rgb(*color)
    c.set_line_width(width)
    c.stroke()
    side = 1 if ex > EYE_C[0] else -1
    for i in range(flicks):
        a = math.radians(20 + i * 18)
        ax = ex + side * (EYE_RX + 1) * math.cos(a)
        ay = ey + (EYE_RY + 1) * math.sin(a)
        c.new_path()
        c.move_to(ax, ay)
        c.curve_to(ax + side * length * 0.6, ay + length * 0.2, ax + side * length,
                   ay + length * 0.5, ax + side * length * 1.2, ay + length * 0.9)
        c.set_line_width(width * 0.6)
        c.stroke()


def eyelash_natural(skin):
    s, c = mpic(LASH_RECT)
    for ex, ey in EYES:
        lash_line(c, ex, ey, mix(INK, (0, 0, 0), 0.3))
    save(s, "mosp_eyelash_%d.png" % skin)


# ------------------------------------------------------------ make-up
def brow_shape(c, bx, by, side, thick=12, arch=10, length=78, style="arch"):
    x0 = bx - side * length * 0.5
    x1 = bx + side * length * 0.5
    c.new_path()
    if style == "straight":
        c.move_to(x0, by)
        c.curve_to(bx - side * 10, by + 4, bx + side * 10, by + 4, x1, by - 2)
    else:
        c.move_to(x0, by - arch * 0.3)
        c.curve_to(bx - side * 10, by + arch, bx + side * 14, by + arch, x1, by - arch * 0.6)
    c.set_line_width(thick)


BROWS = [
    dict(color=rgb(120, 70, 30), thick=13, arch=12, style="arch"),
    dict(color=rgb(40, 25, 20), thick=18, arch=4, style="straight"),
    dict(color=rgb(90, 50, 30), thick=8, arch=20, style="arch"),
    dict(color=rgb(245, 110, 170), thick=14, arch=12, style="arch"),
    dict(color=rgb(220, 170, 60), thick=12, arch=8, style="arch", feather=True),
    dict(color=rgb(150, 90, 220), thick=12, arch=14, style="arch", stars=True),
]


def brows(idx, skin=None):
    s, c = layer_pic("brows")
    if idx == 0:
        look = dict(color=SKINS[skin]["brow"], thick=12, arch=10, style="arch")
    else:
        look = BROWS[idx - 1]
    for side, (ex, _) in ((-1, EYES[0]), (1, EYES[1])):
        brow_shape(c, ex, 686, side, look["thick"], look["arch"], style=look["style"])
        c.set_source_rgb(*darker(look["color"], 0.3))
        c.set_line_width(look["thick"] + 4)
        c.stroke()
        brow_shape(c, ex, 686, side, look["thick"], look["arch"], style=look["style"])
        c.set_source_rgb(*look["color"])
        c.set_line_width(look["thick"])
        c.stroke()
        if look.get("feather"):
            for i in range(5):
                x = ex - side * 30 + side * i * 14
                c.new_path()
                c.move_to(x, 684)
                c.line_to(x + side * 6, 697)
                c.set_source_rgb(*lighter(look["color"], 0.3))
                c.set_line_width(3)
                c.stroke()
        if look.get("stars"):
            sparkle(c, ex + side * 44, 696, 9, (1, 0.9, 0.4))
    name = "mosp_eb_0_%d.png" % skin if idx == 0 else "mosp_eb_%d.png" % idx
    save(s, name)


def mouth_path(c, w=34, smile=14, top=8):
    x, y = 218.0, 488.0
    c.new_path()
    c.move_to(x - w, y + 6)
    c.curve_to(x - w * 0.6, y + 1, x - 10, y + 2, x, y - 1)
    c.curve_to(x + 10, y + 2, x + w * 0.6, y + 1, x + w, y + 6)
    c.curve_to(x + w * 0.7, y - smile * 1.5, x - w * 0.7, y - smile * 1.5, x - w, y + 6)
    c.close_path()


LIPS = [rgb(250, 110, 150), rgb(225, 40, 60), rgb(255, 120, 90), rgb(170, 70, 200),
        rgb(245, 60, 120), rgb(255, 150, 200)]


def lips(idx, skin=None):
    s, c = layer_pic("lips")
    color = SKINS[skin]["lip"] if idx == 0 else LIPS[idx - 1]
    if idx == 5:
        c.save()
        c.translate(218, 484)
        c.scale(1, -1)
        heart_path(c, 0, 0, 26)
        c.restore()
    else:
        mouth_path(c, w=30 if idx == 0 else 34)
    g = cairo.LinearGradient(0, 500, 0, 462)
    g.add_color_stop_rgb(0, *lighter(color, 0.2))
    g.add_color_stop_rgb(1, *darker(color, 0.2))
    c.set_source(g)
    c.fill_preserve()
    c.set_source_rgb(*darker(color, 0.5))
    c.set_line_width(3.5)
    c.stroke()
    # gloss
    c.new_path()
    c.save()
    c.translate(226, 474)
    c.scale(10, 4)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source_rgba(1, 1, 1, 0.75 if idx else 0.5)
    c.fill()
    if idx == 6:
        r = __import__("common").rng("lips6")
        for _ in range(14):
            sparkle(c, 218 + r.uniform(-26, 26), 480 + r.uniform(-8, 8), r.uniform(2, 4))
    name = "mosp_lg_0_%d.png" % skin if idx == 0 else "mosp_lg_%d.png" % idx
    save(s, name)


SHADOWS = [rgb(255, 120, 190), rgb(170, 110, 240), rgb(90, 170, 255), rgb(90, 210, 150),
           rgb(250, 190, 60), None]


def eyeshadow(idx):
    s, c = layer_pic("eyeshadow")
    for side, (ex, ey) in ((-1, EYES[0]), (1, EYES[1])):
        c.save()
        c.rectangle(ex - 100, ey - 6, 200, 120)
        c.clip()
        c.new_path()
        c.save()
        c.translate(ex + side * 6, ey + 4)
        c.scale(EYE_RX + 18, EYE_RY + 18)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        eye_path(c, ex, ey, 2)
        c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        c.clip()
        c.new_path()
        if SHADOWS[idx - 1] is None:
            g = cairo.LinearGradient(ex - 60, 0, ex + 60, 0)
            for i, col in enumerate([rgb(255, 100, 150), rgb(255, 200, 80), rgb(120, 220, 140),
                                     rgb(110, 170, 255), rgb(190, 120, 250)]):
                g.add_color_stop_rgba(i / 4.0, *col, 0.8)
        else:
            col = SHADOWS[idx - 1]
            g = cairo.LinearGradient(0, ey + EYE_RY + 20, 0, ey)
            g.add_color_stop_rgba(0, *col, 0.15)
            g.add_color_stop_rgba(0.5, *col, 0.85)
            g.add_color_stop_rgba(1, *col, 0.9)
        c.set_source(g)
        c.paint()
        rr = __import__("common").rng("es%d%d" % (idx, side))
        for _ in range(10):
            a = rr.uniform(0.2, 2.9)
            rad = rr.uniform(EYE_RX + 5, EYE_RX + 14)
            sparkle(c, ex + rad * math.cos(a), ey + 4 + rad * math.sin(a), rr.uniform(2, 4.5),
                    alpha=0.9)
        c.restore()
    save(s, "mosp_es_%d.png" % idx)


LASHES = [
    dict(color=(0.12, 0.05, 0.12), flicks=4, length=20),
    dict(color=(0.05, 0.02, 0.05), flicks=6, length=28, width=11),
    dict(color=rgb(130, 60, 200), flicks=5, length=24),
    dict(color=(0.12, 0.05, 0.12), flicks=4, length=20, hearts=True),
    dict(color=(0.12, 0.05, 0.12), flicks=5, length=22, sparkles=True),
    dict(color=(0.10, 0.04, 0.10), flicks=5, length=24, lower=True),
]


def eyelash(idx):
    look = LASHES[idx - 1]
    s, c = layer_pic("eyelash")
    for ex, ey in EYES:
        lash_line(c, ex, ey, look["color"], look.get("width", 9), look["flicks"],
                  look["length"])
        side = 1 if ex > EYE_C[0] else -1
        if look.get("lower"):
            for i in range(4):
                a = math.radians(-30 - i * 25)
                ax = ex + side * EYE_RX * math.cos(a)
                ay = ey + EYE_RY * math.sin(a)
                c.new_path()
                c.move_to(ax, ay)
                c.line_to(ax + side * 5, ay - 10)
                c.set_source_rgb(*look["color"])
                c.set_line_width(3)
                c.stroke()
        if look.get("hearts"):
            c.save()
            c.translate(ex + side * (EYE_RX + 22), ey + 44)
            c.scale(1, -1)
            heart_path(c, 0, 0, 9)
            c.restore()
            c.set_source_rgb(*rgb(255, 90, 150))
            c.fill()
        if look.get("sparkles"):
            sparkle(c, ex + side * (EYE_RX + 18), ey + 50, 11, rgb(255, 230, 120))
            sparkle(c, ex + side * (EYE_RX + 30), ey + 28, 7, rgb(255, 255, 255))
    save(s, "mosp_el_%d.png" % idx)


ROUGE = [rgb(255, 120, 150), rgb(255, 150, 110), rgb(255, 90, 130), rgb(255, 170, 60),
         rgb(240, 110, 110), rgb(250, 120, 200)]


def rouge(idx):
    s, c = layer_pic("rouge")
    col = ROUGE[idx - 1]
    for side in (-1, 1):
        cx, cy = CX + side * 118, 536
        if idx in (1, 2, 5, 6):
            c.save()
            c.translate(cx, cy)
            c.scale(44, 28)
            g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
            g.add_color_stop_rgba(0, *col, 0.75)
            g.add_color_stop_rgba(1, *col, 0)
            c.set_source(g)
            c.arc(0, 0, 1, 0, 2 * math.pi)
            c.fill()
            c.restore()
        if idx == 3:
            c.save()
            c.translate(cx, cy)
            c.scale(1, -1)
            heart_path(c, 0, 0, 20)
            c.restore()
            c.set_source_rgba(*col, 0.8)
            c.fill()
        if idx == 4:
            c.save()
            c.translate(cx, cy)
            star_path(c, 0, 0, 22, 10, round_tips=0.2)
            c.restore()
            c.set_source_rgba(*col, 0.85)
            c.fill()
        if idx == 5:
            for dx, dy in ((-14, 6), (0, 12), (12, 2), (-4, -6), (16, -10)):
                c.new_path()
                c.arc(cx + dx, cy + dy, 3, 0, 2 * math.pi)
                c.set_source_rgba(0.6, 0.3, 0.2, 0.7)
                c.fill()
        if idx == 6:
            c.new_path()
            for k in range(40):
                t = k / 39.0
                a = t * 4 * math.pi
                r = 4 + t * 18
                x, y = cx + r * math.cos(a), cy + r * math.sin(a)
                c.line_to(x, y) if k else c.move_to(x, y)
            c.set_source_rgba(1, 1, 1, 0.6)
            c.set_line_width(3)
            c.stroke()
        if idx in (1, 2):
            sparkle(c, cx + side * 14, cy + 12, 5, alpha=0.8)
    save(s, "mosp_rouge_%d.png" % idx)


def jobs():
    out = []
    for sk in range(3):
        out += [(body, sk), (eyeskin1, sk), (eyeskin2, sk), (eyelash_natural, sk),
                (pupil, 0, sk), (brows, 0, sk), (lips, 0, sk)]
    for i in range(1, 7):
        out += [(pupil, i), (brows, i), (lips, i), (eyeshadow, i), (eyelash, i), (rouge, i)]
    return out
