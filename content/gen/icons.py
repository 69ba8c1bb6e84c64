"""The detail panel's item pictures "tdv_icon_%d_%d.png", made from the layer
pictures themselves so every entry shows exactly the variant it applies.
The lists that show her face or hair have a twin for each other skin,
"tdv_icon_%d_%d_%d.png" with the skin last, in that skin and its hair colour:
the panel shows the one of the princess's skin. Runs after the other
generators (it reads their output)."""
import math
import os

import cairo

from common import INK, WHITE, CORAL, RES, rgb, surface, save, rounded_rect
from model import HAIR_DEFAULT
import preview
import variants

IW, IH = 86, 96
IMG = os.path.join(RES, "image")


def content_bbox(pic):
    """The bounding box of the pixels with alpha above 20."""
    w, h = pic.get_width(), pic.get_height()
    pic.flush()
    data = pic.get_data()
    stride = pic.get_stride()
    x0, y0, x1, y1 = w, h, -1, -1
    for y in range(0, h, 2):
        row = y * stride
        for x in range(0, w, 2):
            if data[row + x * 4 + 3] > 20:
                if x < x0:
                    x0 = x
                if x > x1:
                    x1 = x
                if y < y0:
                    y0 = y
                if y > y1:
                    y1 = y
    if x1 < 0:
        return 0, 0, w, h
    return max(x0 - 2, 0), max(y0 - 2, 0), min(x1 + 3, w), min(y1 + 3, h)


def fit(pic, box=None, pad=6, bg=None):
    s, c = surface(IW, IH)
    if bg:
        rounded_rect(c, 3, 3, IW - 6, IH - 6, 16)
        c.set_source_rgb(*bg)
        c.fill()
    x0, y0, x1, y1 = box or content_bbox(pic)
    w, h = x1 - x0, y1 - y0
    sc = min((IW - 2 * pad) / w, (IH - 2 * pad) / h)
    c.save()
    if bg:
        rounded_rect(c, 3, 3, IW - 6, IH - 6, 16)
        c.clip()
    c.translate((IW - w * sc) / 2, (IH - h * sc) / 2)
    c.scale(sc, sc)
    c.translate(-x0, -y0)
    c.set_source_surface(pic, 0, 0)
    c.get_source().set_filter(cairo.FILTER_GOOD)
    c.paint()
    c.restore()
    return s


def none_icon():
    s, c = surface(IW, IH)
    c.new_path()
    c.arc(IW / 2, IH / 2, 28, 0, 2 * math.pi)
    c.set_source_rgb(*INK)
    c.set_line_width(11)
    c.stroke_preserve()
    c.set_source_rgb(*CORAL)
    c.set_line_width(6)
    c.stroke()
    c.new_path()
    c.move_to(IW / 2 - 20, IH / 2 + 20)
    c.line_to(IW / 2 + 20, IH / 2 - 20)
    c.set_source_rgb(*INK)
    c.set_line_width(11)
    c.stroke_preserve()
    c.set_source_rgb(*CORAL)
    c.set_line_width(6)
    c.stroke()
    return s


# Face crops in model space (x0, y0, x1, y1) for the make-up lists.
CROPS = {4: (0, 560, 436, 900), 5: (60, 560, 376, 720), 6: (70, 540, 366, 690),
         7: (70, 540, 366, 690), 8: (70, 540, 366, 690), 9: (50, 480, 386, 650),
         10: (150, 440, 286, 530), 13: (-10, 440, 150, 690)}
# Lists whose entry 0 is "none", shown as a crossed circle.
OPTIONAL_ZERO = (4, 6, 7, 9, 11, 13, 15)
KEYS = {5: "brows", 6: "eyeshadow", 7: "eyelash", 9: "rouge", 10: "lips"}


def face_icon(cat, idx, skin=0):
    st = preview.Stage(bg=(1, 1, 1))
    st.paste(preview.load("mosp_skin_%d.png" % skin), 0, 0)
    st.layer("lips", "mosp_lg_%d.png" % idx if cat == 10 and idx else "mosp_lg_0_%d.png" % skin)
    st.layer("brows", "mosp_eb_%d.png" % idx if cat == 5 and idx else "mosp_eb_0_%d.png" % skin)
    preview.eyes(st, skin, idx if cat == 8 else 0)
    if cat == 9 and idx:
        st.layer("rouge", "mosp_rouge_%d.png" % idx)
    if cat == 6 and idx:
        st.layer("eyeshadow", "mosp_es_%d.png" % idx)
    if cat == 7 and idx:
        st.layer("eyelash", "mosp_el_%d.png" % idx)
    if cat == 4:
        st.hair("hair_mb_%d.png" % idx, "hair_mb_%dh.png" % idx, False, HAIR_DEFAULT[skin], True)
    if cat == 13:
        st.layer("earring", "mosp_er_%d.png" % idx)
    x0, y0, x1, y1 = CROPS[cat]
    px0, py1 = st.to_px(x0, y0)
    px1, py0 = st.to_px(x1, y1)
    return fit(st.s, (px0, py0, px1, py1), pad=3, bg=(1, 0.95, 0.97))


def skin_icon(cat, idx, skin):
    save(face_icon(cat, idx, skin), "tdv_icon_%d_%d_%d.png" % (cat, idx, skin))


def item_icon(cat, idx):
    load = preview.load
    optional_zero = cat in OPTIONAL_ZERO
    if idx == 0 and optional_zero:
        s = none_icon()
    elif cat in CROPS:
        s = face_icon(cat, idx)
    elif cat == 11:
        s = fit(load("mosp_hat_%d.png" % idx))
    elif cat == 12:
        s = fit(load("mosp_hd_%d.png" % idx))
    elif cat == 14:
        s = fit(load("mosp_colthes_%d.png" % idx), pad=4)
    else:
        s = fit(load("mosp_nl_%d.png" % idx))
    save(s, "tdv_icon_%d_%d.png" % (cat, idx))


def jobs():
    out = []
    for cat in range(4, 16):
        for idx in range(variants.COUNTS[cat]):
            out.append((item_icon, cat, idx))
            if cat in CROPS and not (idx == 0 and cat in OPTIONAL_ZERO):
                out += [(skin_icon, cat, idx, skin) for skin in (1, 2)]
    return out
