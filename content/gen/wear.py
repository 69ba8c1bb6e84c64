"""Dresses, hats, headdresses, earrings and necklaces, drawn in model space at
the layer positions, plus the headdress hint."""
import math

import cairo

from common import (INK, WHITE, GOLD, PINK, HOTPINK, LILAC, MINT, SKY, LEMON, CORAL, PEACH,
                    darker, lighter, mix, rgb, save, surface, heart_path, star_path, flower_path,
                    sparkle, fill_glossy, rng, crescent)
from model import CX, layer_pic


def yflip(c, x, y):
    """Local y-down drawing (hearts, stars) inside the y-up model space."""
    c.save()
    c.translate(x, y)
    c.scale(1, -1)


def pattern(c, kind, color, x0, y0, x1, y1, seed):
    r = rng(seed)
    if kind == "dots":
        for yy in range(int(y0), int(y1), 34):
            for xx in range(int(x0) + (yy // 34 % 2) * 17, int(x1), 34):
                c.new_path()
                c.arc(xx, yy, 6, 0, 2 * math.pi)
                c.set_source_rgba(*color, 0.9)
                c.fill()
    elif kind in ("stars", "hearts", "flowers"):
        for _ in range(46):
            x, y = r.uniform(x0, x1), r.uniform(y0, y1)
            yflip(c, x, y)
            if kind == "stars":
                star_path(c, 0, 0, 11, 5, round_tips=0.2)
            elif kind == "hearts":
                heart_path(c, 0, 0, 8)
            else:
                flower_path(c, 0, 0, 12)
            c.restore()
            c.set_source_rgba(*color, 0.95)
            c.fill()
            if kind == "flowers":
                c.new_path()
                c.arc(x, y, 3.5, 0, 2 * math.pi)
                c.set_source_rgb(*LEMON)
                c.fill()
    elif kind == "sparkles":
        for _ in range(40):
            sparkle(c, r.uniform(x0, x1), r.uniform(y0, y1), r.uniform(4, 10), color, 0.95)
    elif kind == "rainbow":
        cols = [rgb(255, 110, 130), rgb(255, 180, 80), rgb(255, 235, 110), rgb(130, 220, 140),
                rgb(120, 180, 255), rgb(180, 130, 240)]
        h = (y1 - y0) / len(cols)
        for i, col in enumerate(cols):
            c.rectangle(x0, y0 + i * h, x1 - x0, h + 1)
            c.set_source_rgb(*col)
            c.fill()


DRESSES = [
    dict(color=PINK, trim=WHITE, pat="dots", patc=WHITE, sleeve="puff", skirt="ball", bow=HOTPINK),
    dict(color=SKY, trim=WHITE, pat="sparkles", patc=WHITE, sleeve="puff", skirt="ball"),
    dict(color=LEMON, trim=WHITE, pat="flowers", patc=rgb(255, 140, 170), sleeve="cap",
         skirt="aline", bow=rgb(255, 140, 170)),
    dict(color=LILAC, trim=GOLD, pat="stars", patc=rgb(255, 230, 120), sleeve="puff", skirt="ball"),
    dict(color=MINT, trim=WHITE, pat="dots", patc=WHITE, sleeve="strap", skirt="aline", bow=PINK),
    dict(color=CORAL, trim=WHITE, pat="hearts", patc=rgb(255, 220, 230), sleeve="cap",
         skirt="ball", bow=WHITE),
    dict(color=WHITE, trim=LILAC, pat="rainbow", patc=None, sleeve="puff", skirt="layers"),
    dict(color=rgb(220, 180, 250), trim=WHITE, pat="sparkles", patc=rgb(255, 250, 200),
         sleeve="off", skirt="layers"),
    dict(color=PEACH, trim=WHITE, pat="flowers", patc=WHITE, sleeve="strap", skirt="aline",
         bow=CORAL),
    dict(color=rgb(255, 250, 240), trim=GOLD, pat="sparkles", patc=GOLD, sleeve="off",
         skirt="ball", sash=GOLD),
]


def dress(i):
    d = DRESSES[i]
    s, c = layer_pic("dress")
    col = d["color"]
    # sleeves behind the bodice
    for side in (-1, 1):
        if d["sleeve"] == "puff":
            c.new_path()
            c.save()
            c.translate(CX + side * 158, 300)
            c.scale(48, 44)
            c.arc(0, 0, 1, 0, 2 * math.pi)
            c.restore()
            fill_glossy(c, lighter(col, 0.15), (CX + side * 158 - 48, 256, CX + side * 158 + 48, 344))
            for k in (-1, 0, 1):
                c.new_path()
                c.move_to(CX + side * 158 + k * 18, 340)
                c.curve_to(CX + side * 158 + k * 24, 300, CX + side * 158 + k * 24, 290,
                           CX + side * 158 + k * 18, 262)
                c.set_source_rgba(*darker(col, 0.25), 0.5)
                c.set_line_width(3)
                c.stroke()
        elif d["sleeve"] == "cap":
            c.new_path()
            c.move_to(CX + side * 120, 345)
            c.curve_to(CX + side * 170, 350, CX + side * 200, 310, CX + side * 192, 270)
            c.line_to(CX + side * 140, 270)
            c.close_path()
            fill_glossy(c, col, (CX - 200, 270, CX + 200, 350))
    # skirt
    c.new_path()
    if d["skirt"] == "ball":
        c.move_to(CX - 112, 210)
        c.curve_to(CX - 170, 150, CX - 215, 60, CX - 215, 4)
        c.curve_to(CX - 100, -6, CX + 100, -6, CX + 215, 4)
        c.curve_to(CX + 215, 60, CX + 170, 150, CX + 112, 210)
    elif d["skirt"] == "aline":
        c.move_to(CX - 112, 210)
        c.line_to(CX - 190, 4)
        c.curve_to(CX - 80, -4, CX + 80, -4, CX + 190, 4)
        c.line_to(CX + 112, 210)
    else:
        c.move_to(CX - 112, 210)
        c.curve_to(CX - 180, 140, CX - 205, 60, CX - 208, 4)
        c.line_to(CX + 208, 4)
        c.curve_to(CX + 205, 60, CX + 180, 140, CX + 112, 210)
    c.close_path()
    path = c.copy_path()
    fill_glossy(c, col, (CX - 215, 0, CX + 215, 210), gloss=False)
    c.save()
    c.append_path(path)
    c.clip()
    if d["pat"]:
        pattern(c, d["pat"], d["patc"], CX - 215, 0, CX + 215, 210, "dress%d" % i)
    # soft folds
    for k in range(-3, 4):
        c.new_path()
        c.move_to(CX + k * 22, 205)
        c.curve_to(CX + k * 30, 140, CX + k * 50, 60, CX + k * 62, 0)
        c.set_source_rgba(*darker(col, 0.3), 0.35)
        c.set_line_width(4)
        c.stroke()
    g = cairo.LinearGradient(0, 210, 0, 0)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.25)
    g.add_color_stop_rgba(1, 0, 0, 0, 0.12)
    c.set_source(g)
    c.paint()
    c.restore()
    c.append_path(path)
    c.set_source_rgb(*INK)
    c.set_line_width(5)
    c.stroke()
    if d["skirt"] == "layers":
        for k, yy in enumerate((150, 80)):
            c.new_path()
            c.move_to(CX - 150 - k * 30, yy)
            for j in range(9):
                x = CX - 150 - k * 30 + (j + 0.5) * (300 + k * 60) / 9
                c.curve_to(x - 10, yy - 26, x + 10, yy - 26, x + (300 + k * 60) / 18, yy)
            c.set_source_rgb(*d["trim"])
            c.set_line_width(6)
            c.stroke()
    # hem trim
    c.new_path()
    for j in range(14):
        x = CX - 205 + j * 410 / 13.0
        c.new_sub_path()
        c.arc(x, 8, 11, 0, 2 * math.pi)
    c.set_source_rgb(*d["trim"])
    c.fill_preserve()
    c.set_source_rgb(*INK)
    c.set_line_width(3)
    c.stroke()
    # bodice
    c.new_path()
    if d["sleeve"] in ("off", "strap"):
        c.move_to(CX - 118, 300)
        c.curve_to(CX - 60, 318, CX - 30, 300, CX, 288)
        c.curve_to(CX + 30, 300, CX + 60, 318, CX + 118, 300)
    else:
        c.move_to(CX - 150, 330)
        c.curve_to(CX - 90, 352, CX - 60, 345, CX - 48, 346)
        c.curve_to(CX - 30, 318, CX + 30, 318, CX + 48, 346)
        c.curve_to(CX + 60, 345, CX + 90, 352, CX + 150, 330)
    c.curve_to(CX + 132, 260, CX + 118, 230, CX + 112, 200)
    c.curve_to(CX + 40, 190, CX - 40, 190, CX - 112, 200)
    c.curve_to(CX - 118, 230, CX - 132, 260, CX - (150 if d["sleeve"] not in ("off", "strap") else 118),
               330 if d["sleeve"] not in ("off", "strap") else 300)
    c.close_path()
    fill_glossy(c, col, (CX - 150, 190, CX + 150, 350))
    if d["sleeve"] == "strap":
        for side in (-1, 1):
            c.new_path()
            c.move_to(CX + side * 90, 306)
            c.curve_to(CX + side * 100, 330, CX + side * 110, 345, CX + side * 112, 352)
            c.set_source_rgb(*INK)
            c.set_line_width(12)
            c.stroke_preserve()
            c.set_source_rgb(*col)
            c.set_line_width(7)
            c.stroke()
    # waist band and bow
    c.new_path()
    c.move_to(CX - 114, 212)
    c.curve_to(CX - 40, 200, CX + 40, 200, CX + 114, 212)
    c.line_to(CX + 112, 196)
    c.curve_to(CX + 40, 184, CX - 40, 184, CX - 112, 196)
    c.close_path()
    band = d.get("sash") or d["trim"]
    c.set_source_rgb(*band)
    c.fill_preserve()
    c.set_source_rgb(*INK)
    c.set_line_width(3)
    c.stroke()
    if d.get("bow"):
        bow(c, CX, 200, 34, d["bow"])
    save(s, "mosp_colthes_%d.png" % i)


def bow(c, x, y, r, color):
    for side in (-1, 1):
        c.new_path()
        c.move_to(x, y)
        c.curve_to(x + side * r * 0.6, y + r * 0.9, x + side * r * 1.4, y + r * 0.6, x + side * r * 1.3, y)
        c.curve_to(x + side * r * 1.4, y - r * 0.6, x + side * r * 0.6, y - r * 0.9, x, y)
        c.close_path()
        fill_glossy(c, color, (x - r * 1.4, y - r, x + r * 1.4, y + r), lw=3.5)
        c.new_path()
        c.move_to(x, y)
        c.curve_to(x + side * r * 0.2, y - r * 0.5, x + side * r * 0.5, y - r * 1.1, x + side * r * 0.7, y - r * 1.3)
        c.set_source_rgb(*INK)
        c.set_line_width(9)
        c.stroke_preserve()
        c.set_source_rgb(*color)
        c.set_line_width(5)
        c.stroke()
    c.new_path()
    c.arc(x, y, r * 0.3, 0, 2 * math.pi)
    fill_glossy(c, color, (x - r * 0.3, y - r * 0.3, x + r * 0.3, y + r * 0.3), lw=3.5, gloss=False)


def gem(c, x, y, r, color):
    c.new_path()
    c.move_to(x, y + r)
    c.line_to(x + r * 0.8, y + r * 0.2)
    c.line_to(x + r * 0.5, y - r)
    c.line_to(x - r * 0.5, y - r)
    c.line_to(x - r * 0.8, y + r * 0.2)
    c.close_path()
    fill_glossy(c, color, (x - r, y - r, x + r, y + r), lw=3)
    sparkle(c, x - r * 0.2, y + r * 0.3, r * 0.45)


HAT_BASE = 985     # where a hat meets the top of the hair


def hat(i):
    s, c = layer_pic("hat")
    b = HAT_BASE
    if i == 1:   # golden crown
        c.new_path()
        c.move_to(CX - 110, b - 10)
        pts = [(-110, b + 70), (-70, b + 40), (-36, b + 96), (0, b + 50), (36, b + 96), (70, b + 40),
               (110, b + 70), (110, b - 10)]
        for dx, y in pts:
            c.line_to(CX + dx, y)
        c.curve_to(CX + 60, b - 22, CX - 60, b - 22, CX - 110, b - 10)
        c.close_path()
        fill_glossy(c, GOLD, (CX - 110, b - 20, CX + 110, b + 96))
        for dx, y in ((-110, b + 70), (-36, b + 96), (36, b + 96), (110, b + 70)):
            c.new_path()
            c.arc(CX + dx, y + 8, 9, 0, 2 * math.pi)
            fill_glossy(c, rgb(255, 240, 245), (CX + dx - 9, y, CX + dx + 9, y + 17), lw=3)
        gem(c, CX, b + 16, 18, HOTPINK)
        gem(c, CX - 66, b + 14, 12, SKY)
        gem(c, CX + 66, b + 14, 12, MINT)
    elif i == 2:  # silver tiara
        silver = rgb(225, 230, 245)
        for k, h in ((-2, 30), (-1, 52), (0, 84), (1, 52), (2, 30)):
            x = CX + k * 56
            y0 = b - 30 + 40 * math.cos(k * 0.45) - 40
            c.new_path()
            c.move_to(x - 24, y0 + 10)
            c.curve_to(x - 14, y0 + h * 0.6, x - 4, y0 + h, x, y0 + h + 10)
            c.curve_to(x + 4, y0 + h, x + 14, y0 + h * 0.6, x + 24, y0 + 10)
            c.close_path()
            fill_glossy(c, silver, (x - 24, y0, x + 24, y0 + h + 10), lw=3.5)
        c.new_path()
        c.arc(CX, b - 250, 250, math.radians(52), math.radians(128))
        c.set_source_rgb(*INK)
        c.set_line_width(22)
        c.stroke_preserve()
        c.set_source_rgb(*silver)
        c.set_line_width(15)
        c.stroke()
        gem(c, CX, b + 30, 20, SKY)
        for k in (-1, 1):
            gem(c, CX + k * 56, b + 10, 12, LILAC)
            gem(c, CX + k * 112, b - 18, 9, PINK)
    elif i == 3:  # flower wreath
        r = rng("wreath")
        for k in range(13):
            a = math.pi * (0.05 + 0.9 * k / 12)
            x = CX - 175 * math.cos(a)
            y = b - 60 + 95 * math.sin(a)
            col = [PINK, LEMON, WHITE, LILAC, CORAL][k % 5]
            c.new_path()
            flower_path(c, x, y, 34, 5, r.uniform(0, 1))
            fill_glossy(c, col, (x - 34, y - 34, x + 34, y + 34), lw=3)
            c.new_path()
            c.arc(x, y, 8, 0, 2 * math.pi)
            fill_glossy(c, GOLD, (x - 8, y - 8, x + 8, y + 8), lw=2.5, gloss=False)
            if k % 2:
                c.new_path()
                c.save()
                c.translate(x + 20, y + 22)
                c.rotate(0.6)
                c.scale(16, 7)
                c.arc(0, 0, 1, 0, 2 * math.pi)
                c.restore()
                fill_glossy(c, MINT, (x, y + 14, x + 36, y + 30), lw=2.5, gloss=False)
    elif i == 4:  # big bow on a headband
        c.new_path()
        c.arc(CX, b - 150, 190, math.radians(35), math.radians(145))
        c.set_source_rgb(*INK)
        c.set_line_width(20)
        c.stroke_preserve()
        c.set_source_rgb(*HOTPINK)
        c.set_line_width(13)
        c.stroke()
        bow(c, CX + 90, b + 10, 62, HOTPINK)
    elif i == 5:  # straw sun hat
        c.new_path()
        c.save()
        c.translate(CX, b - 10)
        c.scale(250, 52)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        fill_glossy(c, rgb(250, 215, 140), (CX - 250, b - 62, CX + 250, b + 42))
        c.new_path()
        c.move_to(CX - 130, b)
        c.curve_to(CX - 130, b + 130, CX + 130, b + 130, CX + 130, b)
        c.curve_to(CX + 60, b - 20, CX - 60, b - 20, CX - 130, b)
        c.close_path()
        fill_glossy(c, rgb(252, 222, 150), (CX - 130, b - 16, CX + 130, b + 98))
        c.new_path()
        c.move_to(CX - 128, b + 18)
        c.curve_to(CX - 60, b, CX + 60, b, CX + 128, b + 18)
        c.line_to(CX + 126, b + 44)
        c.curve_to(CX + 60, b + 26, CX - 60, b + 26, CX - 126, b + 44)
        c.close_path()
        fill_glossy(c, SKY, (CX - 128, b, CX + 128, b + 44), lw=3)
        for k, col in enumerate((PINK, LEMON, WHITE)):
            x = CX + 70 + k * 30
            c.new_path()
            flower_path(c, x, b + 30 + (k % 2) * 10, 34)
            fill_glossy(c, col, (x - 34, b, x + 34, b + 60), lw=3)
            c.new_path()
            c.arc(x, b + 30 + (k % 2) * 10, 7, 0, 2 * math.pi)
            c.set_source_rgb(*GOLD)
            c.fill()
    else:  # kitty-ear headband
        c.new_path()
        c.arc(CX, b - 150, 190, math.radians(30), math.radians(150))
        c.set_source_rgb(*INK)
        c.set_line_width(20)
        c.stroke_preserve()
        c.set_source_rgb(*LILAC)
        c.set_line_width(13)
        c.stroke()
        for side in (-1, 1):
            x = CX + side * 110
            c.new_path()
            c.move_to(x - 48, b - 20)
            c.curve_to(x - 40, b + 40, x - 10, b + 90, x + side * 10, b + 100)
            c.curve_to(x + 30, b + 80, x + 48, b + 30, x + 48, b - 20)
            c.close_path()
            fill_glossy(c, LILAC, (x - 48, b - 20, x + 48, b + 100))
            c.new_path()
            c.move_to(x - 26, b)
            c.curve_to(x - 20, b + 34, x - 6, b + 60, x + side * 6, b + 66)
            c.curve_to(x + 18, b + 52, x + 26, b + 20, x + 26, b)
            c.close_path()
            c.set_source_rgb(*PINK)
            c.fill()
        sparkle(c, CX - 60, b + 40, 14, LEMON)
    save(s, "mosp_hat_%d.png" % i)


HD_SIZE = 100


def headdress(i):
    """Small ornaments that sit anywhere on the hair."""
    n = HD_SIZE
    s, c = surface(n, n)
    m = n / 2.0
    c.translate(m, m)
    if i == 0:
        c.scale(1, -1)
        bow(c, 0, 0, 28, HOTPINK)
    elif i == 1:
        star_path(c, 0, 0, 42, 19, round_tips=0.18)
        fill_glossy(c, LEMON, (-42, -42, 42, 42))
    elif i == 2:
        heart_path(c, 0, 0, 34)
        fill_glossy(c, rgb(255, 90, 140), (-45, -34, 45, 34))
    elif i == 3:
        flower_path(c, 0, 0, 46, 8)
        fill_glossy(c, WHITE, (-44, -44, 44, 44), lw=3.5)
        c.new_path()
        c.arc(0, 0, 15, 0, 2 * math.pi)
        fill_glossy(c, GOLD, (-15, -15, 15, 15), lw=3)
    elif i == 4:  # butterfly
        for side in (-1, 1):
            c.new_path()
            c.save()
            c.translate(side * 20, -12)
            c.rotate(side * 0.5)
            c.scale(24, 18)
            c.arc(0, 0, 1, 0, 2 * math.pi)
            c.restore()
            fill_glossy(c, SKY, (-44, -30, 44, 6), lw=3.5)
            c.new_path()
            c.save()
            c.translate(side * 18, 18)
            c.rotate(-side * 0.4)
            c.scale(17, 14)
            c.arc(0, 0, 1, 0, 2 * math.pi)
            c.restore()
            fill_glossy(c, LILAC, (-36, 4, 36, 32), lw=3.5)
        c.new_path()
        c.save()
        c.scale(6, 26)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        c.set_source_rgb(*INK)
        c.fill()
    elif i == 5:  # strawberry
        heart_path(c, 0, 6, 34)
        fill_glossy(c, rgb(255, 70, 90), (-40, -30, 40, 38))
        for dx, dy in ((-14, 0), (10, -6), (0, 14), (18, 10), (-20, -14)):
            c.new_path()
            c.arc(dx, dy, 2.8, 0, 2 * math.pi)
            c.set_source_rgb(1, 0.95, 0.6)
            c.fill()
        c.new_path()
        star_path(c, 0, -26, 20, 8, points=5)
        fill_glossy(c, MINT, (-20, -46, 20, -6), lw=3, gloss=False)
    elif i == 6:  # mini crown
        c.new_path()
        c.move_to(-38, 26)
        for x, y in ((-40, -24), (-20, 0), (0, -34), (20, 0), (40, -24), (38, 26)):
            c.line_to(x, y)
        c.close_path()
        fill_glossy(c, GOLD, (-40, -34, 40, 26))
        gem(c, 0, 10, 10, HOTPINK)
    elif i == 7:  # rose
        c.new_path()
        c.arc(0, 0, 38, 0, 2 * math.pi)
        fill_glossy(c, rgb(255, 110, 150), (-38, -38, 38, 38))
        for r0 in (26, 16, 7):
            c.new_path()
            c.arc(2, 0, r0, 0.4, 5.6)
            c.set_source_rgb(*darker(rgb(255, 110, 150), 0.35))
            c.set_line_width(3.5)
            c.stroke()
    elif i == 8:  # moon
        crescent(c, 0, 0, 40, 18, -12, 32, LEMON)
        sparkle(c, 22, 18, 12, WHITE)
    elif i == 9:  # cherries
        for dx in (-18, 18):
            c.new_path()
            c.move_to(dx, 10)
            c.curve_to(dx * 0.5, -20, 0, -30, 4, -40)
            c.set_source_rgb(*rgb(90, 160, 70))
            c.set_line_width(5)
            c.stroke()
            c.new_path()
            c.arc(dx, 18, 20, 0, 2 * math.pi)
            fill_glossy(c, rgb(240, 40, 70), (dx - 20, -2, dx + 20, 38))
    elif i == 10:  # rainbow
        cols = [rgb(255, 100, 120), rgb(255, 190, 80), rgb(255, 240, 120), rgb(120, 220, 140),
                rgb(110, 170, 255)]
        for k, col in enumerate(cols):
            c.new_path()
            c.arc(0, 18, 42 - k * 7, math.pi, 2 * math.pi)
            c.set_source_rgb(*col)
            c.set_line_width(7)
            c.stroke()
        for x in (-36, 36):
            c.new_path()
            for dx, r0 in ((-8, 10), (4, 12), (14, 9)):
                c.new_sub_path()
                c.arc(x + dx, 22, r0, 0, 2 * math.pi)
            fill_glossy(c, WHITE, (x - 18, 10, x + 24, 34), lw=3, gloss=False)
    else:  # pearl shell clip
        c.new_path()
        c.move_to(0, 30)
        c.curve_to(-46, 20, -44, -36, 0, -36)
        c.curve_to(44, -36, 46, 20, 0, 30)
        c.close_path()
        fill_glossy(c, rgb(255, 200, 220), (-44, -36, 44, 30))
        for k in (-2, -1, 0, 1, 2):
            c.new_path()
            c.move_to(0, 26)
            c.line_to(k * 16, -30)
            c.set_source_rgba(*INK, 0.6)
            c.set_line_width(2.5)
            c.stroke()
        c.new_path()
        c.arc(0, 14, 10, 0, 2 * math.pi)
        fill_glossy(c, WHITE, (-10, 4, 10, 24), lw=2.5)
    save(s, "mosp_hd_%d.png" % i)


def earring(i):
    s, c = layer_pic("earring")
    for x in (CX - 180, CX + 180):
        y = 578
        c.new_path()
        c.arc(x, y, 5, 0, 2 * math.pi)
        c.set_source_rgb(*GOLD)
        c.fill()
        if i == 1:
            c.new_path()
            c.arc(x, y - 34, 32, 0, 2 * math.pi)
            c.set_source_rgb(*INK)
            c.set_line_width(11)
            c.stroke_preserve()
            c.set_source_rgb(*GOLD)
            c.set_line_width(6)
            c.stroke()
        elif i == 2:
            c.new_path()
            c.move_to(x, y)
            c.line_to(x, y - 40)
            c.set_source_rgb(*GOLD)
            c.set_line_width(4)
            c.stroke()
            c.new_path()
            c.arc(x, y - 56, 17, 0, 2 * math.pi)
            fill_glossy(c, rgb(255, 250, 245), (x - 17, y - 73, x + 17, y - 39), lw=3.5)
        elif i == 3:
            c.new_path()
            c.move_to(x, y)
            c.line_to(x, y - 26)
            c.set_source_rgb(*GOLD)
            c.set_line_width(4)
            c.stroke()
            yflip(c, x, y - 52)
            heart_path(c, 0, 0, 22)
            c.restore()
            fill_glossy(c, HOTPINK, (x - 30, y - 74, x + 30, y - 30), lw=3.5)
        elif i == 4:
            for k, yy in enumerate((y - 8, y - 60)):
                yflip(c, x, yy)
                star_path(c, 0, 0, 20 - k * 0 + (6 if k else 0), 9, round_tips=0.2)
                c.restore()
                fill_glossy(c, LEMON, (x - 26, yy - 26, x + 26, yy + 26), lw=3)
            c.new_path()
            c.move_to(x, y - 16)
            c.line_to(x, y - 36)
            c.set_source_rgb(*GOLD)
            c.set_line_width(4)
            c.stroke()
        elif i == 5:
            for dx in (-12, 12):
                c.new_path()
                c.move_to(x, y)
                c.curve_to(x + dx * 0.3, y - 14, x + dx, y - 24, x + dx, y - 40)
                c.set_source_rgb(*rgb(90, 160, 70))
                c.set_line_width(4)
                c.stroke()
                c.new_path()
                c.arc(x + dx, y - 54, 15, 0, 2 * math.pi)
                fill_glossy(c, rgb(240, 40, 70), (x + dx - 15, y - 69, x + dx + 15, y - 39), lw=3)
        else:
            for k in range(3):
                yy = y - 26 - k * 34
                c.new_path()
                c.move_to(x, yy + 26)
                c.line_to(x, yy + 12)
                c.set_source_rgb(*GOLD)
                c.set_line_width(3.5)
                c.stroke()
                gem(c, x, yy, 13 + k * 2, [SKY, LILAC, MINT][k])
    save(s, "mosp_er_%d.png" % i)


def chain(c, color=GOLD, lw=5):
    c.new_path()
    c.move_to(CX - 56, 392)
    c.curve_to(CX - 50, 330, CX + 50, 330, CX + 56, 392)
    c.set_source_rgb(*INK)
    c.set_line_width(lw + 4)
    c.stroke_preserve()
    c.set_source_rgb(*color)
    c.set_line_width(lw)
    c.stroke()


def necklace(i):
    s, c = layer_pic("necklace")
    py = 318
    if i == 1:   # pearls
        for k in range(17):
            t = k / 16.0
            a = math.pi * (1 - t)
            x = CX + 58 * math.cos(a)
            y = 392 - 62 * math.sin(a) * 1.0
            c.new_path()
            c.arc(x, y, 8.5, 0, 2 * math.pi)
            fill_glossy(c, rgb(255, 250, 245), (x - 9, y - 9, x + 9, y + 9), lw=2.5)
    elif i == 2:
        chain(c)
        yflip(c, CX, py)
        heart_path(c, 0, 0, 22)
        c.restore()
        fill_glossy(c, GOLD, (CX - 30, py - 22, CX + 30, py + 22))
    elif i == 3:
        chain(c, rgb(230, 230, 245))
        yflip(c, CX, py)
        star_path(c, 0, 0, 28, 12, round_tips=0.2)
        c.restore()
        fill_glossy(c, LEMON, (CX - 28, py - 28, CX + 28, py + 28))
    elif i == 4:  # flower choker
        chain(c, PINK, 9)
        for k in (-1, 0, 1):
            x = CX + k * 34
            y = 350 + abs(k) * 12
            c.new_path()
            flower_path(c, x, y, 30)
            fill_glossy(c, [LILAC, PINK, LILAC][k + 1], (x - 30, y - 30, x + 30, y + 30), lw=3)
            c.new_path()
            c.arc(x, y, 6, 0, 2 * math.pi)
            c.set_source_rgb(*LEMON)
            c.fill()
    elif i == 5:
        chain(c)
        gem(c, CX, py, 26, SKY)
    else:  # rainbow beads
        cols = [rgb(255, 100, 120), rgb(255, 190, 80), rgb(255, 240, 120), rgb(120, 220, 140),
                rgb(110, 170, 255), rgb(180, 130, 240)]
        for k in range(15):
            t = k / 14.0
            a = math.pi * (1 - t)
            x = CX + 58 * math.cos(a)
            y = 392 - 64 * math.sin(a)
            c.new_path()
            c.arc(x, y, 9, 0, 2 * math.pi)
            fill_glossy(c, cols[k % 6], (x - 9, y - 9, x + 9, y + 9), lw=2.5)
    save(s, "mosp_nl_%d.png" % i)


def hd_tip():
    """A pointing hand that shows the headdress can be moved."""
    s, c = surface(130, 130)
    c.translate(10, 10)
    # arrows left and right
    for side in (-1, 1):
        c.new_path()
        x = 55 + side * 45
        c.move_to(x, 18)
        c.line_to(x - side * 16, 6)
        c.line_to(x - side * 16, 30)
        c.close_path()
        c.set_source_rgb(*HOTPINK)
        c.fill_preserve()
        c.set_source_rgb(*INK)
        c.set_line_width(3)
        c.stroke()
    # the hand
    c.new_path()
    c.move_to(40, 40)
    c.curve_to(40, 26, 58, 26, 58, 40)
    c.line_to(58, 64)
    c.curve_to(74, 60, 92, 66, 94, 80)
    c.curve_to(98, 100, 86, 112, 70, 112)
    c.line_to(50, 112)
    c.curve_to(36, 112, 22, 96, 20, 84)
    c.curve_to(20, 74, 32, 72, 40, 80)
    c.close_path()
    fill_glossy(c, rgb(255, 240, 230), (20, 26, 98, 112))
    save(s, "mosp_hdTip.png")


DRESS_COUNT, HAT_COUNT, HD_COUNT, ER_COUNT, NL_COUNT = 10, 6, 12, 6, 6


def jobs():
    out = [(dress, i) for i in range(DRESS_COUNT)]
    out += [(hat, i) for i in range(1, HAT_COUNT + 1)]
    out += [(headdress, i) for i in range(HD_COUNT)]
    out += [(earring, i) for i in range(1, ER_COUNT + 1)]
    out += [(necklace, i) for i in range(1, NL_COUNT + 1)]
    out.append((hd_tip,))
    return out
