"""Hair pieces: three levels x ten styles x four lengths, plus the magic bangs.

Pictures are neutral light greys so the game's colour multiply and dye work on
them. Every left piece is drawn in model space and cut out with its top-right
corner on the hanging point; the right piece is the game's mirror of it. Each
hair picture has a highlight picture of the same size.
"""
import math

import cairo

from common import rng, save, sparkle
from model import HANG, BANGS_HANG, mpic

HX, HY = HANG
SEAM = HX + 6          # shapes run past the seam so the two halves meet opaque
FILL_TOP = 0.97
FILL_BOT = 0.80
LINE = 0.42
LW = 4.5
HAIRLINE = 836         # highest the fringe may end at the parting (the crown is at 872)
CAP_Y = 853            # lower edge of the crown cap under the top pieces (fringes end below)
CAP_TOP = 932          # the cap's crown: under the lowest crown a top piece has (940, the bun)
DOME_TOP = 1000        # the back of the head of the bottom pieces that hang in front
BUN_DOME_TOP = 936     # the same under the buns' sleek top (its crown is at 940)
BANGS_FADE = 8         # the magic bangs' top edge fades into the crown cap over this height

# ------------------------------------------------------------ geometry helpers


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def bezier(p0, p1, p2, p3, n=24):
    pts = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        pts.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return pts


def smooth(points, n=10):
    """Catmull-Rom through the given points, as a dense polyline."""
    if len(points) < 3:
        return list(points)
    out = []
    pts = [points[0]] + list(points) + [points[-1]]
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for k in range(n):
            t = k / n
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t +
                                    (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2 +
                                    (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in (0, 1)))
    out.append(points[-1])
    return out


def resample(pts, step=3.0):
    out = [pts[0]]
    acc = 0.0
    for i in range(1, len(pts)):
        a, b = pts[i - 1], pts[i]
        d = math.hypot(b[0] - a[0], b[1] - a[1])
        if d == 0:
            continue
        t = step - acc
        while t <= d:
            out.append(lerp(a, b, t / d))
            t += step
        acc = d - (t - step)
    if out[-1] != pts[-1]:
        out.append(pts[-1])
    return out


def edge_fn(style, amp, period):
    if style == "wave":
        return lambda s: amp * math.sin(2 * math.pi * s / period)
    if style == "scallop":
        return lambda s: amp * abs(math.sin(math.pi * s / period))
    if style == "zigzag":
        return lambda s: amp * (1 - abs(2 * ((s / period) % 1.0) - 1)) * 2 - amp
    if style == "tips":
        return lambda s: amp * (1 - abs(2 * ((s / period) % 1.0) - 1)) ** 3
    return lambda s: 0.0


def modulate(pts, style, amp, period, sign=1.0, fade=True):
    """Displaces a polyline along its normal (sign picks the side)."""
    if style in (None, "plain") or amp == 0:
        return pts
    dense = resample(pts, 2.5)
    f = edge_fn(style, amp, period)
    total = (len(dense) - 1) * 2.5
    out = []
    for i, p in enumerate(dense):
        a = dense[max(i - 1, 0)]
        b = dense[min(i + 1, len(dense) - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        d = math.hypot(dx, dy) or 1.0
        nx, ny = dy / d, -dx / d
        s = i * 2.5
        k = 1.0
        if fade:
            ramp = 20.0 if fade is True else float(fade)
            k = min(1.0, s / ramp, (total - s) / ramp) if total > 2 * ramp else 0.0
        v = f(s) * k * sign
        out.append((p[0] + nx * v, p[1] + ny * v))
    return out


class Shape:
    """A closed outline made of edges; seam edges are neither modulated nor
    stroked, so the mirrored halves meet without a line."""

    def __init__(self, fill=(FILL_TOP, FILL_BOT)):
        self.edges = []   # (points, stroke)
        self.fill = fill  # greys at the top and the bottom of the shape

    def edge(self, pts, stroke=True):
        self.edges.append((list(pts), stroke))
        return self

    def points(self):
        out = []
        for pts, _ in self.edges:
            out += pts
        return out

    def path(self, c):
        c.new_sub_path()
        pts = self.points()
        c.move_to(*pts[0])
        for p in pts[1:]:
            c.line_to(*p)
        c.close_path()

    def stroke(self, c, lw=LW, grey=LINE):
        c.set_source_rgb(grey, grey, grey)
        c.set_line_width(lw)
        for pts, st in self.edges:
            if not st:
                continue
            c.new_path()
            c.move_to(*pts[0])
            for p in pts[1:]:
                c.line_to(*p)
            c.stroke()

    def bbox(self):
        pts = self.points()
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        return min(xs), min(ys), max(xs), max(ys)


# ------------------------------------------------------------ rendering


class Piece:
    """Collects shapes (filled hair masses), extra strokes and highlight areas
    for one picture, then renders the hair and highlight pictures."""

    def __init__(self, name):
        self.name = name
        self.shapes = []        # (Shape, flow) flow: (root, style) for strands
        self.extras = []        # callables(c) drawn after the masses
        self.lights = []        # callables(c) drawing white on the highlight picture
        self.subtract = []      # callables(c) giving a path to clear (face area)
        self.under = []         # callables(c) drawn before the masses (hair behind the head)
        self.r = rng(name)

    def add(self, shape, root, style="plain", amp=0, period=40, ends=None):
        self.shapes.append((shape, root, style, amp, period, ends))
        return shape

    def bounds(self):
        xs0, ys0 = [], []
        for sh, *_ in self.shapes:
            x0, y0, _, _ = sh.bbox()
            xs0.append(x0)
            ys0.append(y0)
        for fn in self.extras:
            if hasattr(fn, "bbox"):
                xs0.append(fn.bbox[0])
                ys0.append(fn.bbox[1])
        return min(xs0) - LW, min(ys0) - LW

    def rect(self, centered=None):
        x0, y0 = self.bounds()
        if centered is not None:
            hw = max(centered[0] - x0, 20)
            return (centered[0] - hw, y0, 2 * hw, centered[1] - y0)
        x0 = math.floor(x0)
        return (x0, y0, HX - x0, HY - y0)

    def render(self, hair_name, light_name, centered=None, fade_top=0):
        rect = self.rect(centered)
        # integer pixel size; the picture keeps its top-right (or top) on the point
        w = math.ceil(rect[2])
        h = math.ceil(rect[3])
        if centered is not None:
            rect = (centered[0] - w / 2.0, centered[1] - h, w, h)
        else:
            rect = (HX - w, HY - h, w, h)
        s, c = mpic(rect)
        for fn in self.under:
            fn(self, c)
        for sh, root, style, amp, period, ends in self.shapes:
            self.draw_mass(c, sh, root, style, amp, period, ends)
        for fn in self.extras:
            fn(c)
        for parts in self.subtract:
            self.cut_out(s, c, parts)
        if fade_top:
            c.save()
            c.identity_matrix()
            g = cairo.LinearGradient(0, 0, 0, fade_top)
            g.add_color_stop_rgba(0, 0, 0, 0, 0)
            g.add_color_stop_rgba(1, 0, 0, 0, 1)
            c.set_operator(cairo.OPERATOR_DEST_IN)
            c.set_source(g)
            c.paint()
            c.restore()
        save(s, hair_name)
        # highlight picture of the same size, clipped to the hair's own pixels
        ls, lc = mpic(rect)
        for fn in self.lights:
            lc.save()
            fn(lc)
            lc.restore()
        lc.save()
        lc.identity_matrix()
        lc.set_operator(cairo.OPERATOR_DEST_IN)
        lc.set_source_surface(s, 0, 0)
        lc.paint()
        lc.restore()
        save(ls, light_name)

    def cut_out(self, s, c, parts):
        """Clears the given areas and outlines the new hair edge on the side
        where hair remains."""
        c.save()
        c.set_operator(cairo.OPERATOR_CLEAR)
        for part in parts:
            part(c)
            c.fill()
        c.restore()
        edge = cairo.ImageSurface(cairo.FORMAT_ARGB32, s.get_width(), s.get_height())
        ec = cairo.Context(edge)
        ec.set_matrix(c.get_matrix())
        ec.set_source_rgb(LINE, LINE, LINE)
        ec.set_line_width(LW * 2)
        ec.set_line_join(cairo.LINE_JOIN_ROUND)
        for part in parts:
            part(ec)
            ec.stroke()
        ec.identity_matrix()
        ec.set_operator(cairo.OPERATOR_DEST_IN)
        ec.set_source_surface(s, 0, 0)
        ec.paint()
        c.save()
        c.identity_matrix()
        c.set_source_surface(edge, 0, 0)
        c.paint()
        c.restore()

    def draw_mass(self, c, sh, root, style, amp, period, ends):
        x0, y0, x1, y1 = sh.bbox()
        c.save()
        sh.path(c)
        g = cairo.LinearGradient(0, y1, 0, y0)
        top, bot = sh.fill
        g.add_color_stop_rgb(0, top, top, top)
        g.add_color_stop_rgb(1, bot, bot, bot)
        c.set_source(g)
        c.fill_preserve()
        c.clip()
        # soft shade along the outer side
        g = cairo.LinearGradient(x0, 0, x0 + 60, 0)
        g.add_color_stop_rgba(0, 0.5, 0.5, 0.5, 0.25)
        g.add_color_stop_rgba(1, 0.5, 0.5, 0.5, 0.0)
        c.set_source(g)
        c.paint()
        # strands from the root towards the ends
        if ends is None:
            ends = resample(sh.edges[-2][0] if len(sh.edges) > 1 else sh.points(), 14)
        for i, e in enumerate(ends):
            if i % 2:
                continue
            self.strand(c, root, e, style, amp, period, 0.55, 2.2, 0.22)
        for i, e in enumerate(ends):
            if i % 4 != 1:
                continue
            self.strand(c, root, e, style, amp, period, 0.99, 2.0, 0.30)
        c.restore()
        sh.stroke(c)

    def strand(self, c, a, b, style, amp, period, grey, lw, alpha):
        mx = (a[0] + b[0]) / 2 - (b[1] - a[1]) * 0.12
        my = (a[1] + b[1]) / 2
        pts = bezier(a, (a[0], my), (mx, my), b, 30)
        if style in ("wave", "zigzag", "scallop"):
            pts = modulate(pts, "wave" if style == "scallop" else style,
                           amp * 0.6, period, fade=False)
        c.new_path()
        c.move_to(*pts[0])
        for p in pts[1:]:
            c.line_to(*p)
        c.set_source_rgba(grey, grey, grey, alpha)
        c.set_line_width(lw)
        c.stroke()


# ------------------------------------------------------------ building blocks


def ellipse(c, x, y, rx, ry, rot=0.0):
    c.save()
    c.translate(x, y)
    c.rotate(rot)
    c.scale(rx, ry)
    c.new_sub_path()
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()


def fill_blob(c, grey_top=0.95, grey_bot=0.80, y0=0, y1=100):
    g = cairo.LinearGradient(0, y1, 0, y0)
    g.add_color_stop_rgb(0, grey_top, grey_top, grey_top)
    g.add_color_stop_rgb(1, grey_bot, grey_bot, grey_bot)
    c.set_source(g)
    c.fill_preserve()
    c.set_source_rgb(LINE, LINE, LINE)
    c.set_line_width(LW)
    c.stroke()


class Extra:
    """A drawing step that also reports its extent for the picture size."""

    def __init__(self, fn, bbox):
        self.fn = fn
        self.bbox = bbox

    def __call__(self, c):
        self.fn(c)


def ringlet(piece, cx, top, bottom, width=34, turns=None, tilt=0.35):
    """A corkscrew curl: overlapping slanted loops from top to bottom."""
    n = max(3, int((top - bottom) / (width * 0.62)))

    def draw(c):
        for i in range(n):
            t = i / max(n - 1, 1)
            y = top - (top - bottom - width * 0.45) * t - width * 0.45
            w = width * (1 - 0.25 * t)
            ellipse(c, cx + math.sin(i * 1.3) * 3, y, w * 0.62, w * 0.42, tilt if i % 2 else -tilt)
            fill_blob(c, 0.96, 0.78, y - w, y + w)
            c.new_path()
            c.save()
            c.translate(cx, y)
            c.rotate(tilt if i % 2 else -tilt)
            c.scale(w * 0.4, w * 0.2)
            c.arc(0, 0, 1, 0.2, math.pi - 0.2)
            c.restore()
            c.set_source_rgba(0.55, 0.55, 0.55, 0.6)
            c.set_line_width(2.2)
            c.stroke()

    piece.extras.append(Extra(draw, (cx - width, bottom - 4)))
    piece.lights.append(lambda c: [ellipse(c, cx - width * 0.2, top - (top - bottom) * (i + 0.4) / n,
                                           width * 0.18, width * 0.08) or
                                   c.set_source_rgba(1, 1, 1, 0.6) or c.fill() for i in range(n)])


def braid(piece, pts, width=46, tie=True):
    """A three-strand braid along a centre line (top to bottom)."""
    line = resample(smooth(pts, 12), 2.0)
    seg = width * 0.62
    n = max(2, int((len(line) - 1) * 2.0 / seg))
    bottom = min(p[1] for p in line)

    def at(t):
        i = min(int(t * (len(line) - 1)), len(line) - 2)
        a, b = line[i], line[i + 1]
        ang = math.atan2(b[1] - a[1], b[0] - a[0])
        return a, ang

    def draw(c):
        for i in range(n):
            t = (i + 0.5) / n
            (x, y), ang = at(t)
            w = width * (1 - 0.3 * t)
            side = -1 if i % 2 else 1
            c.save()
            c.translate(x, y)
            c.rotate(ang + math.pi / 2)
            ellipse(c, side * w * 0.18, 0, w * 0.36, seg * 0.75, side * 0.5)
            c.restore()
            fill_blob(c, 0.97, 0.80, y - w, y + w)
        if tie:
            (x, y) = line[-1]
            ellipse(c, x, y + 6, width * 0.28, 8)
            c.set_source_rgb(0.55, 0.55, 0.55)
            c.fill_preserve()
            c.set_source_rgb(LINE, LINE, LINE)
            c.set_line_width(3)
            c.stroke()
            c.new_path()
            c.move_to(x - width * 0.3, y)
            c.curve_to(x - width * 0.35, y - 20, x - 8, y - 34, x, y - 38)
            c.curve_to(x + 8, y - 34, x + width * 0.35, y - 20, x + width * 0.3, y)
            c.close_path()
            fill_blob(c, 0.95, 0.8, y - 40, y)

    piece.extras.append(Extra(draw, (min(p[0] for p in line) - width, bottom - 42)))

    def light(c):
        for i in range(n):
            (x, y), ang = at((i + 0.5) / n)
            side = -1 if i % 2 else 1
            c.save()
            c.translate(x, y)
            c.rotate(ang + math.pi / 2)
            ellipse(c, side * width * 0.18 - 4, 4, width * 0.12, seg * 0.3, side * 0.5)
            c.restore()
            c.set_source_rgba(1, 1, 1, 0.55)
            c.fill()
    piece.lights.append(light)


def lock(piece, pts, width, style="plain", amp=6, period=40, hook=0.0, taper=0.85):
    """A hanging lock of hair along a centre line: edges styled, end pointed."""
    line = resample(smooth(pts, 12), 3.0)
    n = len(line)
    left, right = [], []
    for i, p in enumerate(line):
        a = line[max(i - 1, 0)]
        b = line[min(i + 1, n - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        d = math.hypot(dx, dy) or 1
        nx, ny = -dy / d, dx / d
        t = i / (n - 1)
        w = width * 0.5 * (1 - taper * max(0.0, (t - 0.55) / 0.45) ** 1.6)
        left.append((p[0] + nx * w, p[1] + ny * w))
        right.append((p[0] - nx * w, p[1] - ny * w))
    left = modulate(left, style, amp, period, -1)
    right = modulate(right, style, amp, period, 1)
    sh = Shape()
    sh.edge(left + [line[-1]] + list(reversed(right)))
    piece.add(sh, line[0], style, amp, period, ends=[line[-1]] * 4 + left[-8::4] + right[-8::4])

    def light(c, line=line, width=width):
        a, b = int(len(line) * 0.12), int(len(line) * 0.5)
        if b - a < 2:
            return
        c.new_path()
        c.move_to(line[a][0] - width * 0.18, line[a][1])
        for p in line[a + 1:b]:
            c.line_to(p[0] - width * 0.18, p[1])
        c.set_source_rgba(1, 1, 1, 0.35)
        c.set_line_width(max(4.0, width * 0.12))
        c.stroke()
    piece.lights.append(light)
    return sh


def tie(piece, x, y, r=14):
    def draw(c):
        ellipse(c, x, y, r, r * 0.8)
        c.set_source_rgb(0.6, 0.6, 0.6)
        c.fill_preserve()
        c.set_source_rgb(LINE, LINE, LINE)
        c.set_line_width(3.5)
        c.stroke()
        ellipse(c, x - r * 0.3, y + r * 0.3, r * 0.3, r * 0.2)
        c.set_source_rgba(1, 1, 1, 0.8)
        c.fill()
    piece.extras.append(Extra(draw, (x - r, y - r)))


# ------------------------------------------------------------ levels

EDGE = {1: ("tips", 7, 26), 2: ("wave", 10, 64), 3: ("scallop", 13, 34), 4: ("zigzag", 8, 24),
        5: ("tips", 6, 30), 6: ("wave", 6, 90), 7: ("tips", 5, 24), 8: ("wave", 4, 70),
        9: ("plain", 0, 40), 10: ("zigzag", 12, 46)}


def band_light(piece, cx, cy, r0, r1, a0=math.pi * 0.55, a1=math.pi * 0.95, alpha=0.55,
               style=None, amp=0, period=40):
    """A glossy band across the hair. Crimped hair shines in zigzags, so its
    gloss is a zigzag across the band instead of the smooth arc of straight hair."""
    def light(c):
        c.new_path()
        if style == "zigzag":
            mid = [(cx + (r0 + r1) / 2 * math.cos(a), cy + (r0 + r1) / 2 * math.sin(a))
                   for a in (a0 + (a1 - a0) * i / 80.0 for i in range(81))]
            pts = modulate(mid, style, amp, period, 1)
            c.set_line_join(cairo.LINE_JOIN_ROUND)
            c.set_line_cap(cairo.LINE_CAP_ROUND)
            for width, a in ((r1 - r0) * 0.7, alpha * 0.3), ((r1 - r0) * 0.2, alpha * 0.75):
                c.new_path()
                c.move_to(*pts[0])
                for q in pts[1:]:
                    c.line_to(*q)
                c.set_source_rgba(1, 1, 1, a)
                c.set_line_width(width)
                c.stroke()
        else:
            c.arc(cx, cy, r1, a0, a1)
            c.arc_negative(cx, cy, r0, a1, a0)
            c.close_path()
            g = cairo.RadialGradient(cx, cy, r0, cx, cy, r1)
            g.add_color_stop_rgba(0, 1, 1, 1, 0)
            g.add_color_stop_rgba(0.5, 1, 1, 1, alpha)
            g.add_color_stop_rgba(1, 1, 1, 1, 0)
            c.set_source(g)
            c.fill()
        x = cx + (r0 + r1) / 2 * math.cos((a0 + a1) / 2)
        y = cy + (r0 + r1) / 2 * math.sin((a0 + a1) / 2)
        sparkle(c, x, y, 10, alpha=0.9)
    piece.lights.append(light)


def top_piece(t, L):
    p = Piece("top%d_%d" % (t, L))
    fringe_y = {1: 850, 2: 800, 3: 758, 4: 722}[L]
    side_y = {1: 770, 2: 730, 3: 690, 4: 650}[L]
    crown_top = 1022 if t != 9 else 960
    if t == 8:
        crown_top = 940
    style, amp, period = EDGE[t]
    crown = bezier((SEAM, crown_top), (120, crown_top), (8, crown_top - 70), (6, 800), 30)
    crown += bezier((6, 800), (4, 760), (6, side_y + 30), (10, side_y), 10)[1:]
    # the edges calm down towards the side tip, so the crown and the fringe
    # meet in a clean point instead of a knot of outline
    tip_fade = 50 if style == "zigzag" else True
    crown = modulate(crown, style if t in (2, 3, 4, 10) else "plain", amp * 0.6, period, 1,
                     fade=tip_fade)
    # the fringe edge from the side to the seam; a parting never rises above
    # the hairline, or the short cuts would leave the crown of the head bare
    if t in (6, 9):          # swept curtain: high at the parting, low at the side
        f0 = (12, side_y)
        seam_y = min(fringe_y + 90, HAIRLINE)
        fringe = bezier(f0, (20, side_y + 70), (110, min(fringe_y + 24, HAIRLINE - 20)),
                        (SEAM, seam_y), 30)
    elif t == 7 or t == 10:  # centre parting
        f0 = (12, side_y)
        seam_y = min(fringe_y + 60, HAIRLINE)
        fringe = bezier(f0, (70, fringe_y - 30), (170, min(fringe_y + 20, HAIRLINE - 10)),
                        (SEAM, seam_y), 30)
    else:
        f0 = (12, side_y)
        fringe = bezier(f0, (50, fringe_y - 10), (120, fringe_y - 4), (SEAM, fringe_y), 30)
    fringe = modulate(fringe, style, amp, period, 1, fade=tip_fade)
    sh = Shape()
    sh.edge(crown)
    sh.edge(fringe)
    sh.edge([(SEAM, fringe[-1][1]), (SEAM, crown_top)], stroke=False)
    ends = resample(fringe, 16)
    p.add(sh, (HX - 40, crown_top + 160), style, amp, period, ends=ends)
    band_light(p, HX, 760, 175, 215, style=style if t == 4 else None, amp=12, period=24)
    if t == 5:
        ringlet(p, 34, side_y + 20, side_y - 120 - 10 * L, 34)
    if t == 6:   # a bouncy flick at the side
        lock(p, [(30, side_y + 60), (10, side_y - 10), (-10, side_y - 40), (-40, side_y - 30)],
             46, "plain")
    if t == 7:   # braided crown
        braid(p, [(24, side_y + 24), (40, 860), (120, 960), (SEAM - 4, 985)], 40, tie=False)
    if t == 8:   # half of a bun on top (the mirror completes it)
        def bun(c):
            ellipse(c, HX + 2, 968, 70, 56)
            fill_blob(c, 0.97, 0.8, 912, 1024)
            for k in range(3):
                c.new_path()
                c.arc(HX + 2, 968, 22 + k * 16, math.pi * 0.5, math.pi * 1.3)
                c.set_source_rgba(0.55, 0.55, 0.55, 0.5)
                c.set_line_width(2.5)
                c.stroke()
        p.extras.insert(0, Extra(bun, (HX - 72, 908)))
    if t == 9:   # a sleek band where the hair is pulled back
        tie(p, 150, crown_top - 18, 12)
    if t == 10:  # little round ties where the pigtails start
        tie(p, 18, side_y + 40, 16)
    return p


def crown_cap(p):
    """Hair over the crown of the head, from above the highest fringe a top
    piece can have up to a crown under the lowest one. The top pieces always
    hide it; when the magic bangs replace them it is the crown their faded top
    edge blends into, with strands from the parting like a top piece's, so the
    head keeps its round top. It has no outline: every bottom piece has the
    back of the head behind it."""
    edge = [q for q in bezier((SEAM, CAP_TOP), (104, CAP_TOP), (18, 880), (16, 760), 40)
            if q[1] >= CAP_Y]
    # light where the bangs' faded top edge lies on it
    sh = Shape(fill=(0.92, FILL_TOP))
    sh.edge(edge, stroke=False)
    sh.edge([(edge[-1][0], CAP_Y), (SEAM, CAP_Y)], stroke=False)
    sh.edge([(SEAM, CAP_Y), (SEAM, CAP_TOP)], stroke=False)
    # strands from the parting of the hair behind, so they run on from it
    p.add(sh, (HX, DOME_TOP + 10), "plain", 0, 40,
          ends=resample(edge[len(edge) // 2:], 14) + [(x, CAP_Y) for x in range(30, int(SEAM), 14)])


def back_of_head(p, top=DOME_TOP):
    """The hair behind the top of the head for a bottom piece that hangs in
    front of the body: a dome from the crown down the temples, cut away along
    the head's outline so the face and the body's outline stay free. `top`
    stays under the crown of the style's own top piece."""
    outer = bezier((SEAM, top), (112, top + 2), (20, top - 48), (16, 800), 30)
    outer += [(18, 770)]
    sh = Shape()
    sh.edge(outer)
    sh.edge([(40, 770), (40, 700), (SEAM, 700)], stroke=False)
    sh.edge([(SEAM, 700), (SEAM, top)], stroke=False)

    def draw(piece, c):
        from princess import head_path
        c.push_group()
        piece.draw_mass(c, sh, (HX, top), "plain", 0, 40, resample(outer, 16))
        # cut a little inside the body's outline (6 wide), so the two overlap
        # and no see-through seam is left between them
        c.set_operator(cairo.OPERATOR_CLEAR)
        head_path(c)
        c.fill_preserve()
        c.set_line_width(2)
        c.stroke()
        c.pop_group_to_source()
        c.paint()
    p.under.append(draw)

def mid_piece(t, L):
    p = Piece("mid%d_%d" % (t, L))
    end_y = {1: 640, 2: 540, 3: 440, 4: 330}[L]
    style, amp, period = EDGE[t]
    top = (62, 900)
    base = [top, (44, 780), (40, 680), (46, 600), (54, 520), (60, 440), (56, 330)]
    pts = [q for q in base if q[1] > end_y] + [(base[-1][0], end_y)]
    # interpolate the last point on the line
    for i in range(1, len(base)):
        if base[i][1] <= end_y:
            a, b = base[i - 1], base[i]
            tt = (a[1] - end_y) / (a[1] - b[1])
            pts = base[:i] + [lerp(a, b, tt)]
            break
    if t == 1:
        lock(p, pts, 62, "plain")
    elif t == 2:
        lock(p, pts, 64, "wave", 9, 70)
    elif t == 3:
        lock(p, pts[:2] + [(pts[1][0], pts[1][1] - 20)], 58, "plain")
        y = pts[1][1] - 10
        i = 0
        while y > end_y + 18:
            x = 44 + (10 if i % 2 else -6)
            def curl(c, x=x, y=y):
                ellipse(c, x, y, 32, 28)
                fill_blob(c, 0.96, 0.8, y - 28, y + 28)
                c.new_path()
                c.arc(x, y, 14, 0.5, 4.8)
                c.set_source_rgba(0.5, 0.5, 0.5, 0.6)
                c.set_line_width(2.5)
                c.stroke()
            p.extras.append(Extra(curl, (x - 34, y - 30)))
            y -= 42
            i += 1
    elif t == 4:
        lock(p, pts, 64, "zigzag", 8, 26)
    elif t == 5:
        lock(p, pts[:3], 56, "plain", taper=0.3)
        ringlet(p, pts[2][0], pts[2][1] + 20, end_y, 40)
    elif t == 6:
        hook = pts + [(pts[-1][0] - 30, end_y - 10), (pts[-1][0] - 62, end_y + 14)]
        lock(p, hook, 62, "wave", 4, 80)
    elif t == 7:
        lock(p, pts[:2], 60, "plain", taper=0.2)
        braid(p, pts[1:], 44)
    elif t == 8:   # a twisted rope
        line = resample(smooth(pts, 10), 2.0)
        lock(p, pts, 56, "plain", taper=0.5)
        def rope(c, line=line):
            for i in range(0, len(line) - 8, 12):
                a, b = line[i], line[i + 8]
                c.new_path()
                c.move_to(a[0] - 24, a[1] + 6)
                c.curve_to(a[0] - 5, a[1] - 4, b[0] + 5, b[1] + 4, b[0] + 24, b[1] - 6)
                c.set_source_rgba(0.5, 0.5, 0.5, 0.7)
                c.set_line_width(3)
                c.stroke()
        p.extras.append(Extra(rope, (0, end_y)))
    elif t == 9:   # tucked behind the ear: the lock runs outside the ear
        tucked = [(62, 900), (40, 760), (18, 660), (8, 580)] + \
            [(6 - 4 * k, 580 - (580 - end_y) * k / 2.0) for k in (1, 2) if 580 > end_y]
        if end_y >= 580:
            tucked = [q for q in tucked if q[1] >= end_y] + [(10, end_y)]
        lock(p, tucked, 54, "plain")
        tie(p, 44, 700, 13)
    elif t == 10:  # springy tendrils
        lock(p, pts, 34, "wave", 10, 26, taper=0.7)
        lock(p, [(70, 880), (64, 760)] + [(q[0] + 22, q[1] + 30) for q in pts[2:]], 22,
             "wave", 8, 22, taper=0.7)
    # over the tops of the locks, which then come out from under the crown
    crown_cap(p)
    band_light(p, 140, 760, 80, 110, math.pi * 0.7, math.pi * 1.05, 0.5,
               style=style if t == 4 else None, amp=8, period=20)
    return p


def head_path_part(c):
    from princess import head_path
    head_path(c)


def chest_part(c):
    c.rectangle(150, 0, 200, 440)


def ears_part(c):
    for side in (-1, 1):
        ellipse(c, 217 + side * 178, 610, 34, 42)


def neck_part(c):
    c.rectangle(167, 320, 100, 160)


def torso_part(c):
    # a little inside the outline, so the hair overlaps the arm and skirt edges
    pts = [(-60, 350), (-120, 345), (-150, 330), (-166, 290), (-180, 220), (-186, 130),
           (-190, 70), (-200, 6), (-202, 0)]
    c.move_to(217 + pts[0][0], pts[0][1])
    for x, y in pts[1:]:
        c.line_to(217 + x, y)
    for x, y in reversed(pts):
        c.line_to(217 - x, y)
    c.close_path()


# The face, neck and chest that front-hanging pieces must leave free.
HEAD_CLEAR = [head_path_part, chest_part]
# The whole body and the widest skirt: a piece cut to this looks the same in
# front of the body and behind it.
BODY_CLEAR = [head_path_part, ears_part, neck_part, torso_part]


def bottom_piece(t, L):
    p = Piece("bot%d_%d" % (t, L))
    end_y = {1: 470, 2: 340, 3: 200, 4: 60}[L]
    out_x = {1: -22, 2: -42, 3: -52, 4: -58}[L]
    style, amp, period = EDGE[t]
    if t in (1, 2, 3, 4, 5):
        hem = end_y + (110 if t == 5 else 0)
        outer = bezier((SEAM, 1010), (90, 1012), (-10, 960), (-30, 790), 30)
        outer += bezier((-30, 790), (-44, 660), (out_x, 500), (out_x + 2, hem), 30)[1:]
        outer = modulate(outer, style if style != "tips" else "plain", amp, period, 1)
        bottom = bezier((out_x + 2, hem), (40, hem - 16), (140, hem - 10), (SEAM, hem + 20), 20)
        bottom = modulate(bottom, style, amp, period, 1)
        sh = Shape()
        sh.edge(outer)
        sh.edge(bottom)
        sh.edge([(SEAM, hem + 20), (SEAM, 1010)], stroke=False)
        p.add(sh, (HX, 1000), style, amp, period, ends=resample(bottom, 14) + resample(outer[-30:], 30))
        if t == 5:
            for k, x in enumerate((out_x + 30, 50, 110)):
                ringlet(p, x, hem + 30, end_y + (0 if k != 2 else 20), 40)
        if t == 1:
            p.subtract.append(BODY_CLEAR)
    elif t == 9:   # high fluffy tails behind the head
        back = bezier((SEAM, 985), (120, 985), (40, 900), (40, 820), 20)
        back += [(SEAM, 820)]
        sh = Shape()
        sh.edge(back)
        sh.edge([(SEAM, 820), (SEAM, 980)], stroke=False)
        p.add(sh, (HX, 980), "plain")
        tail = [(100, 955), (30, 965), (-40, 910), (-64, 800)]
        tail += [(-70, 800 - (800 - end_y) * k / 3.0) for k in (1, 2, 3)]
        lock(p, tail, 110, "wave", 8, 60, taper=0.8)
        tie(p, 100, 955, 18)
    elif t == 6:   # big outward flips over the shoulders
        back_of_head(p)
        pts = [(40, 760), (14, 660), (6, 560)]
        if end_y < 520:
            pts += [(10, max(end_y + 60, 380)), (8, end_y + 40)]
        pts += [(-20, end_y + 10), (-52, end_y + 40)]
        lock(p, pts, 92, "wave", 6, 90, taper=0.6)
        p.subtract.append(HEAD_CLEAR)
    elif t == 7:   # a long braid in front of the shoulder
        back_of_head(p)
        pts = [(34, 700), (30, 600), (46, 470)]
        if end_y < 440:
            pts += [(74, 360), (86, max(end_y + 40, 250))]
        pts += [(pts[-1][0] + 4, end_y + 40)]
        braid(p, pts, 58)
        lock(p, [(40, 800), (30, 700), (30, 620)], 56, "plain", taper=0.2)
    elif t == 8:   # a coiled side bun with a lock below it
        def bun(c):
            ellipse(c, 8, 600, 62, 56)
            fill_blob(c, 0.97, 0.8, 544, 656)
            for k in range(3):
                c.new_path()
                c.arc(8, 600, 18 + k * 14, 0.3 + k, 4.9 + k)
                c.set_source_rgba(0.5, 0.5, 0.5, 0.55)
                c.set_line_width(2.5)
                c.stroke()
        back_of_head(p, top=BUN_DOME_TOP)
        lock(p, [(40, 760), (20, 660), (10, 620)], 50, "plain", taper=0.1)
        if end_y < 520:
            lock(p, [(10, 570), (0, 480), (14, max(end_y + 40, 300)), (20, end_y)], 44,
                 "wave", 6, 60)
        p.extras.append(Extra(bun, (-56, 540)))
    elif t == 10:  # low pigtails tied below the ears
        back_of_head(p)
        pts = [(24, 580), (-6, 520), (-20, 430)]
        if end_y < 400:
            pts += [(-14, max(end_y + 80, 250)), (0, end_y)]
        else:
            pts += [(-16, end_y)]
        lock(p, [(40, 760), (28, 660), (24, 590)], 50, "plain", taper=0.1)
        lock(p, pts, 96, "scallop", 7, 38, taper=0.75)
        tie(p, 24, 580, 20)
        p.subtract.append(HEAD_CLEAR)
    band_light(p, HX, 760, 210, 250, math.pi * 0.62, math.pi * 0.95, 0.45,
               style=style if t == 4 else None, amp=12, period=24)
    return p


MAGIC = {1: "hearts", 2: "stars", 3: "swirls", 4: "swept", 5: "cloud", 6: "crown"}


def magic_bangs(i):
    """A whole fringe (not mirrored) hanging from its top centre."""
    p = Piece("mb%d" % i)
    cx, top = BANGS_HANG
    kind = MAGIC[i]
    side_y = 640
    fringe_y = 748
    half = []
    if kind == "hearts":
        edge = []
        for k in range(3):
            x0 = cx - 180 + k * 120
            edge += bezier((x0, fringe_y + 44), (x0 + 10, fringe_y - 30), (x0 + 56, fringe_y - 26),
                           (x0 + 60, fringe_y + 10), 12)
            edge += bezier((x0 + 60, fringe_y + 10), (x0 + 64, fringe_y - 26),
                           (x0 + 110, fringe_y - 30), (x0 + 120, fringe_y + 44), 12)[1:]
    elif kind == "stars":
        edge = []
        for k in range(4):
            x0 = cx - 180 + k * 90
            edge += [(x0, fringe_y + 40), (x0 + 45, fringe_y - 14), (x0 + 90, fringe_y + 40)]
    elif kind == "swirls":
        edge = modulate(bezier((cx - 180, fringe_y + 20), (cx - 60, fringe_y - 6),
                               (cx + 60, fringe_y - 6), (cx + 180, fringe_y + 20), 40),
                        "scallop", 18, 45, 1)
    elif kind == "swept":
        edge = bezier((cx - 180, fringe_y + 110), (cx - 60, fringe_y + 70), (cx + 80, fringe_y),
                      (cx + 190, fringe_y - 10), 40)
        edge = modulate(edge, "tips", 10, 30, 1)
    elif kind == "cloud":
        edge = modulate(bezier((cx - 180, fringe_y + 24), (cx - 60, fringe_y), (cx + 60, fringe_y),
                               (cx + 180, fringe_y + 24), 40), "scallop", 30, 90, 1)
    else:
        edge = []
        for k in range(4):
            x0 = cx - 180 + k * 90
            edge += [(x0, fringe_y + 50), (x0 + 45, fringe_y - 4), (x0 + 90, fringe_y + 50)]
    left_side = bezier((cx - 150, top - 2), (cx - 190, top - 30), (cx - 196, side_y + 80),
                       (cx - 196, side_y), 20)
    right_side = bezier((cx + 196, side_y), (cx + 196, side_y + 80), (cx + 190, top - 30),
                        (cx + 150, top - 2), 20)
    sh = Shape()
    sh.edge(left_side + [(cx - 170, side_y + 10)] + edge + [(cx + 170, side_y + 10)] + right_side)
    sh.edge([(cx + 150, top - 2), (cx - 150, top - 2)], stroke=False)
    p.add(sh, (cx, top + 60), "wave" if kind in ("swirls", "cloud") else "plain", 6, 50,
          ends=resample(edge, 16))
    if kind == "stars":
        p.lights.append(lambda c: [sparkle(c, cx - 135 + k * 90, fringe_y + 50, 14) for k in range(4)])
    if kind == "hearts":
        p.lights.append(lambda c: [sparkle(c, cx - 120 + k * 120, fringe_y + 40, 14) for k in range(3)])
    band_light(p, cx, 640, 175, 215, math.pi * 0.25, math.pi * 0.75, 0.5)
    p.render("hair_mb_%d.png" % i, "hair_mb_%dh.png" % i, centered=(cx, top), fade_top=BANGS_FADE)


LEVELS = {"bot": bottom_piece, "mid": mid_piece, "top": top_piece}


def piece_job(level, t, L):
    p = LEVELS[level](t, L)
    p.render("hair_%s%d_%d.png" % (level, t, L), "hair_%s%dh_%d.png" % (level, t, L))


MB_COUNT = 6


def jobs():
    out = []
    for level in ("bot", "mid", "top"):
        for t in range(1, 11):
            for L in range(1, 5):
                out.append((piece_job, level, t, L))
    for i in range(1, MB_COUNT + 1):
        out.append((magic_bangs, i))
    return out
