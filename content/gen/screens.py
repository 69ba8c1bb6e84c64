"""Every screen's pictures: backgrounds, the curtain, the logo, the title, the
photo wall, dialogs, cards and their buttons (with "_cn" twins)."""
import math

import cairo

from common import (INK, WHITE, PINK, HOTPINK, LILAC, MINT, SKY, LEMON, GOLD, CORAL, PEACH,
                    darker, lighter, mix, rgb, surface, save, rounded_rect, fill_glossy, draw_text,
                    sparkle, star_path, heart_path, flower_path, rng, crescent)
from ui import (candy_button, round_button, panel, cut_window, g_star, g_cross, g_note, g_home,
                g_camera, g_wand, g_arrow, g_play)

DW, DH = 768, 1152     # the design canvas; no-border never shows more than this

# Frame windows of the photo wall, design coordinates (x, y, w, h), y up.
FRAMES = [(163, 781, 98, 116), (123, 574, 124, 144), (301, 612, 168, 200), (511, 780, 98, 116),
          (529, 568, 122, 142)]

TEXT = {
    "title": ("Tiara Salon", "公主美发沙龙"),
    "free": ("Free Play", "自由模式"),
    "copy": ("Levels", "闯关模式"),
    "done": ("Done!", "完成"),
    "next": ("Go!", "开始"),
    "phv_tip": ("Take a photo while you play,\nthen hang it up here!", "玩的时候拍张照片，\n再把它挂到这里吧！"),
    "win": ("Well done!", "太棒了！"),
    "lose": ("Try again!", "再试一次！"),
    "contrast": (("Target", "You"), ("目标", "你的")),
    "retry": ("Again", "再玩"),
    "exit": ("Exit", "退出"),
    "share": ("Share", "分享"),
    "app": ("Keep", "保存"),
}


def both(name, fn):
    """Jobs for an English picture and its "_cn" twin."""
    return [(fn, name, 0), (fn, name, 1)]


def cn_name(base, lang):
    return base + ("_cn" if lang else "") + ".png"


# ------------------------------------------------------------ scenery


def sky(c, w, h, top, bottom):
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *top)
    g.add_color_stop_rgb(1, *bottom)
    c.set_source(g)
    c.paint()


def cloud(c, x, y, s, alpha=0.95):
    c.new_path()
    for dx, dy, r in ((-1.0, 0.1, 0.55), (-0.35, -0.25, 0.7), (0.4, -0.1, 0.6), (1.0, 0.15, 0.45)):
        c.new_sub_path()
        c.arc(x + dx * s, y + dy * s, r * s, 0, 2 * math.pi)
    c.set_source_rgba(1, 1, 1, alpha)
    c.fill()


def scatter_stars(c, w, h, n, seed, color=WHITE, rmax=10):
    r = rng(seed)
    for _ in range(n):
        sparkle(c, r.uniform(0, w), r.uniform(0, h), r.uniform(3, rmax), color, r.uniform(0.5, 1))


def castle(c, cx, base, s):
    def tower(x, w, h, roof):
        c.rectangle(x - w / 2, base - h, w, h)
        fill_glossy(c, (1, 0.9, 0.95), (x - w / 2, base - h, x + w / 2, base), lw=4, gloss=False)
        c.new_path()
        c.move_to(x - w / 2 - 8, base - h)
        c.line_to(x, base - h - roof)
        c.line_to(x + w / 2 + 8, base - h)
        c.close_path()
        fill_glossy(c, HOTPINK, (x - w / 2, base - h - roof, x + w / 2, base - h), lw=4)
        c.new_path()
        c.move_to(x, base - h - roof)
        c.line_to(x, base - h - roof - 30)
        c.set_source_rgb(*INK)
        c.set_line_width(3)
        c.stroke()
        c.new_path()
        c.move_to(x, base - h - roof - 30)
        c.line_to(x + 24, base - h - roof - 22)
        c.line_to(x, base - h - roof - 14)
        c.close_path()
        c.set_source_rgb(*LEMON)
        c.fill()
        rounded_rect(c, x - w * 0.15, base - h * 0.7, w * 0.3, h * 0.22, w * 0.15)
        c.set_source_rgb(*SKY)
        c.fill()
    tower(cx - 150 * s, 80 * s, 260 * s, 110 * s)
    tower(cx + 150 * s, 80 * s, 260 * s, 110 * s)
    tower(cx, 150 * s, 330 * s, 150 * s)
    rounded_rect(c, cx - 45 * s, base - 110 * s, 90 * s, 110 * s, 44 * s)
    c.set_source_rgb(*darker(PINK, 0.2))
    c.fill_preserve()
    c.set_source_rgb(*INK)
    c.set_line_width(4)
    c.stroke()


def hills(c, w, h, y, color, amp=40, seed="h"):
    c.new_path()
    c.move_to(0, h)
    c.line_to(0, y)
    for i in range(5):
        x0 = w * i / 4.0
        c.curve_to(x0 + w / 12, y - amp, x0 + w / 6, y - amp, x0 + w / 4, y)
    c.line_to(w, h)
    c.close_path()
    fill_glossy(c, color, (0, y - amp, w, h), lw=4, gloss=False)


def flowers_row(c, w, y, seed, n=14):
    r = rng(seed)
    for _ in range(n):
        x = r.uniform(10, w - 10)
        yy = y + r.uniform(-20, 30)
        col = [PINK, LEMON, WHITE, LILAC, CORAL][r.randrange(5)]
        c.new_path()
        flower_path(c, x, yy, r.uniform(18, 30), 5, r.uniform(0, 1))
        fill_glossy(c, col, (x - 25, yy - 25, x + 25, yy + 25), lw=2.5, gloss=False)
        c.new_path()
        c.arc(x, yy, 4, 0, 2 * math.pi)
        c.set_source_rgb(*GOLD)
        c.fill()


def hs_bg():
    s, c = surface(DW, DH)
    sky(c, DW, DH, rgb(255, 200, 230), rgb(200, 225, 255))
    # rays
    c.save()
    c.translate(DW / 2, 420)
    for k in range(16):
        c.rotate(math.pi / 8)
        c.new_path()
        c.move_to(0, 0)
        c.line_to(-60, -900)
        c.line_to(60, -900)
        c.close_path()
        c.set_source_rgba(1, 1, 1, 0.13)
        c.fill()
    c.restore()
    scatter_stars(c, DW, 700, 40, "hs", WHITE, 12)
    for x, y, sz in ((120, 180, 60), (640, 260, 70), (560, 110, 44), (90, 520, 50), (700, 600, 40)):
        cloud(c, x, y, sz)
    castle(c, DW / 2, 900, 1.0)
    hills(c, DW, DH, 880, rgb(150, 225, 160), 40)
    hills(c, DW, DH, 960, rgb(120, 205, 140), 30)
    flowers_row(c, DW, 1000, "hsf", 18)
    rounded_rect(c, -10, 1060, DW + 20, 120, 0)
    c.set_source_rgba(1, 1, 1, 0.55)
    c.fill()
    save(s, "hs_bg.jpg")


def cpv_bg():
    """The salon: striped wallpaper, a big mirror behind the princess, lights."""
    s, c = surface(DW, DH)
    for i in range(0, DW, 64):
        c.rectangle(i, 0, 32, DH)
        c.set_source_rgb(*rgb(255, 214, 232))
        c.fill()
        c.rectangle(i + 32, 0, 32, DH)
        c.set_source_rgb(*rgb(255, 232, 243))
        c.fill()
    for i in range(0, DW, 64):
        for j in range(30, DH, 90):
            c.new_path()
            heart_path(c, i + 48, j + (i // 64 % 2) * 45, 7)
            c.set_source_rgba(1, 1, 1, 0.7)
            c.fill()
    # mirror
    cx, cy = DW / 2 + 15, 520
    c.save()
    c.translate(cx, cy)
    c.scale(300, 390)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source_rgb(*INK)
    c.fill()
    c.save()
    c.translate(cx, cy)
    c.scale(292, 382)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    g = cairo.LinearGradient(cx - 300, 0, cx + 300, 0)
    g.add_color_stop_rgb(0, *lighter(GOLD, 0.4))
    g.add_color_stop_rgb(0.5, *GOLD)
    g.add_color_stop_rgb(1, *darker(GOLD, 0.2))
    c.set_source(g)
    c.fill()
    c.save()
    c.translate(cx, cy)
    c.scale(262, 352)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    g = cairo.LinearGradient(0, cy - 350, 0, cy + 350)
    g.add_color_stop_rgb(0, *rgb(225, 240, 255))
    g.add_color_stop_rgb(1, *rgb(200, 220, 250))
    c.set_source(g)
    c.fill_preserve()
    c.set_source_rgb(*INK)
    c.set_line_width(4)
    c.stroke()
    for k in range(3):
        c.new_path()
        c.move_to(cx - 200 + k * 40, cy - 200 + k * 10)
        c.line_to(cx - 120 + k * 40, cy - 300 + k * 10)
        c.set_source_rgba(1, 1, 1, 0.7)
        c.set_line_width(10 - k * 3)
        c.stroke()
    for k in range(14):
        a = math.pi * 2 * k / 14
        x, y = cx + 300 * math.cos(a), cy + 390 * math.sin(a)
        c.new_path()
        c.arc(x, y, 14, 0, 2 * math.pi)
        g = cairo.RadialGradient(x - 4, y - 4, 1, x, y, 14)
        g.add_color_stop_rgb(0, 1, 1, 0.95)
        g.add_color_stop_rgb(1, *LEMON)
        c.set_source(g)
        c.fill_preserve()
        c.set_source_rgb(*INK)
        c.set_line_width(3)
        c.stroke()
    # floor
    c.rectangle(0, 930, DW, DH - 930)
    g = cairo.LinearGradient(0, 930, 0, DH)
    g.add_color_stop_rgb(0, *rgb(250, 200, 225))
    g.add_color_stop_rgb(1, *rgb(235, 170, 205))
    c.set_source(g)
    c.fill()
    for i in range(-8, 20):
        c.new_path()
        c.move_to(DW / 2 + i * 40, 930)
        c.line_to(DW / 2 + i * 110, DH)
        c.set_source_rgba(1, 1, 1, 0.35)
        c.set_line_width(3)
        c.stroke()
    c.rectangle(0, 922, DW, 14)
    c.set_source_rgb(*rgb(255, 255, 255))
    c.fill()
    save(s, "cpv_bg.jpg")


def lola_bg():
    """The curtain that comes down between screens."""
    s, c = surface(DW, DH)
    n = 12
    for i in range(n):
        x = DW * i / n
        g = cairo.LinearGradient(x, 0, x + DW / n, 0)
        g.add_color_stop_rgb(0, *rgb(200, 40, 110))
        g.add_color_stop_rgb(0.5, *rgb(250, 90, 160))
        g.add_color_stop_rgb(1, *rgb(190, 30, 100))
        c.rectangle(x, 0, DW / n + 1, DH)
        c.set_source(g)
        c.fill()
    # scalloped valance
    c.new_path()
    c.move_to(0, 0)
    c.line_to(DW, 0)
    c.line_to(DW, 110)
    for k in range(8):
        x = DW - DW * k / 8.0
        c.curve_to(x - 20, 170, x - DW / 8 + 20, 170, x - DW / 8, 110)
    c.close_path()
    fill_glossy(c, rgb(180, 60, 200), (0, 0, DW, 170), lw=5)
    for k in range(8):
        x = DW * (k + 0.5) / 8
        c.new_path()
        c.arc(x, 158, 12, 0, 2 * math.pi)
        fill_glossy(c, GOLD, (x - 12, 146, x + 12, 170), lw=3)
    # centre badge
    cx, cy = DW / 2, DH / 2 - 40
    c.new_path()
    heart_path(c, cx, cy, 150)
    fill_glossy(c, rgb(255, 235, 245), (cx - 210, cy - 150, cx + 210, cy + 145), lw=7)
    star_path(c, cx, cy - 10, 80, 36, round_tips=0.15)
    fill_glossy(c, LEMON, (cx - 80, cy - 90, cx + 80, cy + 70))
    scatter_stars(c, DW, DH - 300, 30, "lola", rgb(255, 240, 200), 10)
    # light strip for the notice at the bottom
    rounded_rect(c, 16, DH - 190, DW - 32, 170, 30)
    c.set_source_rgba(1, 1, 1, 0.82)
    c.fill()
    save(s, "lola_bg.jpg")


def ls_logo():
    s, c = surface(DW, DH)
    sky(c, DW, DH, rgb(255, 250, 252), rgb(120, 70, 150))
    cx, cy = DW / 2, DH / 2 - 60
    c.new_path()
    c.arc(cx, cy, 170, 0, 2 * math.pi)
    fill_glossy(c, rgb(255, 220, 240), (cx - 170, cy - 170, cx + 170, cy + 170), lw=7)
    star_path(c, cx, cy - 10, 120, 52, round_tips=0.15)
    fill_glossy(c, LEMON, (cx - 120, cy - 130, cx + 120, cy + 110))
    for a in range(6):
        ang = a * math.pi / 3 + 0.3
        sparkle(c, cx + 210 * math.cos(ang), cy + 210 * math.sin(ang), 16, HOTPINK)
    draw_text(c, "Little Star Studio", cx, cy + 250, 54, fill=HOTPINK, outline=WHITE, lw=12)
    save(s, "ls_logo.jpg")


def flower_pot(c, x, base, colours):
    """A pot of flowers standing on the floor at (x, base)."""
    for k, (dx, h) in enumerate(((-26, 120), (0, 150), (26, 110))):
        c.new_path()
        c.move_to(x + dx * 0.3, base - 40)
        c.curve_to(x + dx * 0.6, base - h * 0.6, x + dx, base - h * 0.8, x + dx, base - h)
        c.set_source_rgb(*INK)
        c.set_line_width(9)
        c.stroke_preserve()
        c.set_source_rgb(*rgb(110, 200, 120))
        c.set_line_width(5)
        c.stroke()
        c.save()
        c.translate(x + dx * 0.7 + (8 if dx >= 0 else -8), base - h * 0.55)
        c.rotate(0.6 if dx >= 0 else -0.6)
        c.scale(18, 8)
        c.new_path()
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        fill_glossy(c, rgb(120, 210, 130), (x - 40, base - h, x + 40, base), lw=3, gloss=False)
        c.new_path()
        flower_path(c, x + dx, base - h, 40, 5, k * 0.4)
        fill_glossy(c, colours[k], (x + dx - 40, base - h - 40, x + dx + 40, base - h + 40), lw=3)
        c.new_path()
        c.arc(x + dx, base - h, 8, 0, 2 * math.pi)
        c.set_source_rgb(*GOLD)
        c.fill()
    c.new_path()
    c.move_to(x - 44, base - 50)
    c.line_to(x + 44, base - 50)
    c.line_to(x + 34, base + 40)
    c.line_to(x - 34, base + 40)
    c.close_path()
    fill_glossy(c, CORAL, (x - 44, base - 50, x + 44, base + 40))
    rounded_rect(c, x - 50, base - 62, 100, 22, 8)
    fill_glossy(c, lighter(CORAL, 0.2), (x - 50, base - 62, x + 50, base - 40), lw=4)
    c.new_path()
    heart_path(c, x, base - 6, 13)
    c.set_source_rgb(*WHITE)
    c.fill()


def ss_bg():
    """The start room: a wall with five see-through frame windows."""
    s, c = surface(DW, DH)
    sky(c, DW, DH, rgb(255, 236, 246), rgb(255, 210, 232))
    for i in range(0, DW, 48):
        c.rectangle(i, 0, 24, 930)
        c.set_source_rgba(1, 1, 1, 0.35)
        c.fill()
    scatter_stars(c, DW, 900, 26, "ss", WHITE, 9)
    # a garland along the top
    c.new_path()
    c.move_to(-10, 60)
    for k in range(6):
        x = k * 160
        c.curve_to(x + 40, 130, x + 120, 130, x + 160, 60)
    c.set_source_rgb(*INK)
    c.set_line_width(5)
    c.stroke()
    for k in range(12):
        x = 40 + k * 64
        c.new_path()
        c.move_to(x - 20, 96 + 20 * math.sin(k))
        c.line_to(x + 20, 96 + 20 * math.sin(k))
        c.line_to(x, 140 + 20 * math.sin(k))
        c.close_path()
        fill_glossy(c, [HOTPINK, LEMON, SKY, MINT][k % 4], (x - 20, 90, x + 20, 150), lw=3,
                    gloss=False)
    # floor and a soft rug where the buttons stand
    c.rectangle(0, 930, DW, DH - 930)
    c.set_source_rgb(*rgb(250, 200, 220))
    c.fill()
    c.rectangle(0, 922, DW, 12)
    c.set_source_rgb(1, 1, 1)
    c.fill()
    c.save()
    c.translate(DW / 2, 1040)
    c.scale(360, 80)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    fill_glossy(c, LILAC, (DW / 2 - 360, 960, DW / 2 + 360, 1120), lw=4, gloss=False)
    c.save()
    c.translate(DW / 2, 1040)
    c.scale(300, 58)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source_rgba(1, 1, 1, 0.35)
    c.set_line_width(5)
    c.set_dash([16, 12])
    c.stroke()
    c.set_dash([])
    for k in range(7):
        x = DW / 2 - 210 + k * 70
        star_path(c, x, 1040 + (k % 2) * 14 - 7, 14, 6, round_tips=0.2)
        c.set_source_rgba(1, 1, 1, 0.55)
        c.fill()
    for side, x in ((-1, 70), (1, DW - 70)):
        flower_pot(c, x, 1010, [PINK, LEMON, WHITE] if side < 0 else [SKY, HOTPINK, LEMON])
    # the frames: see-through windows with golden, ribboned frames
    cols = [HOTPINK, SKY, GOLD, MINT, LILAC]
    for i, (x, y, w, h) in enumerate(FRAMES):
        py = DH - y - h
        cut_window(c, x, py, w, h, 10, cols[i], 16)
        # a nail and string
        c.new_path()
        c.move_to(x + 10, py - 8)
        c.line_to(x + w / 2, py - 46)
        c.line_to(x + w - 10, py - 8)
        c.set_source_rgb(*INK)
        c.set_line_width(3)
        c.stroke()
        c.new_path()
        c.arc(x + w / 2, py - 48, 7, 0, 2 * math.pi)
        fill_glossy(c, GOLD, (x + w / 2 - 7, py - 55, x + w / 2 + 7, py - 41), lw=2.5)
        c.save()
        c.translate(x + w / 2, py + h + 10)
        from wear import bow
        c.scale(1, -1)
        bow(c, 0, 0, 16, cols[i])
        c.restore()
    save(s, "ss_bg.png")


def default_photo(i):
    """The pictures a frame shows before the player hangs a photo in it."""
    w, h = 402, 502
    s, c = surface(w, h)
    if i == 1:
        sky(c, w, h, rgb(255, 210, 235), rgb(210, 230, 255))
        cloud(c, 90, 100, 40)
        castle(c, w / 2, 420, 0.75)
        hills(c, w, h, 420, rgb(140, 215, 150), 26)
    elif i == 2:
        sky(c, w, h, rgb(200, 230, 255), rgb(255, 240, 250))
        for k, col in enumerate([rgb(255, 110, 130), rgb(255, 190, 80), rgb(255, 240, 120),
                                 rgb(130, 220, 140), rgb(110, 170, 255), rgb(180, 130, 240)]):
            c.new_path()
            c.arc(w / 2, 400, 260 - k * 26, math.pi, 2 * math.pi)
            c.set_source_rgb(*col)
            c.set_line_width(26)
            c.stroke()
        cloud(c, 70, 400, 50)
        cloud(c, 330, 400, 50)
    elif i == 3:
        sky(c, w, h, rgb(255, 225, 240), rgb(255, 190, 220))
        heart_path(c, w / 2, h / 2, 120)
        fill_glossy(c, HOTPINK, (w / 2 - 170, h / 2 - 120, w / 2 + 170, h / 2 + 120))
        star_path(c, w / 2, h / 2 - 10, 60, 26, round_tips=0.15)
        fill_glossy(c, LEMON, (w / 2 - 60, h / 2 - 70, w / 2 + 60, h / 2 + 50))
    elif i == 4:
        sky(c, w, h, rgb(230, 255, 235), rgb(200, 240, 210))
        flowers_row(c, w, 120, "df4a", 10)
        flowers_row(c, w, 260, "df4b", 10)
        flowers_row(c, w, 400, "df4c", 10)
    else:
        sky(c, w, h, rgb(70, 60, 150), rgb(160, 110, 200))
        scatter_stars(c, w, h, 40, "df5", rgb(255, 250, 210), 12)
        crescent(c, 280, 150, 70, 30, -20, 58, LEMON, 5)
    save(s, "phv_defFrame%d.jpg" % i)


# ------------------------------------------------------------ titles and buttons


def hs_title(_, lang):
    w, h = 640, 300
    s, c = surface(w, h)
    c.new_path()
    c.move_to(60, 150)
    rounded_rect(c, 40, 70, w - 80, 170, 80)
    fill_glossy(c, rgb(255, 245, 250), (40, 70, w - 40, 240), lw=6)
    # tiara on top
    c.new_path()
    x0 = w / 2
    c.move_to(x0 - 90, 80)
    for dx, y in ((-100, 30), (-50, 60), (0, 6), (50, 60), (100, 30), (90, 80)):
        c.line_to(x0 + dx, y)
    c.close_path()
    fill_glossy(c, GOLD, (x0 - 100, 6, x0 + 100, 80))
    c.new_path()
    c.arc(x0, 52, 10, 0, 2 * math.pi)
    fill_glossy(c, HOTPINK, (x0 - 10, 42, x0 + 10, 62), lw=3)
    g = cairo.LinearGradient(0, 100, 0, 220)
    g.add_color_stop_rgb(0, *rgb(255, 120, 190))
    g.add_color_stop_rgb(1, *rgb(200, 60, 160))
    draw_text(c, TEXT["title"][lang], w / 2, 158, 76 if not lang else 66, fill=g, outline=INK,
              lw=14, max_width=w - 120)
    for x, y, r in ((70, 60, 18), (580, 70, 22), (600, 240, 14), (50, 250, 12)):
        sparkle(c, x, y, r, LEMON)
    save(s, cn_name("hs_title", lang))


def hs_play():
    s = round_button(280, HOTPINK, g_play)
    save(s, "hs_play.png")


def mode_button(name, lang):
    color = HOTPINK if name == "free" else SKY
    w, h = 300, 190
    s, c = surface(w, h)
    rounded_rect(c, 10, 24, w - 20, h - 30, 50)
    c.set_source_rgba(0.3, 0.1, 0.3, 0.3)
    c.fill()
    rounded_rect(c, 6, 14, w - 16, h - 30, 50)
    fill_glossy(c, color, (6, 14, w - 10, h - 16), lw=6)
    # a little emblem
    if name == "free":
        c.new_path()
        heart_path(c, 56, 62, 26)
        fill_glossy(c, rgb(255, 235, 245), (26, 36, 86, 90), lw=3.5)
    else:
        star_path(c, 56, 64, 32, 14, round_tips=0.15)
        fill_glossy(c, LEMON, (24, 32, 88, 96), lw=3.5)
    draw_text(c, TEXT[name][lang], w / 2 + 26, h / 2 - 4, 40 if not lang else 40, fill=WHITE,
              outline=INK, lw=10, max_width=w - 110)
    sparkle(c, w - 40, 40, 12)
    save(s, cn_name("ss_" + name, lang))


def text_button(base, key, lang, w=220, h=100, color=HOTPINK):
    save(candy_button(w, h, TEXT[key][lang], color), cn_name(base, lang))


def ss_mask():
    n = 64
    s, c = surface(n, n)
    g = cairo.RadialGradient(n / 2, n / 2, 0, n / 2, n / 2, n / 2)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.6, 1, 0.85, 0.93, 0.9)
    g.add_color_stop_rgba(1, 1, 0.8, 0.9, 0)
    c.set_source(g)
    c.paint()
    save(s, "ss_mask.png")


def mmb(name, color, glyph):
    save(round_button(96, color, glyph), name)


def camera_flash():
    s, c = surface(DW, DH)
    g = cairo.RadialGradient(DW / 2, DH / 2, 50, DW / 2, DH / 2, 820)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(1, 1, 1, 1, 0.85)
    c.set_source(g)
    c.paint()
    save(s, "mmb_cameraEffect.png")


def close_button(name, d=84):
    save(round_button(d, CORAL, g_cross), name)


# ------------------------------------------------------------ dialogs


def phv_bg():
    w, h = 604, 860
    s = panel(w, h, rgb(255, 238, 246), HOTPINK, 50, seed="phv")
    c = cairo.Context(s)
    # window for the frame picture: middle at (302, 502) in node space (y up); it
    # ends above the photo tray (whose top is at 328) and the drop area starts at 345
    ww, wh = 370, 312
    cut_window(c, 302 - ww / 2, h - 502 - wh / 2, ww, wh, 16, GOLD, 18)
    save(s, "phv_bg.png")


def tray(name, tip=False):
    """The waiting photos (92 x 115 each) sit 3 to 4 units in from its top-left
    corner in three columns 127.5 apart and two rows 134 apart."""
    w, h = 356, 256
    s, c = surface(w, h)
    rounded_rect(c, 2, 2, w - 4, h - 4, 18)
    fill_glossy(c, rgb(255, 250, 235) if tip else rgb(255, 230, 240), (2, 2, w - 2, h - 2), lw=4,
                gloss=False)
    rounded_rect(c, 12, 12, w - 24, h - 24, 14)
    c.set_source_rgba(*HOTPINK, 0.5)
    c.set_dash([10, 8])
    c.set_line_width(3)
    c.stroke()
    c.set_dash([])
    save(s, name)


def phv_tip(lang):
    w, h = 330, 200
    s, c = surface(w, h)
    draw_text(c, TEXT["phv_tip"][lang], w / 2, h / 2 - 20, 26, fill=HOTPINK, outline=WHITE, lw=8,
              width=w - 20)
    g_cam = round_button(60, SKY, g_camera)
    c.set_source_surface(g_cam, w / 2 - 30, h - 66)
    c.paint()
    save(s, cn_name("phv_tip", lang))


def cpo_bg():
    w, h = 648, 940
    s = panel(w, h, rgb(255, 245, 225), rgb(255, 170, 80), 50, seed="cpo")
    save(s, "cpo_bg.png")


def cpo_frame():
    w, h = 190, 210
    s, c = surface(w, h)
    rounded_rect(c, 6, 10, w - 12, h - 14, 30)
    c.set_source_rgba(0.3, 0.1, 0.3, 0.3)
    c.fill()
    rounded_rect(c, 4, 4, w - 12, h - 14, 30)
    fill_glossy(c, rgb(255, 255, 255), (4, 4, w - 8, h - 10), lw=5, gloss=False)
    rounded_rect(c, 18, 18, w - 40, h - 42, 20)
    g = cairo.LinearGradient(0, 18, 0, h - 24)
    g.add_color_stop_rgb(0, *rgb(255, 225, 240))
    g.add_color_stop_rgb(1, *rgb(230, 210, 255))
    c.set_source(g)
    c.fill()
    save(s, "cpo_frame.png")


def cpo_mask():
    w, h = 190, 210
    s, c = surface(w, h)
    rounded_rect(c, 4, 4, w - 12, h - 14, 30)
    c.set_source_rgba(0.35, 0.3, 0.4, 0.62)
    c.fill()
    # a padlock
    cx, cy = w / 2, h / 2 + 8
    c.new_path()
    c.arc(cx, cy - 26, 26, math.pi, 2 * math.pi)
    c.set_source_rgb(*INK)
    c.set_line_width(16)
    c.stroke_preserve()
    c.set_source_rgb(0.85, 0.85, 0.9)
    c.set_line_width(9)
    c.stroke()
    rounded_rect(c, cx - 40, cy - 30, 80, 64, 14)
    fill_glossy(c, GOLD, (cx - 40, cy - 30, cx + 40, cy + 34), lw=4)
    c.new_path()
    c.arc(cx, cy, 8, 0, 2 * math.pi)
    c.set_source_rgb(*INK)
    c.fill()
    save(s, "cpo_grayMask.png")


def star_pic(name, n=72, color=LEMON):
    s, c = surface(n, n)
    star_path(c, n / 2, n / 2 + 2, n * 0.47, n * 0.22, round_tips=0.15)
    fill_glossy(c, color, (0, 0, n, n), lw=4)
    save(s, name)


# Where the level tile puts its earned stars on the bar: position (y up),
# scale, rotation in degrees (clockwise).
STAR_PLACES = ((29.5, 40, 0.63, -26), (92.5, 59, 0.7, 0), (154.5, 41, 0.63, 32))


def cpo_starbg():
    """The bar's grey stars, each exactly under an earned star ("cpo_star.png"
    as placed on the bar) and a little smaller, so an earned star hides its
    grey one whole."""
    w, h = 184, 80
    s, c = surface(w, h)
    n = 72
    for x, y, sc, rot in STAR_PLACES:
        c.save()
        c.translate(x, h - y)
        c.rotate(math.radians(rot))
        c.scale(sc, sc)
        c.translate(-n / 2, -n / 2)
        star_path(c, n / 2, n / 2 + 2, n * 0.47 - 3, n * 0.22 - 1.5, round_tips=0.15)
        c.restore()
        c.set_source_rgba(0.45, 0.35, 0.5, 0.35)
        c.fill_preserve()
        c.set_source_rgba(*INK, 0.5)
        c.set_line_width(2.5)
        c.stroke()
    save(s, "cpo_starbg.png")


def level_title(i):
    n = 150
    s, c = surface(n, n)
    cols = [HOTPINK, SKY, MINT, LILAC, CORAL, GOLD]
    col = cols[i % 6]
    c.new_path()
    c.arc(n / 2, n / 2, n / 2 - 8, 0, 2 * math.pi)
    fill_glossy(c, col, (8, 8, n - 8, n - 8), lw=5)
    c.new_path()
    c.arc(n / 2, n / 2, n / 2 - 18, 0, 2 * math.pi)
    c.set_source_rgba(1, 1, 1, 0.7)
    c.set_line_width(4)
    c.stroke()
    draw_text(c, str(i + 1), n / 2, n / 2 + 2, 62, fill=WHITE, outline=INK, lw=12)
    sparkle(c, n - 34, 32, 12)
    save(s, "cpo_tm_%d.png" % i)


def page_dot(name, color, selected):
    n = 30
    s, c = surface(n, n)
    c.new_path()
    if selected:
        star_path(c, n / 2, n / 2 + 1, 14, 7, round_tips=0.2)
    else:
        c.arc(n / 2, n / 2, 9, 0, 2 * math.pi)
    fill_glossy(c, color if selected else rgb(255, 255, 255), (0, 0, n, n), lw=3,
                gloss=selected)
    save(s, name)


def lvlt_textBg():
    w, h = 768, 250
    s, c = surface(w, h)
    # runs off the bottom edge, so nothing shows below it
    rounded_rect(c, 6, 4, w - 12, h + 60, 40)
    fill_glossy(c, rgb(255, 250, 253), (6, 4, w - 6, h), outline=HOTPINK, lw=8, gloss=False)
    for x in (40, w - 40):
        sparkle(c, x, 40, 14, LEMON)
    save(s, "lvlt_textBg.png")


TT_W, TT_H = 440, 656     # the target card; the target picture is 384 x 576
TAR_W, TAR_H = 384, 576


def ttv_bg():
    s, c = surface(TT_W, TT_H)
    rounded_rect(c, 6, 10, TT_W - 12, TT_H - 14, 34)
    c.set_source_rgba(0.3, 0.1, 0.3, 0.3)
    c.fill()
    rounded_rect(c, 4, 4, TT_W - 10, TT_H - 12, 34)
    fill_glossy(c, rgb(255, 235, 245), (4, 4, TT_W - 6, TT_H - 8), lw=5, gloss=False)
    x0, y0 = (TT_W - TAR_W) / 2, TT_H - 40 - TAR_H
    rounded_rect(c, x0, y0, TAR_W, TAR_H, 14)
    c.set_source_rgb(*rgb(255, 250, 252))
    c.fill()
    save(s, "ttv_bg.png")


def ttv_frame():
    s, c = surface(TT_W, TT_H)
    rounded_rect(c, 4, 4, TT_W - 10, TT_H - 12, 34)
    c.set_source_rgb(*HOTPINK)
    c.fill()
    x0, y0 = (TT_W - TAR_W) / 2, TT_H - 40 - TAR_H
    cut_window(c, x0, y0, TAR_W, TAR_H, 14, GOLD, 10)
    rounded_rect(c, 4, 4, TT_W - 10, TT_H - 12, 34)
    c.set_source_rgb(*INK)
    c.set_line_width(5)
    c.stroke()
    draw_text(c, "★", TT_W / 2, 22, 20, fill=LEMON, outline=INK, lw=5)
    save(s, "ttv_frame.png")


def ttv_tab(name, open_):
    w, h = 64, 100
    s, c = surface(w, h)
    rounded_rect(c, 4, 4, w - 8, h - 8, 20)
    fill_glossy(c, HOTPINK, (4, 4, w - 4, h - 4), lw=4)
    c.save()
    c.translate(w / 2, h / 2)
    c.scale(18, 18)
    c.new_path()
    k = 1 if open_ else -1
    c.move_to(-0.5 * k, -0.9)
    c.line_to(0.6 * k, 0)
    c.line_to(-0.5 * k, 0.9)
    c.set_source_rgb(*WHITE)
    c.set_line_width(0.4)
    c.stroke()
    c.restore()
    save(s, name)


RV_W, RV_H = 608, 640


def rv_bg():
    s = panel(RV_W, RV_H, rgb(255, 246, 230), rgb(255, 150, 190), 46, seed="rv")
    save(s, "rv_bg.png")


def rv_frame():
    """Frames the target (left) and the player's snapshot (right)."""
    w, h = 580, 300
    s, c = surface(w, h)
    ww, wh = 160, 236
    for cx in (182 - 304 + w / 2, 420 - 304 + w / 2):
        cy = h - (265 - 258 + h / 2)
        cut_window(c, cx - ww / 2, cy - wh / 2, ww, wh, 14, GOLD, 12)
    c.new_path()
    heart_path(c, w / 2, h / 2, 22)
    fill_glossy(c, HOTPINK, (w / 2 - 30, h / 2 - 22, w / 2 + 30, h / 2 + 22), lw=3.5)
    save(s, "rv_frame.png")


def rv_title(key, lang):
    w, h = 440, 130
    s, c = surface(w, h)
    col = rgb(255, 200, 60) if key == "win" else SKY
    rounded_rect(c, 20, 20, w - 40, h - 40, 44)
    fill_glossy(c, col, (20, 20, w - 20, h - 20), lw=6)
    draw_text(c, TEXT[key][lang], w / 2, h / 2 - 2, 48, fill=WHITE, outline=INK, lw=12,
              max_width=w - 80)
    if key == "win":
        for x in (30, w - 30):
            sparkle(c, x, 24, 18, HOTPINK)
    save(s, cn_name("rv_" + key, lang))


def rv_contrast(lang):
    w, h = 380, 60
    s, c = surface(w, h)
    rounded_rect(c, 4, 4, w - 8, h - 8, 26)
    c.set_source_rgba(1, 1, 1, 0.85)
    c.fill()
    # each word under its picture: the target at x 182, the snapshot at 420 on the card
    left, right = TEXT["contrast"][lang]
    for word, x in ((left, 182 - 304 + w / 2), (right, 420 - 304 + w / 2)):
        draw_text(c, word, x, h / 2, 28, fill=HOTPINK, outline=INK, lw=5, max_width=150)
    save(s, cn_name("rv_contrast", lang))


SHAREM_SIZE = (440, 620)


def sharem_frame(inside):
    """The share menu's frame: a pink rim with rounded corners around a window
    (22 px in, 28 px round) that `inside` fills, stars along the top."""
    w, h = SHAREM_SIZE
    s, c = surface(w, h)
    rounded_rect(c, 6, 6, w - 12, h - 12, 40)
    fill_glossy(c, rgb(255, 170, 210), (6, 6, w - 6, h - 6), lw=6, gloss=False)
    rounded_rect(c, 22, 22, w - 44, h - 44, 28)
    inside(c)
    scatter_stars(c, w, 30, 8, "shm", WHITE, 8)
    return s


def sharem_bg():
    def paper(c):
        c.set_source_rgb(1, 0.97, 0.99)
        c.fill()

    save(sharem_frame(paper), "sharem_bg.png")


def sharem_rim():
    """The frame again with its window see-through, laid over the photo so that
    the photo shows through the window's rounded corners only."""
    def cut(c):
        c.set_operator(cairo.OPERATOR_CLEAR)
        c.fill()
        c.set_operator(cairo.OPERATOR_OVER)

    save(sharem_frame(cut), "sharem_rim.png")


def share_button(key, lang, sel):
    color = {"share": SKY, "app": MINT}[key]
    if sel:
        color = darker(color, 0.18)
    s = candy_button(264, 110, TEXT[key][lang], color)
    save(s, "sharem_%s%s%s.png" % (key, "_sel" if sel else "", "_cn" if lang else ""))


def orange_edit():
    s, c = surface(64, 64)
    rounded_rect(c, 3, 3, 58, 58, 18)
    fill_glossy(c, rgb(255, 170, 70), (3, 3, 61, 61), lw=4, gloss=False)
    rounded_rect(c, 12, 12, 40, 40, 10)
    c.set_source_rgb(1, 1, 1)
    c.fill()
    save(s, "orange_edit.png")


def jobs():
    out = [(hs_bg,), (cpv_bg,), (lola_bg,), (ls_logo,), (ss_bg,), (hs_play,), (ss_mask,),
           (camera_flash,), (phv_bg,), (tray, "phv_waitFrame.png"), (tray, "phv_tipFrame.png", True),
           (cpo_bg,), (cpo_frame,), (cpo_mask,), (star_pic, "cpo_star.png"), (cpo_starbg,),
           (page_dot, "cpo_page.png", rgb(255, 170, 80), False),
           (page_dot, "cpo_page_sel.png", rgb(255, 170, 80), True),
           (lvlt_textBg,), (ttv_bg,), (ttv_frame,), (ttv_tab, "ttv_close.png", False),
           (ttv_tab, "ttv_open.png", True), (rv_bg,), (rv_frame,), (sharem_bg,), (sharem_rim,),
           (orange_edit,),
           (close_button, "cpo_close.png"), (close_button, "phv_close.png"),
           (close_button, "sharem_close.png", 72),
           (mmb, "mmb_open.png", HOTPINK, g_star), (mmb, "mmb_close.png", CORAL, g_cross),
           (mmb, "mmb_music_on.png", MINT, g_note),
           (mmb, "mmb_music_off.png", rgb(200, 200, 210), lambda c: g_note(c, True)),
           (mmb, "mmb_camera.png", SKY, g_camera), (mmb, "mmb_magic.png", LILAC, g_wand),
           (mmb, "mmb_home.png", GOLD, g_home)]
    out += [(default_photo, i) for i in range(1, 6)]
    out += [(level_title, i) for i in range(18)]
    for lang in (0, 1):
        out += [(hs_title, None, lang), (mode_button, "free", lang), (mode_button, "copy", lang),
                (text_button, "cpv_done", "done", lang, 200, 100, HOTPINK),
                (text_button, "lvlt_next", "next", lang, 220, 100, MINT),
                (text_button, "rv_retry", "retry", lang, 200, 84, SKY),
                (text_button, "rv_exit", "exit", lang, 200, 84, CORAL),
                (phv_tip, lang), (rv_title, "win", lang), (rv_title, "lose", lang),
                (rv_contrast, lang)]
        for key in ("share", "app"):
            for sel in (False, True):
                out.append((share_button, key, lang, sel))
    return out
