#!/usr/bin/env python3
"""Makes the habit line's pictures, skeletons and templates under assets/ (run by hand, commit
the output).

    tools/art/habit.py

The line's four games are the fuel station (HabitFuel), bedtime (HabitSleep), the wake-up
alarm (HabitWakeUp) and the car wash (HabitCarWash). Characters come from the kit
(characters.py; the town cars Vimi, Ponto, Ruva and Olla are kit characters too and are written
to Characters/<Name>/). Each game's pictures go to Game/Habit/<Game>/Sprites/, its skeletons to
Skeletons/ and its templates to Prefabs/; the English templates (Game/Habit_En/<Game>/Prefabs/)
extend the Korean ones through "base" and swap only voices and texts. Pieces the games share
(the hint arrow, bar frames) are in Game/Habit/Common/. The step templates are written here too,
because where a bubble, a wet spot or a nozzle goes follows from the pictures.
"""

import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import characters as ch  # noqa: E402
from svgkit import (EASE, EASE_OUT, OUTLINE, Rig, bounds, card_picture, cloud,  # noqa: E402
                    composite_body, hold, keys, loop_keys, picture, pose_parts, read_picture, screen, sky,
                    step_keys, sun, write_rig)
from templates import game_scene, save as write_template  # noqa: E402

W, H = 1024, 614
COMMON = "Game/Habit/Common/"
COMMON_SPR = COMMON + "Sprites/"
BLIND = "default/blind"
HAND = "default/hand"

# The town cars of the car wash and the fuel station, in card order: card c shows car c + 1.
CARS = ("vimi", "ponto", "ruva", "olla")


def game_dir(game):
    return f"Game/Habit/{game}/"


# ---- Templates ---------------------------------------------------------------------------


def transform(pos=None, scale=None, rot=None):
    t = {}
    if pos is not None:
        t["position"] = [_num(pos[0]), _num(pos[1]), 0]
    if rot is not None:
        t["rotation"] = [0, 0, _num(rot)]
    if scale is not None:
        sx, sy = (scale, scale) if isinstance(scale, (int, float)) else scale
        t["scale"] = [_num(sx), _num(sy), 1]
    return t


def _num(v):
    if isinstance(v, float):
        v = round(v, 3)
        if v == int(v):
            return int(v)
    return v


def node(name, pos=None, scale=None, comps=None, children=None, active=True, rot=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    t = transform(pos, scale, rot)
    if t:
        n["transform"] = t
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def sprite(name, path, pos, order, scale=100, active=True, children=None, rot=None, color=None):
    c = {"type": "SpriteRenderer", "sprite": path, "sortingOrder": order}
    if color:
        c["color"] = color
    return node(name, pos, scale, [c], children, active, rot)


def skel(name, path, pos, order, anim="1", loop=True, scale=100, children=None, active=True, extra=()):
    c = {"type": "SkeletonAnimation", "skeletonData": path, "sortingOrder": order}
    if anim:
        c["animationName"] = anim
        c["loop"] = loop
    return node(name, pos, scale, [c, *extra], children, active)


def hint(pos, order=60, active=True, name="hint"):
    """The pulsing hand that shows a child where to press, until the first press."""
    return node(name, pos, 100, [{"type": "SpriteRenderer", "sprite": HAND, "sortingOrder": order},
                                 {"type": "TouchHint"}], active=active)


def bar(name, pos, frame, fill, order, scale=1, active=True):
    """A progress bar: its frame and, as the child "progress", the fill that MyProgress reveals."""
    return node(name, pos, scale, children=[
        sprite("frame", frame, (0, 0), order),
        node("progress", (0, 0), 100, [{"type": "SpriteRenderer", "sprite": fill, "sortingOrder": order + 1},
                                       {"type": "MyProgress"}]),
    ], active=active)


def audio(name, clip):
    return node(name, comps=[{"type": "AudioSource", "clip": clip}])


def sounds(names, folder):
    return {"infoList": [{"name": n, "audioClip": folder + n} for n in names]}


def host_templates(game, cards, slots, texts):
    """The host "GameScene" in both languages: `cards` card pictures and voices, `slots` slots
    (cards a play-through awards), narrations, opening and ending."""
    game_scene(game_dir(game), f"Game/Habit_En/{game}/", cards, texts, slots=slots)


# ---- Shared pieces -----------------------------------------------------------------------


def common_parts():
    picture(COMMON_SPR + "arrow", 90, 110, f"""
<path d="M27 6 L63 6 L63 52 L84 52 L45 104 L6 52 L27 52 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<path d="M36 16 L36 56" stroke="#fff1a6" stroke-width="6" stroke-linecap="round"/>""", "A big arrow pointing down.")
    picture(COMMON_SPR + "bar_frame", 240, 56, f"""
<rect x="4" y="4" width="232" height="48" rx="24" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>
<rect x="14" y="13" width="212" height="30" rx="15" fill="#e4e9f2"/>""", "A bar's frame; its fill sits inside.")
    picture(COMMON_SPR + "bar_fill", 212, 30, """
<rect x="0" y="0" width="212" height="30" rx="15" fill="#5fd35f"/>
<rect x="10" y="5" width="192" height="7" rx="3.5" fill="#b8f0a8"/>""", "A green bar fill (shown through the stencil from the left).")


def rig_bounds(rig, hide=("shadow",), **pose):
    return bounds(pose_parts(rig, hide=hide, **pose))


def habit_car(key):
    """A town car from the kit with the sleepy face and the everyday animations."""
    rig = ch.town_car(key)
    ch.add_sleepy(rig)
    ch.habit_anims(rig, "car")
    return rig


# ---- Fuel station ------------------------------------------------------------------------

FUEL = game_dir("HabitFuel")
FUEL_SPR, FUEL_SKEL = FUEL + "Sprites/", FUEL + "Skeletons/"
FUEL_GROUND = 96
PUMP_X = 400
# The nozzle hangs on the pump's right side; the child presses it there.
HOLSTER = (506, 300)
# Where each car stops: its back at this x, beside the pump.
CAR_BACK = 520
CAR_START_BACK = 40
RELLO_AT = (936, FUEL_GROUND)
RELLO_SCALE = 75


def fuel_scenery():
    picture(FUEL_SPR + "bg", W, H, "\n".join([
        sky(W, H, "#7fcbff", "#dff4ff", "fuelsky"),
        sun(120, 120), cloud(330, 150, 0.9), cloud(700, 110, 0.7, 0.9),
        # A row of houses and trees far behind.
        '<path d="M0 380 Q120 330 240 372 Q380 320 520 366 Q660 322 800 368 Q920 330 1024 360 L1024 470 L0 470 Z" fill="#a6e08a"/>',
        '<rect x="560" y="300" width="90" height="90" rx="8" fill="#ffe0c2" stroke="#2b2b3a" stroke-width="4"/>'
        '<path d="M550 304 L605 262 L660 304 Z" fill="#ff8a7a" stroke="#2b2b3a" stroke-width="4" stroke-linejoin="round"/>'
        '<rect x="590" y="340" width="30" height="50" rx="6" fill="#c98b4a"/>',
        '<rect x="820" y="310" width="110" height="80" rx="8" fill="#d6e6ff" stroke="#2b2b3a" stroke-width="4"/>'
        '<path d="M808 314 L875 270 L942 314 Z" fill="#6fa8ff" stroke="#2b2b3a" stroke-width="4" stroke-linejoin="round"/>'
        '<rect x="840" y="330" width="26" height="22" rx="4" fill="#ffffff"/><rect x="884" y="330" width="26" height="22" rx="4" fill="#ffffff"/>',
        '<circle cx="740" cy="350" r="34" fill="#5fb845" stroke="#2b2b3a" stroke-width="4"/><rect x="734" y="376" width="12" height="20" fill="#8a5a3c"/>',
        '<circle cx="470" cy="358" r="26" fill="#5fb845" stroke="#2b2b3a" stroke-width="4"/><rect x="465" y="378" width="10" height="16" fill="#8a5a3c"/>',
        # The forecourt.
        '<path d="M0 440 L1024 440 L1024 614 L0 614 Z" fill="#7b808c"/>',
        '<path d="M0 440 L1024 440" stroke="#5a5d68" stroke-width="6"/>',
        '<path d="M30 588 L110 588 M190 588 L270 588 M350 588 L430 588 M510 588 L590 588 M670 588 L750 588 M830 588 L910 588" stroke="#ffffff" stroke-width="7" stroke-linecap="round" opacity="0.8"/>',
        # The pump island behind the pump.
        '<rect x="250" y="438" width="300" height="30" rx="10" fill="#c9d1dc" stroke="#2b2b3a" stroke-width="5"/>',
        '<path d="M262 452 L538 452" stroke="#ffd23f" stroke-width="6" stroke-dasharray="24 16"/>',
        # The canopy over the forecourt, right of the card row.
        '<rect x="300" y="84" width="18" height="360" fill="#e4e9f2" stroke="#2b2b3a" stroke-width="4"/>',
        '<rect x="940" y="84" width="18" height="360" fill="#e4e9f2" stroke="#2b2b3a" stroke-width="4"/>',
        '<rect x="240" y="40" width="784" height="52" rx="12" fill="#ff6b6b" stroke="#2b2b3a" stroke-width="5"/>',
        '<path d="M252 78 L1024 78" stroke="#ffffff" stroke-width="10"/>',
        '<rect x="240" y="84" width="784" height="14" fill="#ffd23f" stroke="#2b2b3a" stroke-width="4"/>',
    ]), "The fuel station: houses behind, a forecourt (cars stand 96 up) and a pump island under a canopy.")

    # The pump stands at x = 400, from the island (150 up) to 480 up.
    picture(FUEL_SPR + "pump", 210, 340, f"""
<rect x="20" y="40" width="170" height="292" rx="22" fill="#ff6b6b" stroke="{OUTLINE}" stroke-width="6"/>
<path d="M36 70 L36 310" stroke="#ff9a9a" stroke-width="8" stroke-linecap="round"/>
<rect x="8" y="6" width="194" height="48" rx="18" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>
<circle cx="105" cy="30" r="14" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="36" y="66" width="138" height="64" rx="14" fill="#2c3566" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M105 168 Q82 196 82 212 Q82 236 105 236 Q128 236 128 212 Q128 196 105 168 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M96 200 Q92 210 96 220" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>
<rect x="182" y="150" width="22" height="46" rx="8" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="30" y="300" width="150" height="24" rx="8" fill="#d94f4f"/>""",
            "The fuel pump: a dark screen for the gauge at the top, a drop sign and the nozzle's holder on the right.")
    picture(FUEL_SPR + "end", 170, 40, f"""
<path d="M10 20 L30 6 L140 6 L160 20 L140 34 L30 34 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round" opacity="0.9"/>
<path d="M44 20 L126 20" stroke="#ffffff" stroke-width="6" stroke-linecap="round" stroke-dasharray="14 10"/>""",
            "A yellow parking mark on the ground where the car stops.")
    picture(FUEL_SPR + "gauge_frame", 170, 54, f"""
<rect x="4" y="4" width="162" height="46" rx="14" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="12" y="12" width="146" height="30" rx="10" fill="#44507f"/>""", "The gauge's frame on the pump screen.")
    picture(FUEL_SPR + "gauge_fill", 146, 30, """
<rect x="0" y="0" width="146" height="30" rx="10" fill="#ffd23f"/>
<rect x="8" y="5" width="130" height="7" rx="3.5" fill="#fff1a6"/>""", "The fuel filling the gauge (through the stencil from the left).")
    picture(FUEL_SPR + "bubble", 110, 74, f"""
<path d="M14 8 L96 8 Q104 8 104 16 L104 52 Q104 60 96 60 L40 60 L24 72 L26 60 L14 60 Q6 60 6 52 L6 16 Q6 8 14 8 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>""",
            "A speech bubble over the nozzle; the fuel drops show in it.")
    drop = "M0 -16 Q-11 -2 -11 5 Q-11 16 0 16 Q11 16 11 5 Q11 -2 0 -16 Z"
    for n in (1, 2, 3):
        xs = {1: [55], 2: [40, 70], 3: [27, 55, 83]}[n]
        body = "\n".join(f'<path transform="translate({x} 34)" d="{drop}" fill="#ffc531" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
                         for x in xs)
        picture(FUEL_SPR + f"level_{n}", 110, 74, body, f"{n} fuel drop{'s' if n > 1 else ''} in the bubble.")


def bezier(p0, p1, p2, t):
    a = (1 - t) ** 2
    b = 2 * (1 - t) * t
    c = t * t
    return (a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1])


def hose_angles(start, end, sag, n, length):
    """World angles of n equal segments of total `length` along a curve from `start` to `end`
    that hangs by `sag` below the straight line (the sag is found so the curve has the
    hose's length)."""
    def curve(s):
        mid = ((start[0] + end[0]) / 2 + sag[0] * s, (start[1] + end[1]) / 2 - sag[1] * s)
        pts = [bezier(start, mid, end, i / 400) for i in range(401)]
        return pts

    def arc(pts):
        return sum(math.dist(pts[i], pts[i + 1]) for i in range(len(pts) - 1))

    lo, hi = 0.0, 4.0
    for _ in range(50):
        m = (lo + hi) / 2
        if arc(curve(m)) < length:
            lo = m
        else:
            hi = m
    pts = curve((lo + hi) / 2)
    # Walk the curve in equal steps.
    seg = length / n
    out, at, acc = [], pts[0], 0.0
    marks = [pts[0]]
    for i in range(len(pts) - 1):
        d = math.dist(pts[i], pts[i + 1])
        while acc + d >= seg * len(marks) and len(marks) <= n:
            f = (seg * len(marks) - acc) / d
            marks.append((pts[i][0] + (pts[i + 1][0] - pts[i][0]) * f, pts[i][1] + (pts[i + 1][1] - pts[i][1]) * f))
        acc += d
    while len(marks) <= n:
        marks.append(pts[-1])
    for i in range(n):
        a, b = marks[i], marks[i + 1]
        out.append(math.degrees(math.atan2(b[1] - a[1], b[0] - a[0])))
    return out


NOZZLE_SEGMENTS = 5
SEG_LEN = 37
HOSE_OUTLET = (-14, 140)


def nozzle_pose(grip, angle, sag):
    """Local rotations of the hose bones and the nozzle for the nozzle's grip at `grip` (rig
    space) pointing its spout at `angle` degrees."""
    socket = (grip[0] - 40 * math.cos(math.radians(angle)), grip[1] - 40 * math.sin(math.radians(angle)))
    world = hose_angles(HOSE_OUTLET, socket, sag, NOZZLE_SEGMENTS, SEG_LEN * NOZZLE_SEGMENTS)
    local, prev = [], 0.0
    for a in world:
        local.append(round(a - prev, 2))
        prev = a
    return local + [round(angle - prev, 2)]


def nozzle_rig():
    picture(FUEL_SPR + "parts/hose", 42, 22, f"""
<rect x="3" y="3" width="36" height="16" rx="8" fill="#3b3f4c" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M10 8 L32 8" stroke="#6b6f7a" stroke-width="3" stroke-linecap="round"/>""", "One piece of the hose; six make it bend.")
    picture(FUEL_SPR + "parts/nozzle", 100, 70, f"""
<path d="M6 30 L44 26 L58 30 L88 44 Q96 48 92 54 Q88 60 80 56 L56 46 L44 50 L14 52 Q4 52 4 42 Q4 32 6 30 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M18 52 Q18 66 30 66 L42 66 Q50 66 48 56" fill="none" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"/>
<path d="M14 34 L42 32" stroke="#fff1a6" stroke-width="5" stroke-linecap="round"/>""",
            "The nozzle: its hose goes in on the left, the spout points right.")
    picture(FUEL_SPR + "parts/flow", 30, 40, f"""
<path d="M15 4 Q6 18 6 24 Q6 34 15 34 Q24 34 24 24 Q24 18 15 4 Z" fill="#ffc531" stroke="{OUTLINE}" stroke-width="3"/>""",
            "A drop of fuel at the spout.")
    rig = Rig()
    rig.bone("root")
    rig.bone("bone9", "root", 60, 120)
    parent = "root"
    x, y = HOSE_OUTLET
    for i in range(NOZZLE_SEGMENTS):
        rig.bone(f"hose_{i}", parent, x, y)
        rig.slot(f"hose_{i}", f"hose_{i}", "hose", hose=(FUEL_SPR + "parts/hose", {"x": SEG_LEN / 2, "scaleX": (SEG_LEN + 6) / 42}))
        parent, x, y = f"hose_{i}", SEG_LEN, 0
    rig.bone("nozzle", parent, SEG_LEN, 0)
    rig.bone("flow", "nozzle", 92, -8)
    rig.slot("nozzle", "nozzle", "nozzle", nozzle=(FUEL_SPR + "parts/nozzle", {"x": 40, "y": -8}))
    rig.slot("flow", "flow", "flow", color="#ffffff00", flow=FUEL_SPR + "parts/flow")

    hang = nozzle_pose((0, 0), -80, (60, 40))
    lifted = nozzle_pose((50, 40), -45, (40, 30))
    out = nozzle_pose((72, -52), -40, (30, 20))

    def pose_keys(times, poses, curve=EASE):
        tl = {}
        for i in range(NOZZLE_SEGMENTS + 1):
            name = f"hose_{i}" if i < NOZZLE_SEGMENTS else "nozzle"
            tl[name] = {"rotate": keys(times, [p[i] for p in poses], curve)}
        return tl

    def set_first(pose):
        # The setup pose is the hanging one.
        for i in range(NOZZLE_SEGMENTS + 1):
            name = f"hose_{i}" if i < NOZZLE_SEGMENTS else "nozzle"
            rig.bone_named(name)["rotation"] = pose[i]

    set_first(hang)
    zero = [0] * (NOZZLE_SEGMENTS + 1)
    d = 1.6
    sway = [0] * NOZZLE_SEGMENTS + [3]
    rig.anims["hang"] = {"duration": d, "bones": {**pose_keys([0, d / 2, d], [zero, sway, zero]),
                                                  "bone9": {"scale": hold([0, 0])}},
                         "slots": {"flow": {"alpha": hold(0)}}}
    rel = lambda p: [round(a - b, 2) for a, b in zip(p, hang)]  # noqa: E731
    d = 0.7
    rig.anims["lift"] = {"duration": d, "bones": {**pose_keys([0, 0.35, d], [zero, rel(lifted), rel(out)]),
                                                  "bone9": {"scale": keys([0, 0.45, 0.6, d], [[0, 0], [0, 0], [1.15, 1.15], [1, 1]])}},
                         "slots": {"flow": {"alpha": hold(0)}}}
    d = 0.6
    pump = rel(out)
    pulse = [a + (2 if i == NOZZLE_SEGMENTS else 0) for i, a in enumerate(pump)]
    rig.anims["pump"] = {"duration": d, "bones": {**pose_keys([0, d / 2, d], [pump, pulse, pump]),
                                                  "bone9": {"scale": hold([1, 1])},
                                                  "flow": {"translate": keys([0, d], [[0, 0], [6, -16]], None)}},
                         "slots": {"flow": {"alpha": keys([0, 0.1, 0.45, d], [0, 1, 1, 0])}}}
    d = 0.7
    rig.anims["back"] = {"duration": d, "bones": {**pose_keys([0, 0.35, d], [rel(out), rel(lifted), zero]),
                                                  "bone9": {"scale": keys([0, 0.15], [[1, 1], [0, 0]])}},
                         "slots": {"flow": {"alpha": hold(0)}}}
    write_rig(rig, FUEL_SKEL + "oil", {"1": "hang", "2": "lift", "3": "pump", "4": "back"})
    return rig


def fuel_cars():
    """Each car twice: driving in ("1" idle, "2" drive, "3" full) and at the pump ("1" idle,
    "2" drinking, "3" full). Returns the rigs by key."""
    rigs = {}
    for key in CARS:
        rig = habit_car(key)
        rigs[key] = rig
        write_rig(rig, FUEL_SKEL + f"{key}_in", {"1": "idle", "2": "drive", "3": "full"})
        write_rig(rig, FUEL_SKEL + f"{key}_fill", {"1": "idle", "2": "gulp", "3": "full"})
    return rigs


def car_back(rig):
    x0, _, _, _ = rig_bounds(rig)
    return x0


def fuel_step(index, rigs, rello):
    """Steps 0 and 2 drive car 2k + step / 2 + 1 in; steps 1 and 3 fill it up."""
    even = index % 2 == 0
    cars = []
    for i, key in enumerate(CARS):
        rig = rigs[key]
        stop_x = CAR_BACK - car_back(rig)
        x0, _, x1, y1 = rig_bounds(rig)
        if even:
            start_x = CAR_START_BACK - x0
            cars.append(node(str(i + 1), active=False, children=[
                skel("spine", FUEL_SKEL + f"{key}_in", (start_x, FUEL_GROUND), 30),
                sprite("end", FUEL_SPR + "end", (stop_x + (x0 + x1) / 2, FUEL_GROUND - 4), 12),
                hint((start_x + (x0 + x1) / 2 + 30, FUEL_GROUND + y1 * 0.45), 70),
            ]))
        else:
            cars.append(node(str(i + 1), active=False, children=[
                skel("spine", FUEL_SKEL + f"{key}_fill", (stop_x, FUEL_GROUND), 30),
            ]))
    children = [
        sprite("bg", FUEL_SPR + "bg", (W / 2, H / 2), 0),
        sprite("pump", FUEL_SPR + "pump", (PUMP_X, 150 + 170), 10),
        node("car", children=cars),
        skel("character", "Characters/Rello/Rello", RELLO_AT, 25, scale=(-RELLO_SCALE, RELLO_SCALE)),
    ]
    if even:
        # Above the cars' roofs, beside the ice-cream van's cone.
        children.append(sprite("arrow", COMMON_SPR + "arrow", (236, 372), 80, active=False))
    else:
        level = [sprite(str(n), FUEL_SPR + f"level_{n}", (0, 0), 56, scale=1, active=False) for n in (1, 2, 3)]
        children += [
            node("progress", (PUMP_X, 150 + 170 + 72), children=[
                sprite("frame", FUEL_SPR + "gauge_frame", (0, 0), 14),
                node("progress", (0, 0), 100, [{"type": "SpriteRenderer", "sprite": FUEL_SPR + "gauge_fill", "sortingOrder": 15},
                                               {"type": "MyProgress"}]),
            ]),
            skel("oil", FUEL_SKEL + "oil", HOLSTER, 40, children=[
                node("bone", (1.2, 1.5), 0, children=[sprite("bone", FUEL_SPR + "bubble", (0, 0), 55, scale=1, children=level)]),
            ]),
            # Beside the hose, pointing down at the nozzle's grip.
            sprite("arrow", COMMON_SPR + "arrow", (HOLSTER[0] + 100, HOLSTER[1] + 70), 80, active=False, rot=-40),
            hint((HOLSTER[0] + 34, HOLSTER[1] - 26), 70),
        ]
    return node(f"step_{index}", children=children)


def fuel_templates(rigs, rello):
    for i in range(4):
        write_template(FUEL + f"Prefabs/step_{i}", fuel_step(i, rigs, rello))
    names = ["narr_1", "narr_2", "snd_rello_excited", "snd_rello_smile"]
    effects = ["snd_in", "snd_oil"]
    game = {"type": "GameFuel",
            "soundObject": {"infoList": [{"name": n, "audioClip": FUEL + "Sound/" + n} for n in names] +
                            [{"name": n, "audioClip": FUEL + "Sound/" + n} for n in effects]},
            "characterSndList": [FUEL + f"Sound/car_{i}" for i in range(4)],
            "panel": "#panel",
            "gameObjTemplateList": [FUEL + f"Prefabs/step_{i}" for i in range(4)]}
    write_template(FUEL + "Prefabs/GameHabitFuel", {
        "name": "GameHabitFuel", "components": [game],
        "children": [{"name": "panel", "transform": {"position": [-W / 2, -H / 2, 0]}}]})
    en = "Game/Habit_En/HabitFuel/"
    write_template(en + "Prefabs/GameHabitFuel", {
        "base": FUEL + "Prefabs/GameHabitFuel", "name": "GameHabitFuel",
        "components": [{"type": "GameFuel",
                        "soundObject": {"infoList": [{"name": n, "audioClip": en + "Sound/" + n} for n in names] +
                                        [{"name": n, "audioClip": FUEL + "Sound/" + n} for n in effects]},
                        "characterSndList": [en + f"Sound/car_{i}" for i in range(4)]}]})
    host_templates("HabitFuel", 4, 2, {"ko": ("화면을 눌러 주유소에 가요!", "연료를 가득 넣었어요!"),
                                       "en": ("Tap to visit the fuel station!", "Full tanks, well done!")})


def fuel_pictures(rigs, rello):
    happy = {"show": ch.happy_face(), "hide": ("shadow",)}
    drop = ('<path transform="translate(250 96) scale(2.2)" d="M0 -16 Q-11 -2 -11 5 Q-11 16 0 16 Q11 16 11 5 Q11 -2 0 -16 Z" '
            f'fill="#ffc531" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>')
    for i, key in enumerate(CARS):
        card_picture(FUEL_SPR + f"card_{i}", ["#fff1b8", "#d9f7e6", "#ffe0e0", "#eee4ff"][i], "#ffffff",
                     [(rigs[key], 160, 330, 0.9, happy)], drop, f"Card {i}: {key.title()} with a full tank.")
    screen(FUEL_SPR + "opening", FUEL_SPR + "bg",
                   [(rigs["vimi"], 200, FUEL_GROUND, 0.9, False, {"hide": ("shadow",)}),
                    (rigs["ruva"], 560, FUEL_GROUND, 0.9, False, {"hide": ("shadow",)}),
                    (rello, 880, FUEL_GROUND, 0.8, True, {"show": {"mouth": "cheer"}, "hide": ("shadow",)})],
                   "", "Opening: two cars drive up to the fuel station where Rello waits.")
    screen(FUEL_SPR + "ending", FUEL_SPR + "bg",
                   [(rigs["ponto"], 230, FUEL_GROUND, 0.9, False, happy),
                    (rigs["olla"], 560, FUEL_GROUND, 0.9, False, happy),
                    (rello, 880, FUEL_GROUND, 0.8, True, happy)],
                   "", "Ending: cars with full tanks and a cheering Rello.")


def fuel(rello):
    fuel_scenery()
    nozzle_rig()
    rigs = fuel_cars()
    fuel_templates(rigs, rello)
    fuel_pictures(rigs, rello)
    return rigs


# ---- Bedtime ------------------------------------------------------------------------------

SLEEP = game_dir("HabitSleep")
SLEEP_SPR, SLEEP_SKEL = SLEEP + "Sprites/", SLEEP + "Skeletons/"
# Where each scene's light switch is (the game's table, by character number).
SWITCH = {1: (392, 507), 2: (915, 467), 3: (335, 506), 4: (640, 512), 5: (192, 312), 6: (843, 470)}
# The mattress top: where the sleepers stand.
MATTRESS = 175
NIGHT = (0x2c, 0x35, 0x66)
# The moonlit colour every part of a sleeper takes as the light goes off.
MOONLIT = "#aab3e8"

# Per scene: the sleeper (kit rig, scale, flipped), the bed (left, right, head end), wall and
# blanket colours, the window (scenes 2 to 6) and how far below the switch the lamp is drawn
# (the lamps high on the left stay clear of the card row).
ROOMS = {
    1: dict(who="tarvo", shelf=(90, 250), scale=0.9, flip=False, bed=(500, 960, "right"), wall="#c9f2e3", spot="#b2e8d3",
            blanket="#ff9f6b", window=None, lamp_dy=-20),
    2: dict(who="skeen", shelf=(150, 190), scale=0.8, flip=False, bed=(70, 540, "right"), wall="#ffe2c9", spot="#ffd2ad",
            blanket="#7cc8ff", window=(690, 380), lamp_dy=0),
    3: dict(who="corra", shelf=(560, 190), scale=0.95, flip=False, bed=(480, 940, "right"), wall="#e6dcff", spot="#d7c8ff",
            blanket="#ffd166", window=(150, 400), lamp_dy=-20),
    4: dict(who="dunmo", shelf=(560, 300), scale=0.8, flip=False, bed=(60, 500, "right"), wall="#d2ecff", spot="#bde0ff",
            blanket="#9be27a", window=(820, 390), lamp_dy=-16),
    5: dict(who="pipsa", shelf=(600, 250), scale=1.3, flip=True, bed=(230, 680, "left"), at=350, wall="#ffdcea", spot="#ffc9de",
            blanket="#b48cff", window=(860, 400), lamp_dy=0),
    6: dict(who="rello", shelf=(860, 330), scale=0.8, flip=False, bed=(70, 520, "right"), wall="#fff3bf", spot="#ffe98f",
            blanket="#ff8fb8", window=(650, 390), lamp_dy=0),
}
SLEEPER_NAMES = {"tarvo": "Tarvo", "skeen": "Skeen", "corra": "Corra", "dunmo": "Dunmo", "pipsa": "Pipsa",
                 "rello": "Rello"}


def night(body, k=0.62, to=NIGHT):
    """The same drawing in the dark: every colour mixed towards the night blue."""
    def mix(m):
        h = m.group(1)
        if len(h) == 3:
            h = "".join(c * 2 for c in h)
        rgb = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
        return "#" + "".join(f"{round(c * (1 - k) + t * k):02x}" for c, t in zip(rgb, to))
    return re.sub(r"#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})(?![0-9a-fA-F])", mix, body)


def bed_svg(x0, x1, head, wood="#c98b4a", sheet="#ffffff"):
    top = H - MATTRESS
    hx = x0 if head == "left" else x1 - 30
    fx = x1 - 26 if head == "left" else x0
    px = x0 + 30 if head == "left" else x1 - 150
    return "".join([
        f'<rect x="{x0 + 16}" y="{top + 30}" width="{x1 - x0 - 32}" height="40" rx="8" fill="{wood}" stroke="{OUTLINE}" stroke-width="5"/>',
        f'<rect x="{x0 + 24}" y="{top + 66}" width="16" height="44" rx="4" fill="{wood}" stroke="{OUTLINE}" stroke-width="4"/>',
        f'<rect x="{x1 - 40}" y="{top + 66}" width="16" height="44" rx="4" fill="{wood}" stroke="{OUTLINE}" stroke-width="4"/>',
        f'<rect x="{x0 + 10}" y="{top}" width="{x1 - x0 - 20}" height="38" rx="16" fill="{sheet}" stroke="{OUTLINE}" stroke-width="5"/>',
        f'<rect x="{hx}" y="{top - 150}" width="30" height="240" rx="14" fill="{wood}" stroke="{OUTLINE}" stroke-width="5"/>',
        f'<circle cx="{hx + 15}" cy="{top - 150}" r="20" fill="{wood}" stroke="{OUTLINE}" stroke-width="5"/>',
        f'<rect x="{fx}" y="{top - 50}" width="26" height="140" rx="12" fill="{wood}" stroke="{OUTLINE}" stroke-width="5"/>',
        f'<rect x="{px}" y="{top - 34}" width="120" height="44" rx="22" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5"/>',
    ])


def room_svg(n):
    r = ROOMS[n]
    wall, spot = r["wall"], r["spot"]
    dots = "".join(f'<circle cx="{40 + 90 * i + (45 if j % 2 else 0)}" cy="{40 + 80 * j}" r="9" fill="{spot}"/>'
                   for i in range(12) for j in range(6))
    x0, x1, head = r["bed"]
    rug_x = (x0 + x1) / 2
    sx, sy = r["shelf"]
    toys = (f'<rect x="{sx}" y="{sy}" width="120" height="12" rx="5" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<rect x="{sx + 12}" y="{sy - 44}" width="22" height="44" rx="4" fill="#ff6b6b" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<rect x="{sx + 36}" y="{sy - 36}" width="18" height="36" rx="4" fill="#4fb3ff" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<circle cx="{sx + 88}" cy="{sy - 20}" r="20" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<path d="M{sx + 70} {sy - 20} Q{sx + 88} {sy - 36} {sx + 106} {sy - 20}" fill="none" stroke="#ff8a3d" stroke-width="4"/>')
    parts = [
        f'<rect width="{W}" height="{H}" fill="{wall}"/>', dots,
        f'<rect x="0" y="{H - 160}" width="{W}" height="160" fill="#e0b07a"/>',
        "".join(f'<path d="M{x} {H - 160} L{x - 40} {H}" stroke="#c9945c" stroke-width="4"/>' for x in range(60, 1100, 110)),
        f'<rect x="0" y="{H - 172}" width="{W}" height="16" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>',
        f'<ellipse cx="{rug_x}" cy="{H - 40}" rx="230" ry="26" fill="#ffffff" opacity="0.55"/>',
        toys,
    ]
    if n == 5:
        # The bedside table under the lamp.
        parts.append(f'<rect x="122" y="{H - 212}" width="140" height="18" rx="6" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="5"/>'
                     f'<rect x="136" y="{H - 196}" width="112" height="74" rx="8" fill="#e0a86a" stroke="{OUTLINE}" stroke-width="5"/>'
                     f'<circle cx="192" cy="{H - 160}" r="6" fill="{OUTLINE}"/>'
                     f'<rect x="140" y="{H - 124}" width="14" height="40" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="4"/>'
                     f'<rect x="230" y="{H - 124}" width="14" height="40" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="4"/>')
    parts.append(bed_svg(x0, x1, head))
    return "\n".join(parts)


def window_svg(on):
    """A window with curtains, 200 x 220: the evening sky, or (dimmed like the room) the night
    with a bright moon and stars."""
    if on:
        sky_fill = ('<defs><linearGradient id="dusk" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7f8fe0"/>'
                    '<stop offset="1" stop-color="#ffb38a"/></linearGradient></defs>'
                    '<rect x="20" y="20" width="160" height="180" fill="url(#dusk)"/>'
                    + cloud(80, 150, 0.5, 0.8))
    else:
        sky_fill = ('<rect x="20" y="20" width="160" height="180" fill="#1d2450"/>'
                    '<circle cx="120" cy="70" r="28" fill="#fff3b0"/><circle cx="108" cy="62" r="24" fill="#1d2450"/>'
                    + "".join(f'<path transform="translate({x} {y}) scale(0.6)" d="M0 -16 L5 -5 L16 -4 L8 4 L10 16 L0 10 L-10 16 L-8 4 L-16 -4 L-5 -5 Z" fill="#fff3b0"/>'
                              for x, y in ((50, 60), (70, 130), (150, 150), (40, 175), (160, 110))))
    frame_back = f'<rect x="6" y="6" width="188" height="208" rx="14" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>'
    frame = "\n".join([
        f'<path d="M100 20 L100 200 M20 110 L180 110" stroke="#ffffff" stroke-width="8"/>',
        f'<path d="M10 8 Q48 60 34 214 L6 214 L6 8 Z" fill="#ff9fb6" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>',
        f'<path d="M190 8 Q152 60 166 214 L194 214 L194 8 Z" fill="#ff9fb6" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>',
    ])
    if not on:
        frame_back, frame = night(frame_back), night(frame)
    return "\n".join([frame_back, sky_fill, frame])


def lamp_svg(n, on):
    """A wall lamp, 110 x 120, its shade's centre at (55, 50)."""
    shade = "#ffe066" if on else "#7a7f9c"
    glow = ('<circle cx="55" cy="56" r="52" fill="#fff3b0" opacity="0.55"/>'
            '<circle cx="55" cy="56" r="36" fill="#fff7cc" opacity="0.7"/>') if on else ""
    shapes = {
        1: f'<path d="M22 70 Q22 22 55 22 Q88 22 88 70 Z" fill="{shade}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>',
        2: f'<circle cx="55" cy="50" r="30" fill="{shade}" stroke="{OUTLINE}" stroke-width="5"/>',
        3: f'<path d="M55 16 L64 40 L90 42 L70 58 L77 84 L55 70 L33 84 L40 58 L20 42 L46 40 Z" fill="{shade}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>',
        4: f'<path d="M70 18 Q40 24 40 52 Q40 82 72 86 Q50 72 50 52 Q50 30 70 18 Z" fill="{shade}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>',
        6: f'<path d="M26 76 L38 26 L72 26 L84 76 Z" fill="{shade}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>',
    }
    bracket = (f'<rect x="45" y="84" width="20" height="30" rx="6" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="4"/>'
               f'<path d="M55 84 L55 72" stroke="{OUTLINE}" stroke-width="5"/>')
    return glow + bracket + shapes[n]


def table_lamp():
    """Scene 5's lamp on the bedside table: "1" lit (a warm glow that breathes), "2" off with a
    little moon night light glowing."""
    picture(SLEEP_SPR + "parts/lamp_base", 70, 120, f"""
<rect x="29" y="6" width="12" height="92" rx="5" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M8 112 Q8 94 35 94 Q62 94 62 112 Z" fill="#ff8fb8" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>""",
            "The lamp's stand.")
    for name, fill in (("shade_on", "#ffe066"), ("shade_off", "#7a7f9c")):
        picture(SLEEP_SPR + f"parts/lamp_{name}", 120, 80, f"""
<path d="M26 6 L94 6 L114 72 L6 72 Z" fill="{fill}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M34 16 L86 16" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.6"/>""",
                "The lamp's shade, lit." if name == "shade_on" else "The lamp's shade, off.")
    picture(SLEEP_SPR + "parts/lamp_glow", 240, 200, """
<ellipse cx="120" cy="100" rx="116" ry="96" fill="#fff3b0" opacity="0.45"/>
<ellipse cx="120" cy="100" rx="70" ry="60" fill="#fff7cc" opacity="0.6"/>""", "The warm glow round the lit shade.")
    picture(SLEEP_SPR + "parts/moon_light", 60, 60, f"""
<circle cx="30" cy="30" r="26" fill="#fff3b0" opacity="0.5"/>
<path d="M36 12 Q18 16 18 32 Q18 48 38 50 Q26 42 26 32 Q26 20 36 12 Z" fill="#fff3b0" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>""",
            "A little moon night light.")
    rig = Rig()
    rig.bone("root")
    rig.bone("stand", "root", 0, 58)
    rig.bone("shade", "root", 0, 110)
    rig.bone("glow", "root", 0, 110)
    rig.bone("moon", "root", 44, 20)
    rig.slot("glow", "glow", "glow", glow=SLEEP_SPR + "parts/lamp_glow")
    rig.slot("stand", "stand", "stand", stand=SLEEP_SPR + "parts/lamp_base")
    rig.slot("shade", "shade", "on", on=SLEEP_SPR + "parts/lamp_shade_on", off=SLEEP_SPR + "parts/lamp_shade_off")
    rig.slot("moon", "moon", "moon", color="#ffffff00", moon=SLEEP_SPR + "parts/moon_light")
    d = 2.0
    rig.anims["lit"] = {"duration": d, "bones": {"glow": {"scale": keys([0, d / 2, d], [[1, 1], [1.06, 1.06], [1, 1]])},
                                                 "moon": {"scale": hold([1, 1])}},
                        "slots": {"glow": {"alpha": keys([0, d / 2, d], [0.85, 1, 0.85])}, "shade": {"attachment": hold("on")},
                                  "moon": {"alpha": hold(0)}}}
    rig.anims["off"] = {"duration": d, "bones": {"glow": {"scale": hold([1, 1])},
                                                 "moon": {"scale": keys([0, d / 2, d], [[1, 1], [1.1, 1.1], [1, 1]])}},
                        "slots": {"glow": {"alpha": hold(0)}, "shade": {"attachment": hold("off")},
                                  "moon": {"alpha": keys([0, d / 2, d], [0.8, 1, 0.8])}}}
    write_rig(rig, SLEEP_SKEL + "lamp", {"1": "lit", "2": "off"})


KIT_FRAMES = {"tarvo": "truck", "skeen": "heli", "corra": "van", "dunmo": "truck", "pipsa": "car", "rello": "robot"}


def kit_rig(key):
    return {"tarvo": ch.tarvo, "skeen": ch.skeen, "corra": ch.corra, "dunmo": ch.dunmo, "pipsa": ch.pipsa,
            "rello": ch.rello}[key]()


def in_bed(base, key, frame, colour, path):
    """A character in bed: its blanket (picture `path`) in front of it, the sleepy face and the
    everyday animations."""
    rig = base.copy()
    rig.anims = {}
    if not rig.has_slot("zzz"):
        ch.add_sleepy(rig)
    x0, y0, x1, y1 = rig_bounds(rig, hide=("shadow", "zzz"))
    top = max(64, (y1 - y0) * 0.3)
    w, h = round((x1 - x0) * 1.12), round(top + 40)
    picture(path, w, h, f"""
<path d="M8 22 Q{w / 2} 2 {w - 8} 22 L{w - 4} {h - 10} Q{w / 2} {h + 2} 4 {h - 10} Z" fill="{colour}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M14 30 Q{w / 2} 12 {w - 14} 30" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round" opacity="0.7"/>
""" + "".join(f'<circle cx="{round(w * f)}" cy="{round(h * 0.62)}" r="7" fill="#ffffff" opacity="0.6"/>' for f in (0.2, 0.4, 0.6, 0.8)),
            f"{key.title()}'s blanket.")
    rig.bone("blanket", "root", round((x0 + x1) / 2), round(top / 2 - 20))
    zzz = next(i for i, s in enumerate(rig.slots) if s["name"] == "zzz")
    rig.slot("blanket", "blanket", "blanket", blanket=path)
    rig.slots.insert(zzz, rig.slots.pop())
    ch.habit_anims(rig, frame)
    return rig


def sleeper(key):
    """A kit character in bed for bedtime; "3" and "4" take the moonlit colour as the room
    goes dark."""
    colour = next(r["blanket"] for r in ROOMS.values() if r["who"] == key)
    rig = in_bed(kit_rig(key), key, KIT_FRAMES[key], colour, SLEEP_SPR + f"parts/blanket_{key}")
    for name in ("doze", "asleep"):
        anim = rig.anims[name]
        for s in rig.slots:
            setup = s.get("color", "#ffffffff")
            alpha = setup[7:9] if len(setup) == 9 else "ff"
            lit = "#ffffff" + alpha
            dark = MOONLIT + alpha
            tl = keys([0, 0.3], [lit, dark]) if name == "doze" else hold(dark)
            anim.setdefault("slots", {}).setdefault(s["name"], {})["color"] = tl
    write_rig(rig, SLEEP_SKEL + f"{key}_bed", {"1": "rest", "2": "yawn", "3": "doze", "4": "asleep"})
    return rig


def sleep_scene(n, rig):
    r = ROOMS[n]
    spr = SLEEP_SPR + f"room_{n}/"
    body = room_svg(n)
    picture(spr + "bg_on", W, H, body, f"Scene {n}: the bedroom, lit.")
    picture(spr + "bg_off", W, H, night(body), f"Scene {n}: the bedroom at night.")
    children = [node("bg", children=[sprite("on", spr + "bg_on", (W / 2, H / 2), 0),
                                     sprite("off", spr + "bg_off", (W / 2, H / 2), 0, active=False)])]
    if r["window"]:
        wx, wy = r["window"]
        picture(spr + "window_on", 200, 220, window_svg(True), "The window in the evening.")
        picture(spr + "window_off", 200, 220, window_svg(False), "The window at night: the moon and stars.")
        children.append(node("sub", children=[sprite("on", spr + "window_on", (wx, wy), 2),
                                              sprite("off", spr + "window_off", (wx, wy), 2, active=False)]))
    sx, sy = SWITCH[n]
    if n == 5:
        children.append(skel("light", SLEEP_SKEL + "lamp", (sx, sy - 110), 6))
    else:
        ly = sy + r["lamp_dy"]
        picture(spr + "lamp_on", 110, 120, lamp_svg(n, True), "The lamp, lit.")
        picture(spr + "lamp_off", 110, 120, night(lamp_svg(n, False), 0.35), "The lamp, off.")
        children.append(node("light", children=[sprite("on", spr + "lamp_on", (sx, ly - 10), 6),
                                                sprite("off", spr + "lamp_off", (sx, ly - 10), 6, active=False)]))
    x0, x1, head = r["bed"]
    k = r["scale"] * 100
    bx0, _, bx1, _ = rig_bounds(rig)
    # The sleeper's front (its face) towards the pillow at the head end.
    inset = r.get("inset", 50)
    if "at" in r:
        # Pipsa lies close to her bedside lamp: a tap on it makes her yawn first.
        cx = r["at"]
        scale = (-k, k) if r["flip"] else (k, k)
    elif r["flip"]:
        cx = x0 + inset + bx1 * r["scale"]
        scale = (-k, k)
    else:
        cx = x1 - inset - bx1 * r["scale"]
        scale = (k, k)
    children.append(skel("spine", SLEEP_SKEL + f"{r['who']}_bed", (cx, MATTRESS), 20, scale=scale))
    children.append(hint((sx + 34, sy - 44), 70))
    sound = SLEEP + "Sound/"
    children.append(node("Sound", children=[audio("1", sound + f"yawn_{n}"), audio("2", sound + f"night_{n}")]))
    write_template(SLEEP + f"Prefabs/{n}", node(str(n), children=children))
    en = f"Game/Habit_En/HabitSleep/"
    write_template(en + f"Prefabs/{n}", {
        "base": SLEEP + f"Prefabs/{n}", "name": str(n),
        "overrides": {f"Sound/{i}": {"components": [{"type": "AudioSource", "clip": en + f"Sound/{v}_{n}"}]}
                      for i, v in (("1", "yawn"), ("2", "night"))}})


def sleep_templates():
    folder = {"ko": SLEEP, "en": "Game/Habit_En/HabitSleep/"}
    write_template(SLEEP + "Prefabs/GameHabitSleep", {
        "name": "GameHabitSleep",
        "components": [{"type": "GameSleep", "soundObject": sounds(["narr"], SLEEP + "Sound/"), "panel": "#panel",
                        "gameObjTemplateList": [SLEEP + f"Prefabs/{n}" for n in range(1, 7)]}],
        "children": [{"name": "panel", "transform": {"position": [-W / 2, -H / 2, 0]}}]})
    en = folder["en"]
    write_template(en + "Prefabs/GameHabitSleep", {
        "base": SLEEP + "Prefabs/GameHabitSleep", "name": "GameHabitSleep",
        "components": [{"type": "GameSleep", "soundObject": sounds(["narr"], en + "Sound/"),
                        "gameObjTemplateList": [en + f"Prefabs/{n}" for n in range(1, 7)]}]})
    host_templates("HabitSleep", 6, 6, {"ko": ("화면을 눌러 잠잘 시간이에요!", "모두 잘 자요!"),
                                       "en": ("Tap, it's time for bed!", "Good night, everyone!")})


def sleep_pictures(rigs):
    asleep = {"show": {"eye_l": "closed", "eye_r": "closed", "mouth": "sleep"}, "alphas": {"zzz": 1.0}, "hide": ("shadow",)}
    sky = ('<circle cx="250" cy="70" r="34" fill="#fff3b0"/><circle cx="236" cy="60" r="30" fill="#3d4a8a"/>'
           + "".join(f'<circle cx="{x}" cy="{y}" r="4" fill="#fff3b0"/>' for x, y in ((60, 120), (110, 60), (180, 110), (290, 160), (40, 200))))
    for n in range(1, 7):
        key = ROOMS[n]["who"]
        _, _, _, y1 = rig_bounds(rigs[key])
        s = min(0.95, 230 / max(200, y1) * (1.0 if key != "pipsa" else 1.2))
        card_picture(SLEEP_SPR + f"card_{n - 1}", "#3d4a8a", "#5a68b0", [(rigs[key], 160, 340, s, asleep)], sky,
                     f"Card {n - 1}: {SLEEPER_NAMES[key]} fast asleep.")
    screen(SLEEP_SPR + "opening", SLEEP_SPR + "room_6/bg_on",
                   [(rigs["rello"], 300, MATTRESS, 0.8, False, {"show": {"mouth": "yawn", "eye_l": "sleepy", "eye_r": "sleepy"}, "hide": ("shadow",)})],
                   "", "Opening: Rello yawning in a lit bedroom.")
    screen(SLEEP_SPR + "ending", SLEEP_SPR + "room_1/bg_off",
                   [(rigs["tarvo"], 720, MATTRESS, 0.9, False, asleep)], "",
                   "Ending: Tarvo fast asleep in the dark room.")


def bedtime():
    table_lamp()
    rigs = {}
    for n in range(1, 7):
        key = ROOMS[n]["who"]
        rigs[key] = sleeper(key)
        sleep_scene(n, rigs[key])
    sleep_templates()
    sleep_pictures(rigs)


# ---- Wake-up ------------------------------------------------------------------------------

WAKE = game_dir("HabitWakeUp")
WAKE_SPR, WAKE_SKEL = WAKE + "Sprites/", WAKE + "Skeletons/"
# The room is taller than the screen: it starts this far down, showing the clock high on its
# wall at (512, 384), and slides up to show the beds.
ROOM_RISE = 300
ROOM_H = H + ROOM_RISE
CLOCK_AT = (512, 384 + ROOM_RISE)
WAKE_MATTRESS = 150
WAKE_BEDS = (136, 382, 640, 888)
BEDROOMS = {
    0: dict(cars=("tarvo", "corra", "dunmo", "pipsa"), wall="#d6ecff", spot="#c2e0ff",
            blankets=("#ff9f6b", "#ffd166", "#9be27a", "#b48cff"), clock="#ff6b6b"),
    1: dict(cars=CARS, wall="#e4f7d2", spot="#d2efb8",
            blankets=("#ff8fb8", "#7cc8ff", "#ffd166", "#9be27a"), clock="#4fb3ff"),
}


def wake_room(k):
    b = BEDROOMS[k]
    wall, spot = b["wall"], b["spot"]
    h = ROOM_H
    dots = "".join(f'<circle cx="{40 + 90 * i + (45 if j % 2 else 0)}" cy="{40 + 80 * j}" r="9" fill="{spot}"/>'
                   for i in range(12) for j in range(10))
    floor_top = h - 120
    parts = [f'<rect width="{W}" height="{h}" fill="{wall}"/>', dots,
             # The clock's shelf and the morning windows high on the wall.
             f'<rect x="402" y="{h - CLOCK_AT[1] + 62}" width="220" height="18" rx="6" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="5"/>',
             f'<path d="M430 {h - CLOCK_AT[1] + 80} L450 {h - CLOCK_AT[1] + 110} M594 {h - CLOCK_AT[1] + 80} L574 {h - CLOCK_AT[1] + 110}" stroke="#c98b4a" stroke-width="10" stroke-linecap="round"/>']
    for wx in (150, 874):
        wy = 110
        parts.append(
            f'<g transform="translate({wx - 100} {wy})">'
            f'<rect x="6" y="6" width="188" height="208" rx="14" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>'
            '<defs><linearGradient id="morning" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fd3ff"/>'
            '<stop offset="1" stop-color="#fff1c9"/></linearGradient></defs>'
            '<rect x="20" y="20" width="160" height="180" fill="url(#morning)"/>'
            '<circle cx="60" cy="70" r="26" fill="#ffe066"/>' + cloud(120, 140, 0.45, 0.9) +
            '<path d="M100 20 L100 200 M20 110 L180 110" stroke="#ffffff" stroke-width="8"/>'
            f'<path d="M10 8 Q40 40 30 120 L6 120 L6 8 Z" fill="#ffd166" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M190 8 Q160 40 170 120 L194 120 L194 8 Z" fill="#ffd166" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
            '</g>')
    parts += [f'<rect x="0" y="{floor_top}" width="{W}" height="120" fill="#e0b07a"/>',
              "".join(f'<path d="M{x} {floor_top} L{x - 30} {h}" stroke="#c9945c" stroke-width="4"/>' for x in range(60, 1100, 110)),
              f'<rect x="0" y="{floor_top - 12}" width="{W}" height="14" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>']
    top = h - WAKE_MATTRESS
    for x in WAKE_BEDS:
        x0, x1 = x - 118, x + 118
        parts.append(
            f'<rect x="{x0 + 10}" y="{top + 26}" width="{x1 - x0 - 20}" height="34" rx="8" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="5"/>'
            f'<rect x="{x0 + 16}" y="{top + 56}" width="14" height="40" rx="4" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<rect x="{x1 - 30}" y="{top + 56}" width="14" height="40" rx="4" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<rect x="{x0 + 4}" y="{top}" width="{x1 - x0 - 8}" height="32" rx="14" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5"/>'
            f'<rect x="{x1 - 26}" y="{top - 120}" width="26" height="200" rx="12" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="5"/>'
            f'<circle cx="{x1 - 13}" cy="{top - 120}" r="17" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="5"/>'
            f'<rect x="{x1 - 120}" y="{top - 30}" width="96" height="38" rx="19" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5"/>')
    picture(WAKE_SPR + f"room_{k}", W, h, "\n".join(parts),
            f"Bedroom {k}: the clock's shelf and two morning windows high up, four beds below ({ROOM_H} tall).")


def alarm_clock(k):
    colour = BEDROOMS[k]["clock"]
    folder = WAKE_SPR + f"clock_{k}/"
    picture(folder + "body", 150, 150, f"""
<circle cx="75" cy="75" r="68" fill="{colour}" stroke="{OUTLINE}" stroke-width="6"/>
<circle cx="75" cy="75" r="52" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>
""" + "".join(f'<circle cx="{75 + 42 * math.cos(math.radians(a)):.1f}" cy="{75 - 42 * math.sin(math.radians(a)):.1f}" r="4" fill="{OUTLINE}"/>'
              for a in range(0, 360, 30)) + f"""
<circle cx="75" cy="75" r="6" fill="{OUTLINE}"/>""", "The alarm clock's round body and face.")
    picture(folder + "bell", 60, 50, f"""
<path d="M6 44 Q6 6 30 6 Q54 6 54 44 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M16 30 Q18 16 28 12" fill="none" stroke="#fff1a6" stroke-width="4" stroke-linecap="round"/>""", "A bell on top.")
    picture(folder + "hammer", 16, 50, f"""
<rect x="5" y="10" width="6" height="38" rx="3" fill="{OUTLINE}"/>
<circle cx="8" cy="9" r="7" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="3"/>""", "The little hammer between the bells.")
    picture(folder + "leg", 26, 36, f"""
<path d="M13 4 L5 32 L21 32 Z" fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>""", "A leg.")
    picture(folder + "hand_long", 10, 50, f"""
<rect x="2" y="2" width="6" height="46" rx="3" fill="{OUTLINE}"/>""", "The long hand.")
    picture(folder + "hand_short", 12, 36, f"""
<rect x="2" y="2" width="8" height="32" rx="4" fill="{OUTLINE}"/>""", "The short hand.")
    picture(folder + "rings", 240, 120, f"""
<path d="M20 60 Q6 40 20 20 M36 70 Q14 40 36 10 M220 60 Q234 40 220 20 M204 70 Q226 40 204 10" fill="none" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>""",
            "Ringing lines either side of the bells.")
    rig = Rig()
    rig.bone("root")
    rig.bone("clock", "root")
    rig.bone("leg_l", "clock", -40, 10, 20)
    rig.bone("leg_r", "clock", 40, 10, -20)
    rig.bone("body", "clock", 0, 84)
    rig.bone("bell_l", "body", -38, 62, 25)
    rig.bone("bell_r", "body", 38, 62, -25)
    rig.bone("hammer", "body", 0, 66)
    rig.bone("hand_long", "body", 0, 0, 0)
    rig.bone("hand_short", "body", 0, 0, -120)
    rig.bone("rings", "body", 0, 56)
    rig.slot("leg_l", "leg_l", "leg", leg=folder + "leg")
    rig.slot("leg_r", "leg_r", "leg", leg=folder + "leg")
    rig.slot("bell_l", "bell_l", "bell", bell=folder + "bell")
    rig.slot("bell_r", "bell_r", "bell", bell=folder + "bell")
    rig.slot("hammer", "hammer", "hammer", hammer=(folder + "hammer", {"y": 8}))
    rig.slot("body", "body", "body", body=folder + "body")
    rig.slot("hand_long", "hand_long", "hand", hand=(folder + "hand_long", {"y": 20}))
    rig.slot("hand_short", "hand_short", "hand", hand=(folder + "hand_short", {"y": 14}))
    rig.slot("rings", "rings", "rings", color="#ffffff00", rings=folder + "rings")
    d = 2.0
    tick = step_keys([i * 0.5 for i in range(4)], [0, -6, -12, -18])
    rig.anims["idle"] = {"duration": d, "bones": {
        "clock": {"translate": hold([0, 0]), "rotate": hold(0)},
        "body": {"scale": keys([0, d / 2, d], [[1, 1], [1.02, 0.98], [1, 1]])},
        "hand_long": {"rotate": tick}, "hammer": {"rotate": hold(0)},
        "bell_l": {"rotate": hold(0)}, "bell_r": {"rotate": hold(0)}},
        "slots": {"rings": {"alpha": hold(0)}}}
    d = 3.2
    n = int(d / 0.08)
    jitter = [(4 if i % 2 else -4) if 0 < i < n else 0 for i in range(n + 1)]
    times = [round(i * 0.08, 3) for i in range(n)] + [d]
    rig.anims["ring"] = {"duration": d, "bones": {
        "clock": {"translate": keys(times, [[0, abs(j) * 2] for j in jitter], None),
                  "rotate": keys(times, jitter, None)},
        "body": {"scale": hold([1, 1])},
        "hammer": {"rotate": keys(times, [j * 6 for j in jitter], None)},
        "bell_l": {"rotate": keys(times, [j * 1.5 for j in jitter], None)},
        "bell_r": {"rotate": keys(times, [-j * 1.5 for j in jitter], None)},
        "hand_long": {"rotate": keys([0, d], [0, -360], None)},
        "rings": {"scale": loop_keys(0.32, d, [[0.9, 0.9], [1.15, 1.15]], None)}},
        "slots": {"rings": {"alpha": keys([0, 0.1, d - 0.3, d], [0, 1, 1, 0])}}}
    write_rig(rig, WAKE_SKEL + f"clock_{k}", {"1": "idle", "2": "ring"})


def waker(k, i, key):
    """Car i of bedroom k in bed: "1" asleep, "2" stirring, "3" waking up (bedroom 0: once,
    then "4" awake; bedroom 1: a happy loop)."""
    base = habit_car(key) if key in CARS else kit_rig(key)
    frame = "car" if key in CARS else KIT_FRAMES[key]
    rig = in_bed(base, key, frame, BEDROOMS[k]["blankets"][i], WAKE_SPR + f"parts/blanket_{k}_{i + 1}")
    if k == 0:
        write_rig(rig, WAKE_SKEL + f"{key}_wake", {"1": "asleep", "2": "stir", "3": "wake", "4": "awake"})
    else:
        write_rig(rig, WAKE_SKEL + f"{key}_wake", {"1": "asleep", "2": "stir", "3": "awake"})
    return rig


WAKE_SCALE = 0.62


def wake_scale(key):
    # Pipsa is tiny and Dunmo tall: both drawn nearer the others' size.
    return WAKE_SCALE * {"pipsa": 1.3, "dunmo": 0.9}.get(key, 1)


def wake_bedroom(k):
    wake_room(k)
    alarm_clock(k)
    rigs = {}
    cars = []
    for i, key in enumerate(BEDROOMS[k]["cars"]):
        rig = waker(k, i, key)
        rigs[key] = rig
        x0, _, x1, y1 = rig_bounds(rig, hide=("shadow", "zzz"))
        s = wake_scale(key)
        x = WAKE_BEDS[i] - 6 - (x0 + x1) / 2 * s
        cars.append(node(str(i + 1), children=[
            skel("spine", WAKE_SKEL + f"{key}_wake", (x, WAKE_MATTRESS), 20 + i, scale=s * 100),
            bar("progress", (WAKE_BEDS[i], WAKE_MATTRESS + y1 * s + 46), COMMON_SPR + "bar_frame", COMMON_SPR + "bar_fill",
                40, scale=0.8),
            hint((WAKE_BEDS[i] + 24, WAKE_MATTRESS + y1 * s * 0.45), 70, active=False),
        ]))
    room = node("bg", (0, -ROOM_RISE), children=[
        sprite("room", WAKE_SPR + f"room_{k}", (W / 2, ROOM_H / 2), 0),
        node("alram", children=[skel("spine", WAKE_SKEL + f"clock_{k}", (CLOCK_AT[0], CLOCK_AT[1] - 84), 10),
                                hint((CLOCK_AT[0] + 44, CLOCK_AT[1] - 40), 70)]),
        node("arrow_parent", children=[sprite("arrow", COMMON_SPR + "arrow", (CLOCK_AT[0] + 150, CLOCK_AT[1] + 40), 60,
                                              rot=-40)]),
        *cars,
    ])
    write_template(WAKE + f"Prefabs/bedroom_{k}", node(f"bedroom_{k}", children=[room]))
    return rigs


def wake_templates():
    en = "Game/Habit_En/HabitWakeUp/"
    names = ["narr_1", "narr_2"]
    effects = ["snd_alarm_1", "snd_alarm_2"]
    voices = lambda folder, k: ([folder + f"Sound/sleepy_{key}" for key in BEDROOMS[k]["cars"]] +  # noqa: E731
                                [folder + f"Sound/awake_{key}" for key in BEDROOMS[k]["cars"]])
    write_template(WAKE + "Prefabs/GameHabitWakeUp", {
        "name": "GameHabitWakeUp",
        "components": [{"type": "GameWakeUp",
                        "soundObject": {"infoList": [{"name": n, "audioClip": WAKE + "Sound/" + n} for n in names + effects]},
                        "characterSndList1": voices(WAKE, 0), "characterSndList2": voices(WAKE, 1), "panel": "#panel",
                        "gameObjTemplateList": [WAKE + "Prefabs/bedroom_0", WAKE + "Prefabs/bedroom_1"]}],
        "children": [{"name": "panel", "transform": {"position": [-W / 2, -H / 2, 0]}}]})
    write_template(en + "Prefabs/GameHabitWakeUp", {
        "base": WAKE + "Prefabs/GameHabitWakeUp", "name": "GameHabitWakeUp",
        "components": [{"type": "GameWakeUp",
                        "soundObject": {"infoList": [{"name": n, "audioClip": en + "Sound/" + n} for n in names] +
                                        [{"name": n, "audioClip": WAKE + "Sound/" + n} for n in effects]},
                        "characterSndList1": voices(en, 0), "characterSndList2": voices(en, 1)}]})
    host_templates("HabitWakeUp", 8, 4, {"ko": ("화면을 눌러 아침을 깨워요!", "모두 일어났어요!"),
                                         "en": ("Tap to wake up the morning!", "Everyone is awake!")})


def wake_pictures(rigs):
    awake = {"show": {"eye_l": "eye", "eye_r": "eye", "mouth": "cheer"}, "hide": ("shadow", "blanket")}
    sunrise = ('<circle cx="160" cy="120" r="70" fill="#ffe066" opacity="0.7"/><circle cx="160" cy="120" r="46" fill="#ffd23f"/>'
               + "".join(f'<path d="M{160 + 90 * math.cos(math.radians(a)):.0f} {120 + 90 * math.sin(math.radians(a)):.0f} '
                         f'L{160 + 118 * math.cos(math.radians(a)):.0f} {120 + 118 * math.sin(math.radians(a)):.0f}" stroke="#ffd23f" stroke-width="8" stroke-linecap="round"/>'
                         for a in range(0, 360, 45)))
    order = list(BEDROOMS[0]["cars"]) + list(BEDROOMS[1]["cars"])
    for c, key in enumerate(order):
        _, _, _, y1 = rig_bounds(rigs[key], hide=("shadow", "zzz", "blanket"))
        s = min(0.9, 240 / max(180, y1)) * (1.4 if key == "pipsa" else 1)
        card_picture(WAKE_SPR + f"card_{c}", "#fff4d6", "#ffe7a8", [(rigs[key], 160, 350, s, awake)], sunrise,
                     f"Card {c}: {key.title()} wide awake.")
    sleeping = {"show": {"eye_l": "closed", "eye_r": "closed", "mouth": "sleep"}, "alphas": {"zzz": 1.0}, "hide": ("shadow",)}
    cheer = {"show": ch.happy_face(), "hide": ("shadow",)}
    for name, k, pose, note in (("opening", 0, sleeping, "Opening: four cars fast asleep."),
                                ("ending", 1, cheer, "Ending: the four cars awake and happy.")):
        figures = []
        for i, key in enumerate(BEDROOMS[k]["cars"]):
            s = wake_scale(key)
            x0, _, x1, _ = rig_bounds(rigs[key], hide=("shadow", "zzz"))
            figures.append((rigs[key], WAKE_BEDS[i] - 6 - (x0 + x1) / 2 * s, WAKE_MATTRESS, s, False, pose))
        room_view(WAKE_SPR + name, WAKE_SPR + f"room_{k}", figures, note)


def room_view(path, room, figures, note):
    """A full-screen picture of the bottom of a tall room picture, with figures on it."""
    _, h, body = read_picture(room)
    out = [f'<g transform="translate(0 {H - h})">', re.sub(r"<!--.*?-->", "", body).strip(), "</g>"]
    for rig, x, y, sc, flip, pose in figures:
        to_canvas = (-sc if flip else sc, 0, 0, -sc, x, H - y)
        out.append(composite_body(pose_parts(rig, **pose), to_canvas))
    picture(path, W, H, "\n".join(out), note)


def wake_up():
    rigs = {}
    for k in BEDROOMS:
        rigs.update(wake_bedroom(k))
    wake_templates()
    wake_pictures(rigs)


# ---- Car wash -----------------------------------------------------------------------------

WASH = game_dir("HabitCarWash")
WASH_SPR, WASH_SKEL = WASH + "Sprites/", WASH + "Skeletons/"
WASH_GROUND = 200
WASH_SCALE = 1.15
WASH_X = 512
# The foam arch stands between its pillars at x 360 and 660 (foam comes out of them at 260 and
# 450 up); the blower hangs from the top of the screen, above the cars.
ARCH = (360, 660)
BLOWER_AT = (512, 604)
BLOWER_SCALE = 85
# The water cannons at rest: left and right at y 262, the top one at x 512.
CANNONS = {"left": (70, 262), "right": (954, 262), "top": (512, 560)}


def wash_scenery():
    tiles = "".join(f'<rect x="{x + 2}" y="{y + 2}" width="60" height="60" rx="6" fill="#dff4ff"/>'
                    for x in range(0, W, 64) for y in range(0, 430, 64))
    picture(WASH_SPR + "bg", W, H, "\n".join([
        f'<rect width="{W}" height="{H}" fill="#c2e6ff"/>', tiles,
        '<path d="M0 430 L1024 430 L1024 614 L0 614 Z" fill="#9aa5b5"/>',
        '<path d="M0 430 L1024 430" stroke="#2b2b3a" stroke-width="6"/>',
        '<ellipse cx="512" cy="520" rx="420" ry="34" fill="#b8e4ff" opacity="0.7"/>',
        '<ellipse cx="300" cy="560" rx="90" ry="12" fill="#d6f0ff" opacity="0.8"/>'
        '<ellipse cx="760" cy="500" rx="70" ry="10" fill="#d6f0ff" opacity="0.8"/>',
        '<path d="M60 470 L170 470 M860 470 L970 470" stroke="#ffd23f" stroke-width="10" stroke-linecap="round"/>',
        "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" stroke="#9fd3f5" stroke-width="3" opacity="0.8"/>'
                for x, y, r in ((120, 120, 18), (160, 80, 10), (900, 150, 22), (860, 100, 12), (940, 60, 9), (620, 70, 11))),
    ]), "The wash bay: a tiled wall with soap bubbles, a wet floor; cars stand 200 up from the bottom.")
    picture(WASH_SPR + "bubble", 48, 48, f"""
<circle cx="24" cy="24" r="20" fill="#eaf7ff" stroke="#6fb8e8" stroke-width="4"/>
<path d="M14 16 Q18 10 26 10" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>
<circle cx="31" cy="31" r="3" fill="#ffffff"/>""", "A soap bubble on the car.")
    picture(WASH_SPR + "spot", 86, 58, f"""
<path d="M10 30 Q6 10 30 10 Q44 2 58 10 Q82 10 78 30 Q84 50 58 50 Q44 58 30 50 Q6 52 10 30 Z" fill="#7fc8ff" stroke="#2f8fd8" stroke-width="4" opacity="0.85"/>
<path d="M24 22 Q32 16 42 18" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>""",
            "A wet patch of water on the car.")
    picture(WASH_SPR + "drop", 18, 28, f"""
<path d="M9 26 Q1 14 3 9 Q5 2 9 2 Q13 2 15 9 Q17 14 9 26 Z" fill="#6fc8ff" stroke="#2f8fd8" stroke-width="2"/>
<circle cx="7" cy="9" r="2" fill="#ffffff"/>""", "A water drop, its tip pointing down (the way it flies at rotation 0).")
    picture(WASH_SPR + "bar_frame", 360, 56, f"""
<rect x="4" y="4" width="352" height="48" rx="24" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>
<rect x="14" y="13" width="332" height="30" rx="15" fill="#e4e9f2"/>""", "The foam bar's frame.")
    picture(WASH_SPR + "bar_fill", 332, 30, """
<rect x="0" y="0" width="332" height="30" rx="15" fill="#7cc8ff"/>
<circle cx="30" cy="15" r="8" fill="#ffffff" opacity="0.8"/><circle cx="110" cy="12" r="6" fill="#ffffff" opacity="0.8"/>
<circle cx="190" cy="17" r="8" fill="#ffffff" opacity="0.8"/><circle cx="270" cy="12" r="6" fill="#ffffff" opacity="0.8"/>""",
            "The foam bar's fill: blue with foam (through the stencil from the left).")
    for side, flip in (("left", False), ("right", True)):
        body = f"""
<rect x="8" y="30" width="50" height="120" rx="16" fill="#ff8a3d" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="16" y="40" width="10" height="100" rx="5" fill="#ffb27a"/>
<rect x="50" y="8" width="34" height="40" rx="10" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="50" y="69" width="34" height="40" rx="10" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="50" y="131" width="34" height="40" rx="10" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="5"/>"""
        if flip:
            body = f'<g transform="translate(92 0) scale(-1 1)">{body}</g>'
        picture(WASH_SPR + f"cannon_{side}", 92, 178, body,
                f"The {side} water cannon: three nozzles 61 apart, pointing {'left' if flip else 'right'}.")
    picture(WASH_SPR + "cannon_top", 220, 80, f"""
<rect x="10" y="6" width="200" height="40" rx="18" fill="#ff8a3d" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="22" y="14" width="176" height="8" rx="4" fill="#ffb27a"/>
<rect x="16" y="40" width="40" height="32" rx="10" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="91" y="40" width="40" height="32" rx="10" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="168" y="40" width="40" height="32" rx="10" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="5"/>""",
            "The top water cannon: a shower bar with three nozzles pointing down.")


def foam_machine():
    f = WASH_SPR + "parts/"
    picture(f + "pillar", 44, 480, f"""
<rect x="4" y="4" width="36" height="472" rx="12" fill="#4fb3ff" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="12" y="14" width="8" height="452" rx="4" fill="#9ad5ff"/>""", "A pillar of the foam arch (480 tall).")
    picture(f + "outlet", 40, 30, f"""
<rect x="4" y="5" width="32" height="20" rx="8" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="30" cy="15" r="4" fill="#9fd3f5"/>""", "A foam outlet on a pillar, pointing right.")
    picture(f + "beam", 360, 70, f"""
<rect x="4" y="4" width="352" height="62" rx="22" fill="#4fb3ff" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="20" y="14" width="320" height="10" rx="5" fill="#9ad5ff"/>
<circle cx="80" cy="48" r="9" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="180" cy="48" r="9" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="280" cy="48" r="9" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>""", "The arch's beam with three foam nozzles.")
    for name, shift in (("roller", 0), ("roller_turn", 14)):
        stripes = "".join(f'<path d="M{x} 6 L{x + 10} 48" stroke="#ff4d8d" stroke-width="8" stroke-linecap="round"/>'
                          for x in range(14 + shift, 250, 28))
        picture(f + name, 270, 56, f"""
<rect x="4" y="4" width="262" height="48" rx="22" fill="#ff8fb8" stroke="{OUTLINE}" stroke-width="5"/>
{stripes}""", "The arch's turning roller brush; two pictures with the stripes shifted make it spin.")
    picture(f + "spray", 300, 80, """
<ellipse cx="80" cy="30" rx="36" ry="24" fill="#ffffff" opacity="0.9"/>
<ellipse cx="150" cy="40" rx="44" ry="28" fill="#ffffff" opacity="0.9"/>
<ellipse cx="220" cy="30" rx="36" ry="24" fill="#ffffff" opacity="0.9"/>
<circle cx="110" cy="60" r="10" fill="#eaf7ff"/><circle cx="190" cy="62" r="12" fill="#eaf7ff"/>""", "Foam spraying from the nozzles.")
    rig = Rig()
    rig.bone("root")
    rig.bone("pillar_l", "root", ARCH[0] - WASH_X, 240)
    rig.bone("pillar_r", "root", ARCH[1] - WASH_X, 240)
    rig.bone("roller", "root", 0, 448)
    rig.bone("beam", "root", 0, 500)
    # The foam comes out beside the car at 260 and 450 up.
    for side, x, flip in (("l", ARCH[0] - WASH_X - 36, -1), ("r", ARCH[1] - WASH_X + 36, 1)):
        for y in (260, 450):
            rig.bone(f"outlet_{side}_{y}", "root", x, y, 0, flip, 1)
    rig.bone("spray", "beam", 0, -60)
    for side in ("l", "r"):
        for y in (260, 450):
            rig.slot(f"outlet_{side}_{y}", f"outlet_{side}_{y}", "outlet", outlet=f + "outlet")
    rig.slot("pillar_l", "pillar_l", "pillar", pillar=f + "pillar")
    rig.slot("pillar_r", "pillar_r", "pillar", pillar=f + "pillar")
    rig.slot("roller", "roller", "roller", roller=f + "roller", roller_turn=f + "roller_turn")
    rig.slot("spray", "spray", "spray", color="#ffffff00", spray=f + "spray")
    rig.slot("beam", "beam", "beam", beam=f + "beam")
    d = 1.6
    slow = ch.alternate(0.4, 4, "roller", "roller_turn")
    rig.anims["idle"] = {"duration": d, "bones": {"spray": {"scale": hold([1, 1])}, "beam": {"translate": hold([0, 0])}},
                         "slots": {"roller": {"attachment": slow}, "spray": {"alpha": hold(0)}}}
    d = 1.0
    fast = ch.alternate(0.1, 10, "roller", "roller_turn")
    rig.anims["work"] = {"duration": d, "bones": {
        "spray": {"scale": keys([0, 0.2, 0.8, d], [[0.6, 0.4], [1.1, 1.1], [1.1, 1.2], [0.8, 0.6]])},
        "beam": {"translate": keys([0, 0.1, 0.2, 0.3, 0.4, d], [[0, 0], [0, 3], [0, 0], [0, 3], [0, 0], [0, 0]])}},
        "slots": {"roller": {"attachment": fast}, "spray": {"alpha": keys([0, 0.15, 0.8, d], [0, 1, 1, 0])}}}
    write_rig(rig, WASH_SKEL + "foam_machine", {"1": "idle", "2": "work"})


def blower():
    f = WASH_SPR + "parts/"
    picture(f + "blower_arm", 30, 90, f"""
<rect x="5" y="4" width="20" height="82" rx="8" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="5"/>""", "The blower's mount.")
    picture(f + "blower", 140, 150, f"""
<path d="M20 10 L120 10 Q132 10 132 22 L118 110 Q116 122 104 122 L36 122 Q24 122 22 110 L8 22 Q8 10 20 10 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<path d="M30 26 L110 26" stroke="#fff1a6" stroke-width="7" stroke-linecap="round"/>
<rect x="38" y="116" width="64" height="30" rx="10" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="5"/>""",
            "The blower: its nozzle at the bottom (it points down at rotation 0).")
    for name, rot in (("fan", 0), ("fan_turn", 45)):
        picture(f + name, 70, 70, f"""
<g transform="rotate({rot} 35 35)"><path d="M35 35 L35 6 Q50 10 35 35 M35 35 L64 35 Q60 50 35 35 M35 35 L35 64 Q20 60 35 35 M35 35 L6 35 Q10 20 35 35 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/></g>
<circle cx="35" cy="35" r="8" fill="{OUTLINE}"/>""", "The fan inside the blower.")
    picture(f + "air", 120, 160, """
<path d="M30 10 Q20 60 36 150 M60 10 Q60 70 60 150 M90 10 Q100 60 84 150" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round" opacity="0.85"/>""",
            "Lines of air blowing out.")
    rig = Rig()
    rig.bone("root")
    rig.bone("arm", "root", 0, -30)
    rig.bone("body", "root", 0, -112)
    rig.bone("fan", "body", 0, 14)
    rig.bone("air", "body", 0, -150)
    rig.slot("arm", "arm", "arm", arm=f + "blower_arm")
    rig.slot("air", "air", "air", color="#ffffff00", air=f + "air")
    rig.slot("body", "body", "body", body=f + "blower")
    rig.slot("fan", "fan", "fan", fan=f + "fan", fan_turn=f + "fan_turn")
    d = 1.6
    rig.anims["idle"] = {"duration": d, "bones": {"body": {"rotate": keys([0, d / 2, d], [0, 2, 0])},
                                                  "air": {"scale": hold([1, 1])}},
                         "slots": {"fan": {"attachment": hold("fan")}, "air": {"alpha": hold(0)}}}
    d = 0.6
    rig.anims["blow"] = {"duration": d, "bones": {"body": {"rotate": keys([0, d / 4, 3 * d / 4, d], [0, 1.5, -1.5, 0])},
                                                  "air": {"scale": keys([0, d / 2, d], [[1, 0.9], [1, 1.1], [1, 0.9]])}},
                         "slots": {"fan": {"attachment": ch.alternate(0.05, 12, "fan", "fan_turn")},
                                   "air": {"alpha": keys([0, d / 2, d], [0.9, 0.6, 0.9])}}}
    write_rig(rig, WASH_SKEL + "blower", {"1": "idle", "2": "blow"})


def puffs():
    f = WASH_SPR + "parts/"
    picture(f + "foam_1", 110, 80, f"""
<circle cx="34" cy="46" r="26" fill="#ffffff" stroke="#9fd3f5" stroke-width="4"/>
<circle cx="66" cy="36" r="30" fill="#ffffff" stroke="#9fd3f5" stroke-width="4"/>
<circle cx="82" cy="56" r="20" fill="#ffffff" stroke="#9fd3f5" stroke-width="4"/>
<circle cx="58" cy="28" r="6" fill="#eaf7ff"/>""", "A puff of foam.")
    picture(f + "foam_2", 90, 90, f"""
<circle cx="45" cy="52" r="30" fill="#fff0f7" stroke="#ffb3d1" stroke-width="4"/>
<circle cx="26" cy="32" r="18" fill="#ffffff" stroke="#9fd3f5" stroke-width="4"/>
<circle cx="64" cy="28" r="16" fill="#ffffff" stroke="#9fd3f5" stroke-width="4"/>""", "A rounder pinkish puff of foam.")
    for name, part, anim in (("puff_1", "foam_1", "animation"), ("puff_2", "foam_2", "1")):
        rig = Rig()
        rig.bone("root")
        rig.bone("foam", "root")
        rig.slot("foam", "foam", "foam", foam=f + part)
        d = 1.2
        rig.anims[anim] = {"duration": d, "bones": {"foam": {
            "scale": keys([0, 0.25, 0.5, 0.9, d], [[0.2, 0.2], [1.15, 1.1], [0.95, 1.0], [1.05, 1.05], [1.3, 1.3]], EASE_OUT),
            "translate": keys([0, d], [[0, 0], [0, 14]])}},
            "slots": {"foam": {"alpha": keys([0, 0.8, d], [1, 1, 0])}}}
        write_rig(rig, WASH_SKEL + name, {anim: anim})
        write_template(WASH + f"Prefabs/{name}", skel(name, WASH_SKEL + name, (0, 0), 30, anim=None))
    write_template(WASH + "Prefabs/water", node("water", scale=100, comps=[
        {"type": "SpriteRenderer", "sprite": WASH_SPR + "drop", "sortingOrder": 35},
        # A drop flies in an arc onto the car: heavy enough to cross in about half a second,
        # light enough to fall like water.
        {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 1.5, "gravityScale": 25, "linearDrag": 0.2,
         "angularDrag": 0.5},
        {"type": "CircleCollider2D", "radius": 0.06, "isTrigger": True}]))


def wash_car(key):
    """The car for the wash ("1" idle, "2" giggling under the foam, the water and the air), its
    dust, soap bubbles and wet patches placed on its body."""
    rig = habit_car(key)
    write_rig(rig, WASH_SKEL + f"{key}_wash", {"1": "idle", "2": "wash"})
    parts = pose_parts(rig, hide=("shadow", "zzz"))
    bx0, by0, bx1, by1 = bounds([pp for pp in parts if pp[1].endswith("/body")])
    w, h = round(bx1 - bx0), round(by1 - by0)
    blobs = []
    seed = sum(map(ord, key))
    while len(blobs) < 28:
        seed = (seed * 1103515245 + 12345) % (1 << 31)
        fx = 0.08 + 0.84 * ((seed >> 8) % 1000) / 1000
        seed = (seed * 1103515245 + 12345) % (1 << 31)
        fy = 0.12 + 0.7 * ((seed >> 8) % 1000) / 1000
        r = 10 + (seed >> 4) % 14
        # Mud on the body, not over the face on the windscreen (front, top).
        if fx > 0.5 and fy < 0.8:
            continue
        blobs.append(f'<ellipse cx="{round(w * fx)}" cy="{round(h * fy)}" rx="{r}" ry="{round(r * 0.75)}" fill="#8a6a4a" opacity="0.75"/>')
        blobs.append(f'<circle cx="{round(w * fx) + r}" cy="{round(h * fy) - 4}" r="{max(3, r // 3)}" fill="#8a6a4a" opacity="0.7"/>')
    picture(WASH_SPR + f"dust_{key}", w, h, "\n".join(blobs), f"Mud splashes over {key.title()}'s body.")
    return rig, (bx0, by0, bx1, by1)


def wash_cars():
    out = {}
    for key in CARS:
        out[key] = wash_car(key)
    return out


def car_node(i, key, body, job):
    """Car i + 1 of a step: its skeleton with the dust, its bubbles and its wet patches (shown
    in the job that uses them)."""
    bx0, by0, bx1, by1 = body
    S = WASH_SCALE

    def at(x, y):
        return (WASH_X + x * S, WASH_GROUND + y * S)
    cx, cy = (bx0 + bx1) / 2, (by0 + by1) / 2
    dust = sprite("dust", WASH_SPR + f"dust_{key}", (cx / 100, cy / 100), 22, scale=1)
    spine = skel("spine", WASH_SKEL + f"{key}_wash", (WASH_X, WASH_GROUND), 20, scale=S * 100,
                 children=[dust] if job == 0 else None)
    groups = []
    for g in ("left", "right", "top"):
        pts = []
        for k in range(6):
            col, row = k % 2, k // 2
            if g == "left":
                x, y = bx0 + 26 + col * 40, by0 + 28 + row * (by1 - by0 - 60) / 2
            elif g == "right":
                x, y = bx1 - 26 - col * 40, by0 + 28 + row * (by1 - by0 - 60) / 2
            else:
                x, y = bx0 + 80 + k * (bx1 - bx0 - 160) / 5, by1 - 6 + (10 if k % 2 else 0)
            pts.append(sprite(str(k + 1), WASH_SPR + "bubble", at(x, y), 26, scale=100 * (0.9 + 0.1 * (k % 3))))
        groups.append(node(g, children=pts))
    spots = [sprite("1", WASH_SPR + "spot", at(bx0 + 60, by0 + (by1 - by0) * 0.62), 26),
             sprite("2", WASH_SPR + "spot", at(cx, by1 - 24), 26),
             sprite("3", WASH_SPR + "spot", at(bx1 - 60, by0 + (by1 - by0) * 0.62), 26)]
    return node(str(i + 1), active=False, children=[
        spine,
        node("bubble", children=groups, active=job == 1),
        node("water", children=spots, active=job == 2),
    ])


def wash_step(step, cars):
    job = step % 3
    children = [sprite("bg", WASH_SPR + "bg", (W / 2, H / 2), 0),
                node("car", children=[car_node(i, key, cars[key][1], job) for i, key in enumerate(CARS)])]
    if job == 0:
        children += [skel("machine", WASH_SKEL + "foam_machine", (WASH_X, 0), 40),
                     bar("progress", (WASH_X, 56), WASH_SPR + "bar_frame", WASH_SPR + "bar_fill", 60),
                     hint((WASH_X - 70, WASH_GROUND + 90), 70)]
    elif job == 1:
        children += [node("cannon", children=[sprite(k, WASH_SPR + f"cannon_{k}", CANNONS[k], 45) for k in ("left", "right", "top")]),
                     hint((CANNONS["left"][0] + 50, CANNONS["left"][1] - 40), 70)]
    else:
        children += [skel("machine", WASH_SKEL + "blower", BLOWER_AT, 45, scale=BLOWER_SCALE),
                     hint((WASH_X + 110, WASH_GROUND + 70), 70)]
    return node(f"step_{step}", children=children)


def wash_templates(cars):
    for step in range(6):
        write_template(WASH + f"Prefabs/step_{step}", wash_step(step, cars))
    names = ["narr_1", "narr_2", "narr_3"]
    effects = ["snd_bubble", "snd_wind"]
    voices = lambda folder: ([folder + f"Sound/wash_{k}" for k in CARS] + [folder + f"Sound/clean_{k}" for k in CARS] +  # noqa: E731
                             [folder + f"Sound/dry_{k}" for k in CARS])
    game = {"type": "GameCarWash",
            "soundObject": {"infoList": [{"name": n, "audioClip": WASH + "Sound/" + n} for n in names + effects]},
            "characterSndList": voices(WASH), "panel": "#panel",
            "gameObjTemplateList": [WASH + f"Prefabs/step_{i}" for i in range(6)],
            "bubbleTemplateList": [WASH + "Prefabs/puff_1", WASH + "Prefabs/puff_2"],
            "waterTemplate": WASH + "Prefabs/water"}
    write_template(WASH + "Prefabs/GameHabitCarWash", {
        "name": "GameHabitCarWash", "components": [game],
        "children": [{"name": "panel", "transform": {"position": [-W / 2, -H / 2, 0]}}]})
    en = "Game/Habit_En/HabitCarWash/"
    write_template(en + "Prefabs/GameHabitCarWash", {
        "base": WASH + "Prefabs/GameHabitCarWash", "name": "GameHabitCarWash",
        "components": [{"type": "GameCarWash",
                        "soundObject": {"infoList": [{"name": n, "audioClip": en + "Sound/" + n} for n in names] +
                                        [{"name": n, "audioClip": WASH + "Sound/" + n} for n in effects]},
                        "characterSndList": voices(en)}]})
    host_templates("HabitCarWash", 4, 2, {"ko": ("화면을 눌러 세차장에 가요!", "반짝반짝 깨끗해요!"),
                                          "en": ("Tap to visit the car wash!", "Sparkling clean!")})


def wash_pictures(cars):
    happy = {"show": ch.happy_face(), "hide": ("shadow",)}
    sparkle = "".join(f'<path transform="translate({x} {y}) scale({k})" d="M0 -16 Q3 -3 16 0 Q3 3 0 16 Q-3 3 -16 0 Q-3 -3 0 -16 Z" '
                      f'fill="#ffffff" stroke="#6fb8e8" stroke-width="3"/>' for x, y, k in ((70, 150, 1.4), (250, 120, 1.0), (270, 250, 1.6)))
    for i, key in enumerate(CARS):
        card_picture(WASH_SPR + f"card_{i}", ["#dff4ff", "#d9f7e6", "#ffe0e0", "#eee4ff"][i], "#ffffff",
                     [(cars[key][0], 160, 330, 0.9, happy)], sparkle, f"Card {i}: {key.title()} sparkling clean.")
    muddy = {"hide": ("shadow",), "show": {"mouth": "worry"}}
    screen(WASH_SPR + "opening", WASH_SPR + "bg",
           [(cars["ponto"][0], 300, WASH_GROUND, 1.0, False, muddy), (cars["olla"][0], 720, WASH_GROUND, 1.0, False, muddy)],
           "", "Opening: two cars wait at the car wash.")
    screen(WASH_SPR + "ending", WASH_SPR + "bg",
           [(cars["vimi"][0], 300, WASH_GROUND, 1.0, False, happy), (cars["ruva"][0], 720, WASH_GROUND, 1.0, False, happy)],
           sparkle.replace('fill="#ffffff"', 'fill="#fff3b0"'), "Ending: two sparkling clean cars.")


def car_wash():
    wash_scenery()
    foam_machine()
    blower()
    puffs()
    cars = wash_cars()
    wash_templates(cars)
    wash_pictures(cars)


def main():
    ch.face_parts()
    ch.sleepy_face_parts()
    common_parts()
    rello = ch.rello()
    for key in CARS:
        write_rig(habit_car(key), f"Characters/{key.title()}/{key.title()}", {"1": "idle", "2": "cheer", "3": "react"})
    fuel(rello)
    bedtime()
    wake_up()
    car_wash()


if __name__ == "__main__":
    main()
