"""The desktop icon "tiara-salon.png" at the hicolor theme's sizes, under
desktop/icons/. A golden tiara with three gems on a rounded candy tile, drawn
for each size: the small ones drop the sparkles and the side gems' glints, and
their outline grows so that the crown still reads at 16 pixels."""
import math
import os

import cairo

from common import GOLD, HOTPINK, INK, LILAC, MINT, PINK, ROOT, SKY, WHITE, darker, lighter, \
    rounded_rect, sparkle, surface

SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
OUT = os.path.join(ROOT, "desktop", "icons", "hicolor")
NAME = "tiara-salon.png"


def tile(c, n):
    """The rounded square with a soft pink-to-lilac fall and a plum rim."""
    inset = max(n * 0.03, 0.5)
    side = n - 2 * inset
    rounded_rect(c, inset, inset, side, side, n * 0.22)
    g = cairo.LinearGradient(0, inset, 0, n - inset)
    g.add_color_stop_rgb(0, *lighter(PINK, 0.35))
    g.add_color_stop_rgb(1, *LILAC)
    c.set_source(g)
    c.fill_preserve()
    c.set_source_rgb(*INK)
    c.set_line_width(max(n * 0.035, 1.0))
    c.stroke()


def crown_path(c, n):
    """Three rounded points over a curved band, in a 1 x 1 box scaled to the tile."""
    c.save()
    c.translate(n * 0.16, n * 0.26)
    c.scale(n * 0.68, n * 0.5)
    c.move_to(0.0, 0.86)
    c.line_to(0.02, 0.22)
    c.line_to(0.27, 0.52)
    c.line_to(0.5, 0.0)
    c.line_to(0.73, 0.52)
    c.line_to(0.98, 0.22)
    c.line_to(1.0, 0.86)
    c.curve_to(0.7, 0.74, 0.3, 0.74, 0.0, 0.86)
    c.close_path()
    c.restore()


def crown(c, n, detailed):
    lw = n * 0.035 if detailed else max(n * 0.06, 1.0)
    crown_path(c, n)
    g = cairo.LinearGradient(0, n * 0.26, 0, n * 0.7)
    g.add_color_stop_rgb(0, *lighter(GOLD, 0.45))
    g.add_color_stop_rgb(0.6, *GOLD)
    g.add_color_stop_rgb(1, *darker(GOLD, 0.2))
    c.set_source(g)
    c.fill_preserve()
    c.set_source_rgb(*INK)
    c.set_line_width(lw)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.stroke()
    # the gems: a big pink one at the middle point's foot, and two smaller beside it
    gems = [(0.5, 0.605, 0.085, HOTPINK), (0.3, 0.645, 0.055, SKY), (0.7, 0.645, 0.055, MINT)]
    for gx, gy, r, colour in gems if detailed or n >= 22 else gems[:1]:
        cx, cy, rr = n * gx, n * gy, n * r
        c.arc(cx, cy, rr, 0, 2 * math.pi)
        c.set_source_rgb(*colour)
        c.fill_preserve()
        c.set_source_rgb(*INK)
        c.set_line_width(max(lw * 0.6, 0.8))
        c.stroke()
        if detailed:
            c.arc(cx - rr * 0.35, cy - rr * 0.35, rr * 0.3, 0, 2 * math.pi)
            c.set_source_rgba(*WHITE, 0.8)
            c.fill()
    # a ball on each point
    for px, py in ((0.16 + 0.68 * 0.02, 0.26 + 0.5 * 0.22), (0.5, 0.26),
                   (0.16 + 0.68 * 0.98, 0.26 + 0.5 * 0.22)):
        c.arc(n * px, n * py, n * (0.045 if detailed else 0.06), 0, 2 * math.pi)
        c.set_source_rgb(*lighter(GOLD, 0.3))
        c.fill_preserve()
        c.set_source_rgb(*INK)
        c.set_line_width(max(lw * 0.6, 0.8))
        c.stroke()


def icon(n):
    s, c = surface(n, n)
    tile(c, n)
    detailed = n >= 48
    crown(c, n, detailed)
    if detailed:
        sparkle(c, n * 0.8, n * 0.2, n * 0.07)
        sparkle(c, n * 0.2, n * 0.82, n * 0.05, alpha=0.9)
    d = os.path.join(OUT, "%dx%d" % (n, n), "apps")
    os.makedirs(d, exist_ok=True)
    s.flush()
    s.write_to_png(os.path.join(d, NAME))


def jobs():
    return [(icon, n) for n in SIZES]
