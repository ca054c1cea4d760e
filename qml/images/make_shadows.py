#!/usr/bin/env python3
"""Writes the soft shadows under round items as pictures, drawn once here instead of by blur
shaders at run time (on llvmpipe each blur shader costs seconds of compiling and drawing
before the first camera picture). Each is the same Gaussian a drop shadow of that radius
uses (deviation (radius + 1) / 3.3333, kernel radius samples / 2), in black at the
shadow's opacity, moved down by its offset; several shadows are laid over each other.

    images/preview/button_shadow.png: the round 44 px buttons over the preview
        (radius 30, 61 samples, 20 %, 10 px down); placed at (-30, -20), 104 x 104.
    images/ptz-control/ball_shadow.png: the 40 px gimbal dot (a circle of radius 19)
        (radius 8, 17 samples, 15 %, 2 px down, under radius 16, 33 samples, 8 %, 6 px
        down); placed at (-24, -24), 88 x 88.

Run from qml/images: python3 make_shadows.py"""
import math
import struct
import zlib

SUPER = 4


def circle_mask(side, centre_x, centre_y, radius):
    mask = []
    for y in range(side):
        row = []
        for x in range(side):
            inside = 0
            for i in range(SUPER):
                for j in range(SUPER):
                    px = x + (i + 0.5) / SUPER - centre_x
                    py = y + (j + 0.5) / SUPER - centre_y
                    inside += px * px + py * py <= radius * radius
            row.append(inside / float(SUPER * SUPER))
        mask.append(row)
    return mask


def blur_rows(rows, kernel):
    half = len(kernel) // 2
    return [[sum(kernel[k] * row[x + k - half] for k in range(len(kernel)) if 0 <= x + k - half < len(row))
             for x in range(len(row))] for row in rows]


def gaussian_blur(mask, radius):
    deviation = (radius + 1) / 3.3333
    weights = [math.exp(-(t * t) / (2 * deviation * deviation)) for t in range(-radius, radius + 1)]
    total = sum(weights)
    kernel = [w / total for w in weights]
    rows = blur_rows(mask, kernel)
    columns = blur_rows([list(c) for c in zip(*rows)], kernel)
    return [list(r) for r in zip(*columns)]


def write_png(path, alpha):
    side = len(alpha)
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", 0, 0, 0, round(255 * a)) for a in row) for row in alpha)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def shadow(path, item_size, circle_radius, grow, layers):
    """layers: (offset down, blur radius, opacity), the first drawn last (on top)."""
    side = item_size + 2 * grow
    centre = grow + item_size / 2.0
    total = [[0.0] * side for _ in range(side)]
    for offset, radius, opacity in reversed(layers):
        blurred = gaussian_blur(circle_mask(side, centre, centre + offset, circle_radius), radius)
        for y in range(side):
            for x in range(side):
                a = opacity * blurred[y][x]
                total[y][x] = a + total[y][x] * (1 - a)
    write_png(path, total)


if __name__ == "__main__":
    # The button's picture is centred on its shadow; the Image sits 10 px lower than the grown button.
    shadow("images/preview/button_shadow.png", 44, 22, 30, [(0, 30, 0x33 / 255.0)])
    shadow("images/ptz-control/ball_shadow.png", 40, 19, 24, [(2, 8, 0x26 / 255.0), (6, 16, 0x14 / 255.0)])
