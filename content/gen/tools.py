"""The tool shelf, its 27 tool icons (with shadows and the clamp stylers' two
jaws), the dye pen and spray, the brushes, the detail panel's frames and
swatches, and the trim banner's buttons."""
import math

import cairo

from common import (INK, WHITE, PINK, HOTPINK, LILAC, MINT, SKY, LEMON, GOLD, CORAL, PEACH,
                    darker, lighter, mix, rgb, surface, save, rounded_rect, fill_glossy, draw_text,
                    sparkle, star_path, heart_path, flower_path)
from ui import round_button, glyph_fill

ICON = 140
DW = 768

# Colour tables (entry index -> colour). Pen and spray share their first seven
# colours so that the numbered swatch pictures are right for both lists.
SKIN_COLOURS = [(255, 222, 202), (237, 181, 140), (163, 107, 77)]
PEN_COLOURS = [None, (255, 105, 180), (235, 50, 60), (255, 150, 40), (255, 225, 60),
               (80, 200, 90), (40, 200, 200), (60, 120, 240), (150, 80, 220), (230, 60, 200),
               (140, 80, 40), (40, 30, 50)]
SPRAY_COLOURS = PEN_COLOURS[:8] + [(1, 1, 1), (2, 2, 2)]
RAINBOW = [rgb(255, 90, 120), rgb(255, 170, 60), rgb(255, 235, 90), rgb(100, 210, 120),
           rgb(80, 160, 255), rgb(170, 110, 240)]


def icon_surface():
    s, c = surface(ICON, ICON)
    return s, c


def diag(c, angle=-45):
    """Tools are drawn upright around (0, 0) and turned to point up-left."""
    c.translate(ICON / 2, ICON / 2)
    c.rotate(math.radians(angle))


# ------------------------------------------------------------ tool drawings (local, upright)


def draw_scissors(c):
    for side in (-1, 1):
        c.save()
        c.rotate(side * 0.18)
        c.new_path()
        c.move_to(0, 4)
        c.curve_to(side * 10, -20, side * 8, -50, side * 2, -62)
        c.curve_to(-side * 4, -40, -side * 4, -10, 0, 4)
        c.close_path()
        fill_glossy(c, rgb(225, 230, 245), (-12, -62, 12, 4), lw=3.5)
        c.new_path()
        c.arc(side * 14, 34, 16, 0, 2 * math.pi)
        c.new_sub_path()
        c.arc_negative(side * 14, 34, 8, 2 * math.pi, 0)
        fill_glossy(c, HOTPINK, (side * 14 - 16, 18, side * 14 + 16, 50), lw=3.5)
        c.new_path()
        c.move_to(0, 4)
        c.line_to(side * 10, 22)
        c.set_source_rgb(*INK)
        c.set_line_width(9)
        c.stroke_preserve()
        c.set_source_rgb(*HOTPINK)
        c.set_line_width(5)
        c.stroke()
        c.restore()
    c.new_path()
    c.arc(0, 4, 5, 0, 2 * math.pi)
    fill_glossy(c, GOLD, (-5, -1, 5, 9), lw=2.5, gloss=False)


def draw_bottle(c):
    c.new_path()
    c.move_to(-14, -40)
    c.line_to(-14, -22)
    c.curve_to(-40, -10, -42, 40, -20, 52)
    c.line_to(20, 52)
    c.curve_to(42, 40, 40, -10, 14, -22)
    c.line_to(14, -40)
    c.close_path()
    fill_glossy(c, MINT, (-42, -40, 42, 52))
    rounded_rect(c, -18, -58, 36, 20, 6)
    fill_glossy(c, HOTPINK, (-18, -58, 18, -38), lw=3.5)
    heart_path(c, 0, 16, 14)
    c.set_source_rgb(*WHITE)
    c.fill()
    sparkle(c, 22, -30, 9, LEMON)


def draw_clamp(c, color, pattern):
    """A hair styler: two long arms joined at the handle."""
    for side in (-1, 1):
        rounded_rect(c, side * 4 - (14 if side < 0 else 0), -62, 14, 84, 7)
        fill_glossy(c, color, (-18, -62, 18, 22), lw=3.5)
    rounded_rect(c, -12, 14, 24, 50, 10)
    fill_glossy(c, darker(color, 0.1), (-12, 14, 12, 64), lw=3.5)
    for k in range(5):
        y = -52 + k * 14
        if pattern == "dots":
            c.new_path()
            c.arc(-11, y, 3, 0, 2 * math.pi)
            c.new_sub_path()
            c.arc(11, y, 3, 0, 2 * math.pi)
        elif pattern == "wave":
            c.new_path()
            c.move_to(-16, y)
            c.curve_to(-12, y - 5, -8, y + 5, -4, y)
        elif pattern == "zig":
            c.new_path()
            c.move_to(-16, y)
            c.line_to(-10, y - 5)
            c.line_to(-4, y)
        elif pattern == "stars":
            star_path(c, -10, y, 5, 2)
        else:
            heart_path(c, -10, y, 4)
        c.set_source_rgb(*WHITE)
        c.set_line_width(2)
        if pattern in ("dots", "stars", "hearts"):
            c.fill()
        else:
            c.stroke()
    c.new_path()
    c.arc(0, 56, 5, 0, 2 * math.pi)
    c.set_source_rgb(*WHITE)
    c.fill()


HAIR_SAMPLE = rgb(240, 190, 60)


def draw_hair_sample(c, kind):
    """A lock of hair beside a clamp styler, shaped the way that styler leaves
    the hair, so the five clamps say what each does and not just their colour.
    Drawn in icon space, in the corner the tilted tool leaves free."""
    x, top, bottom = 110, 15, 82
    c.save()
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.new_path()
    if kind == "wave":
        c.move_to(x, top)
        for k in range(24 + 1):
            t = k / 24.0
            c.line_to(x + 9 * math.sin(t * math.pi * 3), top + (bottom - top) * t)
    elif kind == "curl":   # round curls, each with its spiral
        for k in range(3):
            cx, cy = x + (6 if k % 2 else -2), top + 11 + k * 22
            c.new_path()
            c.arc(cx, cy, 13, 0, 2 * math.pi)
            c.set_source_rgb(*HAIR_SAMPLE)
            c.fill_preserve()
            c.set_source_rgb(*INK)
            c.set_line_width(3.5)
            c.stroke()
            c.new_path()
            c.arc(cx, cy, 6, 0.6, 5.2)
            c.set_line_width(3)
            c.stroke()
        c.restore()
        return
    elif kind == "zig":
        c.move_to(x, top)
        for k in range(1, 7):
            c.line_to(x + (9 if k % 2 else -9), top + (bottom - top) * k / 6.0)
    elif kind == "ringlet":
        c.move_to(x, top)
        for k in range(60 + 1):
            t = k / 60.0
            a = t * math.pi * 8
            c.line_to(x + 11 * math.sin(a), top + (bottom - top) * t - 5 * math.cos(a))
    else:  # a flick: straight down, then out and up at the end
        c.move_to(x - 6, top)
        c.curve_to(x - 8, top + 40, x - 6, bottom - 8, x + 4, bottom - 2)
        c.curve_to(x + 14, bottom + 2, x + 22, bottom - 8, x + 24, bottom - 18)
    for width, col in ((17, INK), (11, HAIR_SAMPLE), (3, lighter(HAIR_SAMPLE, 0.55))):
        c.set_source_rgb(*col)
        c.set_line_width(width)
        c.stroke_preserve()
    c.new_path()
    c.restore()


def draw_comb(c, color, kind):
    if kind == "brush":
        rounded_rect(c, -22, -62, 44, 62, 20)
        fill_glossy(c, color, (-22, -62, 22, 0))
        for j in range(4):
            for i in range(3):
                c.new_path()
                c.arc(-12 + i * 12, -50 + j * 13, 3.5, 0, 2 * math.pi)
                c.set_source_rgb(*WHITE)
                c.fill()
        rounded_rect(c, -9, -2, 18, 62, 9)
        fill_glossy(c, darker(color, 0.1), (-9, -2, 9, 60), lw=3.5)
    elif kind == "round":
        rounded_rect(c, -18, -64, 36, 80, 16)
        fill_glossy(c, rgb(255, 250, 245), (-18, -64, 18, 16), lw=3.5)
        for j in range(6):
            c.new_path()
            c.move_to(-24, -56 + j * 13)
            c.line_to(24, -56 + j * 13)
            c.set_source_rgb(*color)
            c.set_line_width(5)
            c.stroke()
        rounded_rect(c, -9, 14, 18, 48, 9)
        fill_glossy(c, color, (-9, 14, 9, 62), lw=3.5)
    else:
        n = 9 if kind == "fine" else 6
        c.new_path()
        c.move_to(-16, -64)
        c.line_to(0, -64)
        c.line_to(0, 62)
        c.line_to(-16, 62)
        c.close_path()
        fill_glossy(c, color, (-16, -64, 0, 62), lw=3.5)
        for k in range(n):
            y = -58 + k * (116.0 / (n - 1))
            rounded_rect(c, 0, y - 3, 24, 6, 3)
            fill_glossy(c, color, (0, y - 3, 24, y + 3), lw=2.5, gloss=False)
        if kind == "heart":
            heart_path(c, -8, -20, 6)
            c.set_source_rgb(*WHITE)
            c.fill()


def draw_pen_tool(c, tip=HOTPINK):
    rounded_rect(c, -12, -30, 24, 90, 8)
    fill_glossy(c, rgb(255, 250, 252), (-12, -30, 12, 60), lw=3.5)
    c.new_path()
    c.move_to(-12, -30)
    c.line_to(0, -62)
    c.line_to(12, -30)
    c.close_path()
    fill_glossy(c, tip, (-12, -62, 12, -30), lw=3.5)
    rounded_rect(c, -12, 20, 24, 14, 4)
    c.set_source_rgb(*tip)
    c.fill()


def draw_spray(c):
    rounded_rect(c, -28, -20, 56, 82, 18)
    g = cairo.LinearGradient(-28, 0, 28, 0)
    for i, col in enumerate(RAINBOW):
        g.add_color_stop_rgb(i / 5.0, *col)
    c.set_source(g)
    c.fill_preserve()
    c.set_source_rgb(*INK)
    c.set_line_width(4)
    c.stroke()
    rounded_rect(c, -14, -44, 28, 26, 6)
    fill_glossy(c, rgb(240, 240, 250), (-14, -44, 14, -18), lw=3.5)
    rounded_rect(c, -30, -52, 22, 12, 5)
    fill_glossy(c, HOTPINK, (-30, -52, -8, -40), lw=3)
    for k in range(4):
        sparkle(c, -42 - k * 5, -60 + k * 6, 4)


def draw_wand(c):
    c.new_path()
    c.move_to(0, 62)
    c.line_to(0, -20)
    c.set_source_rgb(*INK)
    c.set_line_width(11)
    c.stroke_preserve()
    c.set_source_rgb(*LILAC)
    c.set_line_width(6)
    c.stroke()
    star_path(c, 0, -38, 30, 13, round_tips=0.15)
    fill_glossy(c, LEMON, (-30, -68, 30, -8))
    sparkle(c, -30, -60, 9)
    sparkle(c, 28, -12, 7)
    # a lock of hair curling around the wand
    c.new_path()
    c.move_to(-22, 40)
    c.curve_to(20, 30, -20, 10, 18, 0)
    c.set_source_rgb(*GOLD)
    c.set_line_width(8)
    c.stroke()


def draw_brow_pencil(c):
    rounded_rect(c, -8, -40, 16, 100, 5)
    fill_glossy(c, rgb(160, 110, 70), (-8, -40, 8, 60), lw=3.5)
    c.new_path()
    c.move_to(-8, -40)
    c.line_to(0, -64)
    c.line_to(8, -40)
    c.close_path()
    fill_glossy(c, rgb(250, 220, 180), (-8, -64, 8, -40), lw=3)
    c.new_path()
    c.move_to(-3, -52)
    c.line_to(0, -64)
    c.line_to(3, -52)
    c.close_path()
    c.set_source_rgb(0.25, 0.15, 0.1)
    c.fill()


def draw_palette(c):
    rounded_rect(c, -52, -36, 104, 72, 18)
    fill_glossy(c, rgb(255, 245, 250), (-52, -36, 52, 36))
    for k, col in enumerate([PINK, LILAC, SKY, MINT, LEMON, CORAL]):
        x = -32 + (k % 3) * 32
        y = -12 + (k // 3) * 26
        c.new_path()
        c.arc(x, y, 12, 0, 2 * math.pi)
        fill_glossy(c, col, (x - 12, y - 12, x + 12, y + 12), lw=2.5)


def draw_mascara(c):
    rounded_rect(c, -12, -10, 24, 72, 8)
    fill_glossy(c, HOTPINK, (-12, -10, 12, 62))
    rounded_rect(c, -4, -60, 8, 52, 3)
    fill_glossy(c, rgb(60, 40, 60), (-4, -60, 4, -8), lw=2.5, gloss=False)
    for k in range(8):
        y = -58 + k * 6
        c.new_path()
        c.move_to(-10, y)
        c.line_to(10, y)
        c.set_source_rgb(0.1, 0.05, 0.1)
        c.set_line_width(2)
        c.stroke()


def draw_eye_icon(c):
    c.new_path()
    c.move_to(-56, 0)
    c.curve_to(-30, -40, 30, -40, 56, 0)
    c.curve_to(30, 40, -30, 40, -56, 0)
    c.close_path()
    fill_glossy(c, WHITE, (-56, -30, 56, 30), gloss=False)
    c.new_path()
    c.arc(0, 0, 24, 0, 2 * math.pi)
    fill_glossy(c, SKY, (-24, -24, 24, 24), lw=3)
    c.new_path()
    c.arc(0, 0, 11, 0, 2 * math.pi)
    c.set_source_rgb(*INK)
    c.fill()
    c.new_path()
    c.arc(-8, -8, 6, 0, 2 * math.pi)
    c.set_source_rgb(*WHITE)
    c.fill()
    for k in range(5):
        a = math.pi * (1.15 + k * 0.175)
        c.new_path()
        c.move_to(52 * math.cos(a), 30 * math.sin(a))
        c.line_to(64 * math.cos(a), 44 * math.sin(a))
        c.set_source_rgb(*INK)
        c.set_line_width(4)
        c.stroke()


def draw_blush(c):
    c.new_path()
    c.arc(0, 22, 34, 0, 2 * math.pi)
    fill_glossy(c, rgb(255, 245, 250), (-34, -12, 34, 56))
    c.new_path()
    c.arc(0, 22, 24, 0, 2 * math.pi)
    fill_glossy(c, rgb(255, 140, 170), (-24, -2, 24, 46), lw=3)
    rounded_rect(c, -6, -64, 12, 40, 5)
    fill_glossy(c, LILAC, (-6, -64, 6, -24), lw=3)
    c.new_path()
    c.move_to(-14, -22)
    c.curve_to(-16, -10, 16, -10, 14, -22)
    c.line_to(6, -26)
    c.line_to(-6, -26)
    c.close_path()
    fill_glossy(c, rgb(250, 210, 170), (-16, -28, 16, -10), lw=3)


def draw_lipstick(c):
    rounded_rect(c, -16, 0, 32, 62, 6)
    fill_glossy(c, GOLD, (-16, 0, 16, 62))
    rounded_rect(c, -12, -20, 24, 24, 4)
    fill_glossy(c, rgb(230, 230, 240), (-12, -20, 12, 4), lw=3)
    c.new_path()
    c.move_to(-10, -20)
    c.line_to(-10, -48)
    c.line_to(10, -62)
    c.line_to(10, -20)
    c.close_path()
    fill_glossy(c, rgb(240, 50, 100), (-10, -62, 10, -20), lw=3.5)


def draw_crown(c):
    c.new_path()
    c.move_to(-50, 30)
    for x, y in ((-56, -30), (-28, -4), (0, -44), (28, -4), (56, -30), (50, 30)):
        c.line_to(x, y)
    c.close_path()
    fill_glossy(c, GOLD, (-56, -44, 56, 30))
    for x in (-56, 0, 56):
        c.new_path()
        c.arc(x, -36 if x else -50, 7, 0, 2 * math.pi)
        c.set_source_rgb(*WHITE)
        c.fill_preserve()
        c.set_source_rgb(*INK)
        c.set_line_width(2.5)
        c.stroke()
    heart_path(c, 0, 10, 11)
    fill_glossy(c, HOTPINK, (-14, 0, 14, 22), lw=2.5, gloss=False)


def draw_bow_clip(c):
    from wear import bow
    c.save()
    c.scale(1, -1)
    bow(c, 0, 0, 40, HOTPINK)
    c.restore()
    sparkle(c, 44, -34, 10, LEMON)


def draw_earring_icon(c):
    for dx in (-22, 22):
        c.new_path()
        c.arc(dx, -40, 6, 0, 2 * math.pi)
        c.set_source_rgb(*GOLD)
        c.fill()
        c.new_path()
        c.move_to(dx, -40)
        c.line_to(dx, -10)
        c.set_source_rgb(*GOLD)
        c.set_line_width(4)
        c.stroke()
        heart_path(c, dx, 14, 18)
        fill_glossy(c, HOTPINK if dx < 0 else SKY, (dx - 24, -6, dx + 24, 32), lw=3)


def draw_hanger_dress(c):
    c.new_path()
    c.move_to(0, -62)
    c.curve_to(14, -62, 14, -46, 0, -44)
    c.move_to(0, -44)
    c.line_to(-46, -24)
    c.line_to(46, -24)
    c.close_path()
    c.set_source_rgb(*INK)
    c.set_line_width(5)
    c.stroke()
    c.new_path()
    c.move_to(-26, -24)
    c.line_to(26, -24)
    c.line_to(22, 2)
    c.line_to(52, 60)
    c.line_to(-52, 60)
    c.line_to(-22, 2)
    c.close_path()
    fill_glossy(c, PINK, (-52, -24, 52, 60))
    for k in range(5):
        c.new_path()
        c.arc(-36 + k * 18, 48, 4, 0, 2 * math.pi)
        c.set_source_rgb(*WHITE)
        c.fill()


def draw_necklace_icon(c):
    c.new_path()
    c.arc(0, -16, 44, 0.15 * math.pi, 0.85 * math.pi)
    c.set_source_rgb(*INK)
    c.set_line_width(9)
    c.stroke_preserve()
    c.set_source_rgb(*GOLD)
    c.set_line_width(5)
    c.stroke()
    for k in range(9):
        a = math.pi * (0.15 + 0.7 * k / 8)
        x, y = 44 * math.cos(a), -16 + 44 * math.sin(a)
        c.new_path()
        c.arc(x, y, 7, 0, 2 * math.pi)
        fill_glossy(c, WHITE, (x - 7, y - 7, x + 7, y + 7), lw=2.5, gloss=False)
    from wear import gem
    c.save()
    c.scale(1, -1)
    gem(c, 0, -40, 16, SKY)
    c.restore()


def draw_camera_icon(c):
    rounded_rect(c, -56, -32, 112, 76, 18)
    fill_glossy(c, SKY, (-56, -32, 56, 44))
    rounded_rect(c, -22, -46, 44, 18, 6)
    fill_glossy(c, darker(SKY, 0.1), (-22, -46, 22, -28), lw=3)
    c.new_path()
    c.arc(0, 6, 28, 0, 2 * math.pi)
    fill_glossy(c, WHITE, (-28, -22, 28, 34), lw=3.5, gloss=False)
    c.new_path()
    c.arc(0, 6, 18, 0, 2 * math.pi)
    fill_glossy(c, rgb(90, 120, 200), (-18, -12, 18, 24), lw=3)
    c.new_path()
    c.arc(38, -18, 6, 0, 2 * math.pi)
    c.set_source_rgb(*LEMON)
    c.fill()
    heart_path(c, -38, -16, 6)
    c.set_source_rgb(*HOTPINK)
    c.fill()


def draw_skin_icon(c):
    for k, col in enumerate(SKIN_COLOURS):
        x = -36 + k * 36
        c.new_path()
        c.arc(x, 10, 26, 0, 2 * math.pi)
        fill_glossy(c, rgb(*col), (x - 26, -16, x + 26, 36), lw=3.5)
        for dx in (-8, 8):
            c.new_path()
            c.arc(x + dx, 6, 3.5, 0, 2 * math.pi)
            c.set_source_rgb(*INK)
            c.fill()
        c.new_path()
        c.arc(x, 14, 8, 0.2, math.pi - 0.2)
        c.set_source_rgb(*INK)
        c.set_line_width(2.5)
        c.stroke()
    star_path(c, 0, -42, 18, 8, round_tips=0.2)
    fill_glossy(c, LEMON, (-18, -60, 18, -24), lw=3)


CLAMPS = {4: (HOTPINK, "wave"), 5: (SKY, "dots"), 6: (LILAC, "zig"), 7: (MINT, "stars"),
          8: (CORAL, "hearts")}
# What each clamp does to the hair (styles 2 to 6): shown as a lock beside it.
CLAMP_RESULT = {4: "wave", 5: "curl", 6: "zig", 7: "ringlet", 8: "flick"}
COMBS = {9: (rgb(250, 170, 60), "plain"), 10: (PINK, "brush"), 11: (SKY, "round"),
         12: (LILAC, "heart")}

# Tools that point at the hair are tilted up-left; the others stand upright.
DRAW = {
    1: (draw_skin_icon, 0), 2: (draw_scissors, -45), 3: (draw_bottle, 0),
    13: (draw_pen_tool, -45), 14: (draw_spray, 0), 15: (draw_wand, -30), 16: (draw_brow_pencil, -45),
    17: (draw_palette, 0), 18: (draw_mascara, -30), 19: (draw_eye_icon, 0), 20: (draw_blush, -20),
    21: (draw_lipstick, -20), 22: (draw_crown, 0), 23: (draw_bow_clip, 0),
    24: (draw_earring_icon, 0), 25: (draw_hanger_dress, 0), 26: (draw_necklace_icon, 0),
    27: (draw_camera_icon, 0),
}


def tool_icon(t):
    s, c = icon_surface()
    if t in CLAMPS:
        draw_hair_sample(c, CLAMP_RESULT[t])
        diag(c, -45)
        draw_clamp(c, *CLAMPS[t])
    elif t in COMBS:
        diag(c, -45)
        draw_comb(c, *COMBS[t])
    else:
        fn, ang = DRAW[t]
        diag(c, ang)
        fn(c)
    save(s, "tsv_toolIcon_%d.png" % t)


def tool_shadow(t):
    """A soft shadow on the shelf, the icon's size, centred under it."""
    s, c = icon_surface()
    c.save()
    c.translate(ICON / 2 + 6, ICON * 0.84)
    c.scale(ICON * 0.36, ICON * 0.09)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    g.add_color_stop_rgba(0, 0.3, 0.1, 0.3, 0.45)
    g.add_color_stop_rgba(1, 0.3, 0.1, 0.3, 0)
    c.set_source(g)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.fill()
    c.restore()
    save(s, "tsv_toolIcon_%ds.png" % t)


def clamp_jaw(t, front):
    """The two jaws of a clamp styler as they close on the hair: the back jaw
    lies behind the hair, the front one is turned open and shut on it."""
    color, pattern = CLAMPS[t]
    s, c = icon_surface()
    diag(c, -45)
    x = 4 if front else -18
    col = color if front else darker(color, 0.18)
    rounded_rect(c, x, -62, 14, 84, 7)
    fill_glossy(c, col, (x, -62, x + 14, 22), lw=3.5)
    for k in range(5):
        y = -52 + k * 14
        c.new_path()
        c.arc(x + 7, y, 2.5, 0, 2 * math.pi)
        c.set_source_rgb(*WHITE)
        c.fill()
    if front:
        rounded_rect(c, -12, 14, 24, 50, 10)
        fill_glossy(c, darker(color, 0.1), (-12, 14, 12, 64), lw=3.5)
    save(s, "tsv_toolIcon_%d%s.png" % (t, "b" if front else "a"))


def tsv_bg():
    w, h = DW, 210
    s, c = surface(w, h)
    rounded_rect(c, -20, 14, w + 40, h + 20, 40)
    g = cairo.LinearGradient(0, 14, 0, h)
    g.add_color_stop_rgb(0, *rgb(255, 240, 248))
    g.add_color_stop_rgb(1, *rgb(255, 205, 228))
    c.set_source(g)
    c.fill_preserve()
    c.set_source_rgb(*INK)
    c.set_line_width(5)
    c.stroke()
    rounded_rect(c, -20, 4, w + 40, 26, 13)
    fill_glossy(c, HOTPINK, (-20, 4, w + 20, 30), lw=4)
    for x in range(24, w, 48):
        c.new_path()
        c.arc(x, 17, 4, 0, 2 * math.pi)
        c.set_source_rgb(*WHITE)
        c.fill()
    c.rectangle(0, 150, w, 8)
    c.set_source_rgba(*HOTPINK, 0.25)
    c.fill()
    save(s, "tsv_bg.png")


def tsv_go(name, up):
    w, h = 96, 64
    s, c = surface(w, h)
    rounded_rect(c, 4, 4, w - 8, h - 8, 22)
    fill_glossy(c, HOTPINK, (4, 4, w - 4, h - 4), lw=4)
    c.new_path()
    k = -1 if up else 1
    c.move_to(w / 2 - 18, h / 2 - 8 * k)
    c.line_to(w / 2, h / 2 + 10 * k)
    c.line_to(w / 2 + 18, h / 2 - 8 * k)
    c.set_source_rgb(*INK)
    c.set_line_width(11)
    c.stroke_preserve()
    c.set_source_rgb(*WHITE)
    c.set_line_width(6)
    c.stroke()
    save(s, name)


def pen_picture():
    """The pen that follows the finger: the nib at the top (tinted by
    "tsv_pen_col.png"), drawn upright; the game turns it."""
    w, h = 60, 200
    s, c = surface(w, h)
    rounded_rect(c, 12, 46, 36, 150, 12)
    fill_glossy(c, rgb(255, 250, 252), (12, 46, 48, 196), lw=4)
    rounded_rect(c, 12, 150, 36, 16, 6)
    c.set_source_rgb(*HOTPINK)
    c.fill()
    c.new_path()
    c.move_to(12, 50)
    c.line_to(30, 4)
    c.line_to(48, 50)
    c.close_path()
    c.set_source_rgb(0.85, 0.85, 0.88)
    c.fill_preserve()
    c.set_source_rgb(*INK)
    c.set_line_width(4)
    c.stroke()
    save(s, "tsv_pen.png")
    t, tc = surface(40, 50)
    tc.new_path()
    tc.move_to(2, 48)
    tc.line_to(20, 2)
    tc.line_to(38, 48)
    tc.close_path()
    tc.set_source_rgb(0.97, 0.97, 0.97)
    tc.fill_preserve()
    tc.set_source_rgb(0.55, 0.55, 0.55)
    tc.set_line_width(3)
    tc.stroke()
    save(t, "tsv_pen_col.png")


def spray_picture():
    w, h = 120, 160
    s, c = surface(w, h)
    c.translate(w / 2 + 6, h / 2 + 8)
    c.scale(1.1, 1.1)
    draw_spray(c)
    save(s, "tsv_penFb.png")


def brush(name, n, speckled):
    """White stamps (the game tints them)."""
    s, c = surface(n, n)
    if speckled:
        from common import rng
        r = rng(name)
        for _ in range(60):
            a = r.uniform(0, 2 * math.pi)
            d = r.uniform(0, n * 0.42) * math.sqrt(r.random())
            c.new_path()
            c.arc(n / 2 + d * math.cos(a), n / 2 + d * math.sin(a), r.uniform(1.2, 3), 0, 2 * math.pi)
            c.set_source_rgba(1, 1, 1, r.uniform(0.5, 1))
            c.fill()
        g = cairo.RadialGradient(n / 2, n / 2, 0, n / 2, n / 2, n / 2)
        g.add_color_stop_rgba(0, 1, 1, 1, 0.5)
        g.add_color_stop_rgba(1, 1, 1, 1, 0)
        c.set_source(g)
        c.paint()
    else:
        g = cairo.RadialGradient(n / 2, n / 2, 0, n / 2, n / 2, n / 2)
        g.add_color_stop_rgba(0, 1, 1, 1, 1)
        g.add_color_stop_rgba(0.6, 1, 1, 1, 0.9)
        g.add_color_stop_rgba(1, 1, 1, 1, 0)
        c.set_source(g)
        c.paint()
    save(s, name)


# ------------------------------------------------------------ detail panel

TDV_W, TDV_H = 160, 648


def tdv_bg():
    s, c = surface(TDV_W, TDV_H)
    rounded_rect(c, 4, 4, TDV_W + 40, TDV_H - 8, 40)
    g = cairo.LinearGradient(0, 0, TDV_W, 0)
    g.add_color_stop_rgb(0, *rgb(255, 235, 245))
    g.add_color_stop_rgb(1, *rgb(250, 215, 235))
    c.set_source(g)
    c.fill_preserve()
    c.set_source_rgb(*INK)
    c.set_line_width(5)
    c.stroke()
    rounded_rect(c, 26, 16, 108, TDV_H - 32, 22)
    c.set_source_rgba(1, 1, 1, 0.7)
    c.fill()
    save(s, "tdv_bg.png")


def tdv_bg_frame():
    """Over the list: a soft edge at top and bottom and the panel's border."""
    s, c = surface(TDV_W, TDV_H)
    rounded_rect(c, 4, 4, TDV_W + 40, TDV_H - 8, 40)
    c.set_source_rgb(*HOTPINK)
    c.fill()
    rounded_rect(c, 26, 22, 108, TDV_H - 44, 22)
    c.set_operator(cairo.OPERATOR_CLEAR)
    c.fill()
    c.set_operator(cairo.OPERATOR_OVER)
    rounded_rect(c, 26, 22, 108, TDV_H - 44, 22)
    c.set_source_rgb(*INK)
    c.set_line_width(4)
    c.stroke()
    rounded_rect(c, 4, 4, TDV_W + 40, TDV_H - 8, 40)
    c.set_source_rgb(*INK)
    c.set_line_width(5)
    c.stroke()
    for y in (12, TDV_H - 12):
        for x in (50, 80, 110):
            c.new_path()
            c.arc(x, y, 3.5, 0, 2 * math.pi)
            c.set_source_rgb(*WHITE)
            c.fill()
    save(s, "tdv_bg_frame.png")


def cell_frame():
    w, h = 92, 100
    s, c = surface(w, h)
    rounded_rect(c, 4, 4, w - 8, h - 8, 20)
    c.set_source_rgba(1, 1, 1, 0.9)
    c.fill_preserve()
    c.set_source_rgb(*PINK)
    c.set_line_width(4)
    c.stroke()
    save(s, "tdv_cellFrame.png")


def swatch(name, color=None, multi=0):
    """A paint blob: white for tinting, or painted with its colour."""
    n = 74
    s, c = surface(n, n)
    c.new_path()
    c.move_to(n / 2, 6)
    c.curve_to(n - 8, 6, n - 4, n * 0.55, n - 12, n - 14)
    c.curve_to(n * 0.6, n - 4, n * 0.3, n - 2, 12, n - 14)
    c.curve_to(2, n * 0.5, 10, 6, n / 2, 6)
    c.close_path()
    if multi:
        path = c.copy_path()
        c.save()
        c.clip()
        cols = RAINBOW if multi == 1 else [rgb(255, 150, 200), rgb(180, 230, 255),
                                          rgb(255, 250, 170), rgb(200, 170, 255)]
        for k, col in enumerate(cols):
            c.rectangle(0, k * n / len(cols), n, n / len(cols) + 1) if multi == 1 else \
                c.rectangle(k * n / len(cols), 0, n / len(cols) + 1, n)
            c.set_source_rgb(*col)
            c.fill()
        c.restore()
        c.append_path(path)
        c.set_source_rgb(*INK)
        c.set_line_width(4)
        c.stroke()
        sparkle(c, n * 0.36, n * 0.32, 9)
        if multi == 2:
            for x, y in ((50, 50), (22, 48)):
                sparkle(c, x, y, 6)
    else:
        fill_glossy(c, color or (0.96, 0.96, 0.96), (0, 6, n, n - 4), lw=4)
    save(s, name)


def color_frame():
    n = 88
    s, c = surface(n, n)
    c.new_path()
    c.arc(n / 2, n / 2, n / 2 - 6, 0, 2 * math.pi)
    c.new_sub_path()
    c.arc_negative(n / 2, n / 2, n / 2 - 14, 2 * math.pi, 0)
    fill_glossy(c, rgb(255, 255, 255), (0, 0, n, n), lw=3, gloss=False)
    save(s, "tdv_color_frame.png")


def seled_tip():
    n = 100
    s, c = surface(n, n)
    c.new_path()
    c.arc(n / 2, n / 2, n / 2 - 5, 0, 2 * math.pi)
    c.set_source_rgb(*INK)
    c.set_line_width(10)
    c.stroke_preserve()
    c.set_source_rgb(*LEMON)
    c.set_line_width(6)
    c.stroke()
    for a in range(4):
        ang = a * math.pi / 2 + math.pi / 4
        sparkle(c, n / 2 + 44 * math.cos(ang), n / 2 + 44 * math.sin(ang), 8, WHITE)
    save(s, "tdv_color_seledTip.png")


def eraser():
    n = 84
    s, c = surface(n, n)
    c.translate(n / 2, n / 2)
    c.rotate(-0.5)
    rounded_rect(c, -30, -18, 60, 36, 10)
    fill_glossy(c, rgb(255, 190, 210), (-30, -18, 30, 18))
    rounded_rect(c, 8, -18, 22, 36, 8)
    c.set_source_rgb(*SKY)
    c.fill_preserve()
    c.set_source_rgb(*INK)
    c.set_line_width(3.5)
    c.stroke()
    save(s, "tdv_clear.png")


# ------------------------------------------------------------ trim banner

TB_W, TB_H = 124, 544


def tb_bg():
    s, c = surface(TB_W, TB_H)
    rounded_rect(c, 4, 4, TB_W - 8, TB_H - 8, 40)
    fill_glossy(c, rgb(255, 225, 240), (4, 4, TB_W - 4, TB_H - 4), lw=5, gloss=False)
    rounded_rect(c, 16, TB_H - 300 - 50, 82, 100, 22)
    c.set_source_rgba(1, 1, 1, 0.85)
    c.fill()
    save(s, "ds_tb_gb.png")


def tb_glyph(kind):
    def g(c):
        if kind in ("rotateLeft", "rotateRight"):
            if kind == "rotateLeft":
                c.scale(-1, 1)
            a1 = math.pi * 1.75
            c.new_path()
            c.arc(0, 0.05, 0.6, math.pi * 0.75, a1)
            c.set_source_rgb(*INK)
            c.set_line_width(0.4)
            c.stroke_preserve()
            c.set_source_rgb(*WHITE)
            c.set_line_width(0.22)
            c.stroke()
            x, y = 0.6 * math.cos(a1), 0.05 + 0.6 * math.sin(a1)
            c.new_path()
            c.move_to(x - 0.1, y - 0.38)
            c.line_to(x + 0.42, y + 0.05)
            c.line_to(x - 0.2, y + 0.3)
            c.close_path()
            glyph_fill(c, WHITE, 0.1)
        elif kind == "mirror":
            for k in (-1, 1):
                c.new_path()
                c.move_to(k * 0.15, -0.7)
                c.line_to(k * 0.85, 0.6)
                c.line_to(k * 0.15, 0.6)
                c.close_path()
                glyph_fill(c, WHITE if k < 0 else LEMON, 0.12)
        elif kind in ("zoomIn", "zoomOut"):
            c.new_path()
            c.arc(-0.12, -0.12, 0.55, 0, 2 * math.pi)
            glyph_fill(c, WHITE, 0.14)
            c.new_path()
            c.move_to(0.3, 0.3)
            c.line_to(0.8, 0.8)
            c.set_source_rgb(*INK)
            c.set_line_width(0.3)
            c.stroke()
            c.new_path()
            c.move_to(-0.42, -0.12)
            c.line_to(0.18, -0.12)
            if kind == "zoomIn":
                c.move_to(-0.12, -0.42)
                c.line_to(-0.12, 0.18)
            c.set_source_rgb(*HOTPINK)
            c.set_line_width(0.16)
            c.stroke()
        elif kind == "trash":
            rounded_rect(c, -0.55, -0.35, 1.1, 1.15, 0.15)
            glyph_fill(c, WHITE, 0.12)
            rounded_rect(c, -0.75, -0.62, 1.5, 0.25, 0.1)
            glyph_fill(c, WHITE, 0.12)
            for x in (-0.25, 0, 0.25):
                c.new_path()
                c.move_to(x, -0.15)
                c.line_to(x, 0.6)
                c.set_source_rgb(*INK)
                c.set_line_width(0.09)
                c.stroke()
        elif kind in ("locked", "unlocked"):
            c.new_path()
            if kind == "locked":
                c.arc(0, -0.15, 0.4, math.pi, 2 * math.pi)
            else:
                c.arc(0.45, -0.3, 0.4, math.pi, 2 * math.pi)
            c.set_source_rgb(*INK)
            c.set_line_width(0.3)
            c.stroke_preserve()
            c.set_source_rgb(*WHITE)
            c.set_line_width(0.14)
            c.stroke()
            rounded_rect(c, -0.6, -0.15, 1.2, 0.9, 0.15)
            glyph_fill(c, GOLD if kind == "locked" else WHITE, 0.12)
    return g


TB_COLORS = {"rotateLeft": SKY, "rotateRight": SKY, "mirror": LILAC, "zoomIn": MINT,
             "zoomOut": MINT, "trash": CORAL, "locked": rgb(255, 170, 80), "unlocked": MINT}


def tb_button(kind, state):
    color = TB_COLORS[kind]
    if state == "selected":
        color = darker(color, 0.2)
    elif state == "disabled":
        color = (0.78, 0.76, 0.8)
    s = round_button(56, color, tb_glyph(kind))
    if state == "disabled":
        c = cairo.Context(s)
        c.set_operator(cairo.OPERATOR_DEST_IN)
        c.set_source_rgba(0, 0, 0, 0.6)
        c.paint()
    suffix = "" if state == "normal" else "_" + state
    save(s, "ds_tb_%s%s.png" % (kind, suffix))


def jobs():
    out = [(tool_icon, t) for t in range(1, 28)]
    out += [(tool_shadow, t) for t in range(1, 28)]
    out += [(clamp_jaw, t, f) for t in range(4, 9) for f in (False, True)]
    out += [(tsv_bg,), (tsv_go, "tsv_goDown.png", False), (tsv_go, "tsv_goUp.png", True),
            (pen_picture,), (spray_picture,), (brush, "comm_brush.png", 24, False),
            (brush, "comm_brushFb.png", 48, True), (tdv_bg,), (tdv_bg_frame,), (cell_frame,),
            (color_frame,), (seled_tip,), (eraser,), (swatch, "tdv_color_icon.png"),
            (swatch, "tdv_mColor1_icon.png", None, 1), (swatch, "tdv_mColor2_icon.png", None, 2),
            (tb_bg,)]
    from screens import page_dot
    out += [(page_dot, "tsv_page.png", HOTPINK, False), (page_dot, "tsv_page_sel.png", HOTPINK, True)]
    for i in range(1, len(PEN_COLOURS)):
        out.append((swatch, "tdv_color_icon_%d.png" % i, rgb(*PEN_COLOURS[i])))
    for kind in ("rotateLeft", "rotateRight", "mirror", "zoomIn", "zoomOut", "trash"):
        for state in ("normal", "selected", "disabled"):
            out.append((tb_button, kind, state))
    out += [(tb_button, "locked", "normal"), (tb_button, "unlocked", "normal")]
    return out
