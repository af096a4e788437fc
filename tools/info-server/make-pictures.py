#!/usr/bin/env python3
"""Draws the sample pictures of the development server (pictures/*.png), with no libraries."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def rounded(x, y, w, h, r):
    """Inside a rounded rectangle of the picture."""
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def car(x, y, ox, oy, s, body):
    """A small car: body, cabin and two wheels; returns a colour or None."""
    u, v = (x - ox) / s, (y - oy) / s
    for wx in (0.25, 0.75):
        d = math.hypot(u - wx, v - 0.78)
        if d < 0.07:
            return (230, 230, 230)
        if d < 0.14:
            return (40, 40, 48)
    if 0.05 <= u <= 0.95 and 0.45 <= v <= 0.78:
        return body
    if 0.25 <= u <= 0.70 and 0.22 <= v <= 0.45:
        if 0.30 <= u <= 0.65 and 0.27 <= v <= 0.43:
            return (190, 230, 255)
        return body
    return None


def picture(name, w, h, top, bottom, body, play=False, radius=24):
    def pixel(x, y):
        if not rounded(x, y, w, h, radius):
            return (0, 0, 0, 0)
        c = mix(top, bottom, y / (h - 1))
        s = min(w, h) * 0.7
        k = car(x, y, (w - s) / 2, (h - s) / 2 + s * 0.1, s, body)
        if k:
            c = k
        if play:
            u, v = x - w / 2, y - h / 2
            if abs(v) < 0.22 * h and -0.12 * h < u < 0.2 * h - abs(v) * 1.5:
                c = (255, 255, 255)
        return (*c, 255)

    write_png(os.path.join(HERE, "pictures", name), w, h, pixel)


picture("featured_app.png", 120, 120, (255, 214, 90), (255, 150, 60), (220, 50, 60))
picture("channel_thumb.png", 160, 96, (90, 170, 255), (40, 90, 200), (250, 200, 40), play=True,
        radius=14)
picture("notice_race.png", 560, 340, (140, 220, 255), (120, 200, 120), (230, 60, 60))
picture("notice_space.png", 560, 340, (30, 30, 90), (90, 40, 140), (250, 220, 70))
picture("event_winter.png", 560, 340, (220, 240, 255), (170, 200, 240), (60, 140, 230))
