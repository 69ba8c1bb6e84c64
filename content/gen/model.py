"""The princess's node space and the helpers to draw a layer picture in it.

Model space: origin at the bottom-left of the body picture, y up, design units.
Every layer picture is drawn in model coordinates and cut out at the rectangle
that its position, anchor and size give, so that all layers line up by
construction.
"""
import cairo

from common import surface

BODY_W, BODY_H = 436, 1000
CX = 217.0            # the face's vertical centre line
HANG = (216.6, 1028.2)  # where the left and right hair pieces meet
BANGS_HANG = (214.6, 863.2)
EYE_C = (218.0, 608.0)
EYE_DX = 80.0         # eye centre offset from EYE_C
EYE_RX, EYE_RY = 44.0, 46.0

SKINS = [
    {"skin": (1.00, 0.87, 0.79), "shade": (0.96, 0.74, 0.66), "lip": (0.96, 0.45, 0.55),
     "brow": (0.62, 0.42, 0.12), "iris": (0.25, 0.55, 0.85), "cheek": (1.0, 0.6, 0.65)},
    {"skin": (0.93, 0.71, 0.55), "shade": (0.84, 0.57, 0.43), "lip": (0.86, 0.36, 0.40),
     "brow": (0.45, 0.20, 0.12), "iris": (0.40, 0.65, 0.30), "cheek": (0.95, 0.5, 0.5)},
    {"skin": (0.64, 0.42, 0.30), "shade": (0.52, 0.32, 0.22), "lip": (0.62, 0.25, 0.32),
     "brow": (0.20, 0.10, 0.05), "iris": (0.42, 0.26, 0.14), "cheek": (0.85, 0.38, 0.40)},
]
HAIR_DEFAULT = [(231, 172, 0), (170, 81, 58), (76, 33, 0)]

# Layer table: name pattern -> (position, anchor, size) in model space.
LAYERS = {
    "dress": ((250.0, 0.0), (0.5, 0.0), (500, 390)),
    "necklace": ((220.5, 326.0), (0.5, 0.5), (220, 170)),
    "lips": ((218.0, 484.0), (0.5, 0.5), (120, 70)),
    "brows": ((216.0, 678.0), (0.5, 0.5), (300, 60)),
    "rouge": ((216.5, 571.0), (0.5, 0.5), (380, 130)),
    "eyeshadow": ((216.2, 590.0), (0.5, 0.5), (320, 170)),
    "eyelash": ((216.5, 594.5), (0.5, 0.5), (340, 170)),
    "earring": ((220.5, 600.0), (0.5, 1.0), (440, 180)),
    "hat": ((218.0, 740.0), (0.5, 0.5), (520, 700)),
}


def layer_rect(pos, anchor, size):
    w, h = size
    return (pos[0] - anchor[0] * w, pos[1] - anchor[1] * h, w, h)


def mpic(rect):
    """A surface for the model-space rectangle (x0, y0, w, h) and a context that
    draws in model coordinates (y up)."""
    x0, y0, w, h = rect
    s, c = surface(round(w), round(h))
    c.translate(-x0, y0 + h)
    c.scale(1, -1)
    return s, c


def layer_pic(name):
    pos, anchor, size = LAYERS[name]
    return mpic(layer_rect(pos, anchor, size))


def flip_text_safe(c):
    """Pango text must not be drawn in the y-up space; callers undo the flip."""
    m = c.get_matrix()
    return m


def mirror_surface(s):
    w, h = s.get_width(), s.get_height()
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    c = cairo.Context(out)
    c.translate(w, 0)
    c.scale(-1, 1)
    c.set_source_surface(s, 0, 0)
    c.paint()
    return out
