#!/usr/bin/env python3
"""Makes the popular line's pictures, skeletons and letter templates under assets/ (run by hand,
commit the output).

    tools/art/popular.py            the shared letters and every popular game
    tools/art/popular.py race       the shared letters and the games whose module name has "race"

This file holds what the popular games share: the 26 letters (pictures, their hulls and the
race's letter templates), the 26 letter cards, the letter games' host template and a few
scenery helpers. Each game's own art lives in a module of its own beside it,
`popular_<game>.py`, with a `make()` that this script calls after the shared part (sorted by
file name), so two games never edit the same file.
"""

import glob
import importlib
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svgkit import OUTLINE, card_frame, composite_body, picture, pose_parts, star_path  # noqa: E402
# The popular games write their templates through popular.write_template.
from templates import save as write_template  # noqa: E402

COMMON = "Game/Popular/Common/"
COMMON_SPR = COMMON + "Sprites/"
COMMON_PREFABS = COMMON + "Prefabs/"
LETTER_COUNT = 26

# ---- Templates ---------------------------------------------------------------------------


def node(name, position=None, scale=None, components=None, children=None, active=None, rotation=None):
    """A template node; positions and scales are design units, as in the templates."""
    n = {"name": name}
    if active is not None:
        n["active"] = active
    t = {}
    if position is not None:
        t["position"] = [_num(v) for v in (list(position) + [0])[:3]]
    if rotation is not None:
        t["rotation"] = [_num(v) for v in rotation]
    if scale is not None:
        s = [scale, scale, 1] if isinstance(scale, (int, float)) else list(scale) + [1] * (3 - len(scale))
        t["scale"] = [_num(v) for v in s]
    if t:
        n["transform"] = t
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def _num(v):
    if isinstance(v, float):
        v = round(v, 4)
        if v == int(v):
            return int(v)
    return v


def sprite(path, order=0, color=None):
    c = {"type": "SpriteRenderer", "sprite": path, "sortingOrder": order}
    if color:
        c["color"] = color
    return c


def skeleton(path, order=0, anim="1", loop=True):
    c = {"type": "SkeletonAnimation", "skeletonData": path, "sortingOrder": order}
    if anim:
        c["animationName"] = anim
        c["loop"] = loop
    return c


# ---- Scenery helpers ---------------------------------------------------------------------


def lighter(colour, k):
    """`colour` mixed with white by k (0..1)."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    mix = [round(c + (255 - c) * k) for c in (r, g, b)]
    return "#" + "".join(f"{c:02x}" for c in mix)


def darker(colour, k):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    mix = [round(c * (1 - k)) for c in (r, g, b)]
    return "#" + "".join(f"{c:02x}" for c in mix)


# ---- Letters -----------------------------------------------------------------------------

# Strokes on a grid 70 high (y down, 0 at the cap line), drawn as thick round lines.
STROKE = 22
EDGE = 5  # the dark outline round each stroke
CAP = 70
MARGIN = STROKE / 2 + EDGE + 3
# Bright, one after another different; the dark outline keeps the yellow readable on light skies.
LETTER_COLOURS = ["#ff5a5a", "#ff9f1c", "#ffd23f", "#5ccf4a", "#2ec4b6", "#3d8bfd", "#9a6cf0", "#ff6fb5"]


def arc(cx, cy, rx, ry, a0, a1, step=8):
    """Points of an elliptic arc from angle a0 to a1 (degrees, y down: 90 is the bottom)."""
    n = max(2, int(abs(a1 - a0) / step) + 1)
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / (n - 1))),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / (n - 1)))) for i in range(n)]


def letter_strokes():
    """The 26 capitals as strokes (lists of points), index 0 = A."""
    H = CAP
    m = H / 2
    L = {}
    L["A"] = [[(0, H), (28, 0), (56, H)], [(12, 45), (44, 45)]]
    L["B"] = [[(0, H), (0, 0), (22, 0)] + arc(22, 16.5, 18, 16.5, -90, 90) + [(0, 33)],
              [(0, 33), (25, 33)] + arc(25, 51.5, 20, 18.5, -90, 90) + [(0, H)]]
    L["C"] = [arc(34, m, 32, m, -45, -315)]
    L["D"] = [[(0, 0), (0, H), (18, H)] + arc(18, m, 32, m, 90, -90) + [(0, 0)]]
    L["E"] = [[(40, 0), (0, 0), (0, H), (42, H)], [(0, m), (32, m)]]
    L["F"] = [[(40, 0), (0, 0), (0, H)], [(0, m), (32, m)]]
    L["G"] = [arc(34, m, 32, m, -45, -360) + [(38, m)], [(66, m), (66, H - 4)]]
    L["H"] = [[(0, 0), (0, H)], [(48, 0), (48, H)], [(0, m), (48, m)]]
    L["I"] = [[(0, 0), (0, H)]]
    L["J"] = [[(32, 0), (32, 48)] + arc(16, 48, 16, 22, 0, 180)]
    L["K"] = [[(0, 0), (0, H)], [(42, 0), (4, 38)], [(14, 28), (44, H)]]
    L["L"] = [[(0, 0), (0, H), (40, H)]]
    L["M"] = [[(0, H), (0, 0), (31, 44), (62, 0), (62, H)]]
    L["N"] = [[(0, H), (0, 0), (48, H), (48, 0)]]
    L["O"] = [arc(35, m, 35, m, 0, 360)]
    L["P"] = [[(0, H), (0, 0), (22, 0)] + arc(22, 19, 20, 19, -90, 90) + [(0, 38)]]
    L["Q"] = [arc(35, m, 35, m, 0, 360), [(40, 48), (66, 74)]]
    L["R"] = [[(0, H), (0, 0), (22, 0)] + arc(22, 19, 20, 19, -90, 90) + [(0, 38)], [(18, 38), (44, H)]]
    L["S"] = [arc(23, 17, 21, 17, -15, -270) + arc(23, 51.5, 23, 18.5, -90, 165)]
    L["T"] = [[(0, 0), (50, 0)], [(25, 0), (25, H)]]
    L["U"] = [[(0, 0), (0, 44)] + arc(25, 44, 25, 26, 180, 0) + [(50, 0)]]
    L["V"] = [[(0, 0), (27, H), (54, 0)]]
    L["W"] = [[(0, 0), (17, H), (38, 18), (59, H), (76, 0)]]
    L["X"] = [[(0, 0), (48, H)], [(48, 0), (0, H)]]
    L["Y"] = [[(0, 0), (25, 36), (50, 0)], [(25, 36), (25, H)]]
    L["Z"] = [[(0, 0), (46, 0), (0, H), (48, H)]]
    return [L[chr(ord("A") + i)] for i in range(LETTER_COUNT)]


def _bbox(strokes):
    xs = [p[0] for s in strokes for p in s]
    ys = [p[1] for s in strokes for p in s]
    return min(xs), min(ys), max(xs), max(ys)


def _path(points, dx, dy):
    return "M" + " L".join(f"{x + dx:.1f} {y + dy:.1f}" for x, y in points)


def _cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def convex_hull(points):
    pts = sorted(set(points))
    if len(pts) < 3:
        return pts
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and _cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and _cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def _area(poly):
    return abs(sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
                   for i in range(len(poly)))) / 2


def reduce_hull(hull, most=8):
    """Drops the corners that cost the least area until `most` remain (a physics polygon)."""
    h = list(hull)
    while len(h) > most:
        best, loss = 0, None
        for i in range(len(h)):
            tri = [h[i - 1], h[i], h[(i + 1) % len(h)]]
            a = _area(tri)
            if loss is None or a < loss:
                best, loss = i, a
        h.pop(best)
    return h


class Letter:
    """One letter's picture: its size, colour and hull (picture pixels, y down)."""

    def __init__(self, idx, strokes):
        self.idx = idx
        self.char = chr(ord("A") + idx)
        self.colour = LETTER_COLOURS[idx % len(LETTER_COLOURS)]
        x0, y0, x1, y1 = _bbox(strokes)
        self.dx, self.dy = MARGIN - x0, MARGIN - y0
        self.w = math.ceil(x1 - x0 + 2 * MARGIN)
        self.h = math.ceil(y1 - y0 + 2 * MARGIN)
        self.strokes = strokes
        # Round each stroke point a circle of the coloured stroke's half width: the shape a
        # child sees, without the thin outline.
        r = STROKE / 2 + EDGE / 2
        ring = []
        for s in strokes:
            for x, y in s:
                for k in range(16):
                    a = math.radians(k * 22.5)
                    ring.append((round(x + self.dx + r * math.cos(a), 2), round(y + self.dy + r * math.sin(a), 2)))
        self.hull = reduce_hull(convex_hull(ring))

    def body(self, dx=0, dy=0):
        """The letter's SVG shapes, moved by (dx, dy)."""
        ox, oy = self.dx + dx, self.dy + dy
        dark = darker(self.colour, 0.22)
        light = lighter(self.colour, 0.55)
        out = []
        for s in self.strokes:
            out.append(f'<path d="{_path(s, ox, oy)}" fill="none" stroke="{OUTLINE}" stroke-width="{STROKE + 2 * EDGE}" '
                       'stroke-linecap="round" stroke-linejoin="round"/>')
        for s in self.strokes:
            out.append(f'<path d="{_path(s, ox, oy)}" fill="none" stroke="{dark}" stroke-width="{STROKE}" '
                       'stroke-linecap="round" stroke-linejoin="round"/>')
        for s in self.strokes:
            out.append(f'<path d="{_path(s, ox - 1, oy - 2)}" fill="none" stroke="{self.colour}" stroke-width="{STROKE - 5}" '
                       'stroke-linecap="round" stroke-linejoin="round"/>')
        for s in self.strokes:
            out.append(f'<path d="{_path(s, ox - 3, oy - 4)}" fill="none" stroke="{light}" stroke-width="4" '
                       'stroke-linecap="round" stroke-linejoin="round" opacity="0.8"/>')
        return "\n".join(out)

    def local_hull(self):
        """The hull in the local units of a letter object (centred, y up, 100 pixels a unit)."""
        pts = [[round((x - self.w / 2) / 100, 3), round((self.h / 2 - y) / 100, 3)] for x, y in self.hull]
        return pts[::-1]  # counter-clockwise once y points up


def letters():
    """The letter pictures Sprites/alphabet_<i> and their list."""
    out = []
    for i, strokes in enumerate(letter_strokes()):
        let = Letter(i, strokes)
        picture(COMMON_SPR + f"alphabet_{i}", let.w, let.h, let.body(),
                f"The letter {let.char}: a bold rounded capital, {let.colour}.")
        out.append(let)
    return out


def letter_sprite(i):
    return COMMON_SPR + f"alphabet_{i}"


def letter_card_sprite(i):
    return COMMON_SPR + f"card_{i}"


def letter_cards(lets):
    """A 360 x 500 card per letter (the size of the host's slots at their scale): a panel in a
    pale tint of the letter's colour, a ring, four stars and the letter, big, in the middle."""
    W, H = 360, 500
    for let in lets:
        k = min(260 / let.h, 250 / let.w)
        body = card_frame(lighter(let.colour, 0.78)) + [
            f'<circle cx="180" cy="250" r="140" fill="{lighter(let.colour, 0.9)}"/>',
            f'<circle cx="180" cy="250" r="140" fill="none" stroke="#ffffff" stroke-width="10" stroke-dasharray="2 26" stroke-linecap="round"/>']
        for sx, sy, s in ((70, 78, 22), (292, 96, 16), (72, 420, 15), (290, 412, 22)):
            body.append(f'<path d="{star_path(sx, sy, s)}" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>')
        ox = 180 - let.w * k / 2
        oy = 250 - let.h * k / 2
        body.append(f'<g transform="translate({ox:.1f} {oy:.1f}) scale({k:.4f})">')
        body.append(let.body())
        body.append("</g>")
        picture(letter_card_sprite(let.idx), W, H, "\n".join(body), f"The card of the letter {let.char}.")


def letter_templates(lets):
    """Prefabs/Alphabet: one letter object per index, named "0" to "25", at scale 100 with its
    picture and a trigger polygon on the glyph's hull. Inactive as a whole: a game copies the
    letter it needs."""
    children = []
    for let in lets:
        children.append(node(str(let.idx), scale=100, components=[
            sprite(letter_sprite(let.idx), 3),
            {"type": "PolygonCollider2D", "isTrigger": True, "points": let.local_hull()},
        ]))
    write_template(COMMON_PREFABS + "Alphabet", node("Alphabet", active=False, children=children))


def letter_host():
    """Prefabs/LetterScene: the host of a letter game (base of each game's "GameScene"): ten
    slots, the 26 letter cards (card index = letter index) and their Korean voices."""
    write_template(COMMON_PREFABS + "LetterScene", {
        "base": "Game/Default/Default/Prefabs/GameScene",
        "name": "GameScene",
        "components": [{
            "type": "GameScene",
            "cardScaleIdx": 2,
            "cardSlotCnt": 10,
            "cardSprList": [letter_card_sprite(i) for i in range(LETTER_COUNT)],
            "cardAudioList": [letter_voice(i, True) for i in range(LETTER_COUNT)],
        }],
    })


def letter_voice(i, korean):
    return ("Game/Popular/" if korean else "Game/Popular_En/") + f"Common/Sound/card_{i}"


# ---- What every letter game writes ------------------------------------------------------


def sound_table(game, voices, effects, korean):
    """A game's `soundObject`: its clips under Game/Popular/<game>/Sound/, the voices from the
    English folder in English."""
    infos = []
    for name in voices + effects:
        folder = "Game/Popular/" if korean or name in effects else "Game/Popular_En/"
        infos.append({"name": name, "audioClip": f"{folder}{game}/Sound/{name}"})
    return {"infoList": infos}


def game_templates(game, component, english_sounds, texts_ko, texts_en):
    """The game's template "Game<game>" (its Korean `component` on the root, a "panel" child at
    the design area's bottom left) and its host "GameScene" (the letter host with the game's
    opening and ending pictures, narrations and texts); then the English ones extending them with
    `english_sounds` and the English card voices. texts: (opening, ending)."""
    ko, en = f"Game/Popular/{game}/", f"Game/Popular_En/{game}/"
    write_template(ko + f"Prefabs/Game{game}", {"name": f"Game{game}", "components": [component],
                                                 "children": [node("panel", position=(-512, -307))]})
    write_template(en + f"Prefabs/Game{game}", {
        "base": ko + f"Prefabs/Game{game}", "name": f"Game{game}",
        "components": [{"type": component["type"], "soundObject": english_sounds}]})

    def host(korean):
        texts = texts_ko if korean else texts_en
        folder = ko if korean else en
        comp = {"type": "GameScene", "opNarrSound": folder + "Sound/narr_op", "edNarrSound": folder + "Sound/narr_ed"}
        if not korean:
            comp["cardAudioList"] = [letter_voice(i, False) for i in range(LETTER_COUNT)]
        overrides = {
            "Canvas/Panel/opening_btn/Text": {"rect": {"anchoredPosition": [0, 150], "sizeDelta": [900, 120]},
                                               "components": [{"type": "Text", "text": texts[0]}]},
            "Canvas/Panel/ending_btn/Text": {"components": [{"type": "Text", "text": texts[1]}]},
        }
        if korean:
            overrides["Canvas/Panel/opening_btn"] = {"components": [{"type": "Image", "sprite": ko + "Sprites/opening"}]}
            overrides["Canvas/Panel/ending_btn"] = {"components": [{"type": "Image", "sprite": ko + "Sprites/ending"}]}
        base = COMMON_PREFABS + "LetterScene" if korean else ko + "Prefabs/GameScene"
        return {"base": base, "name": "GameScene", "components": [comp], "overrides": overrides}

    write_template(ko + "Prefabs/GameScene", host(True))
    write_template(en + "Prefabs/GameScene", host(False))


def layered(path, layers, note, w=1024, h=614):
    """A picture of layers in order: SVG text, or figures (rig, x, y up from the bottom, scale,
    flip, pose)."""
    out = []
    for layer in layers:
        if isinstance(layer, str):
            out.append(layer)
            continue
        rig, x, y, sc, flip, pose = layer
        out.append(composite_body(pose_parts(rig, **pose), (-sc if flip else sc, 0, 0, -sc, x, h - y)))
    picture(path, w, h, "\n".join(out), note)


def with_wide_eyes(rig, wide):
    """Gives a rig whose eyes lack it a "wide" eye (`wide` the picture), placed as its "eye"."""
    for eye in ("eye_l", "eye_r"):
        if "wide" not in rig.attachments[eye]:
            region = dict(rig.attachments[eye]["eye"])
            region.update({"image": wide, "width": 44, "height": 50})
            rig.attachments[eye]["wide"] = region
    return rig


def make_common():
    lets = letters()
    letter_cards(lets)
    letter_templates(lets)
    letter_host()
    return lets


def game_modules():
    here = os.path.dirname(os.path.abspath(__file__))
    return sorted(os.path.basename(p)[:-3] for p in glob.glob(os.path.join(here, "popular_*.py")))


def main(args):
    lets = make_common()
    for name in game_modules():
        if args and not any(a in name for a in args):
            continue
        importlib.import_module(name).make(lets)


if __name__ == "__main__":
    main(sys.argv[1:])
