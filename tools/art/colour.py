#!/usr/bin/env python3
"""Makes the colour game's pictures, skeletons and templates under assets/ (run by hand, commit
the output).

    tools/art/colour.py

The colour game (game "ColorRed", category "Color"): the host's pictures, skeletons and step
templates go to Game/Color/ColorRed/ (Sprites/, Skeletons/, Prefabs/), the parts the host adds
to the tracing and bubble steps to Game/Color/Common/Prefabs/ (Sketch, Bubble) with their
pictures in Game/Color/Common/Sketch/ and Game/Color/Common/Bubble/. The English folder
(Color_En) holds templates that extend the Korean ones through "base" and swap only voices.
Two picture sets, kind 1 (Ruva the racer) and kind 2 (Fira the fire engine, in the kit), are
chosen by the play-through. The tracing layers and the brush are PNGs, written here.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import characters as ch  # noqa: E402
from svgkit import (DIGITS, OUTLINE, Rig, bounds, card_picture, cloud, composite, flat_sticker,  # noqa: E402
                    composite_body, digit_strokes, keys, picture, pose_parts, screen, size_of, sky, star,
                    star_path, sun, tracing_grid, tracing_layer, tracing_tools)
from svgkit import write_rig as write  # noqa: E402
from templates import game_scene, hint, node, save, spine, sprite  # noqa: E402

KO = "Game/Color/"
EN = "Game/Color_En/"
GAME = "ColorRed/"
HOST = KO + GAME
SPR, SKEL, PRE = HOST + "Sprites/", HOST + "Skeletons/", HOST + "Prefabs/"
COMMON = KO + "Common/"
SK = COMMON + "Sketch/"
BB = COMMON + "Bubble/"
W, H = 1024, 614

# The two picture sets: kind -> kit car.
KINDS = {1: "ruva", 2: "fira"}
RED, RED_LIGHT, RED_DARK = "#f03c3c", "#ff8a80", "#c22626"

RNG = random.Random(5)


def en(path):
    return path.replace(KO, EN, 1)


# ---- Small shapes -------------------------------------------------------------------------


def heart_path(cx, cy, s):
    return (f"M{cx:.1f} {cy + 26 * s:.1f} C{cx - 40 * s:.1f} {cy:.1f} {cx - 30 * s:.1f} {cy - 30 * s:.1f} {cx:.1f} {cy - 14 * s:.1f} "
            f"C{cx + 30 * s:.1f} {cy - 30 * s:.1f} {cx + 40 * s:.1f} {cy:.1f} {cx:.1f} {cy + 26 * s:.1f} Z")


# ---- The red cars ---------------------------------------------------------------------------


def car_rig(key):
    """A kit car whose shadow hangs on its own bone "shadow" (the tracing step hides it by
    scaling that bone), with "1" a jump and "2" driving."""
    rig = ch.town_car(key)
    rig.bone("shadow", "root")
    for s in rig.slots:
        if s["name"] == "shadow":
            s["bone"] = "shadow"
    return rig


def friends():
    """Pipsa for the bubbles: "1" calm, "2" happy and "3" in tears when the bubbles float off."""
    write(ch.pipsa(), SKEL + "pipsa", {"1": "idle", "2": "happy", "3": "scared"})


def cars():
    rigs = {}
    for kind, key in KINDS.items():
        rig = car_rig(key)
        write(rig, SKEL + f"car_{kind}", {"1": "cheer", "2": "drive"})
        rigs[kind] = rig
    # Fira joins the kit like the other town cars.
    write(ch.town_car("fira"), "Characters/Fira/Fira", {"1": "idle", "2": "cheer", "3": "react"})
    return rigs


# ---- The tracing ----------------------------------------------------------------------------

SK_W, SK_H = 600, 340
SK_AT = (512, 330)          # the tracing card's centre in the step
SK_SCALE = 1.6              # the car on the card, and its skeleton (scale 160)
CELL, BRUSH = 24, 52

# The body outline of each car, in its body picture's pixels (y down).
OUTLINES = {
    "ruva": [(8, 92), (12, 66), (40, 54), (92, 50), (118, 28), (150, 16), (176, 12), (210, 16), (236, 46), (262, 60),
             (280, 74), (284, 92), (278, 108), (262, 112), (28, 112), (12, 106), (8, 92)],
    "fira": [(6, 60), (12, 48), (24, 46), (214, 46), (214, 30), (270, 30), (288, 38), (312, 92), (316, 112), (316, 134),
             (302, 148), (20, 148), (8, 138), (6, 60)],
}
WINDOWS = {
    "ruva": [(112, 48), (138, 24), (176, 22), (206, 24), (224, 48), (112, 48)],
    "fira": [(226, 40), (268, 40), (284, 50), (300, 90), (226, 90), (226, 40)],
}


def car_ground(rig):
    """Where the car's ground point goes in the step so it sits centred on the tracing card."""
    x0, y0, x1, y1 = bounds(pose_parts(rig, hide=("shadow",)))
    return (SK_AT[0] - (x0 + x1) / 2 * SK_SCALE, SK_AT[1] - (y0 + y1) / 2 * SK_SCALE)


def card_canvas(ground):
    """Rig space to the tracing card's pixels."""
    left, top = SK_AT[0] - SK_W / 2, SK_AT[1] + SK_H / 2
    return (SK_SCALE, 0, 0, -SK_SCALE, ground[0] - left, top - ground[1])


def sketch_lines(key, rig, ground):
    """The lines to trace in card pixels (y down): the body's outline, the windscreen, wheels."""
    m = card_canvas(ground)
    car = rig.bone_named("car")
    body = rig.bone_named("body")
    bw, bh = size_of(f"Characters/{key.title()}/parts/body")

    def from_body(px, py):
        rx, ry = car.get("x", 0) + body.get("x", 0) + px - bw / 2, car.get("y", 0) + body.get("y", 0) + bh / 2 - py
        return (m[0] * rx + m[4], m[3] * ry + m[5])
    lines = [[from_body(*p) for p in OUTLINES[key]], [from_body(*p) for p in WINDOWS[key]]]
    for wname in ("wheel_back", "wheel_front"):
        wb = rig.bone_named(wname)
        cx, cy = m[0] * wb["x"] + m[4], m[3] * wb["y"] + m[5]
        r = 31 * SK_SCALE
        lines.append([(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in range(0, 361, 10)])
    return lines


def sketch_pictures(rigs):
    grounds = {}
    grids = {}
    for kind, key in KINDS.items():
        rig = rigs[kind]
        ground = car_ground(rig)
        grounds[kind] = ground
        lines = sketch_lines(key, rig, ground)
        deco = "".join(star(x, y, r, c, 4) for x, y, r, c in ((44, 44, 18, "#ffd23f"), (556, 46, 16, "#ff8fb8"),
                                                              (560, 296, 14, "#7ccf5a"), (40, 300, 15, "#8fd3ff")))
        body = deco + "\n" + composite_body(pose_parts(rig, hide=("shadow",)), card_canvas(ground))
        picture(SPR + f"sketch_{kind}_color", SK_W, SK_H, body,
                f"Kind {kind}: {key.title()} in red on the tracing card, where the skeleton car stands after the tracing.")

        tracing_layer(SPR + f"sketch_{kind}_dark", SK_W, SK_H, lines, (255, 224, 224, 255), (70, 62, 84, 255))
        grids[kind] = sketch_grid(lines)
    tracing_tools(SK + "Sprites/", BRUSH, 19, CELL)
    return grounds, grids


def sketch_grid(lines):
    """The check grid over the lines: (start position, columns of row flags, first point)."""
    (left, top), flags = tracing_grid(lines, SK_W, SK_H, SK_AT, CELL)
    first = next((left + CELL * i, top - CELL * j) for i in range(len(flags)) for j in range(len(flags[0])) if flags[i][j])
    return (left, top), flags, first


def classroom(path, note, board=True):
    """The classroom wall with an easel whose paper holds the tracing card."""
    left, top = SK_AT[0] - SK_W / 2, H - (SK_AT[1] + SK_H / 2)
    parts = [
        f'<rect x="0" y="0" width="{W}" height="{H}" fill="#fff4d6"/>',
        f'<rect x="0" y="0" width="{W}" height="40" fill="#ffe6a8"/>',
        *[f'<rect x="{x}" y="0" width="26" height="{H - 96}" fill="#ffecbd"/>' for x in range(30, W, 120)],
        f'<rect x="0" y="{H - 110}" width="{W}" height="110" fill="#e0b27a"/>',
        f'<rect x="0" y="{H - 116}" width="{W}" height="12" fill="#c98b4a"/>',
        *[f'<path d="M{x} {H - 104} L{x - 40} {H}" stroke="#cf9a60" stroke-width="4"/>' for x in range(80, W + 80, 140)],
        # the window and its sky
        f'<rect x="40" y="70" width="130" height="150" rx="14" fill="#8fd3ff" stroke="{OUTLINE}" stroke-width="6"/>',
        f'<path d="M105 70 L105 220 M40 145 L170 145" stroke="{OUTLINE}" stroke-width="5"/>',
        f'<circle cx="140" cy="105" r="18" fill="#ffe066"/>',
        # crayons on a shelf
        f'<rect x="856" y="200" width="140" height="14" rx="6" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="4"/>',
        *[f'<g transform="translate({870 + i * 26} 130)"><rect x="0" y="12" width="18" height="58" rx="4" fill="{c}" stroke="{OUTLINE}" stroke-width="3"/>'
          f'<path d="M0 14 L9 0 L18 14 Z" fill="{c}" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/></g>'
          for i, c in enumerate(("#f03c3c", "#ffd23f", "#3d8bfd", "#7ccf5a", "#9a6cf0"))],
    ]
    if board:
        parts += [
            f'<path d="M{left + 60} {top + SK_H} L{left + 20} {H - 20} M{left + SK_W - 60} {top + SK_H} L{left + SK_W - 20} {H - 20}" '
            f'stroke="#a86b3a" stroke-width="16" stroke-linecap="round"/>',
            f'<path d="M{left + 60} {top + SK_H} L{left + 20} {H - 20} M{left + SK_W - 60} {top + SK_H} L{left + SK_W - 20} {H - 20}" '
            f'stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round" opacity="0.5"/>',
            f'<rect x="{left - 18}" y="{top - 18}" width="{SK_W + 36}" height="{SK_H + 36}" rx="30" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="6"/>',
            f'<rect x="{left}" y="{top}" width="{SK_W}" height="{SK_H}" rx="24" fill="#ffffff"/>',
            f'<rect x="{left + 120}" y="{top + SK_H + 18}" width="{SK_W - 240}" height="16" rx="6" fill="#a86b3a" stroke="{OUTLINE}" stroke-width="4"/>',
        ]
    picture(path, W, H, "\n".join(parts), note)


ROAD_Y = 200     # the road scene's ground line
STRIP = 2048     # the road scene's background repeats every STRIP units
STRIP_H = 460
# The strip's pixel row 250 (the near lane) lies on the ground line.
STRIP_Y = ROAD_Y + 250 - STRIP_H / 2


def road_pictures():
    picture(SK + "Sprites/road_sky", W, H, sky(W, H) + "\n" + sun(880, 100) + "\n" + cloud(200, 110, 1.2) + cloud(620, 80, 0.9),
            "The road scene's sky, still behind the scrolling strip.")
    hills, trees, marks = [], [], []
    for i in range(0, STRIP // 256):
        x = i * 256
        hills.append(f'<path d="M{x} 150 Q{x + 128} {40 + (i % 3) * 24} {x + 256} 150 Z" fill="{"#9fe07f" if i % 2 else "#8bd86a"}"/>')
        trees.append(f'<g transform="translate({x + 90} 150)"><rect x="-8" y="-10" width="16" height="40" fill="#a86b3a" stroke="{OUTLINE}" stroke-width="4"/>'
                     f'<circle cx="0" cy="-34" r="34" fill="{"#7ccf5a" if i % 2 else "#5fbf4a"}" stroke="{OUTLINE}" stroke-width="5"/></g>')
        marks.append(f'<rect x="{x + 40}" y="236" width="110" height="12" rx="6" fill="#ffffff"/>')
    h = STRIP_H
    body = ("\n".join(hills) + f'\n<rect x="0" y="150" width="{STRIP}" height="40" fill="#7ccf5a"/>\n' + "\n".join(trees) +
            f'\n<rect x="0" y="186" width="{STRIP}" height="{h - 186}" fill="#6b6f7a"/>'
            f'\n<rect x="0" y="186" width="{STRIP}" height="8" fill="#4a4d5c"/>\n' + "\n".join(marks) +
            f'\n<rect x="0" y="300" width="{STRIP}" height="{h - 300}" fill="#7ccf5a"/>' +
            "".join(f'<circle cx="{x + 60}" cy="{360 + (x // 256) % 3 * 20}" r="10" fill="#ff8fb8" stroke="{OUTLINE}" stroke-width="3"/>' for x in range(0, STRIP, 256)))
    picture(SK + "Sprites/road", STRIP, h, body,
            f"The road scene's strip: hills, trees and a road; it repeats every {STRIP} units, so two copies scroll as one.")


# ---- The stickers --------------------------------------------------------------------------

STICKERS = {1: ["star", "heart", "bolt"], 2: ["drop", "star", "heart"]}
# Where the stickers go on each car: rig pixels from its ground point.
STICKER_SPOTS = {1: [(-95, 72), (-35, 72), (118, 76)], 2: [(-122, 100), (-42, 100), (38, 100)]}
STICKER_CAR = (512, 170)
STICKER_SCALE = 1.45
TRAY = [(300, 58), (512, 58), (724, 58)]


def decor_shape(kind, cx, cy, s=1.0):
    sw = f"{5 * s:.1f}"
    if kind == "star":
        return f'<path d="{star_path(cx, cy, 30 * s)}" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round"/>'
    if kind == "heart":
        return f'<path d="{heart_path(cx, cy + 2 * s, 0.95 * s)}" fill="#ff8fb8" stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round"/>'
    if kind == "drop":
        return (f'<path d="M{cx:.1f} {cy - 30 * s:.1f} Q{cx + 24 * s:.1f} {cy + 2 * s:.1f} {cx + 22 * s:.1f} {cy + 12 * s:.1f} '
                f'Q{cx + 20 * s:.1f} {cy + 30 * s:.1f} {cx:.1f} {cy + 30 * s:.1f} Q{cx - 20 * s:.1f} {cy + 30 * s:.1f} {cx - 22 * s:.1f} {cy + 12 * s:.1f} '
                f'Q{cx - 24 * s:.1f} {cy + 2 * s:.1f} {cx:.1f} {cy - 30 * s:.1f} Z" fill="#4fb3ff" stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round"/>')
    pts = [(-6, -30), (14, -30), (4, -6), (18, -6), (-10, 30), (-2, 4), (-16, 4)]
    d = "M" + " L".join(f"{cx + x * s:.1f} {cy + y * s:.1f}" for x, y in pts) + " Z"
    return f'<path d="{d}" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round"/>'


def sticker_pictures():
    P = SPR + "stickers/"
    picture(SPR + "sparkle", 40, 40, f'<path d="{star_path(20, 20, 19, 0.3, 4, 0)}" fill="#ffffff" stroke="#ffc531" stroke-width="3"/>',
            "A four-pointed sparkle.")
    for kind in sorted({k for ks in STICKERS.values() for k in ks}):
        flat_sticker(P, kind, decor_shape(kind, 40, 40))
        rig = Rig()
        rig.bone("root")
        rig.bone("sticker", "root")
        rig.slot("sticker", "sticker", "s", s=P + kind)
        rig.bone("shine", "root", 26, 26)
        rig.slot("shine", "shine", "s", color="#ffffff00", s=SPR + "sparkle")
        d = 1.2
        rig.anims["shine"] = {"duration": d, "bones": {
            "sticker": {"scale": keys([0, 0.2, 0.45, d], [[1, 1], [1.22, 1.22], [1, 1], [1, 1]]),
                        "rotate": keys([0, 0.2, 0.45, d], [0, 8, 0, 0])},
            "shine": {"scale": keys([0, 0.3, 0.6, d], [[0.3, 0.3], [1.2, 1.2], [0.3, 0.3], [0.3, 0.3]])}},
            "slots": {"shine": {"alpha": keys([0, 0.3, 0.6, d], [0, 1, 0, 0])}}}
        write(rig, SKEL + f"sticker_{kind}", {"1": "shine"})


def sticker_bg():
    stars_ = "".join(star(x, y, r, c, 4) for x, y, r, c in ((130, 200, 20, "#ffd23f"), (930, 110, 24, "#ff8fb8"), (160, 300, 14, "#8fd3ff"),
                                                            (880, 300, 16, "#7ccf5a"), (520, 70, 14, "#ffd23f")))
    picture(SPR + "bg_sticker", W, H, f'<rect x="0" y="0" width="{W}" height="{H}" fill="#ffe9ef"/>'
            f'<circle cx="512" cy="330" r="250" fill="#ffffff" opacity="0.7"/>'
            f'<rect x="0" y="{H - 190}" width="{W}" height="74" fill="#ffd0dc"/>'
            f'<ellipse cx="512" cy="{H - 170}" rx="300" ry="26" fill="#f2b6c6"/>' + stars_,
            "The sticker step: a soft pink room with a spotlight where the car stands.")


# ---- The pick ------------------------------------------------------------------------------

ITEM = 110


def fruit(kind, cx=55, cy=55):
    """Things a child tells apart by colour: the red ones and the others."""
    o = f'stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"'
    leaf = f'<path d="M{cx} {cy - 34} Q{cx + 18} {cy - 52} {cx + 30} {cy - 40} Q{cx + 16} {cy - 28} {cx} {cy - 34} Z" fill="#5fbf4a" {o}/>'
    shine = f'<ellipse cx="{cx - 16}" cy="{cy - 12}" rx="8" ry="12" fill="#ffffff" opacity="0.6"/>'
    if kind == "apple":
        return (f'<path d="M{cx} {cy - 28} Q{cx + 44} {cy - 48} {cx + 42} {cy + 6} Q{cx + 38} {cy + 44} {cx} {cy + 40} '
                f'Q{cx - 38} {cy + 44} {cx - 42} {cy + 6} Q{cx - 44} {cy - 48} {cx} {cy - 28} Z" fill="{RED}" {o}/>' + leaf + shine)
    if kind == "strawberry":
        seeds = "".join(f'<ellipse cx="{cx + x}" cy="{cy + y}" rx="3" ry="4" fill="#ffe066"/>' for x, y in ((-16, -10), (0, -6), (16, -10), (-10, 8), (10, 8), (0, 24)))
        return (f'<path d="M{cx - 40} {cy - 20} Q{cx} {cy - 36} {cx + 40} {cy - 20} Q{cx + 38} {cy + 20} {cx} {cy + 46} Q{cx - 38} {cy + 20} {cx - 40} {cy - 20} Z" fill="{RED}" {o}/>'
                + seeds + f'<path d="M{cx - 26} {cy - 26} L{cx - 10} {cy - 38} L{cx} {cy - 28} L{cx + 10} {cy - 38} L{cx + 26} {cy - 26} L{cx} {cy - 18} Z" fill="#5fbf4a" {o}/>')
    if kind == "cherry":
        return (f'<path d="M{cx - 20} {cy + 6} Q{cx - 6} {cy - 30} {cx + 10} {cy - 44} M{cx + 22} {cy + 10} Q{cx + 16} {cy - 24} {cx + 10} {cy - 44}" fill="none" stroke="#6b8f3a" stroke-width="6" stroke-linecap="round"/>'
                f'<circle cx="{cx - 20}" cy="{cy + 22}" r="22" fill="{RED}" {o}/><circle cx="{cx + 22}" cy="{cy + 26}" r="22" fill="{RED}" {o}/>'
                f'<circle cx="{cx - 27}" cy="{cy + 14}" r="5" fill="#ffffff" opacity="0.6"/><circle cx="{cx + 15}" cy="{cy + 18}" r="5" fill="#ffffff" opacity="0.6"/>'
                f'<path d="M{cx + 10} {cy - 44} Q{cx + 30} {cy - 52} {cx + 38} {cy - 36} Q{cx + 22} {cy - 32} {cx + 10} {cy - 44} Z" fill="#5fbf4a" {o}/>')
    if kind == "tomato":
        return (f'<ellipse cx="{cx}" cy="{cy + 6}" rx="44" ry="38" fill="{RED}" {o}/>' + shine +
                f'<path d="M{cx - 20} {cy - 30} L{cx - 6} {cy - 26} L{cx} {cy - 40} L{cx + 6} {cy - 26} L{cx + 20} {cy - 30} L{cx + 8} {cy - 18} L{cx - 8} {cy - 18} Z" fill="#5fbf4a" {o}/>')
    if kind == "ladybug":
        return (f'<circle cx="{cx}" cy="{cy - 30}" r="16" fill="{OUTLINE}"/>'
                f'<ellipse cx="{cx}" cy="{cy + 6}" rx="40" ry="38" fill="{RED}" {o}/><path d="M{cx} {cy - 32} L{cx} {cy + 44}" stroke="{OUTLINE}" stroke-width="5"/>'
                + "".join(f'<circle cx="{cx + x}" cy="{cy + y}" r="8" fill="{OUTLINE}"/>' for x, y in ((-18, -6), (18, -6), (-20, 20), (20, 20))) +
                f'<circle cx="{cx - 6}" cy="{cy - 32}" r="4" fill="#ffffff"/><circle cx="{cx + 6}" cy="{cy - 32}" r="4" fill="#ffffff"/>')
    if kind == "heart":
        return f'<path d="{heart_path(cx, cy, 1.5)}" fill="{RED}" {o}/><ellipse cx="{cx - 20}" cy="{cy - 14}" rx="7" ry="10" fill="#ffffff" opacity="0.6"/>'
    if kind == "balloon":
        return (f'<path d="M{cx} {cy + 36} Q{cx - 8} {cy + 46} {cx + 4} {cy + 54}" fill="none" stroke="{OUTLINE}" stroke-width="3"/>'
                f'<ellipse cx="{cx}" cy="{cy - 6}" rx="36" ry="42" fill="{RED}" {o}/>'
                f'<path d="M{cx - 7} {cy + 42} L{cx + 7} {cy + 42} L{cx} {cy + 34} Z" fill="{RED_DARK}" {o}/>' + shine)
    if kind == "tulip":
        return (f'<path d="M{cx} {cy + 50} L{cx} {cy}" stroke="#5fbf4a" stroke-width="8" stroke-linecap="round"/>'
                f'<path d="M{cx} {cy + 30} Q{cx + 26} {cy + 10} {cx + 32} {cy + 26} Q{cx + 18} {cy + 40} {cx} {cy + 30} Z" fill="#5fbf4a" {o}/>'
                f'<path d="M{cx - 30} {cy - 40} L{cx - 15} {cy - 24} L{cx} {cy - 44} L{cx + 15} {cy - 24} L{cx + 30} {cy - 40} '
                f'Q{cx + 34} {cy + 6} {cx} {cy + 6} Q{cx - 34} {cy + 6} {cx - 30} {cy - 40} Z" fill="{RED}" {o}/>')
    if kind == "pepper":
        return (f'<path d="M{cx - 30} {cy - 30} Q{cx - 10} {cy - 40} {cx + 24} {cy - 24} Q{cx + 44} {cy + 10} {cx + 20} {cy + 46} '
                f'Q{cx + 14} {cy + 10} {cx - 30} {cy - 10} Q{cx - 40} {cy - 20} {cx - 30} {cy - 30} Z" fill="{RED}" {o}/>'
                f'<path d="M{cx - 30} {cy - 30} Q{cx - 40} {cy - 46} {cx - 26} {cy - 50}" fill="none" stroke="#5fbf4a" stroke-width="7" stroke-linecap="round"/>')
    if kind == "banana":
        return (f'<path d="M{cx - 40} {cy - 30} Q{cx - 36} {cy + 40} {cx + 40} {cy + 30} Q{cx + 40} {cy + 14} {cx + 26} {cy + 14} '
                f'Q{cx - 18} {cy + 16} {cx - 24} {cy - 34} Z" fill="#ffd23f" {o}/><path d="M{cx - 42} {cy - 30} L{cx - 22} {cy - 38}" stroke="#8a5a2b" stroke-width="8" stroke-linecap="round"/>')
    if kind == "pear":
        return (f'<path d="M{cx} {cy - 38} Q{cx + 18} {cy - 38} {cx + 18} {cy - 10} Q{cx + 42} {cy + 8} {cx + 34} {cy + 32} Q{cx + 22} {cy + 48} {cx} {cy + 46} '
                f'Q{cx - 22} {cy + 48} {cx - 34} {cy + 32} Q{cx - 42} {cy + 8} {cx - 18} {cy - 10} Q{cx - 18} {cy - 38} {cx} {cy - 38} Z" fill="#8bd86a" {o}/>'
                f'<path d="M{cx} {cy - 38} L{cx + 4} {cy - 50}" stroke="#8a5a2b" stroke-width="6" stroke-linecap="round"/>' + shine)
    if kind == "ball":
        return (f'<circle cx="{cx}" cy="{cy}" r="42" fill="#3d8bfd" {o}/>'
                f'<path d="M{cx - 42} {cy} Q{cx} {cy - 20} {cx + 42} {cy}" fill="none" stroke="#ffffff" stroke-width="7"/>' + shine)
    if kind == "grapes":
        dots = [(-18, -20), (0, -24), (18, -20), (-10, 0), (10, 0), (-20, 2), (20, 2), (0, 22), (-10, 20), (10, 20), (0, 40)]
        return ("".join(f'<circle cx="{cx + x}" cy="{cy + y}" r="14" fill="#9a6cf0" stroke="{OUTLINE}" stroke-width="4"/>' for x, y in dots) +
                f'<path d="M{cx} {cy - 38} Q{cx + 20} {cy - 54} {cx + 32} {cy - 40} Q{cx + 16} {cy - 30} {cx} {cy - 38} Z" fill="#5fbf4a" {o}/>')
    raise ValueError(kind)


GOOD = ["apple", "strawberry", "cherry", "tomato"]
WRONG = ["banana", "pear", "ball", "grapes"]
BUBBLE_ITEMS = ["apple", "strawberry", "cherry", "tomato", "ladybug", "heart", "balloon", "tulip", "pepper"]


def item_pictures():
    P = SPR + "items/"
    for kind in GOOD + WRONG + [k for k in BUBBLE_ITEMS if k not in GOOD]:
        red = kind not in WRONG
        picture(P + kind, ITEM, ITEM, fruit(kind), f"A {'red' if red else 'not red'} thing: {kind}.")


CART = (830, 60)        # the cart's ground point
CART_SCALE = 85
BASKET = (830, 175)     # the basket's middle: the cart object, the drop zone
CART_W, CART_H = 300, 250


def pick_pictures():
    picture(SPR + "bg_pick", W, H, f'<rect x="0" y="0" width="{W}" height="{H}" fill="#e8f7ff"/>'
            f'<rect x="0" y="{H - 140}" width="{W}" height="140" fill="#bfe3a4"/>'
            f'<rect x="0" y="{H - 146}" width="{W}" height="10" fill="#9acb7c"/>'
            f'<ellipse cx="330" cy="280" rx="330" ry="250" fill="#ffffff" opacity="0.65"/>'
            + cloud(760, 60, 0.8, 0.9) + cloud(900, 120, 0.6, 0.9),
            "The pick step: a bright playroom; the things lie on the left, the cart waits on the right.")
    # The cart's back (behind the things in it) and front (over their lower halves).
    basket = f"M20 40 L280 40 L256 190 L44 190 Z"
    picture(SPR + "cart_back", CART_W, CART_H, f"""
<path d="{basket}" fill="#1f8f86" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<path d="M280 40 L296 10" stroke="{OUTLINE}" stroke-width="12" stroke-linecap="round"/>
<path d="M280 40 L296 10" stroke="#c9d1dc" stroke-width="6" stroke-linecap="round"/>""", "The cart's back and handle.")
    picture(SPR + "cart_front", CART_W, CART_H, f"""
<path d="M26 92 L274 92 L256 190 L44 190 Z" fill="#2ec4b6" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<path d="M60 110 L70 176 M110 110 L114 176 M150 110 L150 176 M190 110 L186 176 M240 110 L230 176" stroke="#7fe0d6" stroke-width="6" stroke-linecap="round"/>
<path d="M44 190 L60 214 L240 214 L256 190" fill="none" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<circle cx="80" cy="226" r="20" fill="{OUTLINE}"/><circle cx="80" cy="226" r="8" fill="#c9d1dc"/>
<circle cx="220" cy="226" r="20" fill="{OUTLINE}"/><circle cx="220" cy="226" r="8" fill="#c9d1dc"/>""",
            "The cart's front panel and wheels, drawn over the things put in it.")
    picture(SPR + "x", 140, 140, f"""
<circle cx="70" cy="70" r="62" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>
<path d="M40 40 L100 100 M100 40 L40 100" stroke="{OUTLINE}" stroke-width="26" stroke-linecap="round"/>
<path d="M40 40 L100 100 M100 40 L40 100" stroke="#ff4a4a" stroke-width="16" stroke-linecap="round"/>""",
            "The wrong mark: a red cross in a white ring.")
    picture(SPR + "arrow", 90, 110, f"""
<path d="M27 6 L63 6 L63 52 L84 52 L45 104 L6 52 L27 52 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<path d="M36 16 L36 56" stroke="#fff1a6" stroke-width="6" stroke-linecap="round"/>""", "A big arrow pointing down into the cart.")


# ---- The bubbles ------------------------------------------------------------------------------

BUBBLE = 150


def bubble_pictures():
    P = BB + "Sprites/"
    c = BUBBLE / 2
    rim = f'<circle cx="{c}" cy="{c}" r="{c - 5}" fill="#bfe9ff" fill-opacity="0.45" stroke="#4fa8e0" stroke-width="5"/>'
    gloss = (f'<path d="M{c - 44} {c - 26} Q{c - 36} {c - 50} {c - 10} {c - 56}" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>'
             f'<circle cx="{c + 40}" cy="{c + 38}" r="7" fill="#ffffff" opacity="0.8"/>')
    picture(P + "bubble_1", BUBBLE, BUBBLE, rim + gloss, "A whole bubble (a picture floats inside).")
    cracks = (f'<path d="M{c - 10} 6 L{c + 2} {c - 30} L{c - 14} {c - 14} L{c + 6} {c + 4} M{c + 66} {c + 6} L{c + 30} {c + 12} L{c + 40} {c + 34}" '
              f'fill="none" stroke="#2f7fb8" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>')
    picture(P + "bubble_2", BUBBLE, BUBBLE, rim + gloss + cracks, "A cracked bubble, about to burst.")
    drops = "".join(
        f'<circle cx="{c + 58 * math.cos(math.radians(a)):.1f}" cy="{c + 58 * math.sin(math.radians(a)):.1f}" r="{9 if i % 2 else 6}" '
        f'fill="#bfe9ff" stroke="#4fa8e0" stroke-width="4"/>' for i, a in enumerate(range(0, 360, 30)))
    lines = "".join(
        f'<path d="M{c + 22 * math.cos(math.radians(a)):.1f} {c + 22 * math.sin(math.radians(a)):.1f} L{c + 40 * math.cos(math.radians(a)):.1f} {c + 40 * math.sin(math.radians(a)):.1f}" '
        f'stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>' for a in range(15, 360, 45))
    picture(P + "bubble_3", BUBBLE, BUBBLE, drops + lines, "A burst bubble: droplets flying apart.")
    for n in range(1, 11):
        number_picture(P + f"number_{n}", n)


def number_picture(path, n):
    """The number n as thick strokes, big (no fonts: pictures carry no text)."""
    text = str(n)
    k = 1.6
    strokes = []
    for i, dgt in enumerate(text):
        for d in DIGITS[dgt]:
            strokes.append(f'<g transform="translate({12 + i * 48 * k:.1f} 12) scale({k})">{digit_strokes(d, 15)}</g>')
    w = int(24 + (40 + 48 * (len(text) - 1)) * k)
    picture(path, w, int(24 + 60 * k), "".join(strokes), f"The number {n}, counting the taps on the big bubble.")


def curtain_rig():
    """The stage curtain over the whole screen: "1" opens it (the drapes gather to the sides)."""
    P = BB + "Sprites/"
    folds = "".join(f'<path d="M{x} 0 L{x} 640" stroke="#b81e2e" stroke-width="14"/>' for x in range(40, 560, 70))
    picture(P + "drape", 560, 640, f'<rect x="0" y="0" width="560" height="640" fill="#e8323f"/>{folds}'
            f'<path d="M0 0 L560 0 L560 640 L0 640 Z" fill="none" stroke="{OUTLINE}" stroke-width="6"/>', "One drape of the stage curtain.")
    scallops = "".join(f'<circle cx="{x}" cy="60" r="34" fill="#ffc531" stroke="{OUTLINE}" stroke-width="5"/>' for x in range(32, W + 64, 64))
    picture(P + "valance", W, 100, f'{scallops}<rect x="0" y="0" width="{W}" height="62" fill="#c81e2e" stroke="{OUTLINE}" stroke-width="6"/>',
            "The curtain's top band with golden tassels.")
    rig = Rig()
    rig.bone("root")
    rig.bone("left", "root", -W / 2, 0)
    rig.bone("right", "root", W / 2, 0)
    rig.bone("top", "root", 0, H - 40)
    rig.slot("left", "left", "drape", drape=(P + "drape", {"x": 280, "y": 320}))
    rig.slot("right", "right", "drape", drape=(P + "drape", {"x": -280, "y": 320, "scaleX": -1}))
    rig.slot("top", "top", "valance", valance=P + "valance")
    d = 1.6
    rig.anims["open"] = {"duration": d, "bones": {
        "left": {"scale": keys([0, 0.2, d], [[1, 1], [1.04, 1], [0.12, 1]])},
        "right": {"scale": keys([0, 0.2, d], [[1, 1], [1.04, 1], [0.12, 1]])}}}
    write(rig, BB + "Skeletons/curtain", {"1": "open"})


def flower_rig():
    """The flower that bounces and sways when a wave is won ("2", a loop)."""
    P = BB + "Sprites/"
    petals = "".join(f'<ellipse cx="{60 + 30 * math.cos(math.radians(a)):.1f}" cy="{60 + 30 * math.sin(math.radians(a)):.1f}" rx="24" ry="18" '
                     f'transform="rotate({a} {60 + 30 * math.cos(math.radians(a)):.1f} {60 + 30 * math.sin(math.radians(a)):.1f})" fill="{RED}" stroke="{OUTLINE}" stroke-width="5"/>'
                     for a in range(0, 360, 60))
    picture(P + "flower_head", 120, 120, petals + f'<circle cx="60" cy="60" r="20" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="5"/>'
            '<circle cx="53" cy="56" r="3" fill="#2b2b3a"/><circle cx="67" cy="56" r="3" fill="#2b2b3a"/>'
            f'<path d="M52 66 Q60 74 68 66" fill="none" stroke="{OUTLINE}" stroke-width="3" stroke-linecap="round"/>', "A smiling red flower.")
    picture(P + "flower_stem", 60, 120, f'<path d="M30 120 L30 0" stroke="#5fbf4a" stroke-width="10" stroke-linecap="round"/>'
            f'<path d="M30 80 Q54 60 58 76 Q44 92 30 80 Z M30 60 Q6 40 2 56 Q16 72 30 60 Z" fill="#7ccf5a" stroke="{OUTLINE}" stroke-width="4"/>',
            "The flower's stem and leaves.")
    rig = Rig()
    rig.bone("root")
    rig.bone("stem", "root")
    rig.bone("head", "stem", 0, 120)
    rig.slot("stem", "stem", "stem", stem=(P + "flower_stem", {"y": 60}))
    rig.slot("head", "head", "head", head=P + "flower_head")
    d = 1.2
    rig.anims["grow"] = {"duration": d, "bones": {
        "stem": {"scale": keys([0, 0.3, 0.5, d], [[1, 1], [1.1, 1.15], [1, 1], [1, 1]]),
                 "rotate": keys([0, 0.5, 0.85, d], [0, 6, -6, 0])},
        "head": {"rotate": keys([0, 0.6, d], [0, 30, 0]), "scale": keys([0, 0.4, 0.6, d], [[1, 1], [1.2, 1.2], [1, 1], [1, 1]])}}}
    write(rig, BB + "Skeletons/flower", {"2": "grow"})


def bubble_bg():
    picture(BB + "Sprites/bg_stage", W, H, f'<rect x="0" y="0" width="{W}" height="{H}" fill="#ffe8c2"/>'
            f'<circle cx="512" cy="300" r="330" fill="#fff6e2"/>'
            f'<rect x="0" y="0" width="{W}" height="{H - 500}" fill="#fff0d4"/>'
            f'<rect x="0" y="{H - 70}" width="{W}" height="70" fill="#c98b4a"/>'
            f'<rect x="0" y="{H - 76}" width="{W}" height="10" fill="#a86b3a"/>'
            + "".join(f'<path d="M{x} {H - 66} L{x} {H}" stroke="#b57a44" stroke-width="4"/>' for x in range(60, W, 120)),
            "The bubble stage: a warm back wall and a wooden floor.")


# ---- Cards and screens -------------------------------------------------------------------------


def cards_and_screens(rigs):
    happy = {"show": ch.happy_face(), "hide": ("shadow",)}
    smile = {"show": {"mouth": "smile"}, "hide": ("shadow",)}
    r1, r2 = rigs[1], rigs[2]
    crayon = (f'<g transform="translate(248 96) rotate(30)"><rect x="-10" y="0" width="20" height="76" rx="5" fill="{RED}" stroke="{OUTLINE}" stroke-width="4"/>'
              f'<path d="M-10 2 L0 -20 L10 2 Z" fill="{RED}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/></g>')
    card_picture(SPR + "card_0", "#ffe3e3", "#ffffff", [(r1, 160, 320, 0.75, smile)], crayon, "Card 0: the red car traced.")
    deco = decor_shape("star", 80, 140, 0.8) + decor_shape("heart", 240, 150, 0.8) + decor_shape("bolt", 160, 110, 0.7)
    card_picture(SPR + "card_1", "#ffe9f2", "#ffffff", [(r2, 160, 330, 0.7, happy)], deco, "Card 1: the fire engine with its stickers.")
    cart = (f'<path d="M70 220 L250 220 L234 320 L86 320 Z" fill="#2ec4b6" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>'
            f'<circle cx="110" cy="336" r="14" fill="{OUTLINE}"/><circle cx="210" cy="336" r="14" fill="{OUTLINE}"/>')
    fruits = "".join(f'<g transform="translate({x} {y}) scale(0.8)">{fruit(k, 0, 0)}</g>' for k, x, y in (("apple", 110, 200), ("strawberry", 160, 180), ("tomato", 212, 200)))
    card_picture(SPR + "card_2", "#e4f7e0", "#ffffff", [], fruits + cart, "Card 2: a cart full of red things.")
    bubbles = "".join(f'<g transform="translate({x - 75 * s:.1f} {y - 75 * s:.1f}) scale({s})"><circle cx="75" cy="75" r="70" fill="#bfe9ff" fill-opacity="0.5" stroke="#4fa8e0" stroke-width="5"/>'
                      f'<g transform="translate(20 20)">{fruit(k)}</g></g>' for k, x, y, s in (("heart", 110, 150, 0.8), ("cherry", 220, 230, 0.9), ("ladybug", 120, 300, 0.7)))
    card_picture(SPR + "card_3", "#e3f1ff", "#ffffff", [], bubbles, "Card 3: bubbles with red things inside.")
    screen(SPR + "opening", SK + "Sprites/bg_room_plain", [(r1, 330, 110, 1.2, False, smile), (r2, 730, 110, 1.1, True, smile)],
           "".join(f'<g transform="translate({x} {y})">{fruit(k)}</g>' for k, x, y in (("apple", 30, 440), ("heart", 890, 450), ("balloon", 470, 150))),
           "Opening: Ruva and Fira in the classroom with red things around them.")
    screen(SPR + "ending", SK + "Sprites/bg_room_plain", [(r1, 330, 110, 1.2, False, happy), (r2, 730, 110, 1.1, True, happy)],
           "".join(star(x, y, s, c, 4) for x, y, s, c in ((120, 250, 22, "#ffd23f"), (930, 270, 24, "#ff8fb8"), (520, 120, 20, "#ffd23f"))),
           "Ending: Ruva and Fira cheering among stars.")


# ---- Templates ------------------------------------------------------------------------------


def sound(name, lang_ko=True):
    return (HOST if lang_ko else EN + GAME) + "Sound/" + name


def step_templates(rigs, grounds, grids):
    steps = []
    # 0: the tracing, one picture per kind; the host moves the shared scene parts in.
    pictures = []
    for kind in KINDS:
        start, flags, first = grids[kind]
        pictures.append(node(str(kind), active=False, children=[
            sprite("color", SPR + f"sketch_{kind}_color", SK_AT, 2),
            node("sketch", comps=[{"type": "SketchGame", "sourceDarkTex": SPR + f"sketch_{kind}_dark", "colorObj": f"#Sketch/{kind}/color",
                                   "darkPosition": list(SK_AT), "maskTex": SK + "Sprites/brush", "restCnt": 6, "sortingOrder": 0,
                                   "checkInfo": {"startPosition": [start[0], start[1]], "checkArr": [{"arr": c} for c in flags]},
                                   "debugSpr": SK + "Sprites/check", "isDebug": False}]),
            hint(first)]))
    steps.append(save(PRE + "step_0", node("step_0", comps=[{
        "type": "Color_Sketch", "excitedAudioArr": [sound("snd_excited_1"), sound("snd_excited_2")]}],
        children=[node("Sketch", children=pictures)])))

    # 1: the stickers on the kind's car.
    S = SPR + "stickers/"
    kinds = []
    for kind in KINDS:
        composite(SPR + f"sticker_{kind}_car", rigs[kind], "plain", margin=10, centred=True, scale=STICKER_SCALE)
        ends = [(STICKER_CAR[0] + x * STICKER_SCALE, STICKER_CAR[1] + y * STICKER_SCALE) for x, y in STICKER_SPOTS[kind]]
        names = STICKERS[kind]
        kinds.append(node(str(kind), active=False, children=[
            sprite("bg", SPR + "bg_sticker", (512, 307), 0),
            sprite("car", SPR + f"sticker_{kind}_car", STICKER_CAR, 2),
            node("Sticker", comps=[{"type": "StickerGame",
                                    "bottomInfo": {"position": [512, 58], "size": [1024, 116], "color": "#fff6fa", "orderInLayer": 1},
                                    "startInfo": {"infoList": [{"sprite": S + k + "_small", "position": list(p)} for k, p in zip(names, TRAY)], "orderInLayer": 4},
                                    "moveInfo": {"infoList": [{"sprite": S + k, "position": [0, 0]} for k in names], "orderInLayer": 6},
                                    "endInfo": {"infoList": [{"sprite": S + k + "_outline", "position": [round(p[0], 1), round(p[1], 1)]} for k, p in zip(names, ends)], "orderInLayer": 4}}]),
            node("Spine", children=[spine(str(i + 1), SKEL + f"sticker_{k}", p, 8, active=False) for i, (k, p) in enumerate(zip(names, ends))]),
            hint(TRAY[0])]))
    steps.append(save(PRE + "step_1", node("step_1", comps=[{
        "type": "Color_Sticker", "narrAudio": sound("narr_sticker"), "smileAudioArr": [sound("snd_smile_1"), sound("snd_smile_2")]}],
        children=kinds)))

    # 2: the pick.
    I = SPR + "items/"
    places = [(95, 450), (220, 450), (345, 450), (470, 440), (95, 315), (220, 315), (345, 315), (470, 305),
              (130, 185), (270, 185), (410, 180)]
    cart_places = [(CART[0] + dx, CART[1] + 100) for dx in (-72, -24, 24, 72)]
    steps.append(save(PRE + "step_2", node("step_2", comps=[{
        "type": "Color_Pick", "maxSuccessCnt": 4, "displayCnt": 8,
        "goodSpriteList": [I + k for k in GOOD], "wrongSpriteList": [I + k for k in WRONG],
        "displayPosList": [list(p) for p in places], "cartItemPosList": [list(p) for p in cart_places],
        "isAnchorPos": True, "touchDistance": 70, "jumpSndDelay": 0.4,
        "narrAudio": sound("narr_pick"), "yahoAudio": sound("snd_yaho"), "smileAudio": sound("snd_smile"), "cryAudio": sound("snd_cry"),
        "arrowObj": "#arrow"}], children=[
        sprite("bg", SPR + "bg_pick", (512, 307), 0),
        node("rect", BASKET, (28, 40), active=False),
        node("Cart", BASKET, children=[node("cart", (0, CART[1] - BASKET[1]), 1, children=[
            sprite("back", SPR + "cart_back", (0, CART_H * CART_SCALE / 200), 1, scale=CART_SCALE),
            sprite("front", SPR + "cart_front", (0, CART_H * CART_SCALE / 200), 3, scale=CART_SCALE)])]),
        sprite("x", SPR + "x", (BASKET[0], BASKET[1] + 10), 20, active=False),
        sprite("arrow", SPR + "arrow", (BASKET[0], BASKET[1] + 170), 20),
        spine("left_spine", "Characters/Tarvo/Tarvo", (620, 30), 5, scale=55),
        spine("right_spine", "Characters/Skeen/Skeen", (660, 440), 5, scale=45),
    ])))

    # 3: the bubbles; the host adds the bubble parts as "Prefabs".
    P = BB + "Sprites/"
    steps.append(save(PRE + "step_3", node("step_3", comps=[{
        "type": "Color_Bubble",
        "bubbleSpriteList": [P + f"bubble_{i}" for i in (1, 2, 3)],
        "_numberSpriteList": [P + f"number_{n}" for n in range(1, 11)],
        "_skeletonObjList": ["#Character/1/spine", "#Character/2/spine"],
        "_itemSpriteList": [I + k for k in BUBBLE_ITEMS] + [SPR + "big_car"],
        "yahoAudioList": [sound("snd_yaho_1"), sound("snd_yaho_2")], "cryAudioList": [sound("snd_cry_1"), sound("snd_cry_2")]}],
        children=[
            sprite("bg", P + "bg_stage", (512, 307), 0),
            node("Character", children=[
                node("1", (150, 16), 0.7, children=[spine("spine", SKEL + "pipsa", (0, 0), 35, scale=0)]),
                node("2", (150, 16), 0.7, children=[spine("spine", "Characters/Corra/Corra", (0, 0), 35, scale=0)])]),
            hint((512, 330), active=False),
    ])))
    composite(SPR + "big_car", rigs[1], "plain", margin=8, centred=False, scale=1.0, hide=("shadow",),
              show=ch.happy_face())
    return steps


def english_steps(steps):
    out = []
    audio = {
        0: {"type": "Color_Sketch", "excitedAudioArr": [sound("snd_excited_1", False), sound("snd_excited_2", False)]},
        1: {"type": "Color_Sticker", "narrAudio": sound("narr_sticker", False),
            "smileAudioArr": [sound("snd_smile_1", False), sound("snd_smile_2", False)]},
        2: {"type": "Color_Pick", "narrAudio": sound("narr_pick", False), "yahoAudio": sound("snd_yaho", False),
            "smileAudio": sound("snd_smile", False), "cryAudio": sound("snd_cry", False)},
        3: {"type": "Color_Bubble", "yahoAudioList": [sound("snd_yaho_1", False), sound("snd_yaho_2", False)],
            "cryAudioList": [sound("snd_cry_1", False), sound("snd_cry_2", False)]},
    }
    for i, path in enumerate(steps):
        out.append(save(en(path), {"base": path, "name": f"step_{i}", "components": [audio[i]]}))
    return out


def common_templates(rigs, grounds):
    cars_ = [spine(str(kind), SKEL + f"car_{kind}", grounds[kind], 5, anim=None, scale=100 * SK_SCALE, active=False) for kind in KINDS]
    sketch = node("Sketch", children=[
        node("1", children=[sprite("bg", SK + "Sprites/bg_room", (512, 307), 0)]),
        node("2", active=False, children=[
            sprite("sky", SK + "Sprites/road_sky", (512, 307), 0),
            node("Bg", children=[sprite("a", SK + "Sprites/road", (STRIP / 2, STRIP_Y), 1),
                                 sprite("b", SK + "Sprites/road", (STRIP * 1.5, STRIP_Y), 1)])]),
        node("Character", children=cars_)])
    save(COMMON + "Prefabs/Sketch", sketch)
    save(en(COMMON + "Prefabs/Sketch"), {"base": COMMON + "Prefabs/Sketch", "name": "Sketch"})
    P = BB + "Sprites/"
    bubble = node("Bubble", children=[
        spine("curtain_spine", BB + "Skeletons/curtain", (512, 0), 30, anim=None),
        spine("flower_spine", BB + "Skeletons/flower", (512, 10), 7, anim=None, scale=0),
        node("Bubble", active=False, children=[sprite(str(i), P + f"bubble_{i}", (0, 0), 0) for i in (1, 2, 3)]),
        node("Number", active=False, children=[sprite(str(n), P + f"number_{n}", (0, 0), 0) for n in range(1, 11)])])
    save(COMMON + "Prefabs/Bubble", bubble)
    save(en(COMMON + "Prefabs/Bubble"), {"base": COMMON + "Prefabs/Bubble", "name": "Bubble"})


def host_templates(ko_steps, en_steps):
    game = node("GameColorRed", comps=[{"type": "GameColor", "panel": "#panel", "gameObjTemplateList": ko_steps}],
                children=[node("panel", (-512, -307))])
    save(PRE + "GameColorRed", game)
    save(en(PRE + "GameColorRed"), {"base": PRE + "GameColorRed", "name": "GameColorRed",
                                     "components": [{"type": "GameColor", "gameObjTemplateList": en_steps}]})
    game_scene(HOST, EN + GAME, 4, {"ko": ("화면을 눌러 빨간색 놀이를 해요!", "빨간색 놀이 끝! 참 잘했어요!"),
                                   "en": ("Tap the screen to play with red!", "Red is done! Well played!")}, title_y=200)


def main():
    ch.face_parts()
    rigs = cars()
    friends()
    grounds, grids = sketch_pictures(rigs)
    classroom(SK + "Sprites/bg_room", "The tracing scene: a classroom wall and an easel whose white paper holds the tracing card.")
    classroom(SK + "Sprites/bg_room_plain", "The classroom without the easel (the opening and ending screens).", board=False)
    road_pictures()
    sticker_pictures()
    sticker_bg()
    item_pictures()
    pick_pictures()
    bubble_pictures()
    curtain_rig()
    flower_rig()
    bubble_bg()
    cards_and_screens(rigs)
    ko_steps = step_templates(rigs, grounds, grids)
    en_steps = english_steps(ko_steps)
    common_templates(rigs, grounds)
    host_templates(ko_steps, en_steps)


if __name__ == "__main__":
    main()
