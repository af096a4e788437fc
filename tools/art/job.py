#!/usr/bin/env python3
"""Makes the job line's pictures and skeletons under assets/ (run by hand, commit the output).

    tools/art/job.py

The thief goes to the character kit (assets/Characters/Thief/: parts and the rig with "1"
peeking and "2" caught). The police search's own pictures go to Game/Job/JobPolice/Sprites/ and
its police car to Game/Job/JobPolice/Skeletons/. Each of the four night pictures has a colour
version (what the searchlight shows) and a dark overlay (the same drawing in deep night blue,
read and written by the game), with a hiding place at each of the four places the thief may
hide in it. The English folder (Job_En) reuses these pictures.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import characters as ch  # noqa: E402
from svgkit import (OUTLINE, card_frame, card_star, composite_body, picture, pose_parts,  # noqa: E402
                    read_picture, step_keys)

POLICE = "Game/Job/JobPolice/"
SPR, SKEL = POLICE + "Sprites/", POLICE + "Skeletons/"
PARTS = SPR + "parts/"
W, H = 1024, 614

# The thief's places per picture, (x, y from the top), as the game's table has them.
PLACES = [
    [(253, 164), (704, 202), (922, 309), (372, 431)],
    [(163, 148), (345, 315), (745, 423), (946, 195)],
    [(218, 299), (445, 189), (719, 424), (978, 225)],
    [(48, 305), (368, 196), (802, 297), (907, 421)],
]
# The thief's origin is the middle of his car; his wheels touch the ground this far below it.
THIEF_FEET = 42
# Where the game puts the police car's origin: the beam holder follows bone "9" from here.
CAR_ORIGIN = (136.6, 186.73)
# The police car is drawn at this size; bone "9" undoes it so the beam keeps its own size.
CAR_SCALE = 0.75
# The car's wheels touch the road this far above the bottom of the screen.
ROAD_Y = 52
ROAD_TOP = 540


# ---- Shapes ------------------------------------------------------------------------------


def rect(x, y, w, h, fill, rx=0, stroke=True, sw=4, extra=""):
    s = f' stroke="{OUTLINE}" stroke-width="{sw}"' if stroke else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}"{s}{extra}/>'


def circle(x, y, r, fill, stroke=True, sw=4, extra=""):
    s = f' stroke="{OUTLINE}" stroke-width="{sw}"' if stroke else ""
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="{fill}"{s}{extra}/>'


def path(d, fill, stroke=True, sw=4, extra=""):
    s = f' stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    return f'<path d="{d}" fill="{fill}"{s}{extra}/>'


def night_sky(name, top="#27336b", bottom="#46589a"):
    stars = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#fff7c7"/>'
                    for x, y, r in ((60, 40, 3), (150, 90, 2), (330, 30, 3), (420, 100, 2), (520, 50, 3),
                                    (610, 120, 2), (700, 40, 2), (770, 110, 3), (960, 60, 2), (990, 150, 3),
                                    (240, 60, 2), (880, 170, 2)))
    return (f'<defs><linearGradient id="{name}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect width="{W}" height="{H}" fill="url(#{name})"/>' + stars)


def moon(x, y):
    return (f'<circle cx="{x}" cy="{y}" r="46" fill="#fff3b0" opacity="0.35"/>'
            f'<circle cx="{x}" cy="{y}" r="34" fill="#fff3b0"/>'
            f'<circle cx="{x - 10}" cy="{y - 6}" r="6" fill="#f2e08a"/><circle cx="{x + 12}" cy="{y + 10}" r="4" fill="#f2e08a"/>')


def road():
    dashes = " ".join(f"M{x} 582 L{x + 60} 582" for x in range(20, W, 130))
    return (rect(0, ROAD_TOP - 10, W, 14, "#b9bfcc", stroke=False) +
            rect(0, ROAD_TOP, W, H - ROAD_TOP, "#5d6170", stroke=False) +
            f'<path d="{dashes}" stroke="#f2e9a0" stroke-width="7" stroke-linecap="round"/>' +
            f'<path d="M0 {ROAD_TOP} L{W} {ROAD_TOP}" stroke="#3f4250" stroke-width="5"/>')


def bush(x, base, r=46, fill="#4fb04a"):
    return (path(f"M{x - r * 1.4:.0f} {base} Q{x - r * 1.5:.0f} {base - r:.0f} {x - r * 0.6:.0f} {base - r * 1.2:.0f} "
                 f"Q{x:.0f} {base - r * 1.9:.0f} {x + r * 0.7:.0f} {base - r * 1.2:.0f} "
                 f"Q{x + r * 1.5:.0f} {base - r:.0f} {x + r * 1.4:.0f} {base} Z", fill) +
            circle(x - r * 0.4, base - r * 0.9, 6, "#7ccf5a", stroke=False) + circle(x + r * 0.5, base - r * 0.7, 5, "#7ccf5a", stroke=False))


def tree(x, base, h=200, r=70, fill="#3f9a45"):
    return (rect(x - 14, base - h, 28, h, "#8a5a3c") +
            circle(x, base - h - r * 0.3, r, fill) + circle(x - r * 0.7, base - h + r * 0.2, r * 0.6, fill) +
            circle(x + r * 0.7, base - h + r * 0.2, r * 0.6, fill))


def house(x, base, w, h, wall, roof, lit=True):
    win = "#ffe27a" if lit else "#9fb6d9"
    out = [rect(x, base - h, w, h, wall, 6),
           path(f"M{x - 14} {base - h + 4} L{x + w / 2} {base - h - w * 0.42:.0f} L{x + w + 14} {base - h + 4} Z", roof)]
    for i in range(int(w // 70)):
        out.append(rect(x + 20 + i * 70, base - h + 30, 36, 40, win, 4))
    out.append(rect(x + w / 2 - 20, base - 56, 40, 56, "#a0623a", 6))
    return "".join(out)


def flat_house(x, base, w, h, wall, lit=True):
    win = "#ffe27a" if lit else "#9fb6d9"
    out = [rect(x, base - h, w, h, wall, 4), rect(x - 8, base - h - 12, w + 16, 16, "#7a7f95", 4)]
    for row in range(int((h - 70) // 70)):
        for i in range(int(w // 70)):
            out.append(rect(x + 20 + i * 70, base - h + 26 + row * 70, 34, 38, win, 4))
    return "".join(out)


def chimney(x, base):
    return rect(x, base - 66, 40, 66, "#c0584a", 3) + rect(x - 6, base - 74, 52, 14, "#8f3f35", 3)


def water_tank(x, base):
    return (f'<path d="M{x + 10} {base} L{x + 20} {base - 40} M{x + 70} {base} L{x + 60} {base - 40}" '
            f'stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>' +
            rect(x, base - 100, 80, 64, "#9fc4d8", 16) + path(f"M{x - 4} {base - 96} L{x + 40} {base - 126} L{x + 84} {base - 96} Z", "#6a90a8"))


def bin_(x, base):
    return (rect(x, base - 74, 70, 74, "#3fa56a", 8) + rect(x - 6, base - 86, 82, 16, "#2f8455", 6) +
            rect(x + 26, base - 94, 18, 10, "#2f8455", 4) +
            f'<path d="M{x + 18} {base - 60} L{x + 18} {base - 14} M{x + 35} {base - 60} L{x + 35} {base - 14} M{x + 52} {base - 60} L{x + 52} {base - 14}" stroke="#2f8455" stroke-width="5" stroke-linecap="round"/>')


def treehouse(x, base):
    return (rect(x - 10, base - 4, 150, 14, "#a0623a", 4) + rect(x + 20, base - 78, 90, 74, "#e9a15a", 6) +
            path(f"M{x + 8} {base - 74} L{x + 65} {base - 118} L{x + 122} {base - 74} Z", "#d2553f") +
            rect(x + 50, base - 50, 28, 46, "#7a4a2a", 4))


def slide(x, base):
    return (f'<path d="M{x} {base} L{x + 10} {base - 110} M{x + 40} {base} L{x + 50} {base - 110}" stroke="{OUTLINE}" stroke-width="8" stroke-linecap="round"/>' +
            f'<path d="M{x + 4} {base - 30} L{x + 44} {base - 30} M{x + 6} {base - 60} L{x + 46} {base - 60} M{x + 8} {base - 90} L{x + 48} {base - 90}" stroke="#ffd23f" stroke-width="6" stroke-linecap="round"/>' +
            path(f"M{x + 46} {base - 112} Q{x + 110} {base - 100} {x + 150} {base - 6} L{x + 128} {base - 2} Q{x + 96} {base - 80} {x + 44} {base - 92} Z", "#ff6b5a"))


def crates(x, base):
    def crate(cx, cy, s):
        return (rect(cx, cy, s, s, "#c98b4a", 4) +
                f'<path d="M{cx + 6} {cy + 6} L{cx + s - 6} {cy + s - 6} M{cx + s - 6} {cy + 6} L{cx + 6} {cy + s - 6}" stroke="#8a5a2c" stroke-width="5"/>')
    return crate(x, base - 60, 60) + crate(x + 60, base - 60, 60) + crate(x + 30, base - 116, 56)


def barrels(x, base):
    def barrel(cx):
        return (rect(cx, base - 70, 48, 70, "#3d8bfd", 14) +
                f'<path d="M{cx + 2} {base - 50} L{cx + 46} {base - 50} M{cx + 2} {base - 20} L{cx + 46} {base - 20}" stroke="#2a66c0" stroke-width="6"/>')
    return barrel(x) + barrel(x + 50)


def lighthouse(x, base):
    return (path(f"M{x - 40} {base + 250} L{x - 26} {base} L{x + 26} {base} L{x + 40} {base + 250} Z", "#ffffff") +
            f'<path d="M{x - 36} {base + 170} L{x + 36} {base + 170} M{x - 31} {base + 90} L{x + 31} {base + 90}" stroke="#e0463a" stroke-width="26"/>' +
            rect(x - 46, base - 6, 92, 12, "#5d6170", 4) + rect(x - 24, base - 60, 48, 54, "#fff3b0", 6) +
            path(f"M{x - 32} {base - 58} L{x} {base - 90} L{x + 32} {base - 58} Z", "#e0463a") +
            f'<path d="M{x - 46} {base - 6} L{x - 46} {base - 28} L{x + 46} {base - 28} L{x + 46} {base - 6}" fill="none" stroke="{OUTLINE}" stroke-width="4"/>')


def boat(x, base):
    return (path(f"M{x - 20} {base - 36} L{x + 150} {base - 36} L{x + 126} {base + 6} L{x + 4} {base + 6} Z", "#ffffff") +
            rect(x - 20, base - 36, 170, 12, "#e0463a", 4) + rect(x + 40, base - 80, 60, 44, "#ffd23f", 6) +
            rect(x + 54, base - 70, 32, 20, "#bfe6ff", 4))


def haystack(x, base):
    return (path(f"M{x - 10} {base} Q{x - 6} {base - 90} {x + 60} {base - 96} Q{x + 126} {base - 90} {x + 130} {base} Z", "#f2c94c") +
            f'<path d="M{x + 20} {base - 20} L{x + 34} {base - 50} M{x + 60} {base - 20} L{x + 62} {base - 60} M{x + 100} {base - 22} L{x + 88} {base - 52}" stroke="#c99a2e" stroke-width="4" stroke-linecap="round"/>')


def barn(x, base, w=220, h=170):
    return (rect(x, base - h, w, h, "#d2553f", 6) +
            path(f"M{x - 16} {base - h + 6} L{x + w / 2} {base - h - 90} L{x + w + 16} {base - h + 6} Z", "#8f3f35") +
            rect(x + w / 2 - 40, base - 96, 80, 96, "#f4efe6", 4) +
            f'<path d="M{x + w / 2 - 40} {base - 96} L{x + w / 2 + 40} {base} M{x + w / 2 + 40} {base - 96} L{x + w / 2 - 40} {base}" stroke="#d2553f" stroke-width="6"/>')


def loft(x, base):
    return rect(x, base - 4, 120, 12, "#8f3f35", 4) + rect(x + 70, base - 64, 44, 60, "#f4efe6", 4)


def tractor(x, base):
    return (rect(x, base - 76, 110, 44, "#3fa56a", 10) + rect(x + 60, base - 130, 56, 60, "#3fa56a", 8) +
            rect(x + 70, base - 120, 36, 30, "#bfe6ff", 4) + circle(x + 96, base - 34, 34, OUTLINE) +
            circle(x + 96, base - 34, 14, "#ffd23f") + circle(x + 18, base - 22, 22, OUTLINE) + circle(x + 18, base - 22, 9, "#ffd23f"))


def fence(x0, x1, base, fill="#e6d3ae"):
    posts = "".join(rect(x, base - 56, 16, 56, fill, 3, sw=3) for x in range(x0, x1, 46))
    return (rect(x0, base - 44, x1 - x0, 10, fill, 3, sw=3) + rect(x0, base - 22, x1 - x0, 10, fill, 3, sw=3) + posts)


def pumpkins(x, base):
    return (circle(x + 24, base - 22, 24, "#ff8a3d") + circle(x + 68, base - 18, 20, "#ff8a3d") +
            rect(x + 20, base - 52, 8, 10, "#4fb04a", 3, sw=3) + rect(x + 64, base - 42, 8, 8, "#4fb04a", 3, sw=3))


def windmill(x, base):
    blades = "".join(f'<path transform="rotate({a} {x} {base - 230})" d="M{x - 10} {base - 230} L{x - 14} {base - 350} L{x + 14} {base - 350} L{x + 10} {base - 230} Z" '
                     f'fill="#f4efe6" stroke="{OUTLINE}" stroke-width="4"/>' for a in (20, 110, 200, 290))
    return (path(f"M{x - 50} {base} L{x - 28} {base - 230} L{x + 28} {base - 230} L{x + 50} {base} Z", "#e9dcc0") +
            blades + circle(x, base - 230, 12, "#8a5a3c"))


def hill(points, fill):
    d = f"M{points[0][0]} {points[0][1]} " + " ".join(f"Q{a} {b} {c} {d_}" for (a, b), (c, d_) in zip(points[1::2], points[2::2]))
    return path(d + f" L{W} {ROAD_TOP} L0 {ROAD_TOP} Z", fill, stroke=False)


def feet(place):
    return place[1] + THIEF_FEET


# ---- The four night pictures ---------------------------------------------------------------


def town():
    p = PLACES[0]
    return "\n".join([
        night_sky("town"), moon(880, 80),
        hill([(0, 420), (300, 380), (520, 410), (760, 440), (1024, 400)], "#3c7a4a"),
        # A roof with a chimney (place 1), a tall house with a water tank (place 2).
        flat_house(140, ROAD_TOP - 10, 230, ROAD_TOP - 10 - feet(p[0]), "#f2c48a"),
        chimney(p[0][0] + 36, feet(p[0]) - 10),
        flat_house(600, ROAD_TOP - 10, 230, ROAD_TOP - 10 - feet(p[1]), "#a7c7e7"),
        water_tank(p[1][0] + 30, feet(p[1]) - 12),
        house(400, ROAD_TOP - 10, 150, 170, "#ffd9e6", "#d2553f"),
        # A wall with a bin on it (place 3), a hedge by the pavement (place 4).
        rect(860, feet(p[2]), 180, ROAD_TOP - 10 - feet(p[2]), "#c9a36b", 4),
        f'<path d="M860 {feet(p[2]) + 40} L1024 {feet(p[2]) + 40} M860 {feet(p[2]) + 90} L1024 {feet(p[2]) + 90} M860 {feet(p[2]) + 140} L1024 {feet(p[2]) + 140}" stroke="#a8844e" stroke-width="5"/>',
        bin_(p[2][0] + 30, feet(p[2])),
        bush(p[3][0] + 60, feet(p[3]) + 4, 44),
        f'<path d="M40 {ROAD_TOP - 10} L40 {ROAD_TOP - 150}" stroke="{OUTLINE}" stroke-width="8"/>' + circle(40, ROAD_TOP - 160, 16, "#fff3b0"),
        road(),
    ])


def park():
    p = PLACES[1]
    return "\n".join([
        night_sky("park", "#223062", "#3f5a8a"), moon(600, 70),
        hill([(0, 360), (200, 320), (420, 350), (700, 380), (1024, 300)], "#3c8a4a"),
        # A treehouse (place 1), a slide (place 2), a bush (place 3), a tree on the hill (place 4).
        tree(140, ROAD_TOP - 10, 330, 80, "#3f9a45"),
        treehouse(p[0][0] - 30, feet(p[0])),
        path(f"M300 {feet(p[1])} L520 {feet(p[1])} L560 {ROAD_TOP - 10} L260 {ROAD_TOP - 10} Z", "#7ccf5a", stroke=False),
        slide(p[1][0] + 26, feet(p[1])),
        path(f"M860 {feet(p[3])} Q950 {feet(p[3]) - 12} 1024 {feet(p[3])} L1024 {ROAD_TOP - 10} L800 {ROAD_TOP - 10} Z", "#5fb845", stroke=False),
        tree(p[3][0] + 50, feet(p[3]), 120, 60, "#2f8a3c"),
        bush(p[2][0] + 60, feet(p[2]) + 4, 48, "#4fb04a"),
        rect(560, ROAD_TOP - 60, 130, 14, "#c98b4a", 4) + rect(570, ROAD_TOP - 46, 10, 36, "#8a5a3c", 2) + rect(670, ROAD_TOP - 46, 10, 36, "#8a5a3c", 2),
        road(),
    ])


def harbour():
    p = PLACES[2]
    sea = rect(0, 300, W, ROAD_TOP - 300, "#2f74b5", stroke=False)
    waves = "".join(f'<path d="M{x} {y} q15 -8 30 0 q15 8 30 0" fill="none" stroke="#8fd3ff" stroke-width="4" stroke-linecap="round"/>'
                    for x, y in ((60, 360), (300, 330), (560, 380), (820, 350), (600, 450), (160, 470)))
    return "\n".join([
        night_sky("harbour", "#1f2b5c", "#3b4f86"), moon(720, 90), sea, waves,
        # Crates on the quay (place 1), the lighthouse's balcony (place 2), a boat (place 3),
        # barrels on the high dock (place 4).
        rect(0, feet(p[0]), 330, ROAD_TOP - feet(p[0]), "#b08a5a", 4),
        crates(p[0][0] + 30, feet(p[0])),
        lighthouse(p[1][0] + 70, feet(p[1])),
        boat(p[2][0] + 20, feet(p[2])),
        rect(880, feet(p[3]), 160, ROAD_TOP - feet(p[3]), "#8a6a48", 4),
        f'<path d="M900 {feet(p[3])} L900 {ROAD_TOP} M960 {feet(p[3])} L960 {ROAD_TOP} M1010 {feet(p[3])} L1010 {ROAD_TOP}" stroke="#6a4a30" stroke-width="8"/>',
        barrels(p[3][0] - 34, feet(p[3])),
        road(),
    ])


def farm():
    p = PLACES[3]
    return "\n".join([
        night_sky("farm", "#26306a", "#4a5c96"), moon(560, 90),
        hill([(0, 330), (240, 300), (520, 330), (760, 320), (1024, 340)], "#4f9a4a"),
        # A haystack (place 1), the barn's loft (place 2), a tractor (place 3), pumpkins by
        # the fence (place 4).
        windmill(660, 330),
        path(f"M0 {feet(p[0])} L200 {feet(p[0])} L240 {ROAD_TOP - 10} L0 {ROAD_TOP - 10} Z", "#7ccf5a", stroke=False),
        haystack(p[0][0] + 40, feet(p[0])),
        barn(p[1][0] - 90, ROAD_TOP - 10, 240, ROAD_TOP - 10 - feet(p[1]) - 6),
        loft(p[1][0] - 40, feet(p[1])),
        path(f"M700 {feet(p[2])} L1024 {feet(p[2])} L1024 {ROAD_TOP - 10} L660 {ROAD_TOP - 10} Z", "#8fcf5a", stroke=False),
        tractor(p[2][0] + 40, feet(p[2])),
        fence(760, 1024, feet(p[3]) + 4),
        pumpkins(p[3][0] + 40, feet(p[3]) + 4),
        road(),
    ])


def night(hex_colour):
    """A colour seen at night: its lightness kept, its hue sunk into deep blue."""
    h = hex_colour.lstrip("#")
    if len(h) == 3:
        h = "".join(c * 2 for c in h)
    r, g, b = (int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))
    lum = 0.3 * r + 0.55 * g + 0.15 * b
    out = (int(14 + 34 * lum), int(20 + 42 * lum), int(48 + 70 * lum))
    return "#%02x%02x%02x" % out


def overlay(name, body):
    dark = re.sub(r"#[0-9a-fA-F]{6}\b|#[0-9a-fA-F]{3}\b", lambda m: night(m.group(0)), body)
    dark = re.sub(r'id="(\w+)"', r'id="\1_dark"', dark)
    dark = re.sub(r"url\(#(\w+)\)", r"url(#\1_dark)", dark)
    picture(SPR + f"dark_{name}", W, H, rect(0, 0, W, H, "#101634", stroke=False) + "\n" + dark,
            f"The {name} at night: the same drawing in deep night blue, opaque; the game cuts the spot into it.")


def pictures():
    for i, (name, body) in enumerate((("town", town()), ("park", park()), ("harbour", harbour()), ("farm", farm()))):
        places = ", ".join(f"({x}, {y})" for x, y in PLACES[i])
        picture(SPR + f"bg_{name}", W, H, body, f"Picture {i}: the {name} at night in colour; hiding places at {places} from the top left.")
        overlay(name, body)


# ---- The spot and the beam -----------------------------------------------------------------


def spot_and_beam():
    picture(SPR + "mask", 244, 244, """
<defs><radialGradient id="spot" gradientUnits="userSpaceOnUse" cx="122" cy="122" r="122">
<stop offset="0" stop-color="#ffffff" stop-opacity="1"/><stop offset="0.62" stop-color="#ffffff" stop-opacity="1"/>
<stop offset="0.85" stop-color="#ffffff" stop-opacity="0.55"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs>
<circle cx="122" cy="122" r="122" fill="url(#spot)"/>""", "The spot: a soft disc whose alpha is the brush that lights the overlay.")
    picture(SPR + "light", 760, 300, """
<defs><linearGradient id="beam" gradientUnits="userSpaceOnUse" x1="0" y1="150" x2="760" y2="150">
<stop offset="0" stop-color="#ffe066" stop-opacity="0.45"/><stop offset="0.5" stop-color="#ffe066" stop-opacity="0.16"/>
<stop offset="1" stop-color="#ffe066" stop-opacity="0"/></linearGradient>
<linearGradient id="core" gradientUnits="userSpaceOnUse" x1="0" y1="150" x2="760" y2="150">
<stop offset="0" stop-color="#fff3b0" stop-opacity="0.35"/><stop offset="0.7" stop-color="#fff3b0" stop-opacity="0"/></linearGradient></defs>
<path d="M0 140 L760 0 L760 300 L0 160 Z" fill="url(#beam)"/>
<path d="M0 146 L760 90 L760 210 L0 154 Z" fill="url(#core)"/>""",
            "The searchlight's beam: a soft yellow cone from its tip at the left middle.")
    picture(SPR + "light_off", 120, 60, """
<defs><radialGradient id="glow" gradientUnits="userSpaceOnUse" cx="30" cy="30" r="90">
<stop offset="0" stop-color="#fff6b0" stop-opacity="0.7"/><stop offset="1" stop-color="#fff6b0" stop-opacity="0"/></radialGradient></defs>
<ellipse cx="40" cy="30" rx="80" ry="30" fill="url(#glow)"/>""", "The searchlight switched off while driving: a dim glow at the lamp.")


# ---- The police car --------------------------------------------------------------------------


def police_parts():
    picture(PARTS + "lightbar", 84, 36, f"""
<rect x="4" y="24" width="76" height="10" rx="4" fill="{OUTLINE}"/>
<path d="M8 26 Q8 6 24 6 L42 6 L42 26 Z" fill="#2e5fd6" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M42 6 L60 6 Q76 6 76 26 L42 26 Z" fill="#c93a4a" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M15 18 Q16 12 22 11" fill="none" stroke="#8fb0ff" stroke-width="4" stroke-linecap="round"/>""",
            "The light bar, off: blue and red halves.")
    picture(PARTS + "lightbar_on", 120, 60, f"""
<g stroke="#4a90ff" stroke-width="5" stroke-linecap="round">
<line x1="30" y1="6" x2="30" y2="14"/><line x1="8" y1="18" x2="14" y2="24"/><line x1="2" y1="40" x2="12" y2="40"/></g>
<g stroke="#ff5a5a" stroke-width="5" stroke-linecap="round">
<line x1="90" y1="6" x2="90" y2="14"/><line x1="112" y1="18" x2="106" y2="24"/><line x1="118" y1="40" x2="108" y2="40"/></g>
<rect x="22" y="48" width="76" height="10" rx="4" fill="{OUTLINE}"/>
<path d="M26 50 Q26 30 42 30 L60 30 L60 50 Z" fill="#4a90ff" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M60 30 L78 30 Q94 30 94 50 L60 50 Z" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M33 42 Q34 36 40 35" fill="none" stroke="#dbe6ff" stroke-width="4" stroke-linecap="round"/>""",
            "The light bar flashing, with short rays.")
    picture(PARTS + "searchlight", 56, 44, f"""
<rect x="20" y="30" width="14" height="12" rx="3" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="3"/>
<path d="M4 12 Q4 4 12 4 L40 4 L52 0 L52 40 L40 32 L12 32 Q4 32 4 24 Z" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<rect x="46" y="4" width="8" height="32" rx="3" fill="#fff3b0" stroke="{OUTLINE}" stroke-width="3"/>""",
            "The searchlight on the roof, lens on the right.")
    picture(PARTS + "body", 200, 84, f"""
<rect x="3" y="3" width="194" height="62" rx="14" fill="#ffc531" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="16" y="11" width="168" height="9" rx="4.5" fill="#ffe08a"/>
<rect x="3" y="28" width="194" height="18" fill="#2e5fd6"/>
<rect x="3" y="28" width="194" height="18" fill="none" stroke="{OUTLINE}" stroke-width="3"/>
<path d="M100 24 L105 33 L115 34 L108 41 L110 51 L100 46 L90 51 L92 41 L85 34 L95 33 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>
<rect x="3" y="56" width="194" height="25" rx="10" fill="{OUTLINE}"/>
<rect x="14" y="62" width="30" height="8" rx="4" fill="#ff6b5a"/>""", "Tarvo's bed as a patrol car: a blue stripe with a star.")


def police_car():
    """Tarvo's kit rig without the hook, with the light bar and a searchlight on bone "9"."""
    police_parts()
    base = ch.tarvo()
    drop = {"hook_arm", "hook"}
    rig = base.copy()
    rig.bones = [b for b in rig.bones if b["name"] not in drop]
    rig.slots = [s for s in rig.slots if s["name"] not in drop]
    for s in drop:
        rig.attachments.pop(s, None)
    rig.bones[0]["scaleX"] = rig.bones[0]["scaleY"] = CAR_SCALE
    # Road level in the rig: the car's origin sits where the game's beam offsets put it.
    truck = rig.bone_named("truck")
    truck["y"] = round((ROAD_Y - CAR_ORIGIN[1]) / CAR_SCALE, 2)
    rig.attachments["body"]["body"]["image"] = PARTS + "body"
    # The shadow stays on the road under the wheels.
    rig.bones.insert(1, {"name": "ground", "parent": "root", "y": truck["y"]})
    next(s for s in rig.slots if s["name"] == "shadow")["bone"] = "ground"
    rig.attachments["light"] = {"light": {"image": PARTS + "lightbar", "y": 16, "width": 84, "height": 36},
                                "light_on": {"image": PARTS + "lightbar_on", "y": 28, "width": 120, "height": 60}}
    rig.bone("9", "cab", 52, 168, 0, round(1 / CAR_SCALE, 4), round(1 / CAR_SCALE, 4))
    # The lens sits on the bone, so the beam starts at it.
    rig.slot("searchlight", "9", "searchlight", searchlight=(PARTS + "searchlight", {"x": -19, "scaleX": CAR_SCALE, "scaleY": CAR_SCALE}))
    anims = {}
    for num, lib in (("1", "idle"), ("2", "happy"), ("3", "drive")):
        a = {"duration": base.anims[lib]["duration"],
             "bones": {b: t for b, t in base.anims[lib].get("bones", {}).items() if b not in drop},
             "slots": dict(base.anims[lib].get("slots", {}))}
        anims[num] = a
    d = anims["1"]["duration"]
    anims["1"]["slots"]["light"] = {"attachment": step_keys([0, d / 2], ["light_on", "light"])}
    d = anims["3"]["duration"]
    anims["3"]["slots"]["light"] = {"attachment": ch.alternate(d / 4, 4, "light_on", "light")}
    rig.anims = anims
    rig.write(SKEL + "police_car", {"1": "1", "2": "2", "3": "3"})
    return rig


# ---- Cards and screens -----------------------------------------------------------------------


def car_y(ground, s):
    """The figure's y that puts the police car's wheels on `ground` (SVG y) at scale s."""
    return ground - s * (CAR_ORIGIN[1] - ROAD_Y)


def figures_body(figures):
    out = []
    for rig, x, y, s, flip, pose in figures:
        out.append(composite_body(pose_parts(rig, **pose), (-s if flip else s, 0, 0, -s, x, y)))
    return "\n".join(out)


CAUGHT = {"show": {"eye_l": "wide", "eye_r": "wide", "mouth": "worry"}, "alphas": {"sweat": 1.0}, "hide": ("shadow",)}
HAPPY = {"show": ch.happy_face(light="light_on"), "hide": ("shadow",)}


def card(idx, bg, ring, item, figures):
    """A 360 x 500 card at night: a lit circle with what was found in it."""
    cw, chh = 360, 500
    body = card_frame(bg) + [card_star(sx, sy, s) for sx, sy, s in ((70, 70, 1), (290, 90, 0.7), (64, 420, 0.8), (296, 410, 1))]
    body.append(f'<circle cx="180" cy="250" r="140" fill="{ring}" opacity="0.9"/>')
    body.append(f'<circle cx="180" cy="250" r="118" fill="#fffbe0" opacity="0.6"/>')
    body.append(item)
    body.append(figures_body(figures))
    picture(SPR + f"card_{idx}", cw, chh, "\n".join(body), f"Card {idx}: the thief caught in the spot.")


def cards(car, thief):
    def at(shape, x, y, k):
        return f'<g transform="translate({x} {y}) scale({k})">{shape}</g>'
    items = [at(chimney(0, 0), 228, 330, 1.3), at(slide(0, 0), 200, 350, 0.8),
             at(boat(0, 0), 196, 352, 0.85), at(haystack(0, 0), 190, 350, 0.95)]
    bgs = [("#2c3566", "#ffe066"), ("#23406b", "#ffd23f"), ("#1f3d5c", "#fff1a6"), ("#3a2f66", "#ffe066")]
    for i in range(4):
        bg, ring = bgs[i]
        card(i, bg, ring, items[i], [(thief, 150, 300, 1.5, False, CAUGHT)])
    # The second round: Tarvo with the thief he found.
    for i in range(4):
        bg, ring = bgs[(i + 2) % 4]
        pair = [(car, 120, car_y(380, 0.95), 0.95, False, HAPPY), (thief, 268, 318, 1.15, True, CAUGHT)]
        if i % 2:
            pair = [(thief, 92, 318, 1.15, False, CAUGHT), (car, 240, car_y(380, 0.95), 0.95, True, HAPPY)]
        card(4 + i, bg, ring, "", pair)


def screens(car, thief):
    _, _, town_body = read_picture(SPR + "bg_town")
    _, _, dark_body = read_picture(SPR + "dark_town")
    beam = ('<defs><radialGradient id="op_spot" gradientUnits="userSpaceOnUse" cx="650" cy="400" r="110"><stop offset="0" stop-color="#fff6b0" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="#fff6b0" stop-opacity="0"/></radialGradient></defs>'
            '<path d="M230 420 L640 330 L640 470 Z" fill="#fff6b0" opacity="0.35"/>'
            '<circle cx="650" cy="400" r="110" fill="url(#op_spot)"/>')
    peek = {"hide": ("shadow",), "show": {"mouth": "grin"}}
    screen_body = "\n".join([re.sub(r"<!--.*?-->", "", dark_body).strip(), beam,
                             figures_body([(car, 160, car_y(590, 0.95), 0.95, False, {"hide": ("shadow",), "show": {"light": "light_on"}}),
                                           (thief, 660, 410, 1.1, False, peek)])])
    picture(SPR + "opening", W, H, screen_body, "Opening: a dark town; Tarvo's searchlight finds a masked thief.")
    _, _, park_body = read_picture(SPR + "bg_park")
    confetti = "".join(f'<path transform="translate({x} {y}) scale({k})" d="M0 -16 L5 -5 L16 -4 L8 4 L10 16 L0 10 L-10 16 L-8 4 L-16 -4 L-5 -5 Z" '
                       f'fill="#ffd23f" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
                       for x, y, k in ((200, 120, 1.6), (420, 80, 1.2), (620, 140, 1.4), (820, 90, 1.1), (940, 200, 1.3)))
    sorry = {"show": {"eye_l": "closed", "eye_r": "closed", "mouth": "grin"}, "hide": ("shadow",)}
    screen_body = "\n".join([re.sub(r"<!--.*?-->", "", town_body).strip(), confetti,
                             figures_body([(car, 360, car_y(560, 1.2), 1.2, False, HAPPY), (thief, 680, 400, 1.4, True, sorry)])])
    picture(SPR + "ending", W, H, screen_body, "Ending: Tarvo cheers; the thief, found every time, grins sheepishly.")


def main():
    thief = ch.thief()
    thief.write("Characters/Thief/Thief", {"1": "peek", "2": "caught"})
    car = police_car()
    pictures()
    spot_and_beam()
    cards(car, thief)
    screens(car, thief)


if __name__ == "__main__":
    main()
