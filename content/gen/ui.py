"""Building blocks of the interface pictures: candy buttons, round icon
buttons, panels and cards, all in the house style."""
import math

import cairo

from common import (INK, WHITE, PINK, HOTPINK, LILAC, LEMON, GOLD, darker, lighter, surface,
                    rounded_rect, fill_glossy, draw_text, sparkle, star_path, heart_path, rng)


def candy_button(w, h, text, color=HOTPINK, size=None, text_color=WHITE, radius=None):
    s, c = surface(w, h)
    r = radius if radius is not None else h * 0.42
    # drop shadow
    rounded_rect(c, 6, 10, w - 12, h - 14, r)
    c.set_source_rgba(*darker(color, 0.5), 0.35)
    c.fill()
    rounded_rect(c, 4, 4, w - 10, h - 14, r)
    fill_glossy(c, color, (4, 4, w - 6, h - 10), lw=5)
    draw_text(c, text, w / 2 - 1, h / 2 - 5, size or int(h * 0.36), fill=text_color, outline=INK,
              max_width=w - 36)
    sparkle(c, w - r * 0.9, h * 0.28, h * 0.1)
    return s


def round_button(d, color, glyph, ring=WHITE):
    """A round button with a glyph function drawing in a unit box (-1..1)."""
    s, c = surface(d, d)
    m = d / 2.0
    c.new_path()
    c.arc(m + 2, m + 4, m - 6, 0, 2 * math.pi)
    c.set_source_rgba(*darker(color, 0.5), 0.35)
    c.fill()
    c.new_path()
    c.arc(m, m, m - 5, 0, 2 * math.pi)
    fill_glossy(c, color, (5, 5, d - 5, d - 5), lw=5)
    c.new_path()
    c.arc(m, m, m - 12, 0, 2 * math.pi)
    c.set_source_rgba(*ring, 0.6)
    c.set_line_width(3)
    c.stroke()
    c.save()
    c.translate(m, m)
    c.scale(m * 0.55, m * 0.55)
    glyph(c)
    c.restore()
    return s


def glyph_fill(c, color=WHITE, lw=0.14):
    c.set_source_rgb(*color)
    c.fill_preserve()
    c.set_source_rgb(*INK)
    c.set_line_width(lw)
    c.stroke()


def panel(w, h, color=(1, 0.93, 0.97), border=HOTPINK, radius=46, dots=True, seed="panel"):
    """A soft card with a candy border and a dotted pattern."""
    s, c = surface(w, h)
    rounded_rect(c, 8, 14, w - 14, h - 18, radius)
    c.set_source_rgba(0.3, 0.1, 0.3, 0.3)
    c.fill()
    rounded_rect(c, 4, 4, w - 12, h - 14, radius)
    c.set_source_rgb(*border)
    c.fill_preserve()
    c.set_source_rgb(*INK)
    c.set_line_width(5)
    c.stroke()
    rounded_rect(c, 20, 20, w - 44, h - 46, radius - 14)
    g = cairo.LinearGradient(0, 20, 0, h - 26)
    g.add_color_stop_rgb(0, *lighter(color, 0.4))
    g.add_color_stop_rgb(1, *color)
    c.set_source(g)
    c.fill_preserve()
    c.save()
    c.clip()
    if dots:
        for y in range(30, h, 40):
            for x in range(30 + (y // 40 % 2) * 20, w, 40):
                c.new_path()
                c.arc(x, y, 4, 0, 2 * math.pi)
                c.set_source_rgba(*border, 0.18)
                c.fill()
    c.restore()
    c.set_source_rgb(*INK)
    c.set_line_width(3)
    c.stroke()
    # little studs on the border
    r = rng(seed)
    for k in range(10):
        t = k / 10.0
        x = 30 + t * (w - 72)
        sparkle(c, x + r.uniform(0, 20), 12, 5, WHITE, 0.9)
    return s


def cut_window(c, x, y, w, h, r=18, ring=GOLD, lw=14):
    """Cuts a see-through window and frames it with a golden ring."""
    c.save()
    rounded_rect(c, x, y, w, h, r)
    c.set_operator(cairo.OPERATOR_CLEAR)
    c.fill()
    c.restore()
    rounded_rect(c, x - lw / 2, y - lw / 2, w + lw, h + lw, r + lw / 2)
    c.set_source_rgb(*INK)
    c.set_line_width(lw + 6)
    c.stroke_preserve()
    g = cairo.LinearGradient(x, y, x + w, y + h)
    g.add_color_stop_rgb(0, *lighter(ring, 0.5))
    g.add_color_stop_rgb(0.5, *ring)
    g.add_color_stop_rgb(1, *darker(ring, 0.2))
    c.set_source(g)
    c.set_line_width(lw)
    c.stroke()


# ------------------------------------------------------------ glyphs (unit box)


def g_star(c):
    star_path(c, 0, 0, 1.0, 0.45, round_tips=0.15)
    glyph_fill(c, LEMON)


def g_cross(c):
    for a in (1, -1):
        c.new_path()
        c.move_to(-0.7, -0.7 * a)
        c.line_to(0.7, 0.7 * a)
        c.set_source_rgb(*INK)
        c.set_line_width(0.5)
        c.stroke_preserve()
        c.set_source_rgb(*WHITE)
        c.set_line_width(0.3)
        c.stroke()


def g_note(c, crossed=False):
    c.new_path()
    c.arc(-0.45, 0.55, 0.32, 0, 2 * math.pi)
    c.new_sub_path()
    c.arc(0.55, 0.35, 0.32, 0, 2 * math.pi)
    glyph_fill(c)
    c.new_path()
    c.move_to(-0.17, 0.55)
    c.line_to(-0.17, -0.75)
    c.line_to(0.83, -0.95)
    c.line_to(0.83, 0.35)
    c.set_source_rgb(*INK)
    c.set_line_width(0.34)
    c.stroke_preserve()
    c.set_source_rgb(*WHITE)
    c.set_line_width(0.16)
    c.stroke()
    if crossed:
        c.new_path()
        c.move_to(-0.95, -0.95)
        c.line_to(0.95, 0.95)
        c.set_source_rgb(*INK)
        c.set_line_width(0.42)
        c.stroke_preserve()
        c.set_source_rgb(1, 0.3, 0.35)
        c.set_line_width(0.24)
        c.stroke()


def g_home(c):
    c.new_path()
    c.move_to(0, -0.95)
    c.line_to(0.95, -0.05)
    c.line_to(0.65, -0.05)
    c.line_to(0.65, 0.85)
    c.line_to(-0.65, 0.85)
    c.line_to(-0.65, -0.05)
    c.line_to(-0.95, -0.05)
    c.close_path()
    glyph_fill(c)
    c.new_path()
    heart_path(c, 0, 0.35, 0.28)
    c.set_source_rgb(*HOTPINK)
    c.fill()


def g_camera(c):
    rounded_rect(c, -0.95, -0.55, 1.9, 1.35, 0.3)
    glyph_fill(c)
    rounded_rect(c, -0.4, -0.8, 0.8, 0.35, 0.1)
    glyph_fill(c)
    c.new_path()
    c.arc(0, 0.12, 0.42, 0, 2 * math.pi)
    glyph_fill(c, (0.5, 0.75, 1.0))
    c.new_path()
    c.arc(-0.12, 0.0, 0.12, 0, 2 * math.pi)
    c.set_source_rgb(*WHITE)
    c.fill()


def g_wand(c):
    c.new_path()
    c.move_to(-0.8, 0.8)
    c.line_to(0.25, -0.25)
    c.set_source_rgb(*INK)
    c.set_line_width(0.36)
    c.stroke_preserve()
    c.set_source_rgb(*WHITE)
    c.set_line_width(0.2)
    c.stroke()
    star_path(c, 0.35, -0.35, 0.62, 0.28, round_tips=0.15)
    glyph_fill(c, LEMON)
    sparkle(c, -0.55, -0.55, 0.25)
    sparkle(c, 0.7, 0.5, 0.2)


def g_arrow(c, up=True):
    k = -1 if up else 1
    c.new_path()
    c.move_to(0, 0.8 * k)
    c.line_to(-0.9, -0.3 * k)
    c.line_to(-0.4, -0.3 * k)
    c.line_to(-0.4, -0.9 * k)
    c.line_to(0.4, -0.9 * k)
    c.line_to(0.4, -0.3 * k)
    c.line_to(0.9, -0.3 * k)
    c.close_path()
    glyph_fill(c, WHITE)


def g_play(c):
    c.new_path()
    c.move_to(-0.5, -0.8)
    c.line_to(0.85, 0)
    c.line_to(-0.5, 0.8)
    c.close_path()
    glyph_fill(c, WHITE, 0.12)
