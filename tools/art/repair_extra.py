#!/usr/bin/env python3
"""Makes the repair workbench's pictures, skeletons and templates under assets/ (run by hand,
commit the output).

    tools/art/repair_extra.py

The workbench (game "RepairExtra", category "Repair", for QA only) plays the three repair steps
that the workshop does not: the tires (Tarvo on a lift), the wrench (Dunmo's nuts) and the
spray (dusty Pipsa). Their parts go to Game/Repair/Common/<Tire, Wrench, Spray>/, the
workbench's own pictures and templates to Game/Repair/RepairExtra/. The wrench loads its three
pictures from its language's folder, so they exist in Repair_En too. The English templates
extend the Korean ones through "base". It reuses the workshop's helpers (repair.py) and the
characters of the kit; it changes neither.
"""

import math
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import characters as ch  # noqa: E402
import repair as rp  # noqa: E402
from svgkit import (ASSETS, OUTLINE, Rig, _apply, _local, _mul, card_picture, hold, keys,  # noqa: E402
                    load_rig, picture, read_picture, screen, star, star_path)
from svgkit import write_rig as write  # noqa: E402
from templates import game_scene, hint, node, save, spine, sprite  # noqa: E402

KO, EN = rp.KO, rp.EN
GAME = "RepairExtra/"
HOST = KO + GAME
SPR = HOST + "Sprites/"
P = HOST + "Prefabs/"
TIRE = KO + "Common/Tire/"
WRENCH = "Common/Wrench/"
SPRAY = KO + "Common/Spray/"
W, H = rp.W, rp.H
FLOOR = rp.FLOOR

# ---- The tire step's layout (step space = design space) -----------------------------------

CAR_AT = (512, 240)  # Tarvo's ground point on the lift
CAR_SCALE = 1.5
TIRE_R = 56
REST_Y = 57  # where the new tires come to rest on the trolley
TROLLEY_Y = 55
BELOW = -90  # the new tires and the trolley wait below the screen

# ---- The wrench step ------------------------------------------------------------------------

DUNMO_AT = (470, FLOOR + 60)
DUNMO_SCALE = 1.35
GRAB = (186, 0)  # the grab point's offset from the wrench's anchor
ARROW = (64, -108)  # the hint arrow's offset from a nut (fixed by the step)

# ---- The spray step -------------------------------------------------------------------------

PIPSA_AT = (450, FLOOR)
PIPSA_SCALE = 2.3
CAN_REST = (860, 300)


def bone_world(rig, name, at, scale, offsets=None):
    """The design position of bone `name` of `rig` drawn at `at` with `scale`."""
    offsets = offsets or {}
    world = {}
    for b in rig.bones:
        dx, dy, dr = offsets.get(b["name"], (0, 0, 0))
        m = _local(b.get("x", 0) + dx, b.get("y", 0) + dy, b.get("rotation", 0) + dr, b.get("scaleX", 1), b.get("scaleY", 1))
        if "parent" in b:
            m = _mul(world[b["parent"]], m)
        world[b["name"]] = m
    x, y = _apply(world[name], 0, 0)
    return (round(at[0] + x * scale, 1), round(at[1] + y * scale, 1))


# ---- Pictures ------------------------------------------------------------------------------


def tire_svg(fill, tread, hub, cracks=False):
    c, r = TIRE_R, TIRE_R - 3
    notches = "\n".join(
        f'<path d="M{c + (r - 2) * math.cos(a):.1f} {c + (r - 2) * math.sin(a):.1f} L{c + (r - 13) * math.cos(a):.1f} {c + (r - 13) * math.sin(a):.1f}" '
        f'stroke="{tread}" stroke-width="6" stroke-linecap="round"/>' for a in (i * math.pi / 8 for i in range(16)))
    bolts = "\n".join(f'<circle cx="{c + 14 * math.cos(a):.1f}" cy="{c + 14 * math.sin(a):.1f}" r="3.5" fill="{OUTLINE}"/>'
                      for a in (i * 2 * math.pi / 5 - math.pi / 2 for i in range(5)))
    body = [f'<circle cx="{c}" cy="{c}" r="{r}" fill="{fill}" stroke="{OUTLINE}" stroke-width="5"/>', notches,
            f'<circle cx="{c}" cy="{c}" r="{r * 0.58:.1f}" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="4"/>',
            f'<circle cx="{c}" cy="{c}" r="{r * 0.42:.1f}" fill="{hub}" stroke="{OUTLINE}" stroke-width="4"/>', bolts,
            f'<circle cx="{c}" cy="{c}" r="5" fill="{OUTLINE}"/>']
    if cracks:
        body.append(f'<path d="M{c - 38} {c - 14} L{c - 30} {c - 8} L{c - 34} {c} M{c + 26} {c + 30} L{c + 34} {c + 22} L{c + 30} {c + 14} '
                    f'M{c + 8} {c - 44} L{c + 14} {c - 36}" stroke="#3a2a1e" stroke-width="4" fill="none" stroke-linecap="round"/>')
        body.append(f'<ellipse cx="{c - 24}" cy="{c + 34}" rx="12" ry="7" fill="#8a6a4a" opacity="0.8"/>')
    else:
        body.append(f'<path d="M{c - 34} {c - 30} A{r - 8} {r - 8} 0 0 1 {c + 10} {c - 46}" stroke="#8e93a6" stroke-width="5" fill="none" stroke-linecap="round"/>')
    return "\n".join(body)


def tire_pictures():
    S = TIRE + "Sprites/"
    d = TIRE_R * 2
    picture(S + "tire_old", d, d, tire_svg("#6e6258", "#4f453d", "#a08d7a", cracks=True),
            "The old tire: faded brown-grey, cracked and muddy; tap it to take it off.")
    picture(S + "tire_new", d, d, tire_svg("#2b2b3a", "#4a4d5c", "#ffd23f"),
            "A new tire: black with a shine, deep tread and a yellow hub with five bolts (they show it turn).")
    c = TIRE_R
    picture(S + "tire_ghost", d, d, f"""
<circle cx="{c}" cy="{c}" r="{c - 4}" fill="#ffffff" opacity="0.45"/>
<circle cx="{c}" cy="{c}" r="{c - 4}" fill="none" stroke="#ffffff" stroke-width="6" stroke-dasharray="14 10"/>
<circle cx="{c}" cy="{c}" r="{c * 0.42:.1f}" fill="none" stroke="#ffffff" stroke-width="5" stroke-dasharray="8 8"/>""",
            "Where a new tire goes: a white dashed ghost of it.")
    # The drag hint: a bar from the trolley up to the ghost that fills from the bottom.
    bw, bh = 44, 120
    chevrons = "".join(f'<path d="M10 {y + 12} L22 {y} L34 {y + 12}" stroke="#ffffff" stroke-width="6" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'
                       for y in (16, 50, 84))
    picture(S + "drag_bar", bw, bh, f"""
<rect x="3" y="3" width="{bw - 6}" height="{bh - 6}" rx="19" fill="#ffb347" stroke="{OUTLINE}" stroke-width="5"/>
{chevrons}""", "The drag hint: an orange bar with arrows up, from the new tire to its place.")
    picture(S + "drag_track", bw, bh, f"""
<rect x="3" y="3" width="{bw - 6}" height="{bh - 6}" rx="19" fill="#ffffff" opacity="0.5" stroke="#ffffff" stroke-width="4" stroke-dasharray="10 8"/>""",
            "The drag hint's track: a pale dashed bar that the orange fill runs up.")
    # The turn hint: an arrow round the tire, anticlockwise (the way it is turned tight).
    s = 190
    c = s / 2
    r = 80
    a0, a1 = math.radians(-60), math.radians(200)
    x0, y0 = c + r * math.cos(a0), c - r * math.sin(a0)
    x1, y1 = c + r * math.cos(a1), c - r * math.sin(a1)
    # The arrow head at the end, pointing on anticlockwise (screen y is down).
    t = a1 + math.pi / 2
    tx, ty = math.cos(t), -math.sin(t)
    nx, ny = math.cos(a1), -math.sin(a1)
    hx, hy = x1 + tx * 22, y1 + ty * 22
    head = f"M{hx:.1f} {hy:.1f} L{x1 + nx * 18:.1f} {y1 + ny * 18:.1f} L{x1 - nx * 18:.1f} {y1 - ny * 18:.1f} Z"
    arc = f"M{x0:.1f} {y0:.1f} A{r} {r} 0 1 0 {x1:.1f} {y1:.1f}"
    picture(S + "turn_arrow", s, s, f"""
<path d="{arc}" stroke="{OUTLINE}" stroke-width="20" fill="none" stroke-linecap="round"/>
<path d="{arc}" stroke="#7ce08a" stroke-width="11" fill="none" stroke-linecap="round"/>
<path d="{head}" fill="#7ce08a" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>""",
            "The turn hint: a green arrow round the tire, anticlockwise.")
    tw, th = 640, 100
    picture(S + "trolley", tw, th, f"""
<rect x="10" y="6" width="{tw - 20}" height="58" rx="14" fill="#3d8bfd" stroke="{OUTLINE}" stroke-width="6"/>
<rect x="26" y="14" width="{tw - 52}" height="10" rx="5" fill="#8fc1ff"/>
<circle cx="70" cy="78" r="16" fill="{OUTLINE}"/><circle cx="70" cy="78" r="6" fill="#c9d1dc"/>
<circle cx="{tw - 70}" cy="78" r="16" fill="{OUTLINE}"/><circle cx="{tw - 70}" cy="78" r="6" fill="#c9d1dc"/>""",
            "The blue trolley that brings the new tires up from below.")


def lift_background(tarvo):
    fy = H - FLOOR
    cy = H - CAR_AT[1]
    pad = cy - 72  # the chassis' underside, between the wheels
    lift = [rp.rect(494, pad + 16, 36, fy - pad - 16, "#a7b0bf", 8, 5),
            f'<path d="M512 {pad + 40} L512 {fy - 20}" stroke="#e3e8ef" stroke-width="6" stroke-linecap="round"/>',
            rp.rect(462, pad, 100, 22, "#ffd23f", 10, 5),
            rp.rect(440, fy - 16, 144, 22, "#6b6f7a", 6, 5)]
    rp.workshop(SPR + "bg_tire_room", "The workshop behind the lift (no car).", "\n".join(lift))
    screen(SPR + "bg_tire", SPR + "bg_tire_room",
           [(tarvo, CAR_AT[0], CAR_AT[1], CAR_SCALE, False, {"hide": ("shadow", "wheel_back", "wheel_front")})], "",
           "Tarvo raised on the lift without his wheels; the tires are the step's objects.")
    os.remove(os.path.join(ASSETS, SPR + "bg_tire_room.svg"))


def wrench_pictures():
    S = KO + WRENCH
    picture(S + "dunmo_4_a_1", 64, 64, f"""
<path d="M32 3 L57 17.5 L57 46.5 L32 61 L7 46.5 L7 17.5 Z" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M32 11 L50 21.5 L50 27" stroke="#ffffff" stroke-width="4" fill="none" stroke-linecap="round"/>
<circle cx="32" cy="32" r="12" fill="#8e93a6" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M25 32 L39 32" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>""",
            "A steel nut with a slot in its bolt (the slot shows it turn); the step tints a copy dark as its rust.")
    ww, wh = 250, 70
    picture(S + "dunmo_4_a_2", ww, wh, f"""
<path d="M60 24 L228 24 Q246 24 246 35 Q246 46 228 46 L60 46 Z" fill="#a7b0bf" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<rect x="176" y="20" width="66" height="30" rx="15" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M186 28 L232 28" stroke="#ff9a9a" stroke-width="4" stroke-linecap="round"/>
<circle cx="35" cy="35" r="32" fill="#a7b0bf" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M35 14 L53 24.5 L53 45.5 L35 56 L17 45.5 L17 24.5 Z" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M74 30 L168 30" stroke="#e3e8ef" stroke-width="4" stroke-linecap="round"/>""",
            "A ring spanner: the ring (left, centred 35 from the left) goes over the nut, the red grip at the right end.")
    aw, ah = 100, 130
    picture(S + "dunmo_4_a_3", aw, ah, f"""
<path d="M20 18 Q78 24 72 92" stroke="{OUTLINE}" stroke-width="24" fill="none" stroke-linecap="round"/>
<path d="M20 18 Q78 24 72 92" stroke="#ffd23f" stroke-width="14" fill="none" stroke-linecap="round"/>
<path d="M48 88 L72 124 L94 86 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>""",
            "The hint arrow: from the spanner's grip down and round, clockwise.")
    for n in (1, 2, 3):
        for ext in (".svg",):
            src = os.path.join(ASSETS, S + f"dunmo_4_a_{n}{ext}")
            dst = os.path.join(ASSETS, EN + WRENCH + f"dunmo_4_a_{n}{ext}")
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copyfile(src, dst)


def wrench_background(dunmo):
    fy = H - FLOOR
    ramp = (rp.rect(150, fy - 62, 660, 62, "#8a5a3c", 10, 5) + rp.rect(150, fy - 62, 660, 16, "#c98b4a", 8, 5) +
            "".join(f'<path d="M{x} {fy - 40} L{x + 30} {fy - 10}" stroke="#ffd23f" stroke-width="8" stroke-linecap="round"/>'
                    for x in range(190, 780, 70)))
    rp.workshop(SPR + "bg_wrench_room", "The workshop with a low wooden stand (no car).", ramp)
    screen(SPR + "bg_wrench", SPR + "bg_wrench_room",
           [(dunmo, DUNMO_AT[0], DUNMO_AT[1], DUNMO_SCALE, False, {"hide": ("shadow",), "bone_offsets": DUNMO_POSE})], "",
           "Dunmo in the workshop; his nuts are the step's objects, on his wheels and his drill arm.")
    os.remove(os.path.join(ASSETS, SPR + "bg_wrench_room.svg"))


DUNMO_POSE = {"arm": (0, 0, 88)}


def spray_pictures():
    S = SPRAY + "Sprites/"
    blobs = (((60, 48, 40, 30), (34, 34, 20, 16), (86, 62, 22, 18), (44, 66, 16, 12)),
             ((56, 44, 36, 32), (88, 40, 20, 18), (30, 58, 20, 16), (64, 70, 18, 12)),
             ((58, 46, 42, 26), (28, 44, 16, 14), (90, 50, 18, 16), (60, 24, 16, 12)))
    for i, parts in enumerate(blobs, 1):
        body = "\n".join(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="#9c7a52"/>' for x, y, rx, ry in parts)
        spots = "\n".join(f'<circle cx="{x + rx * 0.3:.0f}" cy="{y - ry * 0.2:.0f}" r="{max(3, rx * 0.18):.0f}" fill="#7a5a3a"/>' for x, y, rx, ry in parts)
        picture(S + f"dust_{i}", 120, 96, body + "\n" + spots, "A patch of brown dust on the car; the spray wipes it away.")
    picture(S + "can", 96, 170, f"""
<rect x="10" y="40" width="76" height="126" rx="18" fill="#2ec4b6" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="20" y="52" width="12" height="96" rx="6" fill="#8ff0e6"/>
<rect x="10" y="86" width="76" height="30" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M48 92 Q58 101 48 110 Q38 101 48 92 Z" fill="#7fd3ff" stroke="{OUTLINE}" stroke-width="3"/>
<rect x="26" y="22" width="44" height="22" rx="8" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="6" y="6" width="46" height="22" rx="8" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="12" cy="17" r="4" fill="{OUTLINE}"/>""", "The spray can; its nozzle (top left) points up and left at the finger.")
    picture(S + "mist", 70, 56, f"""
<circle cx="22" cy="30" r="18" fill="#dff4ff" opacity="0.9"/>
<circle cx="44" cy="24" r="20" fill="#ffffff" opacity="0.9"/>
<circle cx="52" cy="38" r="12" fill="#c9ecff" opacity="0.9"/>
<circle cx="30" cy="18" r="4" fill="#8fd3ff"/><circle cx="48" cy="44" r="3" fill="#8fd3ff"/>""",
            "A puff of spray.")


def cycle_keys(d, points):
    """Keys over one loop of `d` seconds from (time, value) points given on any turn of the loop:
    times are taken modulo d and the values at 0 and d interpolated, so the loop closes."""
    pts = sorted(((round(t % d, 4), v) for t, v in points), key=lambda p: p[0])
    def lerp(a, b, u):
        if isinstance(a, list):
            return [round(x + (y - x) * u, 3) for x, y in zip(a, b)]
        return round(a + (b - a) * u, 3)
    first, last = pts[0], pts[-1]
    gap = first[0] + d - last[0]
    edge = lerp(last[1], first[1], (d - last[0]) / gap) if gap > 0 else first[1]
    out = ([] if first[0] == 0 else [(0, edge)]) + pts + ([] if last[0] == d else [(d, edge if first[0] != 0 else first[1])])
    return [round(t, 4) for t, _ in out], [v for _, v in out]


def spray_rig():
    """The spray: puffs flying from the can's nozzle (lower right) to the finger (the origin)."""
    rig = Rig()
    rig.bone("root")
    nozzle, target = [60, -60], [-25, 25]
    d, life, puffs = 0.6, 0.45, 4
    anim = {"duration": d, "bones": {}, "slots": {}}
    for i in range(puffs):
        rig.bone(f"puff{i}", "root", 0, 0)
        rig.slot(f"puff{i}", f"puff{i}", "mist", mist=SPRAY + "Sprites/mist")
        t0 = i * d / puffs
        # Each puff starts a quarter later and jumps back to the nozzle while it is invisible.
        t, tr = cycle_keys(d, [(t0, nozzle), (t0 + life, target), (t0 + life + 0.001, nozzle)])
        _, sc = cycle_keys(d, [(t0, [0.8, 0.8]), (t0 + life, [2.2, 2.2]), (t0 + life + 0.001, [0.8, 0.8])])
        ta, al = cycle_keys(d, [(t0, 1), (t0 + life * 0.6, 0.95), (t0 + life, 0), (t0 + d - 0.001, 0)])
        anim["bones"][f"puff{i}"] = {"translate": keys(t, tr, None), "scale": keys(t, sc, None)}
        anim["slots"][f"puff{i}"] = {"alpha": keys(ta, al, None)}
    rig.anims["spray"] = anim
    write(rig, SPRAY + "Skeletons/spray", {"1": "spray"})


def scaled_rig(rig, k, folder):
    """A copy of `rig` k times as big, its parts redrawn at that size under `folder` so they stay
    sharp (a skeleton shown at a large scale would blur its pictures)."""
    r = rig.copy()
    for b in r.bones:
        for key in ("x", "y"):
            if key in b:
                b[key] = round(b[key] * k, 2)
    for slot, table in r.attachments.items():
        for att, region in table.items():
            w, h, body = read_picture(region["image"])
            body = re.sub(r"<!--.*?-->", "", body).strip()
            path = folder + f"{slot}_{att}"
            picture(path, round(w * k, 2), round(h * k, 2), f'<g transform="scale({k})">\n{body}\n</g>')
            region["image"] = path
            region["width"], region["height"] = round(w * k, 2), round(h * k, 2)
            for key in ("x", "y"):
                if key in region:
                    region[key] = round(region[key] * k, 2)
    r.anims = {}
    return r


def pipsa_car():
    """Dusty Pipsa, big: "1" wriggles and giggles while she is sprayed. Returns her kit rig."""
    kit = load_rig("Characters/Pipsa/Pipsa")
    rig = scaled_rig(kit, PIPSA_SCALE, SPRAY + "Sprites/pipsa/")
    d = 0.8
    rig.anims["giggle"] = {
        "duration": d,
        "bones": {"body": {"rotate": keys([0, d / 4, 3 * d / 4, d], [0, 4, -4, 0]),
                           "scale": keys([0, d / 2, d], [[1, 1], [1.04, 0.97], [1, 1]])},
                  "car": {"translate": keys([0, d / 2, d], [[0, 0], [0, round(5 * PIPSA_SCALE, 1)], [0, 0]])}},
        "slots": {"eye_l": {"attachment": hold("closed")}, "eye_r": {"attachment": hold("closed")},
                  "mouth": {"attachment": hold("cheer")}},
    }
    write(rig, SPRAY + "Skeletons/pipsa_dusty", {"1": "giggle"})
    return kit


def spray_background():
    fy = H - FLOOR
    extra = (rp.rect(60, fy - 190, 120, 180, "#7fd3ff", 14, 5) +
             f'<path d="M80 {fy - 150} Q120 {fy - 170} 160 {fy - 150} M80 {fy - 100} Q120 {fy - 120} 160 {fy - 100}" stroke="#ffffff" stroke-width="8" fill="none" stroke-linecap="round"/>')
    rp.workshop(SPR + "bg_spray", "The workshop's cleaning corner, with a blue water tank at the left.", extra)


# ---- The workbench's cards and screens ---------------------------------------------------


def cards_and_screens(tarvo, dunmo, pipsa, rello):
    happy = {"show": ch.happy_face(), "hide": ("shadow",)}
    smile = {"show": {"mouth": "smile"}, "hide": ("shadow",)}
    tire = re.sub(r"<!--.*?-->", "", read_picture(TIRE + "Sprites/tire_new")[2])
    card_picture(SPR + "card_0", "#fff1b8", "#ffffff", [(tarvo, 150, 330, 0.6, happy)],
                 f'<g transform="translate(196 54) scale(0.9)">{tire}</g>', "Card 0: new tires for Tarvo.")
    card_picture(SPR + "card_1", "#ffe3cc", "#ffffff", [(dunmo, 150, 330, 0.6, happy)],
                 f'<g transform="translate(240 70) rotate(35)">'
                 f'<rect x="-10" y="0" width="20" height="110" rx="10" fill="#a7b0bf" stroke="{OUTLINE}" stroke-width="5"/>'
                 f'<circle cx="0" cy="0" r="26" fill="#a7b0bf" stroke="{OUTLINE}" stroke-width="5"/>'
                 f'<circle cx="0" cy="0" r="11" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="4"/>'
                 f'<rect x="-12" y="70" width="24" height="44" rx="12" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="5"/></g>',
                 "Card 1: Dunmo's nuts turned tight with the spanner.")
    shine = "".join(f'<path d="{star_path(x, y, s, 0.4, 4, 0)}" fill="#ffffff" stroke="#2ec4b6" stroke-width="3"/>'
                    for x, y, s in ((60, 140, 20), (262, 120, 24), (250, 270, 16), (80, 270, 14)))
    card_picture(SPR + "card_2", "#d6f7f3", "#ffffff", [(pipsa, 160, 330, 0.85, happy)], shine,
                 "Card 2: Pipsa clean and shining.")
    # The screens: the three friends at the workbench with Rello.
    rp.workshop(SPR + "bg_bench", "The workshop with the workbench.")
    worry = {"show": {"mouth": "worry"}, "hide": ("shadow",)}
    screen(SPR + "opening", SPR + "bg_bench",
           [(tarvo, 165, FLOOR, 0.85, False, worry), (dunmo, 425, FLOOR, 0.85, False, worry), (pipsa, 665, FLOOR, 1.1, False, worry),
            (rello, 885, FLOOR, 0.85, True, smile)], "",
           "Opening: Tarvo with worn tires, Dunmo with rusty nuts and dusty Pipsa wait for Rello.")
    hearts = "".join(f'<path d="{rp.heart_path(x, y, s)}" fill="#ff6b8a" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
                     for x, y, s in ((160, 200, 1.0), (560, 170, 0.8), (840, 250, 0.7)))
    stars_ = "".join(star(x, y, s, "#ffd23f", 4) for x, y, s in ((330, 220, 20), (700, 200, 24), (960, 300, 18)))
    screen(SPR + "ending", SPR + "bg_bench",
           [(tarvo, 165, FLOOR, 0.85, False, happy), (dunmo, 425, FLOOR, 0.85, False, happy), (pipsa, 665, FLOOR, 1.1, False, happy),
            (rello, 885, FLOOR, 0.85, True, happy)], hearts + stars_,
           "Ending: all three good as new, cheering with Rello.")
    os.remove(os.path.join(ASSETS, SPR + "bg_bench.svg"))


# ---- Templates -----------------------------------------------------------------------------


def tire_template(tarvo):
    S = TIRE + "Sprites/"
    wheels = []
    for key in ("wheel_back", "wheel_front"):
        x, y = bone_world(tarvo, key, CAR_AT, CAR_SCALE)
        mid = (x, (REST_Y + TIRE_R + y - TIRE_R) / 2)
        wheels.append(node(key, (0, 0), 1, children=[
            sprite("drop", S + "tire_old", (x, y), 4),
            sprite("start", S + "tire_new", (x, BELOW), 3),
            sprite("end", S + "tire_ghost", (x, y), 3, active=False),
            sprite("move", S + "tire_new", (x, BELOW), 5, active=False),
            node("Arrow", (0, 0), 1, children=[
                node("1", mid, 100, comps=[{"type": "SpriteRenderer", "sprite": S + "drag_bar", "sortingOrder": 7},
                                           {"type": "MyProgress", "_type": "BOTTOM"}],
                     children=[sprite("track", S + "drag_track", (0, 0), 6, 1)], active=False),
                sprite("2", S + "turn_arrow", (x, y), 8, active=False),
            ]),
        ]))
    first = bone_world(tarvo, "wheel_back", CAR_AT, CAR_SCALE)
    step = node("step_0", comps=[{"type": "Repair_Tire", "tireObjList": ["#" + w["name"] for w in wheels], "bottomObj": "#trolley"}],
                children=[sprite("bg", SPR + "bg_tire", (512, 307), 0), sprite("trolley", S + "trolley", (512, BELOW), 2), *wheels,
                          hint((first[0] + 10, first[1] - 10), right_touch=True)])
    return save(P + "step_0", step)


def wrench_template(dunmo):
    nuts = [bone_world(dunmo, b, DUNMO_AT, DUNMO_SCALE, DUNMO_POSE) for b in ("wheel_back", "wheel_front", "arm")]
    first = nuts[0]
    # The wrench's picture is drawn with its ring's centre 35 from its left end.
    ring_to_centre = 125 - 35
    step = node("step_1", comps=[{"type": "Repair_Wrench", "wrenchObj": "#Anchor/wrench", "arrowObj": "#arrow",
                                  "wrenchPointObj": "#point", "nutPositionList": [list(n) for n in nuts], "nutSortOrder": 3}],
                children=[
                    sprite("bg", SPR + "bg_wrench", (512, 307), 0),
                    node("Anchor", first, 1, children=[sprite("wrench", KO + WRENCH + "dunmo_4_a_2", (ring_to_centre, 0), 6)]),
                    sprite("arrow", KO + WRENCH + "dunmo_4_a_3", (first[0] + ARROW[0], first[1] + ARROW[1]), 7),
                    node("point", (first[0] + GRAB[0], first[1] + GRAB[1]), 1, children=[hint((0, 0), right_touch=True)]),
                ])
    return save(P + "step_1", step)


def spray_template():
    S = SPRAY + "Sprites/"
    # Dust on Pipsa's body (her ground point is PIPSA_AT), in the order the bot cleans it.
    spots = [(-70, 150, 1), (40, 200, 2), (100, 110, 3), (-20, 90, 2), (-110, 80, 3)]
    dusts = [sprite(f"dust_{i}", S + f"dust_{k}", (PIPSA_AT[0] + x, PIPSA_AT[1] + y), 5) for i, (x, y, k) in enumerate(spots)]
    step = node("step_2", comps=[{"type": "Repair_Spray", "dustObjList": ["#" + d["name"] for d in dusts],
                                  "sprayAnchorObj": "#spray", "characterSkeletonObj": "#car"}],
                children=[
                    sprite("bg", SPR + "bg_spray", (512, 307), 0),
                    spine("car", SPRAY + "Skeletons/pipsa_dusty", PIPSA_AT, 3, anim=None),
                    *dusts,
                    node("spray", CAN_REST, 1, children=[
                        sprite("can", S + "can", (110, -130), 9),
                        spine("spine", SPRAY + "Skeletons/spray", (0, 0), 8, anim=None, active=False),
                    ]),
                    hint((PIPSA_AT[0] + spots[0][0], PIPSA_AT[1] + spots[0][1]), right_touch=True),
                ])
    return save(P + "step_2", step)


def host_templates(steps):
    game = node("GameRepairExtra", comps=[{"type": "GameRepairExtra", "panel": "#panel", "gameObjTemplateList": steps}],
                children=[node("panel", (-512, -307))])
    save(P + "GameRepairExtra", game)
    save(EN + GAME + "Prefabs/GameRepairExtra", {"base": P + "GameRepairExtra", "name": "GameRepairExtra", "components": [
        {"type": "GameRepairExtra", "gameObjTemplateList": [s.replace(KO, EN, 1) for s in steps]}]})

    game_scene(HOST, EN + GAME, 3, {"ko": ("화면을 눌러 작업대를 열어요!", "모두 새것처럼 반짝여요!"),
                                   "en": ("Tap to open the workbench!", "Everyone shines like new!")})


def main():
    tarvo = load_rig("Characters/Tarvo/Tarvo")
    dunmo = load_rig("Characters/Dunmo/Dunmo")
    rello = load_rig("Characters/Rello/Rello")
    tire_pictures()
    lift_background(tarvo)
    wrench_pictures()
    wrench_background(dunmo)
    spray_pictures()
    spray_rig()
    pipsa = pipsa_car()
    spray_background()
    cards_and_screens(tarvo, dunmo, pipsa, rello)
    steps = [tire_template(tarvo), wrench_template(dunmo), spray_template()]
    for s in steps:
        rp.english(s, s.rsplit("/", 1)[1])
    host_templates(steps)


if __name__ == "__main__":
    main()
