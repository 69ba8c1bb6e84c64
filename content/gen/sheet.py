"""A contact sheet of every picture under resources/image, on a checkerboard so
transparency shows, each with its file name."""
import os
import sys

import cairo

from common import RES, INK, draw_text, surface, to_pil

CELL, LABEL, COLS = 104, 16, 18


def load(path):
    if path.endswith(".png"):
        return cairo.ImageSurface.create_from_png(path)
    from PIL import Image
    img = Image.open(path).convert("RGBA")
    w, h = img.size
    data = bytearray(img.tobytes("raw", "BGRA"))
    return cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32, w, h, w * 4)


def checker(c, x, y, n):
    for j in range(0, n, 8):
        for i in range(0, n, 8):
            k = ((i + j) // 8) % 2
            c.rectangle(x + i, y + j, 8, 8)
            c.set_source_rgb(*((0.93, 0.93, 0.95) if k else (1, 1, 1)))
            c.fill()


def main(out):
    folder = os.path.join(RES, "image")
    names = sorted(n for n in os.listdir(folder) if n.endswith((".png", ".jpg")))
    rows = (len(names) + COLS - 1) // COLS
    W, H = COLS * CELL, rows * (CELL + LABEL) + 40
    s, c = surface(W, H)
    c.set_source_rgb(1, 1, 1)
    c.paint()
    draw_text(c, "%d pictures under resources/image" % len(names), W / 2, 20, 16, fill=INK,
              outline=None)
    for k, name in enumerate(names):
        x = (k % COLS) * CELL
        y = 40 + (k // COLS) * (CELL + LABEL)
        checker(c, x + 2, y + 2, CELL - 4)
        pic = load(os.path.join(folder, name))
        if name.startswith("hair_"):
            if name[:-4].split("_")[-1].endswith("h") or name[:-6].endswith("h"):
                # highlights are white: show them on a darker ground
                c.rectangle(x + 2, y + 2, CELL - 4, CELL - 4)
                c.set_source_rgb(0.55, 0.45, 0.6)
                c.fill()
            else:
                from preview import tinted
                pic = tinted(pic, (231, 172, 0))
        w, h = pic.get_width(), pic.get_height()
        sc = min((CELL - 8) / w, (CELL - 8) / h)
        c.save()
        c.translate(x + (CELL - w * sc) / 2, y + (CELL - h * sc) / 2)
        c.scale(sc, sc)
        c.set_source_surface(pic, 0, 0)
        c.get_source().set_filter(cairo.FILTER_GOOD)
        c.paint()
        c.restore()
        draw_text(c, name[:-4], x + CELL / 2, y + CELL + 7, 7, fill=INK, outline=None,
                  max_width=CELL - 2)
    img = to_pil(s).convert("RGB").quantize(colors=256, dither=0)
    img.save(out, optimize=True)


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else "/tmp/sheet.png")
