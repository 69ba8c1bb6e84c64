"""Composes princesses from the generated layer pictures exactly as the model
places them, so alignment can be judged without the game."""
import os

import cairo

from common import RES, surface, save, draw_text, INK, rgb
from model import LAYERS, layer_rect, HANG, BANGS_HANG, HAIR_DEFAULT, BODY_H, mirror_surface
import princess

IMG = os.path.join(RES, "image")
MARGIN_L, MARGIN_B, MARGIN_T = 140, 20, 120
W = 436 + 2 * MARGIN_L
H = BODY_H + MARGIN_B + MARGIN_T


def load(name):
    return cairo.ImageSurface.create_from_png(os.path.join(IMG, name))


class Stage:
    """A canvas in model space with room around the body."""

    def __init__(self, bg=(1, 0.95, 0.98)):
        self.s, self.c = surface(W, H)
        if bg:
            self.c.set_source_rgb(*bg)
            self.c.paint()

    def to_px(self, x, y):
        return x + MARGIN_L, H - MARGIN_B - y

    def paste(self, pic, x0, y0, scale_y=1.0, about_y=None):
        """Pastes a picture whose bottom-left lies at model (x0, y0)."""
        w, h = pic.get_width(), pic.get_height()
        px, py = self.to_px(x0, y0 + h)
        c = self.c
        c.save()
        if scale_y != 1.0:
            ay = self.to_px(0, about_y)[1]
            c.translate(0, ay)
            c.scale(1, scale_y)
            c.translate(0, -ay)
        c.set_source_surface(pic, px, py)
        c.paint()
        c.restore()

    def layer(self, key, name):
        pos, anchor, _ = LAYERS[key]
        pic = load(name)
        x0, y0, _, _ = layer_rect(pos, anchor, (pic.get_width(), pic.get_height()))
        self.paste(pic, x0, y0)

    def hair(self, name, light, right, color, bangs=False):
        pic = tinted(load(name), color)
        lt = load(light)
        if right:
            pic, lt = mirror_surface(pic), mirror_surface(lt)
        w, h = pic.get_width(), pic.get_height()
        if bangs:
            x0, y0 = BANGS_HANG[0] - w * 0.5, BANGS_HANG[1] - h
        elif right:
            x0, y0 = HANG[0], HANG[1] - h
        else:
            x0, y0 = HANG[0] - w, HANG[1] - h
        self.paste(pic, x0, y0)
        self.paste(lt, x0, y0)


def tinted(pic, color):
    """The game's colour multiply: every channel times the hair colour."""
    w, h = pic.get_width(), pic.get_height()
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    c = cairo.Context(out)
    c.set_source_surface(pic, 0, 0)
    c.paint()
    c.set_operator(cairo.OPERATOR_MULTIPLY)
    c.set_source_rgb(*rgb(*color))
    c.paint()
    c.set_operator(cairo.OPERATOR_DEST_IN)
    c.set_source_surface(pic, 0, 0)
    c.paint()
    return out


def eyes(st, skin, pupil=0):
    pname = "mosp_pupil_0_%d.png" % skin if pupil == 0 else "mosp_pupil_%d.png" % pupil
    for rect, name, sy, about in (
        (princess.PUPIL_RECT, pname, 1.0, None),
        (princess.MASK_RECT, "mosp_eyeskin2_%d.png" % skin, 1.0, None),
        (princess.LID_RECT, "mosp_eyeskin1_%d.png" % skin, 0.06,
         princess.LID_RECT[1] + princess.LID_RECT[3] * 0.9375),
        (princess.LASH_RECT, "mosp_eyelash_%d.png" % skin, 1.0, None),
    ):
        st.paste(load(name), rect[0], rect[1], sy, about)


def compose(skin=0, dress=0, hair=None, lengths=None, bangs=0, lips=0, brows=0, pupil=0,
            eyeshadow=0, eyelash=0, rouge=0, hat=0, earring=0, necklace=0, headdresses=(),
            bg=(1, 0.95, 0.98)):
    """hair: six types in array order (bottom L/R, middle L/R, top L/R)."""
    hair = hair or [1] * 6
    lengths = lengths or [4] * 6
    color = HAIR_DEFAULT[skin]
    st = Stage(bg)
    levels = ["bot", "bot", "mid", "mid", "top", "top"]
    zs = [5, -5, 100, 100, 150, 150]
    if hair != [1] * 6 or lengths != [4] * 6:
        zs[0] = zs[1] = 9 if hair[0] in (6, 7, 8, 10) else -5
        for i in (4, 5):
            zs[i] = 105 if hair[i] in (6, 8, 10) else 150
    items = []
    for i in range(6):
        if bangs and i >= 4:
            continue
        name = "hair_%s%d_%d.png" % (levels[i], hair[i], lengths[i])
        light = "hair_%s%dh_%d.png" % (levels[i], hair[i], lengths[i])
        items.append((zs[i], i, lambda n=name, l=light, r=(i % 2 == 1): st.hair(n, l, r, color)))
    if bangs:
        items.append((200, 6, lambda: st.hair("hair_mb_%d.png" % bangs, "hair_mb_%dh.png" % bangs,
                                            False, color, True)))

    def body():
        st.paste(load("mosp_skin_%d.png" % skin), 0, 0)

    items.append((0, -1, body))
    items.append((1, -1, lambda: st.layer("dress", "mosp_colthes_%d.png" % dress)))
    if necklace:
        items.append((8, -1, lambda: st.layer("necklace", "mosp_nl_%d.png" % necklace)))
    items.append((10, -1, lambda: st.layer(
        "lips", "mosp_lg_0_%d.png" % skin if lips == 0 else "mosp_lg_%d.png" % lips)))
    items.append((20, -1, lambda: st.layer(
        "brows", "mosp_eb_0_%d.png" % skin if brows == 0 else "mosp_eb_%d.png" % brows)))
    items.append((30, -1, lambda: eyes(st, skin, pupil)))
    if rouge:
        items.append((35, -1, lambda: st.layer("rouge", "mosp_rouge_%d.png" % rouge)))
    if eyeshadow:
        items.append((40, -1, lambda: st.layer("eyeshadow", "mosp_es_%d.png" % eyeshadow)))
    if eyelash:
        items.append((50, -1, lambda: st.layer("eyelash", "mosp_el_%d.png" % eyelash)))
    if earring:
        items.append((110, -1, lambda: st.layer("earring", "mosp_er_%d.png" % earring)))
    if hat:
        items.append((250, -1, lambda: st.layer("hat", "mosp_hat_%d.png" % hat)))
    for k, (idx, x, y) in enumerate(headdresses):
        def hd(idx=idx, x=x, y=y):
            pic = load("mosp_hd_%d.png" % idx)
            st.paste(pic, x - pic.get_width() / 2, y - pic.get_height() / 2)
        items.append((300, k, hd))
    # z order, then order of addition (the engine's stable sort)
    for n, (_, _, fn) in enumerate(sorted(items, key=lambda t: (t[0], items.index(t)))):
        fn()
    return st


def mark_points(st):
    c = st.c
    for (x, y) in [HANG, (218, 484), (218, 608), (216, 678), (218, 740), (220.5, 326)]:
        px, py = st.to_px(x, y)
        c.new_path()
        c.arc(px, py, 4, 0, 6.3)
        c.set_source_rgba(1, 0, 0, 0.8)
        c.fill()


def princess_preview(path):
    a = compose(skin=0)
    b = compose(skin=2, dress=4, hair=[7, 7, 3, 3, 6, 6], lengths=[3, 3, 2, 2, 4, 4], lips=2,
                brows=1, pupil=2, eyeshadow=3, eyelash=1, rouge=1, hat=2, earring=2, necklace=3,
                headdresses=[(3, 120, 820), (7, 320, 840)], bg=(0.94, 0.97, 1))
    c2 = compose(skin=1, dress=7, hair=[9, 9, 5, 5, 8, 8], lengths=[4, 4, 3, 3, 2, 2], lips=5,
                 pupil=4, eyelash=4, rouge=3, earring=5, necklace=1, bangs=3,
                 headdresses=[(1, 150, 800)], bg=(0.96, 1, 0.94))
    for st in (a, b, c2):
        mark_points(st)
    s, c = surface(W * 3, H + 60)
    c.set_source_rgb(1, 1, 1)
    c.paint()
    for i, (st, label) in enumerate(((a, "skin 0, dress 0, natural face, hair type 1"),
                                     (b, "skin 2: hair 7/3/6, lengths 3/2/4, hat 2, 2 headdresses"),
                                     (c2, "skin 1: hair 9/5, magic bangs 3, make-up"))):
        c.set_source_surface(st.s, i * W, 60)
        c.paint()
        draw_text(c, label, i * W + W / 2, 30, 18, fill=INK, outline=None, max_width=W - 20)
    s.write_to_png(path)


if __name__ == "__main__":
    import sys
    princess_preview(sys.argv[1] if len(sys.argv) > 1 else "/tmp/preview.png")
