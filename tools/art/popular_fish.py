#!/usr/bin/env python3
"""Makes the fish catch's pictures and skeletons under assets/ (run by hand, commit the output).

    tools/art/popular_fish.py       or, with the line's shared part: tools/art/popular.py fish

The four heroes in diving gear, the bombs and their puff go to Game/Popular/PopularFish/Skeletons/,
the ten fish and the five sea friends to the kit (Characters/Fish/, Characters/Sea/), the sea
floor, the cards and the host's screens to Game/Popular/PopularFish/Sprites/. The English folder
(Popular_En) reuses them.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import characters as ch  # noqa: E402
from characters import add_brows, frame_bone  # noqa: E402
from svgkit import (OUTLINE, bounds, card_picture, hold, keys, loop_keys, picture, pose_parts,  # noqa: E402
                    screen, spin, step_keys)
from svgkit import write_rig as write  # noqa: E402

FISHING = "Game/Popular/PopularFish/"
SPR, SKEL = FISHING + "Sprites/", FISHING + "Skeletons/"
GEAR = SPR + "parts/"
W, H = 1024, 614
SEA_ORDER = ("jellyfish", "octopus", "puffer", "crab", "seahorse")


# ---- Diving gear ------------------------------------------------------------------------------


def gear_parts():
    picture(GEAR + "pole", 96, 20, f"""
<rect x="4" y="4" width="88" height="12" rx="6" fill="#a7b0bf" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="10" y="7" width="40" height="4" rx="2" fill="#e3e8f0"/>""", "The grabber's pole, from its foot (left) out to the claw.")
    picture(GEAR + "claw_open", 52, 56, f"""
<path d="M6 28 L30 6 Q44 0 48 10 L30 24" fill="none" stroke="{OUTLINE}" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M6 28 L30 50 Q44 56 48 46 L30 32" fill="none" stroke="{OUTLINE}" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M6 28 L30 6 Q44 0 48 10 L30 24" fill="none" stroke="#ffc531" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M6 28 L30 50 Q44 56 48 46 L30 32" fill="none" stroke="#ffc531" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>
<circle cx="8" cy="28" r="8" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>""", "The claw, open.")
    picture(GEAR + "claw_closed", 52, 40, f"""
<path d="M6 20 L34 8 Q48 6 46 18 L30 20 L46 22 Q48 34 34 32 Z" fill="#ffc531" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<circle cx="8" cy="20" r="8" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>""", "The claw, closed.")
    picture(GEAR + "tank", 44, 90, f"""
<rect x="6" y="12" width="32" height="74" rx="16" fill="#ffc531" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="14" y="2" width="16" height="14" rx="4" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M14 26 L14 70" stroke="#fff0a6" stroke-width="5" stroke-linecap="round"/>""", "An air tank, upright.")
    picture(GEAR + "snorkel", 40, 96, f"""
<path d="M10 92 L10 20 Q10 6 24 6 L32 6" fill="none" stroke="{OUTLINE}" stroke-width="14" stroke-linecap="round"/>
<path d="M10 92 L10 20 Q10 6 24 6 L32 6" fill="none" stroke="#ff5a5a" stroke-width="7" stroke-linecap="round"/>
<path d="M10 40 L10 52" stroke="#ffffff" stroke-width="7"/>""", "A snorkel, its foot at the bottom.")
    picture(GEAR + "prop", 26, 70, f"""
<ellipse cx="13" cy="18" rx="9" ry="16" fill="#4a90ff" stroke="{OUTLINE}" stroke-width="4"/>
<ellipse cx="13" cy="52" rx="9" ry="16" fill="#4a90ff" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="13" cy="35" r="7" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>""", "A propeller seen from the side; it spins by squeezing.")
    picture(GEAR + "bubbles", 60, 90, """
<circle cx="20" cy="72" r="12" fill="#ffffff" opacity="0.55" stroke="#ffffff" stroke-width="3"/>
<circle cx="38" cy="40" r="9" fill="#ffffff" opacity="0.5" stroke="#ffffff" stroke-width="3"/>
<circle cx="24" cy="14" r="7" fill="#ffffff" opacity="0.5" stroke="#ffffff" stroke-width="3"/>""", "Bubbles rising.")


def diver(key, base):
    """A kit rig in diving gear, its origin moved to the middle of its body, with the grabber
    on bone "hand": "1" idle, "2" swim, "3" catch, "4" stunned, "5" leave, and "6" "7" "8" the
    swim, catch and stun facing left."""
    rig = base.copy()
    rig.slots = [s for s in rig.slots if s["name"] != "shadow"]
    rig.attachments.pop("shadow", None)
    add_brows(rig)
    frame = frame_bone(rig)
    x0, y0, x1, y1 = bounds(pose_parts(rig))
    cy = (y0 + y1) / 2
    for b in rig.bones:
        if b["name"] == frame:
            b["y"] = -cy
    wheels = rig.wheels()
    front = x1 - 20 if key != "skeen" else x1 - 70
    rig.bone("pole", frame, front - 30, cy - 30)
    rig.bone("hand", "pole", 88, 0)
    rig.bone("tank", frame, x0 + 4, cy + 34, 18)
    # Snorkel, bubbles and stars sit on the roof, not on top of a tool that reaches higher.
    roof = bounds(pose_parts(rig, hide=("arm", "drill")))[3] + cy if key == "dunmo" else y1
    rig.bone("snorkel", frame, front - 70, roof - 40)
    rig.bone("prop", frame, x0 - 6, cy - 26)
    rig.bone("bubbles", frame, front - 60, roof + 10)
    rig.bone("stars", frame, 0, roof + 10)
    rig.insert_slot_before(rig.slots[0]["name"], "tank", "tank", "tank", tank=GEAR + "tank")
    rig.insert_slot_before(rig.slots[0]["name"], "snorkel", "snorkel", "snorkel", snorkel=(GEAR + "snorkel", {"y": 40}))
    rig.insert_slot_before(rig.slots[0]["name"], "prop", "prop", "prop", prop=GEAR + "prop")
    rig.slot("pole", "pole", "pole", pole=(GEAR + "pole", {"x": 44}))
    rig.slot("claw", "hand", "open", open=(GEAR + "claw_open", {"x": 14}), closed=(GEAR + "claw_closed", {"x": 14}))
    rig.slot("bubbles", "bubbles", "bubbles", color="#ffffff00", bubbles=GEAR + "bubbles")
    rig.slot("stars", "stars", "stars", color="#ffffff00", stars=ch.C + "stars")
    eyes = next(s for s in rig.slots if s["name"] == "eye_l")
    for slot in ("eye_l", "eye_r"):
        rig.attachments[slot]["dizzy"] = {"image": ch.C + "eye_dizzy", "width": 40, "height": 46}
    del eyes
    rotor = "rotor" if rig.has_bone("rotor") else None

    def spinning(d, fast):
        out = {"prop": {"scale": loop_keys(0.12 if fast else 0.4, d, [[1, 1], [1, 0.15]], None)}}
        out.update({w: {"rotate": spin(d, -1 if fast else 0)} for w in wheels})
        if rotor:
            out["rotor"] = {"scale": loop_keys(0.1 if fast else 0.3, d, [[1, 1], [0.12, 1]], None)}
        return out

    bubbles_up = {"translate": keys([0, 0.8], [[0, 0], [10, 60]]), "scale": keys([0, 0.8], [[0.6, 0.6], [1.1, 1.1]])}
    d = 1.6
    rig.anims["float"] = {
        "duration": d,
        "bones": {frame: {"translate": keys([0, d / 2, d], [[0, 0], [0, 8], [0, 0]]), "rotate": keys([0, d / 2, d], [0, 2, 0])},
                  "pole": {"rotate": keys([0, d / 2, d], [0, 4, 0]), "scale": hold([1, 1])},
                  "bubbles": {"translate": keys([0, 0.8 * d, d], [[0, 0], [10, 60], [0, 0]]),
                              "scale": keys([0, 0.8 * d, d], [[0.6, 0.6], [1.1, 1.1], [0.6, 0.6]])},
                  **spinning(d, False)},
        "slots": {**ch.blink(d, 1.1), "mouth": {"attachment": hold("smile")}, "claw": {"attachment": hold("open")},
                  "bubbles": {"alpha": keys([0, 0.2, 0.8 * d, d], [0, 1, 0, 0])}},
    }
    d = 0.6
    rig.anims["swim"] = {
        "duration": d,
        "bones": {frame: {"translate": keys([0, d / 2, d], [[0, 0], [0, 4], [0, 0]]), "rotate": keys([0, d / 2, d], [-5, -7, -5])},
                  "pole": {"rotate": hold(-4), "scale": hold([1, 1])},
                  "bubbles": {"translate": keys([0, 0.8 * d, d], [[0, 0], [-40, 40], [0, 0]]),
                              "scale": keys([0, 0.8 * d, d], [[0.5, 0.5], [1, 1], [0.5, 0.5]])},
                  **spinning(d, True)},
        "slots": {**ch.both_eyes("eye"), "mouth": {"attachment": hold("cheer")}, "claw": {"attachment": hold("open")},
                  "bubbles": {"alpha": keys([0, 0.1, 0.8 * d, d], [0, 1, 0, 0])}},
    }
    d = 1.0
    rig.anims["catch"] = {
        "duration": d,
        "bones": {frame: {"translate": keys([0, 0.15, 0.5, d], [[0, 0], [8, 0], [0, 6], [0, 0]]), "rotate": keys([0, 0.5, d], [0, 4, 0])},
                  "pole": {"scale": keys([0, 0.15, 0.5, d], [[1, 1], [1.25, 1], [1, 1], [1, 1]]), "rotate": keys([0, 0.5, d], [0, 12, 0])},
                  "bubbles": bubbles_up,
                  **spinning(d, False)},
        "slots": {"eye_l": {"attachment": step_keys([0, 0.4], ["eye", "closed"])},
                  "eye_r": {"attachment": step_keys([0, 0.4], ["eye", "closed"])},
                  "mouth": {"attachment": hold("cheer")}, "claw": {"attachment": step_keys([0, 0.15], ["open", "closed"])},
                  "bubbles": {"alpha": keys([0, 0.2, 0.8], [0, 1, 0])}},
    }
    d = 1.2
    rig.anims["stunned"] = {
        "duration": d,
        "bones": {frame: {"translate": keys([0, 0.15, d], [[0, 0], [-16, 6], [0, 0]]),
                          "rotate": keys([0, 0.2, 0.45, 0.7, 0.95, d], [0, 18, -14, 10, -5, 0])},
                  "pole": {"rotate": keys([0, 0.3, 0.7, d], [0, -25, 10, 0]), "scale": hold([1, 1])},
                  "stars": {"rotate": spin(d, 1)},
                  **spinning(d, False)},
        "slots": {**ch.both_eyes("dizzy"), "mouth": {"attachment": hold("worry")}, "claw": {"attachment": hold("open")},
                  "stars": {"alpha": keys([0, 0.1, 0.9, d], [0, 1, 1, 0])}},
    }
    d = 1.0
    rig.anims["leave"] = {
        "duration": d,
        "bones": {frame: {"translate": ch.bounce(d, 20),
                          "rotate": ch.rock(d, 6)},
                  "pole": {"rotate": keys([0, 0.25, 0.5, 0.75, d], [0, 40, 20, 40, 0]), "scale": hold([1, 1])},
                  "bubbles": {"translate": keys([0, 0.9 * d, d], [[0, 0], [0, 80], [0, 0]]),
                              "scale": keys([0, 0.9 * d, d], [[0.6, 0.6], [1.3, 1.3], [0.6, 0.6]])},
                  **spinning(d, True)},
        "slots": {**ch.both_eyes("closed"), "mouth": {"attachment": hold("cheer")}, "claw": {"attachment": hold("open")},
                  **ch.both_brows(None),
                  "bubbles": {"alpha": keys([0, 0.2, 0.9, d], [0, 1, 0, 0])}},
    }
    # Facing left: the same, mirrored by the root.
    for name in ("swim", "catch", "stunned"):
        left = {"duration": rig.anims[name]["duration"],
                "bones": dict(rig.anims[name]["bones"]), "slots": dict(rig.anims[name]["slots"])}
        left["bones"]["root"] = {"scale": hold([-1, 1])}
        rig.anims[name + "_left"] = left
    numbered = {"1": "float", "2": "swim", "3": "catch", "4": "stunned", "5": "leave"}
    if key != "skeen":
        numbered.update({"6": "swim_left", "7": "catch_left", "8": "stunned_left"})
    write(rig, SKEL + f"diver_{key}", numbered)
    return rig


# ---- Bombs and their puff ---------------------------------------------------------------------


def bombs():
    picture(SPR + "parts/bomb_ball", 100, 100, f"""
<circle cx="50" cy="54" r="42" fill="#3b4a6b" stroke="{OUTLINE}" stroke-width="6"/>
<path d="M12 54 Q50 74 88 54" fill="none" stroke="#ff5a5a" stroke-width="10"/>
<path d="M12 54 Q50 74 88 54" fill="none" stroke="#ffffff" stroke-width="3" stroke-dasharray="8 8"/>
<path d="M26 34 Q34 22 48 20" fill="none" stroke="#8fa3c9" stroke-width="7" stroke-linecap="round"/>
<rect x="38" y="6" width="24" height="14" rx="4" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>""",
            "A round bomb with a red warning band.")
    knobs = "".join(
        f'<circle cx="{50 + 42 * math.cos(math.radians(a)):.1f}" cy="{54 + 42 * math.sin(math.radians(a)):.1f}" r="8" '
        f'fill="#ffb020" stroke="{OUTLINE}" stroke-width="4"/>' for a in range(-30, 330, 60))
    picture(SPR + "parts/mine_ball", 110, 110, f"""
<g transform="translate(5 2)">{knobs}
<circle cx="50" cy="54" r="38" fill="#e0543f" stroke="{OUTLINE}" stroke-width="6"/>
<path d="M24 40 Q32 26 48 24" fill="none" stroke="#ff9a8a" stroke-width="7" stroke-linecap="round"/>
<circle cx="50" cy="58" r="12" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4"/></g>""",
            "A round sea mine with knobs.")
    picture(SPR + "parts/fuse", 30, 40, f"""
<path d="M14 38 Q4 24 14 14 Q22 6 18 2" fill="none" stroke="{OUTLINE}" stroke-width="8" stroke-linecap="round"/>
<path d="M14 38 Q4 24 14 14 Q22 6 18 2" fill="none" stroke="#c98b4a" stroke-width="4" stroke-linecap="round"/>""",
            "The fuse.")
    star = "M0 -18 L5 -6 L18 -6 L8 2 L12 16 L0 8 L-12 16 L-8 2 L-18 -6 L-5 -6 Z"
    picture(SPR + "parts/spark", 44, 44, f"""
<path transform="translate(22 22)" d="{star}" fill="#ffe066" stroke="#ff8a3d" stroke-width="3" stroke-linejoin="round"/>
<circle cx="22" cy="22" r="5" fill="#ffffff"/>""", "The fizzing spark on the fuse.")
    picture(SPR + "parts/spark_2", 44, 44, f"""
<path transform="translate(22 22) rotate(36) scale(0.8)" d="{star}" fill="#ffb020" stroke="#ff5a5a" stroke-width="3" stroke-linejoin="round"/>
<circle cx="22" cy="22" r="4" fill="#fff6c8"/>""", "The spark, flickering.")
    for n, (ball, w, top) in enumerate(((SPR + "parts/bomb_ball", 100, 42), (SPR + "parts/mine_ball", 110, 46)), 1):
        rig = ch.Rig()
        rig.bone("root")
        rig.bone("ball", "root")
        rig.bone("fuse", "ball", 8, top + 2)
        rig.bone("spark", "fuse", 4, 22)
        rig.slot("fuse", "fuse", "fuse", fuse=(SPR + "parts/fuse", {"y": 12}))
        rig.slot("ball", "ball", "ball", ball=(ball, {"y": -4}))
        rig.slot("spark", "spark", "spark", spark=SPR + "parts/spark", spark_2=SPR + "parts/spark_2")
        d = 0.8
        rig.anims["fizz"] = {
            "duration": d,
            "bones": {"ball": {"translate": keys([0, d / 2, d], [[0, 0], [0, 6], [0, 0]]),
                               "rotate": keys([0, d / 4, 3 * d / 4, d], [0, 5, -5, 0])},
                      "spark": {"scale": loop_keys(0.1, d, [[1, 1], [1.35, 1.35]], None)}},
            "slots": {"spark": {"attachment": ch.alternate(0.1, 8, "spark", "spark_2")}},
        }
        write(rig, SKEL + f"bomb_{n}", {"1": "fizz"})

    picture(SPR + "parts/poof", 200, 160, """
<circle cx="60" cy="90" r="46" fill="#ffffff"/><circle cx="110" cy="60" r="54" fill="#f4f7fb"/>
<circle cx="150" cy="96" r="42" fill="#ffffff"/><circle cx="100" cy="110" r="40" fill="#eef3fb"/>""",
            "A soft white puff of bubbles.")
    picture(SPR + "parts/poof_stars", 220, 200, "".join(
        f'<path transform="translate({x} {y}) scale({s})" d="{star}" fill="#ffe066" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
        for x, y, s in ((30, 100, 0.9), (110, 24, 1.0), (190, 90, 0.8), (150, 176, 0.7), (60, 170, 0.6))),
            "Stars flying out of the puff.")
    rig = ch.Rig()
    rig.bone("root")
    rig.bone("poof", "root")
    rig.bone("stars", "root")
    rig.slot("poof", "poof", "poof", poof=SPR + "parts/poof")
    rig.slot("stars", "stars", "stars", stars=SPR + "parts/poof_stars")
    d = 0.8
    rig.anims["poof"] = {
        "duration": d,
        "bones": {"poof": {"scale": keys([0, 0.25, d], [[0.3, 0.3], [1.1, 1.1], [1.4, 1.4]])},
                  "stars": {"scale": keys([0, 0.3, d], [[0.2, 0.2], [1.0, 1.0], [1.3, 1.3]]), "rotate": keys([0, d], [0, 40])}},
        "slots": {"poof": {"alpha": keys([0, 0.3, d], [1, 0.9, 0])}, "stars": {"alpha": keys([0, 0.4, d], [1, 1, 0])}},
    }
    write(rig, SKEL + "effect", {"1": "poof"})


# ---- The sea floor ----------------------------------------------------------------------------


def sea():
    rays = "".join(f'<path d="M{x} 0 L{x + 60} 0 L{x + 200} {H - 120} L{x + 90} {H - 120} Z" fill="#ffffff" opacity="0.08"/>'
                   for x in (80, 330, 620, 860))
    weeds = []
    for x, h, c in ((40, 150, "#3fae5a"), (150, 110, "#5ccf5a"), (420, 130, "#3fae5a"), (700, 160, "#5ccf5a"),
                    (900, 120, "#3fae5a"), (980, 90, "#5ccf5a")):
        base = H - 40
        weeds.append(f'<path d="M{x} {base} Q{x - 20} {base - h / 3} {x} {base - h * 0.6} Q{x + 20} {base - h * 0.8} {x} {base - h}" '
                     f'fill="none" stroke="{OUTLINE}" stroke-width="16" stroke-linecap="round"/>'
                     f'<path d="M{x} {base} Q{x - 20} {base - h / 3} {x} {base - h * 0.6} Q{x + 20} {base - h * 0.8} {x} {base - h}" '
                     f'fill="none" stroke="{c}" stroke-width="9" stroke-linecap="round"/>')
    rocks = "".join(f'<ellipse cx="{x}" cy="{H - 52}" rx="{rx}" ry="{ry}" fill="#8d93b8" stroke="{OUTLINE}" stroke-width="5"/>'
                    for x, rx, ry in ((260, 60, 30), (820, 44, 24)))
    coral = (f'<path d="M560 {H - 50} L560 {H - 120} M560 {H - 90} L530 {H - 130} M560 {H - 100} L590 {H - 140}" '
             f'stroke="{OUTLINE}" stroke-width="18" stroke-linecap="round"/>'
             f'<path d="M560 {H - 50} L560 {H - 120} M560 {H - 90} L530 {H - 130} M560 {H - 100} L590 {H - 140}" '
             f'stroke="#ff8fb8" stroke-width="10" stroke-linecap="round"/>')
    shells = "".join(f'<path d="M{x} {H - 22} q12 -18 24 0 z" fill="#ffd6e6" stroke="{OUTLINE}" stroke-width="3"/>' for x in (120, 470, 760))
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" opacity="0.35"/>'
                   for x, y, r in ((200, 160, 6), (214, 130, 4), (640, 220, 5), (652, 196, 3), (930, 300, 6), (380, 360, 4)))
    picture(SPR + "bg_sea", W, H, "\n".join([
        '<defs><linearGradient id="sea" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fe0ff"/>'
        '<stop offset="1" stop-color="#2f8fd0"/></linearGradient></defs>',
        f'<rect width="{W}" height="{H}" fill="url(#sea)"/>', rays,
        '<path d="M0 18 Q64 8 128 18 T256 18 T384 18 T512 18 T640 18 T768 18 T896 18 T1024 18" fill="none" stroke="#ffffff" stroke-width="6" opacity="0.7"/>',
        dots,
        f'<path d="M0 {H - 60} Q200 {H - 84} 420 {H - 64} Q640 {H - 44} 820 {H - 70} Q930 {H - 80} 1024 {H - 62} L1024 {H} L0 {H} Z" fill="#f2d17c"/>',
        f'<path d="M0 {H - 30} Q300 {H - 42} 620 {H - 28} Q860 {H - 18} 1024 {H - 30} L1024 {H} L0 {H} Z" fill="#e8c060"/>',
        "".join(weeds), rocks, coral, shells]), "The sea: light rays, a sandy floor with weed, rocks and coral.")


# ---- Cards and the host's screens -------------------------------------------------------------

# Where the fish of card k + 1 go on the card's 320 x 420 grid, in rows like the dots of a die,
# and how big they are drawn so that a row fits between the corner stars.
CARD_ROWS = {1: [1], 2: [2], 3: [2, 1], 4: [2, 2], 5: [2, 1, 2], 6: [2, 2, 2], 7: [3, 1, 3],
             8: [3, 2, 3], 9: [3, 3, 3], 10: [2, 3, 3, 2]}
FISH_WIDE = 150  # a fish with its tail, in picture pixels


def fish_spots(n):
    rows = CARD_ROWS[n]
    cols = max(rows)
    cell = 220 / cols
    scale = min(0.95, (cell - 12) / FISH_WIDE)
    top, bottom = (110, 320) if len(rows) > 2 else (150, 270)
    spots = []
    for r, count in enumerate(rows):
        y = 205 if len(rows) == 1 else top + (bottom - top) * r / (len(rows) - 1)
        for c in range(count):
            spots.append((160 + (c - (count - 1) / 2) * cell, y))
    return spots, scale


def cards(fish_rigs):
    for k in range(10):
        spots, s = fish_spots(k + 1)
        figures = [(fish_rigs[(k + i) % 10 + 1], x, y, s, {"hide": ("card",)}) for i, (x, y) in enumerate(spots)]
        card_picture(SPR + f"card_{k}", "#e2f6ff", "#b8e8ff", figures, note=f"Card {k}: {k + 1} fish, to count.")


def host_screens(divers, fish_rigs, sea_rigs):
    happy = {"show": {"mouth": "cheer"}}
    fishes = [(fish_rigs[n], x, y, 0.9, False, {"hide": ("card",)})
              for n, x, y in ((1, 770, 370), (4, 900, 280), (7, 650, 220), (3, 930, 400))]
    screen(SPR + "opening", SPR + "bg_sea",
           [(divers["tarvo"], 360, 275, 0.95, False, happy), (sea_rigs["jellyfish"], 90, 400, 0.9, False, {})] + fishes,
           note="Opening: Tarvo dives with his grabber, fish swim in from the right.")
    cheer = {"show": ch.happy_face()}
    hearts = "".join(
        f'<path transform="translate({x} {y}) scale({k})" d="M0 -10 Q0 -26 16 -26 Q32 -26 32 -10 Q32 8 0 28 Q-32 8 -32 -10 '
        f'Q-32 -26 -16 -26 Q0 -26 0 -10 Z" fill="#ff6b8a" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
        for x, y, k in ((120, 150, 0.8), (512, 110, 1.0), (900, 160, 0.8)))
    many = [(fish_rigs[n], x, y, 0.7, n % 2 == 0, {"hide": ("card",), "show": {"eye": "closed"}})
            for n, x, y in ((2, 100, 380), (5, 300, 450), (6, 520, 360), (8, 720, 450), (9, 930, 380), (10, 610, 480))]
    screen(SPR + "ending", SPR + "bg_sea",
           many + [(divers["dunmo"], 160, 260, 0.7, False, cheer), (divers["corra"], 400, 240, 0.7, False, cheer),
                   (divers["skeen"], 640, 250, 0.7, False, cheer), (divers["tarvo"], 870, 260, 0.7, True, cheer)],
           hearts, "Ending: the four divers cheering among the fish.")


def make(lets=None):
    """The fish catch's art; `lets` (the shared letters) it does not need."""
    ch.face_parts()
    gear_parts()
    divers = {"tarvo": diver("tarvo", ch.tarvo()), "corra": diver("corra", ch.corra()),
              "dunmo": diver("dunmo", ch.dunmo()), "skeen": diver("skeen", ch.skeen())}
    fish_rigs = ch.fishes()
    for n, rig in fish_rigs.items():
        write(rig, ch.FISH + f"Fish_{n}", {"2": "caught", "3": "card", "4": "swim"})
    sea_rigs = ch.sea_creatures()
    for i, name in enumerate(SEA_ORDER, 1):
        write(sea_rigs[name], ch.SEA + name.capitalize(), {"1": "1"})
    bombs()
    sea()
    cards(fish_rigs)
    host_screens(divers, fish_rigs, sea_rigs)


if __name__ == "__main__":
    make()
