#!/usr/bin/env python3
"""Makes the repair line's pictures, skeletons and templates under assets/ (run by hand, commit
the output).

    tools/art/repair.py

The repair workshop (game "RepairTarvo", category "Repair"): the host's pictures and step
templates go to Game/Repair/RepairTarvo/ (pictures in Sprites/, skeletons in Skeletons/,
templates in Prefabs/), the steps' shared parts to Game/Repair/Common/<Step>/ and the drive to
Game/Repair/Common/Prefabs/Run. The English folder (Repair_En) holds templates that extend the
Korean ones through "base" and swap only voices and texts; pictures live once, in Repair.
Tarvo's and Rello's new animations are in the character kit (characters.py).
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import characters as ch  # noqa: E402
from svgkit import (ASSETS, DIGITS, OUTLINE, Rig, card_picture, cloud, composite, digit_strokes, flat_sticker,  # noqa: E402
                    hold, keys, picture, pose_parts, reverse_anim, screen, sky, star, star_path, step_keys,
                    sun, tracing_grid, tracing_layer, tracing_tools)
from svgkit import write_rig as write  # noqa: E402
from templates import game_scene, hint, node, save, spine, sprite  # noqa: E402

KO = "Game/Repair/"
EN = "Game/Repair_En/"
GAME = "RepairTarvo/"
HOST = KO + GAME
SPR, SKEL = HOST + "Sprites/", HOST + "Skeletons/"
COMMON = KO + "Common/"
W, H = 1024, 614

# Seconds of the scanner's scan ("2"): a scan counts once 1.6 s of it have played.
SCAN_SECONDS = 1.8
# The drill's animation on a bolt; the step sparkles 1.7 s in.
DRILL_SECONDS = 2.0

RNG = random.Random(2)


def seg_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = 0 if l2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / l2))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy), t


# ---- Small pieces of SVG -----------------------------------------------------------------


def heart_path(cx, cy, s):
    return (f"M{cx} {cy - 10 * s} Q{cx} {cy - 26 * s} {cx + 16 * s} {cy - 26 * s} Q{cx + 32 * s} {cy - 26 * s} "
            f"{cx + 32 * s} {cy - 10 * s} Q{cx + 32 * s} {cy + 8 * s} {cx} {cy + 28 * s} Q{cx - 32 * s} {cy + 8 * s} "
            f"{cx - 32 * s} {cy - 10 * s} Q{cx - 32 * s} {cy - 26 * s} {cx - 16 * s} {cy - 26 * s} Q{cx} {cy - 26 * s} {cx} {cy - 10 * s} Z")


def bolt_head(cx, cy, r, fill="#c9d1dc"):
    """A hexagon bolt head seen from the front, with a cross slot."""
    pts = " ".join(f"{cx + r * math.cos(math.radians(30 + 60 * i)):.1f},{cy + r * math.sin(math.radians(30 + 60 * i)):.1f}"
                   for i in range(6))
    return (f'<polygon points="{pts}" fill="{fill}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.55:.1f}" fill="#e4e9f2" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<path d="M{cx - r * 0.3:.1f} {cy} L{cx + r * 0.3:.1f} {cy} M{cx} {cy - r * 0.3:.1f} L{cx} {cy + r * 0.3:.1f}" '
            f'stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>')


def hills(w, y, colour, amp=30, period=340, phase=0, h=H):
    pts = [f"M0 {h}"]
    x = 0
    while x <= w + period:
        yy = y - amp * math.sin((x + phase) / period * 2 * math.pi)
        pts.append(f"L{x} {yy:.1f}")
        x += period / 8
    pts.append(f"L{w} {h} Z")
    return f'<path d="{" ".join(pts)}" fill="{colour}"/>'


def twinkle_keys(t0, d, low, high, rise=0.25):
    """Low until t0, high at t0 + rise, low again at t0 + 2 rise and to the end d."""
    assert t0 + 2 * rise < d, "a twinkle must end inside its animation"
    return keys([0, t0, t0 + rise, t0 + 2 * rise, d], [low, low, high, low, low])


def rect(x, y, w, h, fill, rx=0, sw=5, stroke=OUTLINE, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if sw else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}"{s}{extra}/>'


# ---- Tarvo at the workshop ---------------------------------------------------------------

# Where the drill step's bolts go on Tarvo (rig pixels, origin at his wheels' ground point):
# along the tow bed and the foot of the cab, clear of his face.
HOLES = [(-110, 96), (-45, 96), (22, 94)]
# A bolt sits this far below its hole: a tap on the hole (its hit point, 50 above the bolt) hits.
BOLT_BELOW = 50


def tarvo_parts():
    picture(SPR + "parts/smoke", 80, 56, f"""
<circle cx="24" cy="34" r="18" fill="#b9bfcc" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="46" cy="24" r="20" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="60" cy="38" r="14" fill="#b9bfcc" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="40" cy="20" r="6" fill="#ffffff"/>""", "A grey puff of smoke from a sick engine.")
    picture(SPR + "parts/sweat", 22, 32, f"""
<path d="M11 3 Q2 17 4 23 Q7 30 11 30 Q15 30 18 23 Q20 17 11 3 Z" fill="#7fd3ff" stroke="{OUTLINE}" stroke-width="3"/>
<circle cx="8" cy="22" r="2.5" fill="#ffffff"/>""", "A drop of sweat.")
    picture(SPR + "parts/socket", 70, 70, f"""
<circle cx="35" cy="35" r="33" fill="#fff1a6" opacity="0.9"/>
<circle cx="35" cy="35" r="26" fill="#ffe066" opacity="0.9"/>
<circle cx="35" cy="35" r="12" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="35" cy="35" r="5" fill="{OUTLINE}"/>""", "An empty bolt hole with a yellow glow round it: tap here.")
    picture(SPR + "parts/rocket", 96, 56, f"""
<path d="M20 8 L70 8 Q92 8 92 28 Q92 48 70 48 L20 48 Z" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<rect x="6" y="12" width="18" height="32" rx="5" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="62" cy="28" r="9" fill="#dff4ff" stroke="{OUTLINE}" stroke-width="3"/>
<path d="M34 16 L66 16" stroke="#ff9a9a" stroke-width="4" stroke-linecap="round"/>""",
            "A booster rocket lying along the tow bed, nozzle at the back (left).")
    for name, length in (("flame_a", 90), ("flame_b", 64), ("flame_c", 34)):
        picture(SPR + f"parts/{name}", length, 44, f"""
<path d="M{length - 2} 22 Q{length * 0.55:.0f} 0 2 22 Q{length * 0.55:.0f} 44 {length - 2} 22 Z" fill="#ff9a3d" stroke="#e0641f" stroke-width="3" stroke-linejoin="round"/>
<path d="M{length - 4} 22 Q{length * 0.6:.0f} 10 {length * 0.3:.0f} 22 Q{length * 0.6:.0f} 34 {length - 4} 22 Z" fill="#ffe66b"/>""",
                "The booster's flame, pointing back (left); its right end meets the nozzle.")
    picture(SPR + "parts/flag", 84, 120, f"""
<rect x="4" y="4" width="8" height="114" rx="4" fill="#8a5a3c" stroke="{OUTLINE}" stroke-width="3"/>
<path d="M12 8 L80 8 L80 56 L12 56 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M12 8 L29 8 L29 20 L12 20 Z M46 8 L63 8 L63 20 L46 20 Z M29 20 L46 20 L46 32 L29 32 Z M63 20 L80 20 L80 32 L63 32 Z M12 32 L29 32 L29 44 L12 44 Z M46 32 L63 32 L63 44 L46 44 Z M29 44 L46 44 L46 56 L29 56 Z M63 44 L80 44 L80 56 L63 56 Z" fill="{OUTLINE}"/>""",
            "A chequered flag on a stick, held at its foot.")


def tarvo_rigs():
    """Tarvo's workshop rigs; returns the base rig (with the library) for the cards."""
    tarvo_parts()
    t = ch.tarvo_workshop(ch.tarvo())
    # The still car of the sticker steps: he only blinks, so placed stickers stay on him.
    d = 2.0
    t.anims["still"] = {"duration": d, "bones": {}, "slots": {**ch.blink(d, 1.5), "mouth": {"attachment": hold("smile")}}}
    write(t, SKEL + "tarvo_still", {"1": "still", "2": "cheer"})

    sick = t.copy()
    sick.bone("smoke_a", "body", -70, 96)
    sick.bone("smoke_b", "body", -30, 100)
    sick.bone("sweat", "cab", -58, 170)
    sick.slot("smoke_a", "smoke_a", "smoke", color="#ffffff00", smoke=SPR + "parts/smoke")
    sick.slot("smoke_b", "smoke_b", "smoke", color="#ffffff00", smoke=SPR + "parts/smoke")
    sick.slot("sweat", "sweat", "sweat", sweat=SPR + "parts/sweat")
    d = 1.6
    a = sick.anims["sick"]
    # Two puffs rising in turn; each jumps back to its start while it is invisible.
    e = d - 0.01
    a["bones"]["smoke_a"] = {"translate": keys([0, e, d], [[0, 0], [0, 60], [0, 0]], None),
                             "scale": keys([0, e, d], [[0.6, 0.6], [1.3, 1.3], [0.6, 0.6]], None)}
    a["slots"]["smoke_a"] = {"alpha": keys([0, 0.2, d], [0, 0.9, 0], None)}
    a["bones"]["smoke_b"] = {"translate": keys([0, 0.8, 0.801, d], [[0, 30], [0, 60], [0, 0], [0, 30]], None),
                             "scale": keys([0, 0.8, 0.801, d], [[0.95, 0.95], [1.3, 1.3], [0.6, 0.6], [0.95, 0.95]], None)}
    a["slots"]["smoke_b"] = {"alpha": keys([0, 0.8, 0.801, 1.0, d], [0.45, 0, 0, 0.9, 0.45], None)}
    a["bones"]["sweat"] = {"translate": keys([0, e, d], [[0, 0], [-4, -26], [0, 0]], None)}
    a["slots"]["sweat"] = {"alpha": keys([0, 0.3, 1.2, e, d], [0, 1, 1, 0, 0], None)}
    write(sick, SKEL + "tarvo_sick", {"1": "sick"})

    drill = t.copy()
    for i, (x, y) in enumerate(HOLES, 1):
        drill.bone(f"hole{i}", "truck", x, y)
        drill.slot(f"img{i}", f"hole{i}", "socket", socket=SPR + "parts/socket")
    write(drill, SKEL + "tarvo_drill", {"1": "idle", "2": "shake"})

    car = t.copy()
    write(car, COMMON + "Run/Skeletons/car_1", {"1": "drive", "2": "spring", "3": "spin"})
    boost = t.copy()
    boost.bone("rocket", "body", -150, 74)
    boost.insert_slot_before("body", "flame", "rocket", "a", a=(SPR + "parts/flame_a", {"x": -88}),
                             b=(SPR + "parts/flame_b", {"x": -75}), c=(SPR + "parts/flame_c", {"x": -60}))
    boost.insert_slot_before("body", "rocket", "rocket", "rocket", rocket=(SPR + "parts/rocket", {"x": 0}))
    boost.anims["boost"]["slots"]["flame"] = {"attachment": step_keys([0, 0.125, 0.25, 0.375], ["a", "b", "a", "b"])}
    boost.anims["boost_b"]["slots"]["flame"] = {"attachment": step_keys([0, 0.1, 0.2, 0.3, 0.4], ["a", "a", "b", "a", "a"])}
    boost.anims["sputter"]["slots"]["flame"] = {"attachment": step_keys([0, 0.1, 0.2, 0.3], ["c", "b", "c", "c"])}
    write(boost, COMMON + "Run/Skeletons/car_2", {"1": "boost", "2": "boost_b", "3": "sputter"})
    glow_rig(boost)
    finish = t.copy()
    finish.bone("flag", "hook", 0, -20, 10)
    finish.insert_slot_before("hook_arm", "flag", "flag", "flag", flag=(SPR + "parts/flag", {"x": 30, "y": 50}))
    finish.anims["finish"]["bones"]["flag"] = {"rotate": keys([0, 0.25, 0.5, 0.75, 1.0], [0, 12, -8, 12, 0])}
    write(finish, COMMON + "Run/Skeletons/car_3", {"1": "finish"})

    face = Rig()
    face.bone("root")
    face.bone("face", "root")
    face.bone("eye_l", "face", -26, 16)
    face.bone("eye_r", "face", 26, 16)
    face.bone("mouth", "face", 0, -30)
    eyes = {"eye": ch.C + "eye", "closed": ch.C + "eye_closed"}
    face.slot("eye_l", "eye_l", "eye", **eyes)
    face.slot("eye_r", "eye_r", "eye", **eyes)
    face.slot("mouth", "mouth", "smile", smile=ch.C + "mouth_smile", cheer=(ch.C + "mouth_cheer", {"y": -4}))
    d = 2.0
    face.anims["calm"] = {"duration": d, "bones": {"face": {"rotate": hold(0), "translate": keys([0, 1, 2], [[0, 0], [0, 2], [0, 0]])}},
                          "slots": {**ch.blink(d, 1.4), "mouth": {"attachment": hold("smile")}}}
    d = 0.5
    face.anims["tickled"] = {"duration": d, "bones": {"face": {"rotate": keys([0, 0.125, 0.375, 0.5], [0, 7, -7, 0]),
                                                               "translate": keys([0, 0.25, 0.5], [[0, 0], [0, 5], [0, 0]])}},
                             "slots": {**ch.both_eyes("closed"), "mouth": {"attachment": hold("cheer")}}}
    write(face, SKEL + "tarvo_face", {"1": "calm", "2": "tickled"})
    return t


def glow_rig(boost):
    """The boost car's "blink": a light silhouette of the car over it that follows its lean."""
    from svgkit import _groups, bounds
    parts = pose_parts(boost, hide=("shadow",))
    x0, y0, x1, y1 = bounds(parts)
    pad = 16
    hw, hh = max(-x0, x1) + pad, max(-y0, y1) + pad
    to_canvas = (1, 0, 0, -1, hw, hh)
    body = _groups(parts, to_canvas, ("#fffbe0", "#fffbe0", 14), 0.85)
    picture(COMMON + "Run/Sprites/boost_glow", math.ceil(2 * hw), math.ceil(2 * hh), body,
            "The boost car's light silhouette, centred on its ground point: it flashes as the boost ends.")
    rig = Rig()
    rig.bone("root")
    rig.bone("truck", "root")
    rig.slot("glow", "truck", "glow", glow=COMMON + "Run/Sprites/boost_glow")
    for name in ("boost", "boost_b", "sputter"):
        src = boost.anims[name]
        rig.anims[name] = {"duration": src["duration"], "bones": {"truck": dict(src["bones"]["truck"])}, "slots": {}}
    write(rig, COMMON + "Run/Skeletons/car_2_blink", {"1": "boost", "2": "boost_b", "3": "sputter"})


def rello_rigs():
    r = ch.rello_workshop(ch.rello())
    write(r, COMMON + "Scan_1/Skeletons/rello", {"1": "idle", "2": "watch", "3": "cheer"})
    return r


# ---- The scanner, the drill, the results ---------------------------------------------------

SCAN1 = COMMON + "Scan_1/"


def scanner_rig():
    """The scanner of the first scan: a stand, a device with a screen and a beam to the left.
    Origin at the foot of its stand (on the floor)."""
    P = SCAN1 + "Sprites/"
    picture(P + "stand", 130, 130, f"""
<rect x="55" y="6" width="20" height="104" rx="8" fill="#9aa5b5" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="8" y="100" width="114" height="26" rx="13" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="5"/>""",
            "The scanner's stand; its foot is the rig's origin.")
    picture(P + "device", 190, 136, f"""
<rect x="4" y="14" width="182" height="118" rx="28" fill="#3d8bfd" stroke="{OUTLINE}" stroke-width="6"/>
<path d="M20 38 Q24 24 44 22" fill="none" stroke="#8ab8ff" stroke-width="7" stroke-linecap="round"/>
<rect x="40" y="36" width="110" height="66" rx="12" fill="#203050" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="52" y="80" width="86" height="14" rx="7" fill="#3a4a6a"/>
<circle cx="95" cy="118" r="7" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="3"/>
<rect x="64" y="2" width="62" height="18" rx="9" fill="#2b6fd6" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="0" y="62" width="20" height="34" rx="8" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="4"/>""",
            "The scanner: a blue device with a dark screen and an emitter on its left side.")
    picture(P + "bar", 86, 14, '<rect x="0" y="0" width="86" height="14" rx="7" fill="#7ce08a"/>',
            "The progress bar's fill (scaled from its left end).")
    picture(P + "beam", 360, 280, """
<defs><linearGradient id="bm" x1="1" y1="0" x2="0" y2="0"><stop offset="0" stop-color="#b8ffcf" stop-opacity="0.95"/>
<stop offset="1" stop-color="#b8ffcf" stop-opacity="0.15"/></linearGradient></defs>
<path d="M360 124 L360 156 L0 280 L0 0 Z" fill="url(#bm)"/>
<path d="M356 140 L10 40 M356 140 L10 140 M356 140 L10 240" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.6"/>""",
            "The scan beam: a green light cone to the left, its tip at the right edge's middle.")
    picture(P + "check", 70, 56, f"""
<path d="M8 30 L26 48 L62 10" fill="none" stroke="{OUTLINE}" stroke-width="16" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M8 30 L26 48 L62 10" fill="none" stroke="#7ce08a" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>""",
            "A green tick on the screen: the scan is good.")
    picture(P + "lamp", 34, 34, f'<circle cx="17" cy="17" r="13" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4"/>')
    picture(P + "lamp_on", 34, 34, f'<circle cx="17" cy="17" r="13" fill="#7ce08a" stroke="{OUTLINE}" stroke-width="4"/>'
            '<circle cx="13" cy="13" r="4" fill="#ffffff"/>')
    picture(P + "bubble", 280, 150, f"""
<path d="M30 6 L250 6 Q274 6 274 30 L274 108 Q274 132 250 132 L170 132 L196 148 L130 132 L30 132 Q6 132 6 108 L6 30 Q6 6 30 6 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
{bolt_head(62, 69, 30)}
<g transform="translate(140 69)"><circle cx="-8" cy="6" r="20" fill="#bfe9ff" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="14" cy="-12" r="14" fill="#dff4ff" stroke="{OUTLINE}" stroke-width="4"/><circle cx="16" cy="16" r="10" fill="#dff4ff" stroke="{OUTLINE}" stroke-width="4"/></g>
<g transform="translate(218 69) rotate(-35)"><rect x="-8" y="-10" width="16" height="50" rx="6" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M-14 -10 L14 -10 L10 -38 Q0 -50 -10 -38 Z" fill="#ff6b8a" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/></g>""",
            "What the scan found: a speech bubble with a bolt, soap bubbles and a brush (no words).")
    rig = Rig()
    rig.bone("root")
    rig.bone("stand", "root", 0, 64)
    rig.bone("device", "root", 0, 170)
    rig.bone("beam", "device", -94, -2)
    rig.bone("bar", "device", -43, -6)
    rig.bone("check", "device", 0, 16)
    rig.bone("lamp", "device", 60, 58)
    rig.bone("bubble", "root", -300, 300)
    rig.slot("beam", "beam", "beam", color="#ffffff00", beam=(P + "beam", {"x": -180}))
    rig.slot("stand", "stand", "stand", stand=P + "stand")
    rig.slot("device", "device", "device", device=P + "device")
    rig.slot("bar", "bar", "bar", bar=(P + "bar", {"x": 43}))
    rig.slot("check", "check", "check", color="#ffffff00", check=P + "check")
    rig.slot("lamp", "lamp", "off", off=P + "lamp", on=P + "lamp_on")
    rig.slot("bubble", "bubble", "bubble", color="#ffffff00", bubble=P + "bubble")
    d = 1.2
    rig.anims["idle"] = {"duration": d, "bones": {"bar": {"scale": hold([0.02, 1])}, "device": {"translate": hold([0, 0])},
                                                  "beam": {"rotate": hold(0)}},
                         "slots": {"lamp": {"attachment": step_keys([0, 0.6], ["off", "on"])}, "beam": {"alpha": hold(0)}}}
    d = SCAN_SECONDS
    rig.anims["scan"] = {
        "duration": d,
        "bones": {
            "bar": {"scale": keys([0, d], [[0.02, 1], [1, 1]], None)},
            "beam": {"rotate": keys(ch.quarters(d), [0, 9, -9, 9, 0])},
            "device": {"translate": keys([0, d / 8, d / 4, 3 * d / 8, d / 2, 5 * d / 8, 3 * d / 4, 7 * d / 8, d],
                                         [[0, 0], [1.5, 0], [0, 0], [-1.5, 0], [0, 0], [1.5, 0], [0, 0], [-1.5, 0], [0, 0]])},
        },
        "slots": {"beam": {"alpha": keys([0, 0.2, d], [0, 0.8, 0.8], None)},
                  "lamp": {"attachment": step_keys([0, 0.15, 0.3, 0.45, 0.6, 0.75, 0.9, 1.05, 1.2, 1.35, 1.5, 1.65],
                                                   ["on", "off"] * 6)}},
    }
    rig.anims["scan_back"] = reverse_anim(rig.anims["scan"])
    d = 1.0
    rig.anims["good"] = {
        "duration": d,
        "bones": {"bar": {"scale": hold([1, 1])},
                  "check": {"scale": keys([0, 0.3, 0.5, d], [[0.2, 0.2], [1.3, 1.3], [1, 1], [1, 1]])},
                  "device": {"translate": keys([0, 0.2, 0.4, d], [[0, 0], [0, 10], [0, 0], [0, 0]])}},
        "slots": {"beam": {"alpha": keys([0, 0.3], [0.8, 0])}, "check": {"alpha": keys([0, 0.2], [0, 1])},
                  "lamp": {"attachment": hold("on")}},
    }
    d = 1.2
    rig.anims["result"] = {
        "duration": d,
        "bones": {"bar": {"scale": hold([1, 1])},
                  "bubble": {"scale": keys([0, d / 2, d], [[1, 1], [1.06, 1.06], [1, 1]]),
                             "translate": keys([0, d / 2, d], [[0, 0], [0, 6], [0, 0]])}},
        "slots": {"bubble": {"alpha": hold(1)}, "check": {"alpha": hold(1)}, "beam": {"alpha": hold(0)},
                  "lamp": {"attachment": step_keys([0, 0.6], ["on", "off"])}},
    }
    write(rig, SCAN1 + "Skeletons/scanner", {"1": "idle", "2": "scan", "2-2": "scan_back", "3": "good", "4": "result"})


DRILL = COMMON + "Drill/"


def drill_rigs():
    P = DRILL + "Sprites/"
    picture(P + "bolt", 44, 44, bolt_head(22, 22, 19), "A bolt's head.")
    picture(P + "bolt_loose", 52, 70, f"""
<g transform="rotate(-14 26 30)"><rect x="18" y="34" width="16" height="30" rx="4" fill="#9aa5b5" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M18 42 L34 46 M18 52 L34 56" stroke="{OUTLINE}" stroke-width="3"/>
{bolt_head(26, 22, 20)}</g>""", "A loose bolt, tilted, half out of its hole.")
    picture(P + "gun", 150, 120, f"""
<path d="M38 20 L128 20 Q144 20 144 36 L144 58 Q144 74 128 74 L38 74 Z" fill="#ff8a3d" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<path d="M96 70 L124 70 L132 114 L100 114 Z" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<rect x="14" y="36" width="28" height="22" rx="5" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M56 30 L112 30" stroke="#ffb27a" stroke-width="6" stroke-linecap="round"/>
<circle cx="120" cy="47" r="9" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="3"/>""",
            "The drill, nose to the left (the bit attaches at its left end).")
    for name, lean in (("bit_a", 1), ("bit_b", -1)):
        picture(P + name, 40, 20, f"""
<rect x="2" y="4" width="36" height="12" rx="4" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="3"/>
<path d="M8 {10 - 5 * lean} L14 {10 + 5 * lean} M18 {10 - 5 * lean} L24 {10 + 5 * lean} M28 {10 - 5 * lean} L34 {10 + 5 * lean}" stroke="{OUTLINE}" stroke-width="3"/>""",
                "The drill bit (two pictures in turn show it spinning).")
    picture(P + "drill_rest", 190, 110, f"""
<ellipse cx="95" cy="96" rx="88" ry="12" fill="{OUTLINE}" opacity="0.25"/>
<path d="M58 22 L160 22 Q178 22 178 40 L178 62 Q178 80 160 80 L58 80 Z" fill="#ff8a3d" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<path d="M120 76 L150 76 L160 100 L124 100 Z" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<rect x="30" y="38" width="32" height="24" rx="5" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="6" y="44" width="28" height="12" rx="4" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="3"/>
<path d="M76 32 L140 32" stroke="#ffb27a" stroke-width="6" stroke-linecap="round"/>""",
            "The drill at rest on the floor, ready.")
    rig = Rig()
    rig.bone("root")
    rig.bone("bolt", "root", 0, BOLT_BELOW + 8)
    rig.bone("gun", "root", 150, 170 + BOLT_BELOW)
    rig.bone("bit", "gun", -70, -4)
    rig.slot("bolt", "bolt", "bolt", bolt=P + "bolt")
    rig.slot("bit", "bit", "a", color="#ffffff00", a=P + "bit_a", b=P + "bit_b")
    rig.slot("gun", "gun", "gun", color="#ffffff00", gun=(P + "gun", {"x": 22}))
    d = DRILL_SECONDS
    spin_times = [0.35 + 0.06 * i for i in range(21)]
    rig.anims["animation"] = {
        "duration": d,
        "bones": {
            "gun": {"translate": keys([0, 0.35, 1.6, d], [[0, 0], [-130, -84], [-130, -92], [0, -20]])},
            "bolt": {"translate": keys([0, 0.35, 1.6, d], [[0, 0], [0, 0], [0, -8], [0, -8]]),
                     "rotate": keys([0, 0.35, 1.6, d], [0, 0, -720, -720], None)},
        },
        "slots": {"gun": {"alpha": keys([0, 0.3, 1.6, d], [0, 1, 1, 0])},
                  "bit": {"alpha": keys([0, 0.3, 1.6, d], [0, 1, 1, 0])},
                  "bit": {"attachment": step_keys(spin_times, ["a", "b"] * 10 + ["a"])}},
    }
    write(rig, DRILL + "Skeletons/drill_bolt", {"animation": "animation"})


SCAN2 = COMMON + "Scan_2/"


def result_rig():
    P = SCAN2 + "Sprites/"
    picture(P + "badge", 200, 200, f"""
<circle cx="100" cy="100" r="90" fill="#7ce08a" stroke="{OUTLINE}" stroke-width="7"/>
<circle cx="100" cy="100" r="72" fill="#a8f0b3"/>
<path d="M56 104 L88 134 L146 70" fill="none" stroke="{OUTLINE}" stroke-width="24" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M56 104 L88 134 L146 70" fill="none" stroke="#ffffff" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>""",
            "All fixed: a big green badge with a tick.")
    rays = []
    for i in range(12):
        a0, a1 = math.radians(i * 30 - 6), math.radians(i * 30 + 6)
        rays.append(f'<path d="M200 200 L{200 + 196 * math.cos(a0):.1f} {200 + 196 * math.sin(a0):.1f} '
                    f'L{200 + 196 * math.cos(a1):.1f} {200 + 196 * math.sin(a1):.1f} Z" fill="#fff1a6"/>')
    picture(P + "rays", 400, 400, "\n".join(rays), "Twelve rays: turning them by 30 degrees looks the same.")
    picture(P + "sparkle", 48, 48, f"""
<path d="M24 2 Q27 21 46 24 Q27 27 24 46 Q21 27 2 24 Q21 21 24 2 Z" fill="#ffffff" stroke="#ffc531" stroke-width="3" stroke-linejoin="round"/>""")
    rig = Rig()
    rig.bone("root")
    rig.bone("rays", "root")
    rig.bone("badge", "root")
    for i, (x, y) in enumerate(((-120, 80), (130, 60), (-100, -90), (115, -100))):
        rig.bone(f"sparkle{i}", "root", x, y)
    rig.slot("rays", "rays", "rays", color="#ffffff00", rays=P + "rays")
    rig.slot("badge", "badge", "badge", badge=P + "badge")
    for i in range(4):
        rig.slot(f"sparkle{i}", f"sparkle{i}", "s", color="#ffffff00", s=P + "sparkle")
    d = 1.0
    rig.anims["pop"] = {"duration": d, "bones": {"badge": {"scale": keys([0, 0.4, 0.6, d], [[0.1, 0.1], [1.2, 1.2], [0.95, 0.95], [1, 1]]),
                                                           "rotate": keys([0, 0.4, d], [-30, 8, 0])},
                                                 "rays": {"scale": keys([0, 0.5, d], [[0.3, 0.3], [1, 1], [1, 1]]), "rotate": hold(0)}},
                        "slots": {"rays": {"alpha": keys([0, 0.5], [0, 0.8])}}}
    d = 1.2
    bones = {"rays": {"rotate": keys([0, d], [0, -30], None), "scale": hold([1, 1])},
             "badge": {"scale": keys([0, d / 2, d], [[1, 1], [1.06, 1.06], [1, 1]]), "rotate": hold(0)}}
    slots = {"rays": {"alpha": hold(0.8)}}
    for i in range(4):
        t0 = 0.05 + i * 0.2
        bones[f"sparkle{i}"] = {"scale": twinkle_keys(t0, d, [0.3, 0.3], [1.2, 1.2])}
        slots[f"sparkle{i}"] = {"alpha": twinkle_keys(t0, d, 0, 1)}
    rig.anims["shine"] = {"duration": d, "bones": bones, "slots": slots}
    write(rig, SCAN2 + "Skeletons/result", {"1": "pop", "2": "shine"})


# ---- Backgrounds of the steps -------------------------------------------------------------

FLOOR = 110  # the workshop floor, design units up from the bottom


def workshop(path, note, extra=""):
    """The workshop: a warm wall with a tool board and a window, a grey floor at FLOOR."""
    fy = H - FLOOR
    tools = []
    for i, (x, kind) in enumerate(((560, "spanner"), (610, "hammer"), (660, "spanner"), (710, "screwdriver"))):
        if kind == "spanner":
            tools.append(f'<path d="M{x} 150 L{x} 230" stroke="{OUTLINE}" stroke-width="14" stroke-linecap="round"/>'
                         f'<path d="M{x} 150 L{x} 230" stroke="#a7b0bf" stroke-width="7" stroke-linecap="round"/>'
                         f'<circle cx="{x}" cy="146" r="13" fill="#a7b0bf" stroke="{OUTLINE}" stroke-width="4"/>')
        elif kind == "hammer":
            tools.append(f'<rect x="{x - 5}" y="150" width="10" height="80" rx="5" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="4"/>'
                         f'<rect x="{x - 22}" y="136" width="44" height="22" rx="6" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>')
        else:
            tools.append(f'<rect x="{x - 8}" y="140" width="16" height="40" rx="6" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="4"/>'
                         f'<rect x="{x - 3}" y="180" width="6" height="50" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="3"/>')
    body = [
        f'<rect width="{W}" height="{H}" fill="#fbe9c8"/>',
        f'<rect width="{W}" height="60" fill="#f4d7a6"/>',
        f'<path d="M0 {fy - 40} L{W} {fy - 40}" stroke="#e8c68f" stroke-width="10"/>',
        # A window with sky.
        rect(90, 110, 250, 170, "#8fd3ff", 18, 6), f'<path d="M215 112 L215 278 M92 195 L338 195" stroke="{OUTLINE}" stroke-width="6"/>',
        cloud(160, 160, 0.5), cloud(280, 230, 0.4),
        # The tool board.
        rect(520, 110, 230, 150, "#c98b4a", 12, 5), *tools,
        # Shelves with tyres and cans at the right.
        rect(800, 100, 200, 14, "#8a5a3c", 4, 4), rect(800, 220, 200, 14, "#8a5a3c", 4, 4),
        f'<circle cx="850" cy="68" r="30" fill="{OUTLINE}"/><circle cx="850" cy="68" r="14" fill="#6b6f7a"/>',
        f'<circle cx="930" cy="68" r="30" fill="{OUTLINE}"/><circle cx="930" cy="68" r="14" fill="#6b6f7a"/>',
        rect(830, 170, 40, 50, "#2ec4b6", 6, 4), rect(890, 180, 40, 40, "#ff8a3d", 6, 4), rect(945, 165, 36, 55, "#9a6cf0", 6, 4),
        # The floor and a lift plate.
        f'<rect x="0" y="{fy}" width="{W}" height="{FLOOR}" fill="#b9c2cf"/>',
        f'<path d="M0 {fy} L{W} {fy}" stroke="{OUTLINE}" stroke-width="6"/>',
        f'<path d="M0 {fy + 50} L{W} {fy + 50}" stroke="#a7b0bf" stroke-width="4"/>',
        rect(190, fy - 6, 420, 18, "#ffd23f", 8, 5),
        f'<path d="M220 {fy + 3} L250 {fy + 3} M300 {fy + 3} L330 {fy + 3} M380 {fy + 3} L410 {fy + 3} M460 {fy + 3} L490 {fy + 3} M540 {fy + 3} L570 {fy + 3}" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"/>',
        extra,
    ]
    picture(path, W, H, "\n".join(body), note)


def step_backgrounds():
    crate = (rect(845, H - 188, 124, 82, "#c98b4a", 8, 5) +
             f'<path d="M845 {H - 160} L969 {H - 160} M880 {H - 188} L880 {H - 106} M934 {H - 188} L934 {H - 106}" stroke="#8a5a3c" stroke-width="5"/>')
    workshop(SPR + "bg_workshop", f"The workshop: a wall with a window, a tool board and shelves; the floor is {FLOOR} units up, "
             "a yellow lift plate under the car (x 190-610) and a crate for Rello (top 188 up, x 845-969).", crate)
    workshop(SPR + "bg_drill", f"The workshop for the bolts: as bg_workshop, without the crate; floor {FLOOR} up.")

    # The wash bay: blue tiles, a drain and a puddle.
    fy = H - FLOOR
    tiles = []
    for y in range(20, fy, 70):
        tiles.append(f'<path d="M0 {y} L{W} {y}" stroke="#b5dcf5" stroke-width="4"/>')
    for x in range(0, W, 90):
        tiles.append(f'<path d="M{x} 0 L{x} {fy}" stroke="#b5dcf5" stroke-width="4"/>')
    picture(COMMON + "Shower/Sprites/bg", W, H, "\n".join([
        f'<rect width="{W}" height="{H}" fill="#d8efff"/>', *tiles,
        f'<rect x="0" y="{fy}" width="{W}" height="{FLOOR}" fill="#9fb8cc"/>',
        f'<path d="M0 {fy} L{W} {fy}" stroke="{OUTLINE}" stroke-width="6"/>',
        f'<ellipse cx="600" cy="{fy + 40}" rx="260" ry="22" fill="#bfe3ff" opacity="0.9"/>',
        rect(570, fy + 30, 60, 16, "#6b6f7a", 6, 4),
        # The soap dish at the bottom left.
        f'<path d="M70 {H - 118} Q150 {H - 96} 230 {H - 118} L214 {H - 92} Q150 {H - 80} 86 {H - 92} Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>',
        # The shower's pipe down from the ceiling.
        rect(150, 0, 24, 130, "#c9d1dc", 8, 5),
    ]), f"The wash bay: tiles, a wet floor {FLOOR} up with a drain, a soap dish at (150, 110) and the shower pipe "
        "coming down at x 162.")

    picture(COMMON + "Sketch/sketch_bg", W, H, "\n".join([
        f'<rect width="{W}" height="{H}" fill="#ffe9f2"/>',
        *[f'<circle cx="{x}" cy="{y}" r="10" fill="#ffd0e2"/>' for x in range(40, W, 120) for y in range(40, H, 120)],
        # An easel with a big paper.
        f'<path d="M300 600 L250 60 M724 600 L774 60 M512 600 L512 30" stroke="#8a5a3c" stroke-width="18" stroke-linecap="round"/>',
        rect(200, 100, 624, 420, "#ffffff", 18, 7),
        rect(180, 510, 664, 26, "#c98b4a", 8, 5),
        # Paint pots on the tray.
        *[f'<ellipse cx="{x}" cy="506" rx="26" ry="10" fill="{c}" stroke="{OUTLINE}" stroke-width="4"/>'
          for x, c in ((260, "#ff5a5a"), (320, "#ffd23f"), (700, "#3d8bfd"), (760, "#7ccf5a"))],
    ]), "The art corner: an easel with a big white paper (x 200-824, y 94-514 up) and paint pots.")

    # The paint shop of the sticker step.
    picture(SPR + "bg_sticker", W, H, "\n".join([
        f'<rect width="{W}" height="{H}" fill="#e9ddff"/>',
        *[f'<path d="M{x} 0 L{x + 60} {H - FLOOR}" stroke="#dccbff" stroke-width="30"/>' for x in range(-100, W, 140)],
        f'<rect x="0" y="{H - FLOOR}" width="{W}" height="{FLOOR}" fill="#c9b3ff"/>',
        f'<path d="M0 {H - FLOOR} L{W} {H - FLOOR}" stroke="{OUTLINE}" stroke-width="6"/>',
        *[star(x, y, r, "#fff1a6", 4) for x, y, r in ((90, 120, 24), (940, 150, 30), (820, 60, 18), (160, 300, 16))],
    ]), f"The sticker shop: a lilac room with stars, floor {FLOOR} up.")

    # The scan bay of the last check: a clean garage with a scanner rail at the top.
    picture(SPR + "bg_scan2", W, H, "\n".join([
        f'<rect width="{W}" height="{H}" fill="#dff4ff"/>',
        rect(-10, 0, W + 20, 36, "#9aa5b5", 0, 5),
        *[f'<path d="M{x} 36 L{x} {H - FLOOR}" stroke="#c6e6fa" stroke-width="8"/>' for x in range(60, W, 110)],
        f'<rect x="0" y="{H - FLOOR}" width="{W}" height="{FLOOR}" fill="#b9c2cf"/>',
        f'<path d="M0 {H - FLOOR} L{W} {H - FLOOR}" stroke="{OUTLINE}" stroke-width="6"/>',
        rect(230, H - FLOOR - 6, 420, 18, "#7ce08a", 8, 5),
    ]), f"The scan bay: a light garage with a rail at the top, floor {FLOOR} up and a green plate under the car (x 230-650).")


# ---- The wash ------------------------------------------------------------------------------

SHOWER = COMMON + "Shower/"


def shower_parts():
    P = SHOWER + "Sprites/"
    picture(P + "soap", 120, 80, f"""
<rect x="6" y="10" width="108" height="62" rx="26" fill="#ff9fc4" stroke="{OUTLINE}" stroke-width="6"/>
<path d="M22 30 Q30 18 50 18" fill="none" stroke="#ffd6e6" stroke-width="7" stroke-linecap="round"/>
<circle cx="96" cy="10" r="9" fill="#ffffff" stroke="#8fd3ff" stroke-width="3"/>
<circle cx="106" cy="26" r="6" fill="#ffffff" stroke="#8fd3ff" stroke-width="3"/>""", "A pink bar of soap with two bubbles.")
    picture(P + "head", 150, 120, f"""
<rect x="6" y="44" width="56" height="30" rx="12" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M56 20 L112 8 Q144 8 144 60 Q144 112 112 112 L56 100 Z" fill="#e4e9f2" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<path d="M70 30 L104 24" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>
<rect x="124" y="26" width="14" height="68" rx="7" fill="#9aa5b5" stroke="{OUTLINE}" stroke-width="4"/>""",
            "The shower head facing right; its pivot (the pipe's end) is at the left.")
    picture(P + "nozzle", 24, 24, f'<circle cx="12" cy="12" r="8" fill="#8fd3ff" stroke="{OUTLINE}" stroke-width="4"/>',
            "One of the four nozzles on the shower head's face.")
    picture(P + "pipe", 40, 200, f'<rect x="8" y="0" width="24" height="196" rx="8" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="5"/>')
    picture(SHOWER + "water", 22, 32, f"""
<path d="M11 2 Q1 18 3 24 Q6 31 11 31 Q16 31 19 24 Q21 18 11 2 Z" fill="#7fd3ff" stroke="#3d8bfd" stroke-width="2.5"/>
<circle cx="8" cy="22" r="2.5" fill="#ffffff"/>""", "A water drop, point up (turned by 90 degrees it flies to the right).")
    for i, (blobs, tint) in enumerate(((((36, 40, 22), (60, 30, 18), (58, 56, 16)), "#ffffff"),
                                       (((30, 34, 18), (52, 44, 22), (34, 60, 14)), "#f4fbff"),
                                       (((44, 44, 26), (22, 30, 12), (68, 58, 12)), "#ffffff")), 1):
        body = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{tint}" stroke="#8fd3ff" stroke-width="4"/>' for x, y, r in blobs)
        body += "".join(f'<circle cx="{x - r * 0.35:.1f}" cy="{y - r * 0.35:.1f}" r="{r * 0.25:.1f}" fill="#dff4ff"/>' for x, y, r in blobs)
        picture(SHOWER + f"tarvo_3_c_{i}", 88, 88, body, f"Foam bubbles, kind {i}.")
    for i, blobs in enumerate((((60, 50, 42), (100, 60, 30), (30, 64, 22)),
                               ((50, 46, 34), (86, 40, 28), (76, 72, 24)),
                               ((64, 50, 40), (30, 40, 22), (104, 62, 22))), 1):
        body = "".join(f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.8:.1f}" fill="#8a6a4a" opacity="0.85"/>' for x, y, r in blobs)
        body += "".join(f'<circle cx="{x + r * 0.6:.0f}" cy="{y - r * 0.7:.0f}" r="6" fill="#8a6a4a" opacity="0.85"/>' for x, y, r in blobs)
        picture(P + f"dirt_{i}", 140, 110, body, f"A muddy patch on the car, kind {i}.")


# ---- The tracing picture -------------------------------------------------------------------

SKETCH = COMMON + "Sketch/"
SKETCH_W, SKETCH_H = 560, 360
SKETCH_AT = (512, 300)  # the picture's centre in the step
CELL = 24
BRUSH = 48


def rounded_rect_points(x0, y0, x1, y1, r, step=4):
    pts = []
    for cx, cy, a0 in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for k in range(0, 91, 15):
            a = math.radians(a0 + k)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    pts.append(pts[0])
    return pts


def circle_points(cx, cy, r):
    return [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in range(0, 361, 10)]


def sketch_lines():
    """The lines to trace, in picture pixels (y down): Tarvo drawn big and simple."""
    return [
        rounded_rect_points(330, 70, 470, 250, 30),                      # cab
        [(330, 150), (84, 150), (70, 164), (70, 236), (84, 250), (330, 250)],  # tow bed
        rounded_rect_points(350, 90, 450, 160, 14),                     # windscreen
        [(120, 150), (96, 78), (78, 70), (64, 84)],                      # hook arm and hook
        circle_points(150, 276, 44),                                     # wheels
        circle_points(410, 276, 44),
    ]


def sketch_pictures():
    lines = sketch_lines()
    # The coloured picture: what the child's tracing reveals.
    def path_of(pts, closed=False):
        d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts)
        return d + (" Z" if closed else "")
    body = [
        f'<rect x="0" y="0" width="{SKETCH_W}" height="{SKETCH_H}" rx="24" fill="#ffffff"/>',
        *[star(x, y, r, c, 4) for x, y, r, c in ((40, 40, 18, "#ff8fb8"), (520, 40, 16, "#8fd3ff"), (520, 320, 14, "#7ccf5a"), (250, 60, 14, "#ffd23f"))],
        f'<path d="{path_of(lines[1])}" fill="#ffc531"/>',
        f'<rect x="70" y="226" width="260" height="24" fill="{OUTLINE}"/>',
        f'<path d="{path_of(lines[0], True)}" fill="#ffc531"/>',
        f'<path d="{path_of(lines[2], True)}" fill="#dff4ff"/>',
        f'<path d="M362 70 Q362 46 386 46 Q410 46 410 70 Z" fill="#ff8a3d" stroke="{OUTLINE}" stroke-width="6"/>',
        *[f'<circle cx="{cx}" cy="276" r="44" fill="{OUTLINE}"/><circle cx="{cx}" cy="276" r="22" fill="#c9d1dc"/>' for cx in (150, 410)],
        *[f'<path d="{path_of(p)}" fill="none" stroke="{OUTLINE}" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>' for p in lines],
        f'<rect x="96" y="176" width="50" height="36" rx="8" fill="#e6a91c" stroke="{OUTLINE}" stroke-width="5"/>',
        f'<rect x="176" y="176" width="50" height="36" rx="8" fill="#e6a91c" stroke="{OUTLINE}" stroke-width="5"/>',
    ]
    picture(SKETCH + "Sprites/color", SKETCH_W, SKETCH_H, "\n".join(body),
            "The tracing picture in colour: Tarvo drawn big, under the dark layer.")

    # The dark layer: the same card in slate, the lines to trace dashed in light grey.
    tracing_layer(SKETCH + "Sprites/dark", SKETCH_W, SKETCH_H, lines, (214, 219, 234, 255), (59, 64, 88, 255))
    tracing_tools(SKETCH + "Sprites/", BRUSH, 17, CELL)


def sketch_grid():
    """The check grid over the lines: (start position, columns of row flags, count)."""
    start, flags = tracing_grid(sketch_lines(), SKETCH_W, SKETCH_H, SKETCH_AT, CELL)
    return start, flags, sum(sum(c) for c in flags)


# ---- Stickers ------------------------------------------------------------------------------

# The sticker step: Tarvo stands still at CAR4 and three stickers go on him (rig pixels).
CAR4 = (512, FLOOR)
DECOR = [("star", (8, 92)), ("heart", (-112, 92)), ("bolt", (-52, 92))]


def decor_shape(kind, cx, cy, s=1.0):
    if kind == "star":
        return f'<path d="{star_path(cx, cy, 30 * s)}" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="{5 * s:.1f}" stroke-linejoin="round"/>'
    if kind == "heart":
        return f'<path d="{heart_path(cx, cy + 2 * s, 0.95 * s)}" fill="#ff6b8a" stroke="{OUTLINE}" stroke-width="{5 * s:.1f}" stroke-linejoin="round"/>'
    pts = [(-6, -30), (14, -30), (4, -6), (18, -6), (-10, 30), (-2, 4), (-16, 4)]
    d = "M" + " L".join(f"{cx + x * s:.1f} {cy + y * s:.1f}" for x, y in pts) + " Z"
    return f'<path d="{d}" fill="#2ec4b6" stroke="{OUTLINE}" stroke-width="{5 * s:.1f}" stroke-linejoin="round"/>'


def sticker_pictures():
    P = SPR + "stickers/"
    for kind, _ in DECOR:
        flat_sticker(P, kind, decor_shape(kind, 40, 40))


def sticker_overlay_rig():
    """The sticker step's "spine": the three stickers as they sit on Tarvo, shining, with
    sparkles round him (origin at his ground point, like his rig)."""
    rig = Rig()
    rig.bone("root")
    for i, (kind, (x, y)) in enumerate(DECOR):
        rig.bone(kind, "root", x, y)
        rig.slot(kind, kind, kind, **{kind: SPR + f"stickers/{kind}"})
    spots = ((-170, 230), (170, 260), (-40, 300), (210, 120), (-210, 110))
    for i, (x, y) in enumerate(spots):
        rig.bone(f"sparkle{i}", "root", x, y)
        rig.slot(f"sparkle{i}", f"sparkle{i}", "s", color="#ffffff00", s=SCAN2 + "Sprites/sparkle")
    d = 1.2
    bones, slots = {}, {}
    for i, (kind, _) in enumerate(DECOR):
        t0 = i * 0.2
        bones[kind] = {"scale": keys([0, t0, t0 + 0.2, t0 + 0.4, d], [[1, 1], [1, 1], [1.25, 1.25], [1, 1], [1, 1]]),
                       "rotate": keys([0, t0 + 0.2, t0 + 0.4, d], [0, 10, 0, 0])}
    for i in range(len(spots)):
        t0 = 0.05 + i * 0.15
        bones[f"sparkle{i}"] = {"scale": twinkle_keys(t0, d, [0.3, 0.3], [1.3, 1.3])}
        slots[f"sparkle{i}"] = {"alpha": twinkle_keys(t0, d, 0, 1)}
    rig.anims["animation"] = {"duration": d, "bones": bones, "slots": slots}
    write(rig, SKEL + "sticker_done", {"animation": "animation"})


# The last check: Tarvo is put back together from three part stickers.
CAR6 = (450, FLOOR)
PARTS6 = [("cab", ("cab", "light", "eye_l", "eye_r", "mouth")), ("bed", ("body", "hook_arm", "hook")),
          ("wheels", ("wheel_back", "wheel_front"))]


def part_stickers(t):
    """Part stickers of Tarvo: each cut to its bounds; returns {part: (dx, dy)}, the offset of
    the picture's centre from his ground point."""
    from svgkit import bounds
    P = SPR + "parts6/"
    offsets = {}
    every = [s["name"] for s in t.slots]
    for part, slots in PARTS6:
        hide = [s for s in every if s not in slots]
        parts = pose_parts(t, hide=hide)
        x0, y0, x1, y1 = bounds(parts)
        offsets[part] = ((x0 + x1) / 2, (y0 + y1) / 2)
        composite(P + part, t, "sticker", centred=False, hide=hide)
        composite(P + part + "_outline", t, "outline", centred=False, hide=hide)
        composite(P + part + "_small", t, "sticker", centred=False, scale=0.6, hide=hide)
    return offsets


# ---- The window hammer game ----------------------------------------------------------------

XS = (518, 704, 894)
YS = (H - 115, H - 285, H - 454)
OPENING = (150, 140)  # a window's opening; its centre is 20 below the window's point
OPEN_DY = -20

# Ten friends: (name, head colour, ear kind, ear colour, muzzle colour).
FRIENDS = [
    ("bear", "#c98b4a", "round", "#a8703a", "#f2d1a8"),
    ("cat", "#ff9a3d", "pointy", "#e0781f", "#ffe0c0"),
    ("bunny", "#f4f4f8", "long", "#ffb3cc", "#ffffff"),
    ("frog", "#7ccf5a", "bumps", "#5fb845", "#c8f0a8"),
    ("chick", "#ffd23f", "tuft", "#ffb020", "#ffb020"),
    ("pig", "#ffb3cc", "small", "#ff8fb8", "#ff8fb8"),
    ("mouse", "#b9bfcc", "big", "#ffb3cc", "#e4e9f2"),
    ("panda", "#ffffff", "round", OUTLINE, "#ffffff"),
    ("fox", "#ff8a3d", "pointy", "#ffffff", "#ffffff"),
    ("dog", "#e8c68f", "floppy", "#a8703a", "#fff3dc"),
]


def friend_svg(name, head, ears, ear_c, muzzle, face):
    cx, cy = 60, 74
    out = []
    if ears == "round":
        out += [f'<circle cx="{cx + dx}" cy="30" r="18" fill="{ear_c}" stroke="{OUTLINE}" stroke-width="5"/>' for dx in (-34, 34)]
    elif ears == "pointy":
        out += [f'<path d="M{cx + s * 18} 40 L{cx + s * 40} 6 L{cx + s * 48} 50 Z" fill="{head}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
                f'<path d="M{cx + s * 26} 40 L{cx + s * 39} 18 L{cx + s * 43} 44 Z" fill="{ear_c}"/>' for s in (-1, 1)]
    elif ears == "long":
        out += [f'<ellipse cx="{cx + dx}" cy="20" rx="13" ry="30" fill="{head}" stroke="{OUTLINE}" stroke-width="5"/>'
                f'<ellipse cx="{cx + dx}" cy="22" rx="6" ry="20" fill="{ear_c}"/>' for dx in (-20, 20)]
    elif ears == "bumps":
        out += [f'<circle cx="{cx + dx}" cy="36" r="20" fill="{head}" stroke="{OUTLINE}" stroke-width="5"/>' for dx in (-26, 26)]
    elif ears == "tuft":
        out += [f'<path d="M{cx - 8} 30 Q{cx - 4} 6 {cx} 26 Q{cx + 6} 4 {cx + 10} 30 Z" fill="{ear_c}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>']
    elif ears == "small":
        out += [f'<path d="M{cx + s * 22} 36 L{cx + s * 36} 18 L{cx + s * 42} 44 Z" fill="{ear_c}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>' for s in (-1, 1)]
    elif ears == "big":
        out += [f'<circle cx="{cx + dx}" cy="32" r="24" fill="{head}" stroke="{OUTLINE}" stroke-width="5"/>'
                f'<circle cx="{cx + dx}" cy="32" r="13" fill="{ear_c}"/>' for dx in (-36, 36)]
    elif ears == "floppy":
        out += [f'<ellipse cx="{cx + dx}" cy="62" rx="14" ry="28" fill="{ear_c}" stroke="{OUTLINE}" stroke-width="5" transform="rotate({-dx / 2} {cx + dx} 62)"/>' for dx in (-42, 42)]
    out.append(f'<rect x="22" y="98" width="76" height="40" rx="20" fill="{head}" stroke="{OUTLINE}" stroke-width="5"/>')
    out.append(f'<circle cx="{cx}" cy="{cy}" r="42" fill="{head}" stroke="{OUTLINE}" stroke-width="5"/>')
    if name == "panda":
        out += [f'<ellipse cx="{cx + dx}" cy="{cy - 4}" rx="13" ry="16" fill="{OUTLINE}" transform="rotate({dx} {cx + dx} {cy - 4})"/>' for dx in (-16, 16)]
    if name == "fox":
        out.append(f'<path d="M{cx - 40} {cy + 6} Q{cx} {cy + 52} {cx + 40} {cy + 6} Q{cx} {cy + 26} {cx - 40} {cy + 6} Z" fill="{muzzle}"/>')
    elif name != "chick":
        out.append(f'<ellipse cx="{cx}" cy="{cy + 16}" rx="20" ry="14" fill="{muzzle}"/>')
    if name == "chick":
        out.append(f'<path d="M{cx - 10} {cy + 10} L{cx + 10} {cy + 10} L{cx} {cy + 24} Z" fill="#ff8a3d" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>')
    elif name == "pig":
        out.append(f'<ellipse cx="{cx}" cy="{cy + 14}" rx="14" ry="10" fill="#ff8fb8" stroke="{OUTLINE}" stroke-width="4"/>'
                   f'<circle cx="{cx - 5}" cy="{cy + 14}" r="3" fill="{OUTLINE}"/><circle cx="{cx + 5}" cy="{cy + 14}" r="3" fill="{OUTLINE}"/>')
    else:
        out.append(f'<ellipse cx="{cx}" cy="{cy + 9}" rx="7" ry="5" fill="{OUTLINE}"/>')
    ex = 16
    if face == "open":
        for s in (-1, 1):
            out.append(f'<circle cx="{cx + s * ex}" cy="{cy - 6}" r="8" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>'
                       f'<circle cx="{cx + s * ex + 1}" cy="{cy - 5}" r="4.5" fill="{OUTLINE}"/>')
        out.append(f'<path d="M{cx - 8} {cy + 22} Q{cx} {cy + 28} {cx + 8} {cy + 22}" fill="none" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>')
    elif face == "blink":
        for s in (-1, 1):
            out.append(f'<path d="M{cx + s * ex - 7} {cy - 5} L{cx + s * ex + 7} {cy - 5}" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>')
        out.append(f'<path d="M{cx - 8} {cy + 22} Q{cx} {cy + 28} {cx + 8} {cy + 22}" fill="none" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>')
    else:  # caught: a giggle, eyes squeezed shut, blushing cheeks and stars
        for s in (-1, 1):
            out.append(f'<path d="M{cx + s * ex - 8} {cy - 2} L{cx + s * ex} {cy - 11} L{cx + s * ex + 8} {cy - 2}" fill="none" stroke="{OUTLINE}" stroke-width="4.5" stroke-linecap="round" stroke-linejoin="round"/>')
            out.append(f'<ellipse cx="{cx + s * 28}" cy="{cy + 12}" rx="8" ry="5" fill="#ff8fb8" opacity="0.8"/>')
        out.append(f'<path d="M{cx - 12} {cy + 20} Q{cx} {cy + 38} {cx + 12} {cy + 20} Z" fill="#5a1f2b" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>')
        out += [f'<path d="{star_path(x, y, 9)}" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"/>' for x, y in ((14, 20), (106, 26), (104, 112))]
    return "\n".join(out)


def hammer_pictures():
    P = SPR + "hammer/"
    # The street: sky, a house with nine windows round the flash points.
    win = []
    for y in YS:
        for x in XS:
            oy = H - (y + OPEN_DY)
            win.append(rect(x - 90, oy - 86, 180, 172, "#ffffff", 16, 6))
            win.append(rect(x - OPENING[0] / 2, oy - OPENING[1] / 2, OPENING[0], OPENING[1], "#3b4c7a", 10, 5))
            win.append(f'<path d="M{x - 70} {oy - 58} L{x - 40} {oy - 58}" stroke="#5a6c9a" stroke-width="6" stroke-linecap="round"/>')
            win.append(rect(x - 96, oy + 72, 192, 20, "#ff8a3d", 8, 5))
    picture(SPR + "bg_hammer", W, H, "\n".join([
        sky(W, H, "#8fd3ff", "#dff4ff", "skyh"), sun(120, 90), cloud(260, 70, 0.8), cloud(150, 230, 0.6, 0.9),
        hills(W, H - 150, "#a6e08a", 20, 300), f'<rect x="0" y="{H - 70}" width="{W}" height="70" fill="#7ccf5a"/>',
        rect(410, 0, 600, H - 20, "#ffd6a6", 24, 7), f'<path d="M410 40 L1010 40" stroke="#f2b880" stroke-width="10"/>',
        *win,
        rect(40, H - 150, 200, 110, "#c98b4a", 10, 5),
    ]), "The friends' house: nine windows (openings 150 x 140, centred 20 below each flash point), "
        "Rello's spot on the grass at the left.")
    picture(P + "mask", OPENING[0], OPENING[1], f'<rect width="{OPENING[0]}" height="{OPENING[1]}" fill="#ffffff"/>',
            "A window's opening: the stencil that shows the friend only inside it.")
    for name, head, ears, ear_c, muzzle in FRIENDS:
        for face in ("open", "blink", "caught"):
            picture(P + f"{name}_{face}", 120, 140, friend_svg(name, head, ears, ear_c, muzzle, face),
                    f"The {name}, {face} (head and shoulders, to peek out of a window).")
        ctrl = {"clip": {"frames": [P + f"{name}_open"] * 5 + [P + f"{name}_blink"], "frameRate": 4, "loop": True},
                "parameter": "catch",
                "whenTrue": {"frames": [P + f"{name}_caught"], "frameRate": 4, "loop": False}}
        full = os.path.join(ASSETS, HOST + f"Controllers/{name}.json")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(json.dumps(ctrl, indent=1) + "\n")
    picture(P + "cactus", 120, 140, f"""
<path d="M24 100 L96 100 L88 138 L32 138 Z" fill="#e0641f" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<rect x="18" y="92" width="84" height="16" rx="6" fill="#ff8a3d" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M40 94 L40 30 Q40 10 60 10 Q80 10 80 30 L80 94 Z" fill="#5fb845" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M40 64 L22 64 Q14 64 14 54 L14 40" fill="none" stroke="{OUTLINE}" stroke-width="17" stroke-linecap="round"/>
<path d="M40 64 L22 64 Q14 64 14 54 L14 40" fill="none" stroke="#5fb845" stroke-width="8" stroke-linecap="round"/>
<path d="M80 56 L98 56 Q106 56 106 46 L106 34" fill="none" stroke="{OUTLINE}" stroke-width="17" stroke-linecap="round"/>
<path d="M80 56 L98 56 Q106 56 106 46 L106 34" fill="none" stroke="#5fb845" stroke-width="8" stroke-linecap="round"/>
{"".join(f'<path d="M{x} {y} l{dx} {dy}" stroke="{OUTLINE}" stroke-width="3" stroke-linecap="round"/>' for x, y, dx, dy in ((40, 24, -8, -4), (80, 24, 8, -4), (60, 10, 0, -8), (40, 80, -8, 2), (80, 80, 8, 2), (14, 40, -6, -6), (106, 34, 6, -6)))}
<path d="M48 50 L56 46 M72 50 L64 46" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>
<circle cx="52" cy="56" r="4" fill="{OUTLINE}"/><circle cx="68" cy="56" r="4" fill="{OUTLINE}"/>
<path d="M52 74 Q60 68 68 74" fill="none" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>""",
            "The prickly cactus in its pot: plainly not one to hit.")
    picture(P + "x", 110, 110, f"""
<circle cx="55" cy="55" r="48" fill="#ffffff" stroke="#ff5a5a" stroke-width="9"/>
<path d="M34 34 L76 76 M76 34 L34 76" stroke="#ff5a5a" stroke-width="14" stroke-linecap="round"/>""", "Oops: a red cross in a ring.")
    pow_pts = []
    for i in range(16):
        a = math.radians(i * 22.5)
        rr = 70 if i % 2 == 0 else 40
        pow_pts.append(f"{80 + rr * math.cos(a):.1f} {80 + rr * math.sin(a):.1f}")
    picture(P + "effect", 160, 160, f'<path d="M{" L".join(pow_pts)} Z" fill="#fff1a6" stroke="#ffc531" stroke-width="6" stroke-linejoin="round"/>'
            f'<circle cx="80" cy="80" r="26" fill="#ffffff"/>', "The hit flash: a bright burst.")
    picture(P + "hammer", 150, 150, f"""
<rect x="66" y="40" width="18" height="106" rx="9" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="5" transform="rotate(-40 75 146)"/>
<g transform="rotate(-40 75 146)"><rect x="28" y="6" width="94" height="48" rx="20" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="6"/>
<rect x="16" y="12" width="20" height="36" rx="8" fill="#ffe0e0" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="114" y="12" width="20" height="36" rx="8" fill="#ffe0e0" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M44 18 L96 18" stroke="#ff9a9a" stroke-width="6" stroke-linecap="round"/></g>""",
            "A squeaky toy hammer: red soft head, yellow handle; its foot is at the bottom centre.")
    number_pictures(P)


def number_pictures(P):
    colours = ["#ff5a5a", "#ff8a3d", "#ffc531", "#7ccf5a", "#2ec4b6", "#3d8bfd", "#9a6cf0", "#ff8fb8", "#ff5a5a", "#ffc531"]
    for n in range(1, 11):
        text = str(n)
        w = 40 * len(text) + 8 * (len(text) - 1)
        strokes = []
        for k, dgt in enumerate(text):
            for d in DIGITS[dgt]:
                strokes.append(f'<g transform="translate({14 + k * 48} 14)">{digit_strokes(d, 16)}</g>')
        cw = w + 28
        picture(P + f"number_{n}", cw, 88, f'<rect x="3" y="3" width="{cw - 6}" height="82" rx="40" fill="{colours[n - 1]}" stroke="{OUTLINE}" stroke-width="6"/>'
                + "".join(strokes), f"The number {n} on a round badge (how many friends so far).")


# ---- The last check ------------------------------------------------------------------------

BUTTON6 = (880, 112)
DISPLAY_X = 450


def scan2_pictures():
    P = SCAN2 + "Sprites/"
    for name, top, light, dy in (("button", "#7ce08a", "#c8f7cf", 0), ("button_press", "#5fb845", "#9fe0a8", 10)):
        picture(P + name, 170, 150, f"""
<rect x="10" y="92" width="150" height="52" rx="18" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="6"/>
<ellipse cx="85" cy="{86 + dy}" rx="68" ry="{34 - dy / 2}" fill="#3a8f3a" stroke="{OUTLINE}" stroke-width="6"/>
<ellipse cx="85" cy="{66 + dy}" rx="68" ry="{34 - dy / 2}" fill="{top}" stroke="{OUTLINE}" stroke-width="6"/>
<ellipse cx="66" cy="{56 + dy}" rx="24" ry="9" fill="{light}"/>""",
                "The scan button" + (", pressed down." if dy else ", up: a big green push button."))
    picture(P + "screen", 400, 440, f"""
<rect x="20" y="0" width="360" height="30" fill="#9aa5b5" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="180" y="0" width="40" height="60" fill="#9aa5b5" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M36 56 L364 56 Q394 56 394 86 L394 404 Q394 434 364 434 L36 434 Q6 434 6 404 L6 86 Q6 56 36 56 Z M48 80 Q30 80 30 98 L30 362 Q30 380 48 380 L352 380 Q370 380 370 362 L370 98 Q370 80 352 80 Z" fill="#3d8bfd" fill-rule="evenodd" stroke="{OUTLINE}" stroke-width="7"/>
<rect x="30" y="80" width="340" height="300" rx="18" fill="#bfe9ff" opacity="0.3" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M40 360 L360 360" stroke="#7ce08a" stroke-width="10" stroke-linecap="round"/>
<path d="M54 100 Q64 90 90 90" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>
<circle cx="60" cy="406" r="10" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="96" cy="406" r="10" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="250" y="398" width="110" height="16" rx="8" fill="#203050"/>""",
            "The scanner screen that comes down over the car: a blue frame round clear glass with a green scan line.")


# ---- The drive ----------------------------------------------------------------------------

RUN = COMMON + "Run/"
SEG = 3072
ROAD = 130  # the road's surface, up from a segment's bottom
THEMES = [  # sky top, sky bottom, far ground, mountains, mountain snow
    ("#7cc8ff", "#dff4ff", "#a6e08a", "#7aa0d6", "#ffffff"),
    ("#ffb38a", "#ffe9c8", "#e8c878", "#c98b6a", "#ffe0c0"),
    ("#8fe0d0", "#e8fff8", "#8fd88a", "#5fae8a", "#e8fff0"),
    ("#b5a0ff", "#f0e8ff", "#c8b3ff", "#8a7ad6", "#ffffff"),
    ("#6fa8e8", "#cfe6ff", "#8ac0e0", "#4f78b8", "#e8f4ff"),
]
# Bumps of the four road kinds: (centre x, width, height).
ROADS = {1: [], 2: [(900, 500, 40), (2100, 500, 40)], 3: [(1536, 1000, 60)],
         4: [(700, 360, 24), (1500, 360, 24), (2300, 360, 24)], 5: []}


def road_height(kind, x):
    y = ROAD
    for cx, w, h in ROADS[kind]:
        if abs(x - cx) < w / 2:
            y += h * 0.5 * (1 + math.cos((x - cx) / (w / 2) * math.pi))
    return y


def road_points(kind):
    pts = [(0, 0)]
    for x in range(0, SEG + 1, 64):
        pts.append((x, round(road_height(kind, x), 1)))
    pts.append((SEG, 0))
    return pts


def run_pictures():
    P = RUN + "Sprites/"
    grass = ("#7ccf5a", "#5fb845")
    for kind in range(1, 6):
        top = [(x, 260 - road_height(kind, x)) for x in range(0, SEG + 1, 32)]
        surface = "M" + " L".join(f"{x} {y:.1f}" for x, y in top)
        body = [f'<path d="{surface} L{SEG} 260 L0 260 Z" fill="#c98b4a"/>',
                f'<path d="{surface} L{SEG} {top[-1][1] + 44:.1f} ' + " ".join(f"L{x} {y + 44:.1f}" for x, y in reversed(top)) + ' Z" fill="#6b6f7a"/>',
                f'<path d="{surface}" fill="none" stroke="{OUTLINE}" stroke-width="6"/>',
                f'<path d="' + " ".join(f"M{x} {260 - road_height(kind, x) + 22:.1f} L{x + 60} {260 - road_height(kind, x + 60) + 22:.1f}" for x in range(40, SEG - 60, 160)) + '" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>',
                f'<path d="' + " ".join(f"M{x} {260 - road_height(kind, x) + 44:.1f} L{x + 32} {260 - road_height(kind, x + 32) + 44:.1f}" for x in range(0, SEG, 32)) + f'" stroke="{grass[1]}" stroke-width="14"/>']
        for x in range(120, SEG, 420):
            yy = 260 - road_height(kind, x) + 80
            body.append(f'<circle cx="{x}" cy="{yy:.0f}" r="10" fill="#a8703a"/><circle cx="{x + 160}" cy="{yy + 40:.0f}" r="7" fill="#a8703a"/>')
        if kind == 5:
            body.append(f'<path d="M0 {260 - ROAD + 4} L{SEG} {260 - ROAD + 4}" stroke="#ffffff" stroke-width="6" opacity="0.5"/>')
            for i in range(10):
                body.append(rect(1480 + (i % 2) * 20, 260 - ROAD + i * 4, 20, 4, "#ffffff" if i % 2 else OUTLINE, 0, 0))
        picture(P + f"road_{kind}", SEG, 260, "\n".join(body),
                f"Road kind {kind}: 3072 long; the surface is {ROAD} up at both ends" + ("; the finish line at x 1500." if kind == 5 else "."))
    picture(P + "finish_arch", 300, 340, f"""
<rect x="14" y="40" width="26" height="296" rx="10" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>
<rect x="260" y="40" width="26" height="296" rx="10" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>
<rect x="4" y="6" width="292" height="64" rx="16" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>
{"".join(rect(16 + i * 27, 14 + (i % 2) * 24, 27, 24, OUTLINE, 0, 0) for i in range(10))}
{"".join(rect(16 + i * 27, 38 - (i % 2) * 24, 27, 24, "#ffffff", 0, 0) for i in range(10))}
{star(150, 6, 22)}""", "The finish arch: a chequered banner on two posts; its foot is at the bottom centre.")
    picture(P + "star", 40, 40, f'<path d="{star_path(20, 21, 18)}" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="3.5" stroke-linejoin="round"/>',
            "A star to collect on the road.")
    picture(P + "boost", 56, 56, f"""
<circle cx="28" cy="28" r="25" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M31 8 L16 31 L27 31 L23 48 L40 23 L29 23 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>""",
            "The boost: a red disc with a lightning bolt.")
    picture(P + "bomb", 56, 60, f"""
<circle cx="26" cy="36" r="21" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="19" cy="29" r="5" fill="#9aa5b5"/>
<rect x="30" y="10" width="12" height="10" rx="3" fill="#9aa5b5" stroke="{OUTLINE}" stroke-width="3" transform="rotate(35 36 15)"/>
<circle cx="20" cy="38" r="3" fill="#ffffff"/><circle cx="32" cy="38" r="3" fill="#ffffff"/>
<path d="M20 46 Q26 50 32 46" fill="none" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round"/>""",
            "A silly little bomb with a face (it only puffs).")
    picture(P + "spark", 24, 24, f'<path d="{star_path(12, 12, 11, 0.4, 4, 0)}" fill="#ffd23f" stroke="#ff8a3d" stroke-width="2"/>')
    picture(P + "puff", 80, 70, f"""
<circle cx="28" cy="40" r="22" fill="#ffffff" stroke="#c9d1dc" stroke-width="4"/>
<circle cx="50" cy="28" r="22" fill="#ffffff" stroke="#c9d1dc" stroke-width="4"/>
<circle cx="54" cy="48" r="16" fill="#ffffff" stroke="#c9d1dc" stroke-width="4"/>""", "A soft puff of smoke.")
    picture(P + "spring_base", 64, 20, rect(3, 3, 58, 14, "#6b6f7a", 6, 3))
    picture(P + "spring_coil", 44, 30, f'<path d="M6 26 L38 20 L6 14 L38 8 L6 2" fill="none" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M6 26 L38 20 L6 14 L38 8 L6 2" fill="none" stroke="#c9d1dc" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>')
    picture(P + "spring_top", 64, 20, rect(3, 3, 58, 14, "#7ccf5a", 6, 3))
    for i, (body_c, wing) in enumerate((("#ff8a3d", "#ffb27a"), ("#3d8bfd", "#8ab8ff")), 1):
        picture(P + f"bird_{i}", 60, 40, f"""
<ellipse cx="30" cy="24" rx="20" ry="13" fill="{body_c}" stroke="{OUTLINE}" stroke-width="3.5"/>
<path d="M26 20 Q20 2 6 8 Q14 16 22 24 Z" fill="{wing}" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>
<circle cx="42" cy="20" r="3" fill="{OUTLINE}"/>
<path d="M49 22 L58 25 L49 28 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round"/>""",
                "A little bird facing right (the drive shows it mirrored, flying left).")
    for i, (w, blobs) in enumerate(((200, ((60, 60, 40), (110, 45, 48), (150, 64, 34))),
                                    (160, ((50, 54, 34), (96, 44, 40))),
                                    (240, ((60, 64, 36), (110, 46, 50), (170, 58, 40), (204, 70, 26)))), 1):
        picture(P + f"cloud_{i}", w, 100, f'<rect x="20" y="60" width="{w - 40}" height="32" rx="16" fill="#ffffff"/>' +
                "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff"/>' for x, y, r in blobs), f"Cloud {i}.")
    for k, (top, bottom, far, mount, snow) in enumerate(THEMES, 1):
        picture(P + f"bg_up_{k}", 1024, 1228, sky(1024, 1228, top, bottom, f"run{k}") +
                "".join(f'<circle cx="{x}" cy="{y}" r="4" fill="#ffffff" opacity="0.7"/>' for x, y in ((120, 200), (400, 120), (700, 260), (900, 90), (300, 420))),
                f"Theme {k}: the sky, 1228 high so that it fills the screen when the drive zooms out.")
        picture(P + f"bg_down_{k}", 1024, 300, hills(1024, 120, far, 26, 512, 0, 300) + hills(1024, 170, bottom, 16, 341, 100, 300),
                f"Theme {k}: far fields behind the road.")
        peaks = []
        # Each peak also drawn one width to either side, so that two pictures side by side meet
        # without a cut at the edges.
        for i, (x, h) in enumerate((x + shift, h) for shift in (-2048, 0, 2048) for x, h in
                                   ((200, 250), (520, 320), (820, 220), (1150, 300), (1450, 240), (1780, 330))):
            if x + 230 < 0 or x - 230 > 2048:
                continue
            peaks.append(f'<path d="M{x - 230} 400 L{x} {400 - h} L{x + 230} 400 Z" fill="{mount}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
                         f'<path d="M{x - 55} {400 - h + 55 * h / 230:.0f} L{x} {400 - h} L{x + 55} {400 - h + 55 * h / 230:.0f} L{x + 20} {400 - h + 70 * h / 230:.0f} L{x} {400 - h + 50 * h / 230:.0f} L{x - 20} {400 - h + 70 * h / 230:.0f} Z" fill="{snow}"/>')
        picture(P + f"bg_mountain_{k}", 2048, 400, "\n".join(peaks),
                f"Theme {k}: mountains, 2048 wide; two side by side repeat without a seam.")
    picture(P + "record", 220, 76, f'<rect x="3" y="3" width="214" height="70" rx="35" fill="#ffffff" opacity="0.85" stroke="{OUTLINE}" stroke-width="5"/>',
            "The record's plate (the star and the count go on it).")
    picture(P + "record_star", 60, 60, f'<path d="{star_path(30, 31, 27)}" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4.5" stroke-linejoin="round"/>')
    picture(P + "gage", 420, 40, f"""
<rect x="3" y="8" width="414" height="24" rx="12" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="12" y="15" width="396" height="10" rx="5" fill="#c9e7ff"/>""", "The progress bar of the drive (from x 319.5 to 684.5).")
    picture(P + "gage_flag", 40, 54, f"""
<rect x="4" y="4" width="5" height="48" rx="2" fill="{OUTLINE}"/>
<path d="M9 6 L36 6 L36 26 L9 26 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>
<path d="M9 6 L18 6 L18 16 L9 16 Z M27 6 L36 6 L36 16 L27 16 Z M18 16 L27 16 L27 26 L18 26 Z" fill="{OUTLINE}"/>""")
    picture(P + "gage_circle", 44, 44, f'<circle cx="22" cy="22" r="18" fill="#ffc531" stroke="{OUTLINE}" stroke-width="5"/>'
            f'<circle cx="22" cy="22" r="7" fill="{OUTLINE}"/>', "Tarvo's place on the progress bar.")


def item_rigs():
    P = RUN + "Sprites/"
    bomb = Rig()
    bomb.bone("root")
    bomb.bone("bomb", "root")
    bomb.bone("spark", "bomb", 12, 27)
    bomb.bone("puff", "root", 0, 6)
    bomb.slot("bomb", "bomb", "bomb", bomb=P + "bomb")
    bomb.slot("spark", "spark", "spark", spark=P + "spark")
    bomb.slot("puff", "puff", "puff", color="#ffffff00", puff=P + "puff")
    bomb.anims["idle"] = {"duration": 0.4, "bones": {"spark": {"scale": keys([0, 0.2, 0.4], [[0.7, 0.7], [1.2, 1.2], [0.7, 0.7]]),
                                                               "rotate": keys([0, 0.4], [0, 90], None)},
                                                     "bomb": {"scale": hold([1, 1])}, "puff": {"scale": hold([0.5, 0.5])}},
                          "slots": {"puff": {"alpha": hold(0)}, "bomb": {"alpha": hold(1)}}}
    bomb.anims["poof"] = {"duration": 0.6, "bones": {"bomb": {"scale": keys([0, 0.15, 0.3], [[1, 1], [1.3, 1.3], [0.1, 0.1]])},
                                                     "puff": {"scale": keys([0, 0.2, 0.6], [[0.5, 0.5], [1.6, 1.6], [2.0, 2.0]])},
                                                     "spark": {"scale": hold([0.7, 0.7])}},
                          "slots": {"puff": {"alpha": keys([0, 0.2, 0.6], [0, 1, 0])}, "bomb": {"alpha": keys([0, 0.25, 0.3], [1, 1, 0])}}}
    write(bomb, RUN + "Skeletons/bomb", {"1": "idle", "2": "poof"})
    jump = Rig()
    jump.bone("root")
    jump.bone("base", "root", 0, 10)
    jump.bone("coil", "root", 0, 34, 0)
    jump.bone("top", "root", 0, 54)
    jump.slot("base", "base", "base", base=P + "spring_base")
    jump.slot("coil", "coil", "coil", coil=P + "spring_coil")
    jump.slot("top", "top", "top", top=P + "spring_top")
    jump.anims["idle"] = {"duration": 0.8, "bones": {"top": {"translate": keys([0, 0.4, 0.8], [[0, 0], [0, -4], [0, 0]])},
                                                     "coil": {"scale": keys([0, 0.4, 0.8], [[1, 1], [1, 0.85], [1, 1]])}}}
    jump.anims["boing"] = {"duration": 0.6, "bones": {"top": {"translate": keys([0, 0.1, 0.3, 0.6], [[0, 0], [0, -14], [0, 26], [0, 0]])},
                                                      "coil": {"scale": keys([0, 0.1, 0.3, 0.6], [[1, 1], [1, 0.5], [1, 1.8], [1, 1]])}}}
    write(jump, RUN + "Skeletons/jump", {"1": "idle", "2": "boing"})


# ---- Cards and the host's screens --------------------------------------------------------


def card(idx, bg, ring, figures, behind="", front=""):
    """A workshop card (svgkit.card_picture) with figures (rig, x, y, scale, pose, flip)."""
    card_picture(SPR + f"card_{idx}", bg, ring, figures, behind, f"Card {idx} of the repair workshop.", front,
                 star_path(0, 0, 16))


def cards_and_screens(t, r):
    happy = {"show": ch.happy_face(), "hide": ("shadow",)}
    smile = {"show": {"mouth": "smile"}, "hide": ("shadow",)}
    worry = {"show": {"mouth": "worry"}, "hide": ("shadow",)}
    badge = (f'<circle cx="230" cy="110" r="44" fill="#7ce08a" stroke="{OUTLINE}" stroke-width="6"/>'
             f'<path d="M210 110 L226 126 L252 94" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>')
    card(0, "#dff4ff", "#ffffff", [(t, 150, 330, 0.6, smile)], front=badge)
    splash = "".join(f'<circle cx="{x}" cy="{y}" r="{rr}" fill="{c}"/>' for x, y, rr, c in
                     ((60, 140, 18, "#ff5a5a"), (260, 150, 14, "#3d8bfd"), (90, 300, 12, "#7ccf5a"), (250, 300, 16, "#9a6cf0")))
    brush = (f'<g transform="translate(250 90) rotate(35)"><rect x="-8" y="0" width="16" height="70" rx="6" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="4"/>'
             f'<path d="M-14 0 L14 0 L10 -30 Q0 -44 -10 -30 Z" fill="#ff6b8a" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/></g>')
    card(1, "#ffe9f2", "#ffffff", [(t, 150, 330, 0.6, happy)], splash, brush)
    decor = "".join(decor_shape(kind, 150 + x * 0.6, 330 - y * 0.6, 0.7) for kind, (x, y) in DECOR)
    card(2, "#e9ddff", "#ffffff", [(t, 150, 330, 0.6, smile)], front=decor)
    hammer = (f'<g transform="translate(215 210) rotate(-30)"><rect x="-7" y="0" width="14" height="80" rx="7" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4"/>'
              f'<rect x="-36" y="-36" width="72" height="38" rx="16" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="5"/></g>')
    card(3, "#fff1b8", "#ffe066", [(r, 140, 350, 0.85, {"show": ch.happy_face(), "hide": ("shadow",)})],
         front=hammer)
    shine = "".join(f'<path d="{star_path(x, y, s, 0.4, 4, 0)}" fill="#ffffff" stroke="#ffc531" stroke-width="3"/>' for x, y, s in ((70, 150, 18), (260, 130, 22), (240, 280, 14)))
    card(4, "#d6f7dc", "#ffffff", [(t, 150, 330, 0.6, happy)], front=shine + badge)
    road = (f'<rect x="0" y="330" width="320" height="60" fill="#6b6f7a"/><path d="M20 360 L80 360 M140 360 L200 360 M260 360 L320 360" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>')
    flag = (f'<g transform="translate(240 110)"><rect x="0" y="0" width="6" height="90" fill="{OUTLINE}"/>'
            f'<path d="M6 2 L60 2 L60 40 L6 40 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<path d="M6 2 L24 2 L24 21 L6 21 Z M42 2 L60 2 L60 21 L42 21 Z M24 21 L42 21 L42 40 L24 40 Z" fill="{OUTLINE}"/></g>')
    card(5, "#dff4ff", "#ffffff", [(t, 140, 336, 0.58, happy)], road, flag)

    sick = {"show": {"mouth": "worry", "eye_l": "closed", "eye_r": "closed"}, "hide": ("shadow",)}
    puffs = "".join(f'<circle cx="{x}" cy="{y}" r="{rr}" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="4"/>'
                    for x, y, rr in ((300, 300, 22), (330, 270, 28), (360, 240, 20)))
    screen(SPR + "opening", SPR + "bg_workshop", [(t, 420, FLOOR, 1.1, False, sick), (r, 800, FLOOR + 78, 1.0, True, worry)], puffs,
           "Opening: Tarvo, sick and smoking, at the workshop; Rello comes to help.")
    hearts = "".join(f'<path d="{heart_path(x, y, s)}" fill="#ff6b8a" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
                     for x, y, s in ((200, 200, 1.1), (680, 300, 0.8), (160, 330, 0.6)))
    stars_ = "".join(star(x, y, s, "#ffd23f", 4) for x, y, s in ((120, 250, 20), (930, 270, 24), (620, 250, 18)))
    screen(SPR + "ending", SPR + "bg_workshop", [(t, 420, FLOOR, 1.1, False, happy),
                                                 (r, 800, FLOOR + 78, 1.0, True, {"show": ch.happy_face(), "hide": ("shadow",)})],
           hearts + stars_, "Ending: Tarvo good as new and cheering with Rello, hearts and stars.")
    picture(SCAN1 + "scan_arrow", 80, 100, f"""
<path d="M24 6 L56 6 L56 48 L76 48 L40 94 L4 48 L24 48 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<path d="M33 16 L33 52" stroke="#fff1a6" stroke-width="6" stroke-linecap="round"/>""", "A big arrow pointing down at the scanner.")


# ---- Templates -----------------------------------------------------------------------------

MAT = "Materials/"


def english(path, name):
    """The English template: the Korean one as it stands (its step loads its own language's
    sounds)."""
    return save(path.replace(KO, EN, 1), {"base": path, "name": name})


def sticker_info(entries, order):
    return {"infoList": [{"sprite": s, "position": [round(p[0], 1), round(p[1], 1)]} for s, p in entries], "orderInLayer": order}


def step_templates(offsets6):
    P = HOST + "Prefabs/"
    steps = []

    # 0: the first scan.
    car0 = (400, FLOOR)
    steps.append(save(P + "step_0", node("step_0", comps=[{"type": "Repair_Scan_1", "scannerSkeleton": "#scanner",
                                                         "characterSkeleton": "#tarvo_spine"}], children=[
        sprite("bg", SPR + "bg_workshop", (512, 307)),
        spine("tarvo_spine", SKEL + "tarvo_sick", car0, 10),
        spine("scanner", SCAN1 + "Skeletons/scanner", (713, FLOOR), 12),
        hint((700, 235), right_touch=True),
    ])))

    # 1: the bolts.
    car1 = (430, FLOOR)
    h1 = HOLES[0]
    steps.append(save(P + "step_1", node("step_1", comps=[{"type": "Repair_Drill", "targetObj": "#car", "boltCnt": len(HOLES),
                                                         "animationName": "2", "isCorra": True, "addBoltPosY": -BOLT_BELOW}], children=[
        sprite("bg", SPR + "bg_drill", (512, 307)),
        spine("car", SKEL + "tarvo_drill", car1, 3),
        hint((car1[0] + h1[0], car1[1] + h1[1]), right_touch=True),
    ])))

    # 2: the wash. Three muddy areas on Tarvo, six bubbles each (five must foam).
    car2 = (600, FLOOR)
    areas = [(500, 205), (610, 215), (690, 300)]
    offs = [(-40, -22), (0, -28), (40, -20), (-36, 18), (4, 26), (42, 20)]
    area_nodes, infos = [], []
    for k, (ax, ay) in enumerate(areas, 1):
        bubbles = [node(str(0), (ax + dx, ay + dy), 100, comps=[{"type": "SpriteRenderer", "sortingOrder": 3}], active=False)
                   for dx, dy in offs]
        area_nodes.append(node(f"area{k}", children=bubbles))
        area_nodes.append(sprite(f"dirt{k}", SHOWER + f"Sprites/dirt_{k}", (ax, ay), 2))
        infos.append({"bubbleList": [f"#area{k}/{i}" for i in range(len(offs))], "appearCnt": 0, "remainCnt": 1, "dustObj": f"#dirt{k}"})
    # A bubble's name is the rubs it still needs; the step sets the foaming ones to 2, so the
    # template names them by index, which also gives each reference its own path.
    for a in area_nodes:
        if a["name"].startswith("area"):
            for i, b in enumerate(a["children"]):
                b["name"] = str(i)
    nozzles = []
    head = (162, 470)
    for i, dy in enumerate((-30, -10, 10, 30), 1):
        nozzles.append(node(f"nozzle{i}", (head[0] + 128, head[1] + dy), 100, comps=[
            {"type": "SpriteRenderer", "sprite": SHOWER + "Sprites/nozzle", "sortingOrder": 6},
            {"type": "Rigidbody2D", "gravityScale": 0, "mass": 0.1, "angularDrag": 5},
            {"type": "CircleCollider2D", "radius": 0.08, "isTrigger": True},
            {"type": "HingeJoint2D"}]))
    steps.append(save(P + "step_2", node("step_2", comps=[{"type": "Repair_Shower", "showerInfoList": infos,
                                                         "bodyList": [f"#nozzle{i}" for i in range(1, 5)]}], children=[
        spine("car", SKEL + "tarvo_still", car2, 1), *area_nodes, *nozzles,
        hint((150, 135), name="hint_soap"), hint((610, 230), active=False, name="hint_shower", right_touch=True),
    ])))

    # 3: the tracing.
    start, flags, count = sketch_grid()
    first = next((start[0] + CELL * i, start[1] - CELL * j) for i in range(len(flags)) for j in range(len(flags[i])) if flags[i][j])
    steps.append(save(P + "step_3", node("step_3", comps=[{"type": "Repair_Sketch", "sketchGame": "#sketch", "faceSkeleton": "#face"}], children=[
        sprite("color", SKETCH + "Sprites/color", SKETCH_AT, 2),
        node("sketch", comps=[{"type": "SketchGame", "sourceDarkTex": SKETCH + "Sprites/dark", "colorObj": "#color",
                               "darkPosition": list(SKETCH_AT), "maskTex": SKETCH + "Sprites/brush", "restCnt": 5, "sortingOrder": 0,
                               "checkInfo": {"startPosition": [start[0], start[1]], "checkArr": [{"arr": c} for c in flags]},
                               "debugSpr": SKETCH + "Sprites/check", "isDebug": False}]),
        spine("face", SKEL + "tarvo_face", (SKETCH_AT[0] - SKETCH_W / 2 + 400, SKETCH_AT[1] + SKETCH_H / 2 - 125), 5),
        hint(first),
    ])))

    # 4: the stickers on Tarvo.
    S = SPR + "stickers/"
    tray = [(300, 58), (512, 58), (724, 58)]
    ends = [(CAR4[0] + x, CAR4[1] + y) for _, (x, y) in DECOR]
    steps.append(save(P + "step_4", node("step_4", children=[
        sprite("bg", SPR + "bg_sticker", (512, 307)),
        spine("car", SKEL + "tarvo_still", CAR4, 2),
        node("sticker", comps=[{"type": "StickerGame",
                                "bottomInfo": {"position": [512, 58], "size": [1024, 116], "color": "#f6f0ff", "orderInLayer": 1},
                                "startInfo": sticker_info([(S + k + "_small", p) for (k, _), p in zip(DECOR, tray)], 4),
                                "moveInfo": sticker_info([(S + k, (0, 0)) for k, _ in DECOR], 6),
                                "endInfo": sticker_info([(S + k + "_outline", p) for (k, _), p in zip(DECOR, ends)], 4)}]),
        spine("spine", SKEL + "sticker_done", CAR4, 8, anim=None, enabled=False),
        hint(tray[0]),
    ])))

    # 5: the window hammer game.
    H5 = SPR + "hammer/"
    windows = []
    n = 0
    for row, y in enumerate(YS):
        for x in XS:
            n += 1
            windows.append(node(str(n), (x, y), children=[
                sprite("mask", H5 + "mask", (0, OPEN_DY), 0, material=MAT + f"repair_window_mask{row + 1}"),
                node("Character", (0, -210), children=[
                    node("sprite", (0, 50), 100, comps=[{"type": "SpriteRenderer", "sortingOrder": 3,
                                                          "material": MAT + f"repair_window_in_mask{row + 1}"},
                                                         {"type": "SpriteAnimator"}])])]))
    # The hammer turns about its foot; its head meets the touch when it has turned by -54.
    steps.append(save(P + "step_5", node("step_5", children=[
        sprite("bg", SPR + "bg_hammer", (512, 307)),
        node("Window", (0, 0), children=windows),
        node("Hammer", (0, 0), active=False, children=[
            node("sprite", (-70.7, -6.8), 100, 95.5, comps=[{"type": "SpriteRenderer", "sprite": H5 + "hammer", "sortingOrder": 20}])]),
        spine("rello_spine", "Characters/Rello/Rello", (140, 150), 10),
        hint((704, 309)),
    ])))
    for row in range(1, 4):
        for kind, mode in (("mask", "stencilMask"), ("in_mask", "drawInsideMask")):
            full = os.path.join(ASSETS, MAT + f"repair_window_{kind}{row}.json")
            with open(full, "w", encoding="utf-8") as f:
                f.write(json.dumps({"mode": mode, "stencil": 10 + row}) + "\n")

    # 6: the last check.
    Q = SPR + "parts6/"
    panel_x = 860
    starts6 = [(panel_x, 470), (panel_x, 320), (panel_x, 170)]
    ends6 = [(CAR6[0] + offsets6[p][0], CAR6[1] + offsets6[p][1]) for p, _ in PARTS6]
    steps.append(save(P + "step_6", node("step_6", comps=[{"type": "Repair_Scan_2", "stickerGame": "#sticker",
                                                         "characterSkeleton": "#tarvo_spine", "displayObj": "#display",
                                                         "isSkeen": False}], children=[
        sprite("bg", SPR + "bg_scan2", (512, 307)),
        spine("tarvo_spine", "Characters/Tarvo/Tarvo", CAR6, 5, active=False),
        node("sticker", comps=[{"type": "StickerGame",
                                "bottomInfo": {"position": [panel_x, 290], "size": [260, 580], "color": "#f4f8ff", "orderInLayer": 1},
                                "startInfo": sticker_info([(Q + p + "_small", s) for (p, _), s in zip(PARTS6, starts6)], 4),
                                "moveInfo": sticker_info([(Q + p, (0, 0)) for p, _ in PARTS6], 6),
                                "endInfo": sticker_info([(Q + p + "_outline", e) for (p, _), e in zip(PARTS6, ends6)], 3)}]),
        node("display", children=[sprite("Sprite", SCAN2 + "Sprites/screen", (DISPLAY_X, 1100), 20),
                                  spine("spine", SCAN2 + "Skeletons/result", (DISPLAY_X, 400), 22, anim=None, active=False)]),
        hint(starts6[0], name="hint_sticker"),
    ])))
    for i, path in enumerate(steps):
        english(path, f"step_{i}")
    return [p.replace(KO, EN, 1) for p in steps], steps


def common_templates():
    made = []
    made.append(save(SCAN1 + "Prefabs/rello_spine", spine("rello_spine", SCAN1 + "Skeletons/rello", (0, 0), 14, scale=None)))
    made.append(save(DRILL + "Prefabs/bolt", node("bolt", children=[
        sprite("sprite", DRILL + "Sprites/bolt_loose", (0, BOLT_BELOW - 5), 6),
        spine("spine", DRILL + "Skeletons/drill_bolt", (0, 0), 4, anim=None, active=False)])))
    made.append(save(DRILL + "Prefabs/drill_prefab", node("drill_prefab", comps=[
        {"type": "SpriteRenderer", "sprite": DRILL + "Sprites/drill_rest", "sortingOrder": 4}])))
    made.append(save(SHOWER + "Prefabs/shower_bg", node("shower_bg", comps=[
        {"type": "SpriteRenderer", "sprite": SHOWER + "Sprites/bg", "sortingOrder": 0}])))
    made.append(save(SHOWER + "Prefabs/shower_soaf", node("shower_soaf", children=[
        sprite("start", SHOWER + "Sprites/soap", (150, 136), 6),
        sprite("move", SHOWER + "Sprites/soap", (150, 136), 9, active=False)])))
    made.append(save(SHOWER + "Prefabs/shower_Shower", node("shower_Shower", children=[
        sprite("pipe", SHOWER + "Sprites/pipe", (162, 560), 4),
        node("Head", (162, 470), children=[node("sprite", (65, 0), 100, comps=[
            {"type": "SpriteRenderer", "sprite": SHOWER + "Sprites/head", "sortingOrder": 5},
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": True}])])])))
    made.append(save(SCAN2 + "Prefabs/scan_2_button", node("scan_2_button", children=[
        sprite("normal", SCAN2 + "Sprites/button", BUTTON6, 0),
        sprite("press", SCAN2 + "Sprites/button_press", BUTTON6, 0, active=False),
        node("hint", active=False, children=[hint((BUTTON6[0] - 20, BUTTON6[1] + 20), name="hand", right_touch=True)])])))
    for path in made:
        english(path, os.path.basename(path))


def run_templates():
    R = RUN + "Sprites/"
    S = RUN + "Skeletons/"
    def body(gravity=70):
        return {"type": "Rigidbody2D", "gravityScale": gravity}
    grounds = []
    for kind in range(1, 6):
        children = [sprite("road", R + f"road_{kind}", (SEG / 2, ROAD), 5),
                    node("physics", comps=[{"type": "PolygonCollider2D", "points": [list(p) for p in road_points(kind)], "friction": 0}])]
        if kind == 5:
            children.append(sprite("arch", R + "finish_arch", (1500, ROAD + 170), 4))
        grounds.append(node(str(kind), children=children))
    collider = {"type": "Repair_Run_Collider"}
    prefabs = node("Prefabs", active=False, children=[
        node("Record", children=[sprite("plate", R + "record", (30, 0), 48), sprite("star", R + "record_star", (-40, 0), 50),
                                 node("Canvas", comps=[{"type": "Canvas", "sortingOrder": 900}], children=[
                                     {"name": "Text", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0.5],
                                                               "anchoredPosition": [800, 550], "sizeDelta": [120, 60]},
                                      "components": [{"type": "Text", "text": "X 0", "fontSize": 40, "bold": True, "alignment": "MiddleLeft",
                                                      "color": "#2b2b3a", "raycastTarget": False}]}])]),
        node("Gage", children=[sprite("bar", R + "gage", (502, 512), 48), sprite("flag", R + "gage_flag", (706, 530), 49),
                               sprite("circle", R + "gage_circle", (319.5, 512), 50)]),
        node("Ground", children=grounds),
        node("star", scale=None, comps=[{"type": "SpriteRenderer", "sprite": R + "star", "sortingOrder": 8, "enabled": False},
                                        body(), {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": True}, collider]),
        node("Item", children=[
            node("boost", comps=[{"type": "SpriteRenderer", "sprite": R + "boost", "sortingOrder": 8}, body(),
                                 {"type": "CircleCollider2D", "radius": 0.28, "isTrigger": True}, collider]),
            node("bomb", comps=[{"type": "SkeletonAnimation", "skeletonData": S + "bomb", "animationName": "1", "loop": True, "sortingOrder": 8},
                                body(), {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": True}, collider]),
            node("jump", comps=[{"type": "SkeletonAnimation", "skeletonData": S + "jump", "animationName": "1", "loop": True, "sortingOrder": 8},
                                # The spring's foot is its origin: the circle sits on it, so it lands standing on the road.
                                body(), {"type": "CircleCollider2D", "radius": 0.3, "offset": [0, 0.3], "isTrigger": True}, collider])]),
        node("Bird", children=[sprite(str(i), R + f"bird_{i}", (0, 0), -22) for i in (1, 2)]),
        node("Cloud", children=[sprite(str(i), R + f"cloud_{i}", (0, 0), -28) for i in (1, 2, 3)]),
        node("Bg", children=[node("Down", children=[sprite(str(k), R + f"bg_down_{k}", (0, 0), -20) for k in range(1, 6)]),
                             node("Up", children=[sprite(str(k), R + f"bg_up_{k}", (0, 0), -30) for k in range(1, 6)]),
                             node("Mountain", children=[sprite(str(k), R + f"bg_mountain_{k}", (0, 0), -25) for k in range(1, 6)])]),
    ])
    # Prefab stars are authored at scale 100, like the code places them.
    for p in prefabs["children"]:
        if p["name"] == "star":
            p["transform"] = {"scale": [100, 100, 1]}
        if p["name"] == "Item":
            for it in p["children"]:
                it["transform"] = {"scale": [200, 200, 1]}
        if p["name"] in ("Bird", "Cloud"):
            for it in p["children"]:
                it["transform"]["scale"] = [100, 100, 1]
    bg = node("Bg", children=[
        node("Down", children=[sprite("1", R + "bg_down_1", (512, 150), -20), sprite("2", R + "bg_down_1", (1536, 150), -20)]),
        node("Up", children=[sprite("1", R + "bg_up_1", (512, 614), -30), sprite("2", R + "bg_up_1", (1536, 614), -30)]),
        node("Mountain", children=[sprite("1", R + "bg_mountain_1", (1024, 330), -25), sprite("2", R + "bg_mountain_1", (3072, 330), -25)]),
    ])
    run = node("Run", comps=[{"type": "Repair_Run", "MAX_CNT": 6, "_maxScale": 1, "_minScale": 0.5}],
               children=[prefabs, bg, node("Ground")])
    path = save(COMMON + "Prefabs/Run", run)
    english(path, "Run")

    def car_part(name, rig, active=True, blink=False):
        comps = [{"type": "SkeletonAnimation", "skeletonData": S + rig, "animationName": "1", "loop": True, "sortingOrder": 10},
                 {"type": "Rigidbody2D", "gravityScale": 70, "angularDrag": 2},
                 {"type": "BoxCollider2D", "size": [2.9, 1.1], "offset": [0, 0.58], "friction": 0}, collider]
        if name == "3":
            comps = comps[:1]
        children = [spine("blink", S + "car_2_blink", (0, 0), 11, scale=1, active=False)] if blink else []
        return node(name, (229, ROAD + 4), 70, comps=comps, children=children, active=active)
    save(HOST + "Prefabs/car", node("Car", children=[car_part("1", "car_1"), car_part("2", "car_2", False, True),
                                                    car_part("3", "car_3", False)]))


def host_templates(en_steps, ko_steps):
    P = HOST + "Prefabs/"
    voices = ["snd_tarvo_sick", "snd_tarvo_yaho", "snd_tarvo_thanks", "snd_tarvo_excited", "snd_rello_excited", "narr_4", "narr_5"]
    effects = ["snd_hammer", "snd_appear", "snd_success_4"]
    def sounds(folder):
        return {"infoList": [{"name": v, "audioClip": folder + GAME + "Sound/" + v} for v in voices] +
                            [{"name": e, "audioClip": HOST + "Sound/" + e} for e in effects]}
    game = node("GameRepairTarvo", comps=[{
        "type": "GameRepairTarvo", "soundObject": sounds(KO), "panel": "#panel", "gameObjTemplateList": ko_steps,
        "characterAnimatorList": [HOST + f"Controllers/{f[0]}" for f in FRIENDS],
        "fakeSprite": SPR + "hammer/cactus", "xSprite": SPR + "hammer/x", "effectSprite": SPR + "hammer/effect",
        "numberSpriteList": [SPR + f"hammer/number_{n}" for n in range(1, 11)], "carObj": P + "car"}],
        children=[node("panel", (-512, -307))])
    save(P + "GameRepairTarvo", game)
    save(EN + GAME + "Prefabs/GameRepairTarvo", {"base": P + "GameRepairTarvo", "name": "GameRepairTarvo", "components": [
        {"type": "GameRepairTarvo", "soundObject": sounds(EN), "gameObjTemplateList": en_steps}]})

    game_scene(HOST, EN + GAME, 6, {"ko": ("화면을 눌러 타르보를 고쳐 줘요!", "타르보가 다 나았어요!"),
                                   "en": ("Tap the screen to fix Tarvo!", "Tarvo is all fixed!")})


def main():
    ch.face_parts()
    t = tarvo_rigs()
    r = rello_rigs()
    scanner_rig()
    drill_rigs()
    result_rig()
    step_backgrounds()
    shower_parts()
    sketch_pictures()
    sticker_pictures()
    sticker_overlay_rig()
    offsets6 = part_stickers(t)
    hammer_pictures()
    scan2_pictures()
    run_pictures()
    item_rigs()
    cards_and_screens(t, r)
    en_steps, ko_steps = step_templates(offsets6)
    common_templates()
    run_templates()
    host_templates(en_steps, ko_steps)


if __name__ == "__main__":
    main()
