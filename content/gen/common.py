"""Shared drawing helpers: one palette, one outline weight, one way to save.

Everything here is deterministic: no clocks, no unseeded randomness. PNGs are
written by cairo (no time chunk), JPEGs by Pillow at a fixed quality.
"""
import math
import os
import random

import cairo
import gi

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
from gi.repository import Pango, PangoCairo  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RES = os.path.join(ROOT, "resources")

# The house palette: candy colours with one deep plum ink for every outline.
INK = (0.36, 0.16, 0.36)
WHITE = (1, 1, 1)
PINK = (1.0, 0.55, 0.75)
HOTPINK = (0.95, 0.30, 0.60)
LILAC = (0.72, 0.58, 0.95)
MINT = (0.45, 0.88, 0.72)
SKY = (0.45, 0.75, 1.0)
LEMON = (1.0, 0.87, 0.35)
PEACH = (1.0, 0.72, 0.55)
CORAL = (1.0, 0.48, 0.45)
GOLD = (1.0, 0.78, 0.20)

FONT_EN = "Comic Neue Bold"
FONT_ZH = "WenQuanYi Micro Hei Bold"


def rgb(r, g, b):
    return (r / 255.0, g / 255.0, b / 255.0)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def lighter(c, t=0.4):
    return mix(c, WHITE, t)


def darker(c, t=0.3):
    return mix(c, (0, 0, 0), t)


def rng(name):
    """A random generator seeded by a name, so every picture is repeatable."""
    seed = 0
    for ch in name:
        seed = (seed * 131 + ord(ch)) % 2147483647
    return random.Random(seed)


def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    c = cairo.Context(s)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    return s, c


def out_path(folder, name):
    d = os.path.join(RES, folder)
    os.makedirs(d, exist_ok=True)
    return os.path.join(d, name)


def save(s, name, folder="image"):
    """Saves a surface as PNG or (by extension) JPEG on a white-free flatten."""
    path = out_path(folder, name)
    if name.endswith(".jpg"):
        save_jpeg(s, path)
    else:
        s.flush()
        s.write_to_png(path)
    return path


def to_pil(s):
    from PIL import Image

    s.flush()
    w, h = s.get_width(), s.get_height()
    data = bytes(s.get_data())
    img = Image.frombuffer("RGBA", (w, h), data, "raw", "BGRa", s.get_stride(), 1)
    return img


def save_jpeg(s, path, quality=88):
    img = to_pil(s).convert("RGB")
    img.save(path, "JPEG", quality=quality, optimize=True)


# ---------------------------------------------------------------- shapes


def rounded_rect(c, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    c.close_path()


def star_path(c, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2, round_tips=0.0):
    c.new_sub_path()
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    if round_tips <= 0:
        c.move_to(*pts[0])
        for p in pts[1:]:
            c.line_to(*p)
        c.close_path()
        return
    n = len(pts)
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        a = (p1[0] + (p0[0] - p1[0]) * round_tips, p1[1] + (p0[1] - p1[1]) * round_tips)
        b = (p1[0] + (p2[0] - p1[0]) * round_tips, p1[1] + (p2[1] - p1[1]) * round_tips)
        if i == 0:
            c.move_to(*a)
        else:
            c.line_to(*a)
        c.curve_to(p1[0], p1[1], p1[0], p1[1], *b)
    c.close_path()


def heart_path(c, cx, cy, s):
    """A heart of width about 2s centred at (cx, cy), point down (cairo y down)."""
    c.new_sub_path()
    c.move_to(cx, cy + s * 0.95)
    c.curve_to(cx - s * 1.4, cy + s * 0.1, cx - s * 0.9, cy - s * 1.1, cx, cy - s * 0.45)
    c.curve_to(cx + s * 0.9, cy - s * 1.1, cx + s * 1.4, cy + s * 0.1, cx, cy + s * 0.95)
    c.close_path()


def flower_path(c, cx, cy, r, petals=5, rot=0.0):
    for i in range(petals):
        a = rot + i * 2 * math.pi / petals
        px, py = cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a)
        c.new_sub_path()
        c.arc(px, py, r * 0.48, 0, 2 * math.pi)


def vgrad(y0, y1, top, bottom, a0=1.0, a1=1.0):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *top, a0)
    g.add_color_stop_rgba(1, *bottom, a1)
    return g


def rgrad(cx, cy, r, inner, outer, fx=None, fy=None):
    fx = cx if fx is None else fx
    fy = cy if fy is None else fy
    g = cairo.RadialGradient(fx, fy, r * 0.05, cx, cy, r)
    g.add_color_stop_rgb(0, *inner)
    g.add_color_stop_rgb(1, *outer)
    return g


def fill_glossy(c, color, bbox, outline=INK, lw=5.0, gloss=True):
    """Fills the current path with a soft top-lit gradient, outlines it and adds
    a white gloss near the top, which is the house look for every object."""
    x0, y0, x1, y1 = bbox
    c.save()
    path = c.copy_path()
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgb(0, *lighter(color, 0.35))
    g.add_color_stop_rgb(0.55, *color)
    g.add_color_stop_rgb(1, *darker(color, 0.18))
    c.set_source(g)
    c.fill_preserve()
    if gloss:
        c.save()
        c.clip()
        w, h = x1 - x0, y1 - y0
        c.new_path()
        c.save()
        c.translate(x0 + w * 0.38, y0 + h * 0.24)
        c.scale(max(w * 0.32, 1), max(h * 0.14, 1))
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        c.set_source_rgba(1, 1, 1, 0.45)
        c.fill()
        c.restore()
    c.new_path()
    c.append_path(path)
    if outline is not None and lw > 0:
        c.set_source_rgb(*outline)
        c.set_line_width(lw)
        c.stroke()
    c.new_path()
    c.restore()


def stroke_fill(c, fill, outline=INK, lw=4.0):
    c.set_source_rgb(*fill) if len(fill) == 3 else c.set_source_rgba(*fill)
    c.fill_preserve()
    c.set_source_rgb(*outline)
    c.set_line_width(lw)
    c.stroke()


def sparkle(c, cx, cy, r, color=WHITE, alpha=1.0):
    """A four-pointed twinkle."""
    c.save()
    c.new_path()
    c.move_to(cx, cy - r)
    c.curve_to(cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy)
    c.curve_to(cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r)
    c.curve_to(cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy)
    c.curve_to(cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r)
    c.close_path()
    c.set_source_rgba(*color, alpha)
    c.fill()
    c.restore()


def shadow_ellipse(c, cx, cy, rx, ry, alpha=0.25):
    c.save()
    c.translate(cx, cy)
    c.scale(rx, ry)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    g.add_color_stop_rgba(0, 0.25, 0.1, 0.25, alpha)
    g.add_color_stop_rgba(1, 0.25, 0.1, 0.25, 0)
    c.set_source(g)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.fill()
    c.restore()


# ---------------------------------------------------------------- text


def text_layout(c, text, size, font=None, width=None, align="center"):
    layout = PangoCairo.create_layout(c)
    fam = font or (FONT_ZH if any(ord(ch) > 0x2e80 for ch in text) else FONT_EN)
    desc = Pango.FontDescription.from_string("%s %d" % (fam, size))
    layout.set_font_description(desc)
    if width:
        layout.set_width(int(width * Pango.SCALE))
        layout.set_wrap(Pango.WrapMode.WORD_CHAR)
    layout.set_alignment(
        {"center": Pango.Alignment.CENTER, "left": Pango.Alignment.LEFT}[align]
    )
    layout.set_text(text, -1)
    return layout


def draw_text(c, text, cx, cy, size, fill=WHITE, outline=INK, lw=None, font=None,
              width=None, max_width=None):
    """Centred text with a thick rounded outline, the way a children's game
    writes on its buttons. Shrinks the size until it fits max_width."""
    layout = text_layout(c, text, size, font, width)
    if max_width:
        while size > 8:
            ink, logical = layout.get_pixel_extents()
            if logical.width <= max_width:
                break
            size -= 2
            layout = text_layout(c, text, size, font, width)
    ink, logical = layout.get_pixel_extents()
    x = cx - logical.width / 2.0 - logical.x
    y = cy - logical.height / 2.0 - logical.y
    c.save()
    c.move_to(x, y)
    PangoCairo.layout_path(c, layout)
    if outline is not None:
        c.set_source_rgb(*outline)
        c.set_line_width(lw if lw is not None else max(3.0, size * 0.28))
        c.stroke_preserve()
    if isinstance(fill, cairo.Pattern):
        c.set_source(fill)
    else:
        c.set_source_rgb(*fill)
    c.fill()
    c.restore()
    return logical.width, logical.height


def crescent(c, cx, cy, r, dx, dy, r_cut, color, lw=4.0):
    """A moon: the disc minus an offset disc, with a glossy fill and outline."""
    c.save()
    c.push_group()
    c.new_path()
    c.arc(cx, cy, r, 0, 2 * math.pi)
    fill_glossy(c, color, (cx - r, cy - r, cx + r, cy + r), lw=lw)
    c.set_operator(cairo.OPERATOR_CLEAR)
    c.new_path()
    c.arc(cx + dx, cy + dy, r_cut, 0, 2 * math.pi)
    c.fill()
    c.set_operator(cairo.OPERATOR_OVER)
    c.new_path()
    c.arc(cx, cy, r - lw / 2, 0, 2 * math.pi)
    c.clip()
    c.new_path()
    c.arc(cx + dx, cy + dy, r_cut, 0, 2 * math.pi)
    c.set_source_rgb(*INK)
    c.set_line_width(lw)
    c.stroke()
    c.pop_group_to_source()
    c.paint()
    c.restore()
