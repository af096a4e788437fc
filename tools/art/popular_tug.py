#!/usr/bin/env python3
"""Makes the tug of war's pictures and skeletons under assets/ (run by hand, commit the output).

    tools/art/popular_tug.py        or, with the line's shared part: tools/art/popular.py tug

The heroes at the tug go to Game/Popular/PopularTire/Skeletons/, the ten challengers to the
kit (Characters/Bumper/), the two scrolling grounds, the gauge, the cards and the host's
screens to Game/Popular/PopularTire/Sprites/. The English folder (Popular_En) reuses them.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import characters as ch  # noqa: E402
from characters import add_brows, frame_bone  # noqa: E402
from svgkit import (EASE_OUT, OUTLINE, card_picture, cloud, hold, keys, loop_keys, picture,  # noqa: E402
                    screen, sky, spin)
from svgkit import write_rig as write  # noqa: E402

TIRE = "Game/Popular/PopularTire/"
SPR, SKEL = TIRE + "Sprites/", TIRE + "Skeletons/"
W, H = 1024, 614
# The ground line the wheels stand on, in picture pixels from the top (y 187 up from the bottom).
GROUND = H - 187


# ---- The heroes at the tug -------------------------------------------------------------------


def tug_hero(rig, back_x, top):
    """A kit rig with the tug's "pushed" (shoved back, wheels spinning, straining) and "push"
    (leaning in, determined) next to its idle and cheer. back_x: where dust flies up behind it;
    top: the height of its roof, where a sweat drop shows."""
    rig = rig.copy()
    add_brows(rig)
    frame = frame_bone(rig)
    wheels = rig.wheels()
    rotors = [b for b in ("rotor", "tail_rotor") if rig.has_bone(b)]
    rig.bone("dust", "root", back_x, 24)
    rig.bone("sweat", "root", 40, top)
    rig.insert_slot_before(rig.slots[1]["name"], "dust", "dust", "dust", color="#ffffff00",
                           dust=(ch.C + "puff", {"scaleX": 1.2, "scaleY": 1.1}))
    rig.slot("sweat", "sweat", "sweat", color="#ffffff00", sweat=ch.C + "sweat")

    def spinning(d, turns):
        out = {w: {"rotate": spin(d, turns)} for w in wheels}
        if "rotor" in rotors:
            out["rotor"] = {"scale": loop_keys(0.08, d, [[1, 1], [0.12, 1]], None)}
        if "tail_rotor" in rotors:
            out["tail_rotor"] = {"rotate": spin(d, turns * 3)}
        return out

    # A puff of dust flies up behind at the start of each pass and comes back unseen.
    dust = {"translate": keys([0, 0.3, 0.5], [[0, 0], [-30, 14], [0, 0]], EASE_OUT),
            "scale": keys([0, 0.3, 0.5], [[0.5, 0.5], [1.2, 1.2], [0.5, 0.5]], EASE_OUT)}
    d = 0.6
    rig.anims["pushed"] = {
        "duration": d,
        "bones": {frame: {"rotate": keys([0, d / 2, d], [6, 8, 6]),
                          "translate": loop_keys(0.15, d, [[6, 7], [8, 8], [6, 7], [7, 6]], None)},
                  "body": {"translate": hold([0, 0]), "scale": keys([0, d / 2, d], [[1, 1], [0.97, 1.03], [1, 1]])},
                  "dust": {"translate": loop_keys(0.3, d, [[0, 0], [-30, 14]], None),
                           "scale": loop_keys(0.3, d, [[0.5, 0.5], [1.2, 1.2]], None)},
                  "sweat": {"translate": keys([0, 0.85 * d, d], [[0, 0], [6, -10], [0, 0]])},
                  **spinning(d, -3)},
        "slots": {**ch.both_eyes("closed"), "mouth": {"attachment": hold("worry")},
                  **ch.both_brows("bold"),
                  "dust": {"alpha": loop_keys(0.3, d, [0, 0.9], None)},
                  "sweat": {"alpha": keys([0, 0.15 * d, 0.7 * d, 0.85 * d, d], [0, 1, 1, 0, 0])}},
    }
    d = 0.5
    rig.anims["push"] = {
        "duration": d,
        "bones": {frame: {"rotate": keys([0, d / 2, d], [-4, -5.5, -4]),
                          "translate": keys([0, d / 2, d], [[8, 6], [12, 7], [8, 6]])},
                  "body": {"translate": hold([0, 0]), "scale": keys([0, d / 2, d], [[1.03, 0.97], [1, 1], [1.03, 0.97]])},
                  "dust": dust,
                  **spinning(d, -3)},
        "slots": {**ch.both_eyes("eye"), "mouth": {"attachment": hold("cheer")},
                  **ch.both_brows("bold"),
                  "dust": {"alpha": keys([0, 0.05, 0.3, 0.5], [0, 0.9, 0, 0])}},
    }
    return rig


def heroes():
    rigs = {"tarvo": (ch.tarvo(), -110, 250), "corra": (ch.corra(), -110, 215),
            "dunmo": (ch.dunmo(), -110, 250), "skeen": (ch.skeen(), -80, 220)}
    out = {}
    for key, (rig, back_x, top) in rigs.items():
        out[key] = tug_hero(rig, back_x, top)
        write(out[key], SKEL + f"hero_{key}", {"1": "idle", "2": "pushed", "3": "push", "4": "cheer"})
    return out


# ---- The two grounds -------------------------------------------------------------------------


def tiled(x, w, draw):
    """`draw(x)` at x and again one screen to the left or right where it crosses an edge, so
    the picture repeats without a seam."""
    out = [draw(x)]
    if x - w / 2 < 0:
        out.append(draw(x + W))
    if x + w / 2 > W:
        out.append(draw(x - W))
    return "".join(out)


def wave_path(y, amp, period, bottom, fill):
    """A band whose top is a row of soft humps of `period` (a divisor of the width)."""
    d = [f"M0 {y}"]
    x = 0
    while x < W:
        d.append(f"Q{x + period / 4} {y - amp} {x + period / 2} {y} Q{x + period * 3 / 4} {y + amp * 0.3} {x + period} {y}")
        x += period
    d.append(f"L{W} {bottom} L0 {bottom} Z")
    return f'<path d="{" ".join(d)}" fill="{fill}"/>'


def flower(x, y, petal):
    return (f'<g transform="translate({x} {y})"><path d="M0 0 L0 22" stroke="#4f9a3a" stroke-width="4"/>'
            + "".join(f'<circle cx="{dx}" cy="{dy}" r="7" fill="{petal}"/>' for dx, dy in ((0, -8), (8, 0), (0, 8), (-8, 0)))
            + '<circle cx="0" cy="0" r="5" fill="#ffe066"/></g>')


def grounds():
    # Ground 1: a sunny meadow with a dirt track and a white fence; every piece repeats every
    # 128 or 256 units, so the picture tiles with its own copy.
    fence = []
    for x in range(0, W, 128):
        fence.append(f'<rect x="{x + 56}" y="{GROUND - 92}" width="16" height="80" rx="4" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>')
    fence.append(f'<rect x="-10" y="{GROUND - 78}" width="{W + 20}" height="12" rx="6" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>')
    fence.append(f'<rect x="-10" y="{GROUND - 50}" width="{W + 20}" height="12" rx="6" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>')
    marks = "".join(f'<rect x="{x + 20}" y="{GROUND + 34}" width="70" height="8" rx="4" fill="#b98c5a"/>'
                    for x in range(0, W, 128))
    pebbles = "".join(f'<ellipse cx="{x + 100}" cy="{GROUND + 14}" rx="9" ry="5" fill="#c79a68"/>'
                      for x in range(0, W, 256))
    flowers = "".join(flower(x + 60, GROUND + 112, "#ff8fb8") + flower(x + 190, GROUND + 140, "#ffffff")
                      for x in range(0, W, 256))
    clouds = "".join(tiled(cx, 140, lambda px, cy=cy, s=s: cloud(px, cy, s)) for cx, cy, s in
                     ((120, 90, 1.0), (420, 60, 0.8), (700, 110, 1.1), (950, 70, 0.9)))
    picture(SPR + "bg_1", W, H, "\n".join([
        sky(W, H, "#6fc3f7", "#d8f1ff", "sky1"), clouds,
        wave_path(GROUND - 120, 40, 512, GROUND, "#a6e08a"),
        wave_path(GROUND - 70, 24, 256, GROUND, "#8fd46d"),
        "".join(fence),
        f'<rect x="0" y="{GROUND - 8}" width="{W}" height="70" fill="#d9b07c"/>',
        f'<rect x="0" y="{GROUND - 8}" width="{W}" height="8" fill="#c89a62"/>',
        marks, pebbles,
        f'<rect x="0" y="{GROUND + 62}" width="{W}" height="{H - GROUND - 62}" fill="#7ccf5a"/>',
        f'<rect x="0" y="{GROUND + 62}" width="{W}" height="6" fill="#5fb845"/>',
        flowers]), "Ground 1: a meadow with a dirt track and a fence; tiles every 1024 units.")

    # Ground 2: a beach with the sea behind, palm trees and a packed-sand track.
    palms = []
    for x in range(0, W, 512):
        px = x + 160
        palms.append(
            f'<path d="M{px} {GROUND - 20} Q{px - 14} {GROUND - 120} {px + 10} {GROUND - 210}" fill="none" stroke="{OUTLINE}" stroke-width="22" stroke-linecap="round"/>'
            f'<path d="M{px} {GROUND - 20} Q{px - 14} {GROUND - 120} {px + 10} {GROUND - 210}" fill="none" stroke="#b5763e" stroke-width="14" stroke-linecap="round"/>'
            + "".join(f'<path d="M{px + 10} {GROUND - 210} Q{px + 10 + dx * 0.6} {GROUND - 250 + dy} {px + 10 + dx} {GROUND - 200 + dy}" '
                      f'fill="none" stroke="#4f9a3a" stroke-width="18" stroke-linecap="round"/>'
                      for dx, dy in ((-90, 10), (90, 10), (-60, -20), (60, -20)))
            + f'<circle cx="{px + 4}" cy="{GROUND - 202}" r="10" fill="#8a5526"/><circle cx="{px + 18}" cy="{GROUND - 198}" r="10" fill="#8a5526"/>')
    shells = "".join(f'<path d="M{x + 80} {GROUND + 40} q10 -14 20 0 z" fill="#ffb3cf" stroke="{OUTLINE}" stroke-width="3"/>'
                     f'<circle cx="{x + 200}" cy="{GROUND + 24}" r="5" fill="#ffffff"/>' for x in range(0, W, 256))
    foam = "".join(f'<path d="M{x} {GROUND - 120} q32 -12 64 0 q32 12 64 0" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>'
                   for x in range(0, W, 128))
    clouds2 = "".join(tiled(cx, 140, lambda px, cy=cy, s=s: cloud(px, cy, s)) for cx, cy, s in
                      ((200, 80, 0.9), (560, 120, 1.1), (860, 60, 0.8)))
    picture(SPR + "bg_2", W, H, "\n".join([
        sky(W, H, "#7fd0ff", "#fff1d6", "sky2"), clouds2,
        f'<rect x="0" y="{GROUND - 170}" width="{W}" height="60" fill="#3fa9e8"/>',
        f'<rect x="0" y="{GROUND - 122}" width="{W}" height="40" fill="#5cc0f2"/>', foam,
        wave_path(GROUND - 86, 12, 256, GROUND, "#f6dc96"),
        "".join(palms),
        f'<rect x="0" y="{GROUND - 8}" width="{W}" height="70" fill="#e8c47a"/>',
        f'<rect x="0" y="{GROUND - 8}" width="{W}" height="8" fill="#d4ab5e"/>', shells,
        f'<rect x="0" y="{GROUND + 62}" width="{W}" height="{H - GROUND - 62}" fill="#f2d17c"/>',
        "".join(f'<path d="M{x + 40} {GROUND + 120} l10 -8 l10 8" fill="none" stroke="#d4ab5e" stroke-width="4" stroke-linecap="round"/>'
                for x in range(0, W, 128))]), "Ground 2: a beach with palm trees; tiles every 1024 units.")


# ---- The gauge -------------------------------------------------------------------------------


def gauge():
    picture(SPR + "gauge_frame", 600, 84, f"""
<rect x="40" y="16" width="520" height="52" rx="26" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>
<rect x="74" y="26" width="452" height="32" rx="16" fill="#e3e8f0"/>
<circle cx="40" cy="42" r="36" fill="#7ccf5a" stroke="{OUTLINE}" stroke-width="6"/>
<path d="M40 20 L46 34 L61 35 L50 45 L53 60 L40 52 L27 60 L30 45 L19 35 L34 34 Z" fill="#ffe066" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>
<circle cx="560" cy="42" r="36" fill="#ff7a6b" stroke="{OUTLINE}" stroke-width="6"/>
<path d="M548 28 Q560 18 572 28 Q580 40 572 54 Q560 64 548 54 Q540 40 548 28 Z" fill="#ffffff" opacity="0.35"/>
<circle cx="552" cy="38" r="5" fill="{OUTLINE}"/><circle cx="570" cy="38" r="5" fill="{OUTLINE}"/>
<path d="M549 51 Q561 44 572 51" fill="none" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>""",
            "The tug gauge's frame: the hero's star on the left, the challenger's face on the right.")
    picture(SPR + "gauge_bar", 452, 32, """
<defs><linearGradient id="gbar" x1="0" y1="0" x2="1" y2="0">
<stop offset="0" stop-color="#ffd23f"/><stop offset="1" stop-color="#5fcf4a"/></linearGradient></defs>
<rect x="0" y="0" width="452" height="32" rx="16" fill="url(#gbar)"/>
<rect x="14" y="6" width="424" height="8" rx="4" fill="#ffffff" opacity="0.5"/>""",
            "The gauge's fill: the hero's strength, growing from the left.")


# ---- Cards and the host's screens ------------------------------------------------------------


def cards(bumpers):
    for n, rig in bumpers.items():
        colour, light = ch.BUMPER_LOOKS[n - 1][0], ch.BUMPER_LOOKS[n - 1][1]
        card_picture(SPR + f"card_{n - 1}", "#fff8e6" if n == 8 else "#eef7ff", light,
             [(rig, 178, 280, 0.8, {"hide": ("shadow",), "show": {"mouth": "grin"}})],
             note=f"Card {n - 1}: challenger {n} ({ch.BUMPER_LOOKS[n - 1][3]}, {ch.BUMPER_LOOKS[n - 1][4]}).")


def host_screens(h, bumpers):
    push = {"hide": ("shadow",), "show": ch.bold_cheer()}
    strain = {"hide": ("shadow",), "show": {"brow_l": "bold", "brow_r": "bold"}}
    screen(SPR + "opening", SPR + "bg_1",
           [(h["tarvo"], 340, 187, 0.9, False, push), (bumpers[1], 625, 187, 0.9, False, strain)],
           note="Opening: Tarvo nose to nose with the red challenger on the meadow track.")
    cheer = {"hide": ("shadow",), "show": ch.happy_face()}
    confetti = "".join(
        f'<rect x="{x}" y="{y}" width="14" height="8" rx="3" fill="{c}" transform="rotate({r} {x} {y})"/>'
        for x, y, r, c in ((120, 90, 20, "#ff5a5a"), (260, 60, -30, "#4a90ff"), (420, 110, 40, "#ffd23f"),
                           (600, 70, -15, "#8fd14f"), (760, 100, 30, "#d45ad8"), (900, 60, -40, "#ff8a3d"),
                           (340, 180, 10, "#2ec4b6"), (680, 170, -20, "#ffd23f")))
    screen(SPR + "ending", SPR + "bg_2",
           [(bumpers[2], 95, 187, 0.55, True, {"hide": ("shadow",)}),
            (bumpers[5], 935, 187, 0.55, False, {"hide": ("shadow",)}),
            (h["skeen"], 690, 330, 0.7, False, cheer), (h["dunmo"], 270, 187, 0.75, False, cheer),
            (h["corra"], 760, 187, 0.75, False, cheer), (h["tarvo"], 500, 187, 0.8, False, cheer)],
           confetti, "Ending: the four heroes cheering on the beach, two challengers waving.")


def make(lets=None):
    """The tug of war's art; `lets` (the shared letters) it does not need."""
    ch.face_parts()
    h = heroes()
    bumpers = ch.bumpers()
    for n, rig in bumpers.items():
        write(rig, ch.BUMPER + f"Bumper_{n}", {"1": "drive", "2": "strain", "3": "slip", "4": "spin"})
    grounds()
    gauge()
    cards(bumpers)
    host_screens(h, bumpers)


if __name__ == "__main__":
    make()
