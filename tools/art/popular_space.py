"""The space flight (subject 21, "PopularSpace"): run by tools/art/popular.py.

Pictures go to Game/Popular/PopularSpace/Sprites/, skeletons to Skeletons/ and the templates to
Prefabs/; the English templates (Game/Popular_En/...) extend the Korean ones and swap their voices
and texts.
"""

import json
import math
import random

import characters as ch
from popular import (LETTER_COUNT, darker, game_templates, layered, letter_sprite, lighter, node,
                     skeleton, sound_table, sprite, star_path, with_wide_eyes, write_template)
from svgkit import (EASE_IN, EASE_OUT, OUTLINE, Rig, bounds, composite_body, hold, keys, loop_keys,
                    picture, pose_parts, read_picture, spin, write_rig)

SPACE = "Game/Popular/PopularSpace/"
SPACE_EN = "Game/Popular_En/PopularSpace/"
SPR, SKEL, PREFABS = (SPACE + d + "/" for d in ("Sprites", "Skeletons", "Prefabs"))
PARTS = SPR + "parts/"
W, H = 1024, 614
SHIP_AT = (250, 307)
FAR_PERIOD, NEAR_PERIOD = 3072, 2170
NEAR_TILE = NEAR_PERIOD // 2
# Where the beams leave the ship, and where the friends fly inside the ship's child "100".
BEAM_FROM = (133, 29)
FRIEND_AT = {"1": (-40, 105), "2": (-40, -85)}
# The game puts an enemy's letter one local unit (100) right of its bone "bone".
LETTER_SHIFT = 100

SHIPS = {
    "tarvo": {"frame": "truck", "light": ("light", "light_on", "light"), "colour": "#ffc531", "scale": 0.55},
    "corra": {"frame": "van", "light": ("siren", "siren_on", "siren"), "colour": "#2ec4b6", "scale": 0.62},
}
BEAMS = {"1": "#ffd23f", "2": "#4fe3d6", "3": "#b48cff", "4": "#ff9a3d"}


# ---- Ships -------------------------------------------------------------------------------


def common_parts():
    picture(PARTS + "flame", 120, 56, f"""
<path d="M118 28 Q90 2 48 10 Q60 20 30 17 Q42 25 4 28 Q42 31 30 39 Q60 36 48 46 Q90 54 118 28 Z" fill="#ff9a3d" stroke="#e0641f" stroke-width="4" stroke-linejoin="round"/>
<path d="M116 28 Q94 14 68 19 Q76 26 56 28 Q76 30 68 37 Q94 42 116 28 Z" fill="#ffe66b"/>""",
            "A rocket flame pointing back (left); its right end sits at the nozzle.")
    picture(PARTS + "dizzy_star", 34, 34, f"""
<path d="{star_path(17, 17, 15)}" fill="#ffe066" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>""",
            "A dizzy star circling a hit ship.")
    picture(PARTS + "pop_star", 44, 44, f"""
<path d="{star_path(22, 22, 20)}" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>""",
            "A star that flies out when something pops.")
    picture(PARTS + "puff", 140, 90, """
<circle cx="40" cy="54" r="30" fill="#ffffff" opacity="0.95"/><circle cx="72" cy="38" r="34" fill="#ffffff" opacity="0.95"/>
<circle cx="104" cy="54" r="28" fill="#ffffff" opacity="0.95"/><ellipse cx="70" cy="66" rx="56" ry="20" fill="#f1f1f6"/>""",
            "A white puff.")


def hull_picture(path, w, h, colour):
    light, dark = lighter(colour, 0.45), darker(colour, 0.2)
    picture(path, w, h, f"""
<path d="M{w * 0.16:.0f} 8 L{w * 0.02:.0f} -2 L{w * 0.06:.0f} {h * 0.3:.0f} Z" fill="{dark}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round" transform="translate(0 10)"/>
<path d="M14 {h * 0.5:.0f} Q14 14 {w * 0.3:.0f} 12 L{w * 0.78:.0f} 12 Q{w - 6} {h * 0.3:.0f} {w - 4} {h * 0.5:.0f} Q{w - 6} {h * 0.7:.0f} {w * 0.78:.0f} {h - 12} L{w * 0.3:.0f} {h - 12} Q14 {h - 14} 14 {h * 0.5:.0f} Z" fill="{colour}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M{w * 0.28:.0f} 22 L{w * 0.76:.0f} 22" stroke="{light}" stroke-width="7" stroke-linecap="round"/>
<path d="M{w * 0.86:.0f} {h * 0.36:.0f} Q{w - 16} {h * 0.5:.0f} {w * 0.86:.0f} {h * 0.64:.0f}" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.8"/>
<rect x="2" y="{h * 0.3:.0f}" width="16" height="{h * 0.4:.0f}" rx="5" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>""",
            "A rocket hull under a vehicle, nose to the right, nozzle on the left.")


def spaceship(key, base, hull=True, scale=None, name=None):
    """The kit's rig as a little space ship: wheels off, a rocket hull under it, a flame behind,
    dizzy stars for a hit; the origin at the ship's middle."""
    rig = base.copy()
    drop = {"shadow", "wheel_back", "wheel_front", "skids"}
    rig.slots = [s for s in rig.slots if s["name"] not in drop]
    for n in drop:
        rig.attachments.pop(n, None)
    for a in rig.anims.values():
        for n in drop:
            a.get("slots", {}).pop(n, None)
    x0, y0, x1, y1 = bounds(pose_parts(rig))
    if hull:
        hw, hh = round(x1 - x0 + 40), 84
        path = PARTS + f"hull_{name or key}"
        hull_picture(path, hw, hh, SHIPS.get(key, {}).get("colour", "#ff8a3d"))
        rig.bone("hull", "root", (x0 + x1) / 2 + 10, 30)
        body = next(i for i, s in enumerate(rig.slots) if s["name"] == "body")
        rig.slots.insert(body, {"name": "hull", "bone": "hull", "attachment": "hull"})
        rig.attachments["hull"] = {"hull": {"image": path, "width": hw, "height": hh}}
        y0 = min(y0, 30 - hh / 2)
        fx, fy = (x0 + x1) / 2 + 10 - hw / 2, 30
    else:
        fx, fy = x0 + 14, (y0 + y1) / 2 - 20
    rig.bone("flame", "root", fx, fy)
    rig.slots.insert(0, {"name": "flame", "bone": "flame", "attachment": "flame"})
    rig.attachments["flame"] = {"flame": {"image": PARTS + "flame", "x": -56, "width": 120, "height": 56}}
    rig.bone("dizzy", "root", (x0 + x1) / 2, y1 + 24)
    for i in range(3):
        a = math.radians(90 + i * 120)
        rig.bone(f"star_{i + 1}", "dizzy", round(50 * math.cos(a), 1), round(16 * math.sin(a), 1))
        rig.slot(f"star_{i + 1}", f"star_{i + 1}", "star", color="#ffffff00", star=PARTS + "dizzy_star")
    # Everything hangs from "craft", so the ship's middle is the origin and "root" scales it.
    cy = (y0 + y1) / 2
    cx = (x0 + x1) / 2
    for b in rig.bones:
        if b["name"] == "root":
            b["name"], b["parent"], b["x"], b["y"] = "craft", "root", round(-cx, 1), round(-cy, 1)
        elif b.get("parent") == "root":
            b["parent"] = "craft"
    for s in rig.slots:
        if s["bone"] == "root":
            s["bone"] = "craft"
    sc = scale or SHIPS[key]["scale"]
    rig.bones.insert(0, {"name": "root", "scaleX": sc, "scaleY": sc})
    for a in rig.anims.values():
        if "root" in a.get("bones", {}):
            a["bones"]["craft"] = a["bones"].pop("root")
    return rig


def ship_anims(rig, frame, light):
    light_slot, light_on, light_off = light
    d = 1.2
    rig.anims["fly"] = {
        "duration": d,
        "bones": {"craft": {"translate": keys([0, d / 2, d], [[0, 0], [0, 10], [0, 0]]),
                            "rotate": keys([0, d / 2, d], [0, 2, 0])},
                  "flame": {"scale": loop_keys(0.15, d, [[1, 1], [1.3, 0.8]], None)},
                  frame: {"translate": hold([0, 0]), "rotate": hold(0)}},
        "slots": {**ch.blink(d), "mouth": {"attachment": hold("smile")},
                  light_slot: {"attachment": ch.alternate(0.3, 4, light_on, light_off)}},
    }
    d = 1.0
    rig.anims["hit"] = {
        "duration": d,
        "bones": {"craft": {"translate": keys([0, 0.1, 0.25, 0.45, 0.7, d], [[0, 0], [-18, 8], [10, -6], [-6, 4], [2, 0], [0, 0]]),
                            "rotate": keys([0, 0.1, 0.3, 0.5, 0.75, d], [0, 24, -16, 10, -4, 0])},
                  "flame": {"scale": hold([0.5, 0.5])},
                  "dizzy": {"rotate": spin(d, -1)},
                  **{f"star_{i + 1}": {"rotate": spin(d, 1)} for i in range(3)},
                  frame: {"translate": hold([0, 0]), "rotate": hold(0)}},
        "slots": {**ch.both_eyes("wide"), "mouth": {"attachment": hold("worry")},
                  **{f"star_{i + 1}": {"alpha": keys([0, 0.1, 0.8, d], [0, 1, 1, 0])} for i in range(3)},
                  light_slot: {"attachment": hold(light_off)}},
    }
    d = 0.8
    rig.anims["happy"] = {
        "duration": d,
        "bones": {"craft": {"translate": keys([0, 0.3, 0.6, d], [[0, 0], [0, 24], [0, 0], [0, 0]]),
                            "rotate": keys([0, 0.2, 0.5, d], [0, 8, -4, 0])},
                  "flame": {"scale": loop_keys(0.1, d, [[1.2, 1.2], [1.5, 0.9]], None)},
                  frame: {"translate": hold([0, 0]), "rotate": hold(0)}},
        "slots": {**ch.both_eyes("closed"), "mouth": {"attachment": hold("cheer")},
                  light_slot: {"attachment": ch.alternate(0.2, 4, light_on, light_off)}},
    }


def ships():
    common_parts()
    out = {}
    for key, base in (("tarvo", ch.tarvo()), ("corra", ch.corra())):
        look_def = SHIPS[key]
        rig = spaceship(key, with_wide_eyes(base, ch.C + "eye_wide"))
        ship_anims(rig, look_def["frame"], look_def["light"])
        write_rig(rig, SKEL + f"{key}_ship", {"1": "fly", "2": "hit", "3": "happy"})
        out[key] = rig
    return out


def friends():
    """Skeen and Dunmo as tiny friend ships that fly along: "1" fly."""
    out = {}
    skeen = spaceship("skeen", ch.skeen(), hull=False, scale=0.34)
    drive = json.loads(json.dumps(skeen.anims["drive"]))
    drive["bones"]["flame"] = {"scale": loop_keys(0.15, drive["duration"], [[0.7, 0.7], [0.9, 0.55]], None)}
    drive["bones"]["craft"] = {"translate": keys([0, 0.4, 0.8], [[0, 0], [0, 8], [0, 0]])}
    skeen.anims["fly"] = drive
    write_rig(skeen, SKEL + "skeen_friend", {"1": "fly"})
    out["skeen"] = skeen
    dunmo = spaceship("dunmo", ch.dunmo(), scale=0.3, name="dunmo")
    d = 0.8
    dunmo.anims["fly"] = {"duration": d, "bones": {
        "craft": {"translate": keys([0, d / 2, d], [[0, 0], [0, 8], [0, 0]])},
        "flame": {"scale": loop_keys(0.1, d, [[1, 1], [1.3, 0.8]], None)}},
        "slots": {**ch.blink(d), "mouth": {"attachment": hold("cheer")},
                  "drill": {"attachment": ch.alternate(0.1, 8, "drill", "drill_turn")}}}
    write_rig(dunmo, SKEL + "dunmo_friend", {"1": "fly"})
    out["dunmo"] = dunmo
    return out


# ---- Enemies -----------------------------------------------------------------------------


def eye_svg(x, y, r, look=-3):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<circle cx="{x + look}" cy="{y + 2}" r="{r * 0.5:.1f}" fill="{OUTLINE}"/>'
            f'<circle cx="{x + look - r * 0.2:.1f}" cy="{y - r * 0.1:.1f}" r="{r * 0.18:.1f}" fill="#ffffff"/>')


def enemy_pictures():
    """Three silly enemies and a boss, all facing left: body pictures and their moving parts."""
    # 1: a purple saucer with a one-eyed green alien under a glass dome.
    picture(PARTS + "enemy1_body", 230, 110, f"""
<ellipse cx="115" cy="62" rx="110" ry="40" fill="#9a6cf0" stroke="{OUTLINE}" stroke-width="5"/>
<ellipse cx="115" cy="52" rx="96" ry="22" fill="#b99af5"/>
<path d="M20 66 Q115 104 210 66" fill="none" stroke="#7a4ed6" stroke-width="6"/>
<circle cx="50" cy="78" r="8" fill="#ffe066" stroke="{OUTLINE}" stroke-width="3"/>
<circle cx="115" cy="88" r="8" fill="#ff6fb5" stroke="{OUTLINE}" stroke-width="3"/>
<circle cx="180" cy="78" r="8" fill="#5ccf4a" stroke="{OUTLINE}" stroke-width="3"/>""", "Enemy 1's saucer.")
    picture(PARTS + "enemy1_dome", 130, 96, f"""
<path d="M8 90 Q8 6 65 6 Q122 6 122 90 Z" fill="#dff4ff" stroke="{OUTLINE}" stroke-width="5" opacity="0.95"/>
<ellipse cx="65" cy="70" rx="34" ry="30" fill="#7ccf5a" stroke="{OUTLINE}" stroke-width="4"/>
{eye_svg(60, 62, 16)}
<path d="M50 86 Q60 92 72 86" fill="none" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>
<path d="M30 30 Q40 18 56 16" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>""",
            "Enemy 1's dome with the one-eyed alien.")
    # 2: a red crab ship with waving claws and eyes on stalks.
    picture(PARTS + "enemy2_body", 210, 120, f"""
<path d="M10 100 Q10 20 105 16 Q200 20 200 100 Q105 118 10 100 Z" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M40 44 Q70 28 104 28" fill="none" stroke="#ff9a9a" stroke-width="7" stroke-linecap="round"/>
<path d="M60 96 Q105 106 150 96" fill="none" stroke="#d93b3b" stroke-width="5" stroke-linecap="round"/>
<circle cx="60" cy="74" r="7" fill="#fff3b0" stroke="{OUTLINE}" stroke-width="3"/>
<circle cx="150" cy="74" r="7" fill="#fff3b0" stroke="{OUTLINE}" stroke-width="3"/>""", "Enemy 2's crab shell.")
    picture(PARTS + "enemy2_eyes", 110, 70, f"""
<path d="M34 68 L30 30 M76 68 L80 30" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"/>
{eye_svg(30, 24, 18)}{eye_svg(80, 24, 18)}""", "Enemy 2's eyes on stalks.")
    picture(PARTS + "enemy2_claw", 70, 60, f"""
<path d="M62 46 Q40 50 26 40 Q6 46 6 26 Q6 6 28 8 Q44 10 40 24 L30 26 Q36 34 62 34 Z" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>""",
            "Enemy 2's claw, open to the left; its right end is the shoulder.")
    # 3: an orange octopus pod with goggles and little jet tentacles.
    picture(PARTS + "enemy3_body", 170, 150, f"""
<path d="M14 96 Q8 12 85 10 Q162 12 156 96 Q150 132 85 134 Q20 132 14 96 Z" fill="#ff9f1c" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M40 40 Q58 22 86 20" fill="none" stroke="#ffc878" stroke-width="7" stroke-linecap="round"/>
<rect x="22" y="48" width="126" height="40" rx="20" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="5"/>
{eye_svg(58, 68, 15)}{eye_svg(110, 68, 15)}
<path d="M66 104 Q85 116 104 104" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>""",
            "Enemy 3's round pod with goggles.")
    picture(PARTS + "enemy3_leg", 40, 64, f"""
<path d="M20 4 Q34 26 24 44 Q20 54 30 60" fill="none" stroke="{OUTLINE}" stroke-width="14" stroke-linecap="round"/>
<path d="M20 4 Q34 26 24 44 Q20 54 30 60" fill="none" stroke="#ff9f1c" stroke-width="7" stroke-linecap="round"/>""",
            "One of enemy 3's wiggly tentacles; its top is the root.")
    # The boss: a big teal mothership with a crown, two eyes, a grin and two cannons.
    picture(PARTS + "boss_body", 330, 200, f"""
<path d="M14 120 Q10 30 165 24 Q320 30 316 120 Q312 176 165 180 Q18 176 14 120 Z" fill="#2ec4b6" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<path d="M60 56 Q110 36 170 36" fill="none" stroke="#7fe3d9" stroke-width="9" stroke-linecap="round"/>
<path d="M30 136 Q165 170 300 136" fill="none" stroke="#1f9a8f" stroke-width="7" stroke-linecap="round"/>
{eye_svg(120, 88, 26)}{eye_svg(212, 88, 26)}
<path d="M92 54 L146 66 M240 54 L186 66" stroke="{OUTLINE}" stroke-width="9" stroke-linecap="round"/>
<path d="M126 126 Q166 152 206 126 Q166 136 126 126 Z" fill="#5a1f2b" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>""",
            "The boss's mothership with bushy brows and a grin.")
    picture(PARTS + "boss_crown", 110, 70, f"""
<path d="M8 64 L14 14 L36 40 L55 6 L74 40 L96 14 L102 64 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<circle cx="55" cy="44" r="8" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="3"/>""", "The boss's crown.")
    picture(PARTS + "boss_cannon", 90, 44, f"""
<rect x="4" y="8" width="70" height="28" rx="12" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="64" y="4" width="22" height="36" rx="8" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="12" cy="22" r="6" fill="{OUTLINE}"/>""", "A cannon pointing left; its right end is its mount.")


ENEMIES = {
    # look: (parts [(slot, image, x, y, bone parent)], letter point (x, y), letter scale, box size)
    "1": {"parts": [("body", "enemy1_body", 0, -20), ("dome", "enemy1_dome", 0, 36)], "letter": (0, -28), "scale": 0.72,
          "box": (2.2, 1.5)},
    "2": {"parts": [("claw_l", "enemy2_claw", -112, -10), ("claw_r", "enemy2_claw", -90, 30),
                    ("body", "enemy2_body", 0, 0), ("eyes", "enemy2_eyes", -10, 76)],
          "letter": (4, -6), "scale": 0.72, "box": (2.1, 1.6)},
    "3": {"parts": [("leg_1", "enemy3_leg", -40, -66), ("leg_2", "enemy3_leg", 0, -70), ("leg_3", "enemy3_leg", 40, -66),
                    ("body", "enemy3_body", 0, 0)],
          "letter": (0, -50), "scale": 0.6, "box": (1.7, 1.9)},
    "boss": {"parts": [("cannon_t", "boss_cannon", -150, 40), ("cannon_b", "boss_cannon", -150, -50),
                       ("body", "boss_body", 0, 0), ("crown", "boss_crown", 20, 110)],
             "letter": (0, -50), "scale": 0.8, "box": (3.2, 2.2)},
}


def enemy_rig(look):
    """A look as a skeleton: bone "bone" where the game puts the letter (the letter shows one
    local unit right of it); "1" idle wobble, "2" pops into stars (ends empty)."""
    look_def = ENEMIES[look]
    rig = Rig()
    rig.bone("root")
    rig.bone("ship", "root")
    for slot, image, x, y in look_def["parts"]:
        rig.bone(slot, "ship", x, y)
        rig.slot(slot, slot, slot, **{slot: PARTS + image})
    lx, ly = look_def["letter"]
    rig.bone("bone", "ship", lx - LETTER_SHIFT, ly, sx=look_def["scale"], sy=look_def["scale"])
    rig.bone("puff", "root")
    rig.slot("puff", "puff", "puff", color="#ffffff00", puff=PARTS + "puff")
    for i in range(6):
        rig.bone(f"pop_{i + 1}", "root")
        rig.slot(f"pop_{i + 1}", f"pop_{i + 1}", "star", color="#ffffff00", star=PARTS + "pop_star")
    parts = [p[0] for p in look_def["parts"]]
    d = 1.2
    idle_bones = {"ship": {"translate": keys([0, d / 2, d], [[0, 0], [0, 10], [0, 0]]),
                           "rotate": keys([0, d / 4, 3 * d / 4, d], [0, 3, -3, 0]),
                           "scale": keys([0, d / 2, d], [[1, 1], [1.03, 0.97], [1, 1]])},
                  "puff": {"scale": hold([1, 1])},
                  **{f"pop_{i + 1}": {"translate": hold([0, 0]), "rotate": hold(0)} for i in range(6)}}
    for p in parts:
        if p.startswith("claw"):
            idle_bones[p] = {"rotate": keys([0, d / 2, d], [0, -25 if p == "claw_l" else 25, 0])}
        elif p.startswith("leg"):
            k = int(p[-1])
            idle_bones[p] = {"rotate": keys([0, d / 4, 3 * d / 4, d], [0, 12 * (-1) ** k, -12 * (-1) ** k, 0])}
        elif p in ("dome", "eyes", "crown"):
            idle_bones[p] = {"translate": keys([0, d / 2, d], [[0, 0], [0, 4], [0, 0]])}
        elif p.startswith("cannon"):
            idle_bones[p] = {"translate": keys([0, d / 2, d], [[0, 0], [6, 0], [0, 0]])}
    rig.anims["idle"] = {"duration": d, "bones": idle_bones,
                         "slots": {**{p: {"alpha": hold(1)} for p in parts}, "puff": {"alpha": hold(0)},
                                   **{f"pop_{i + 1}": {"alpha": hold(0)} for i in range(6)}}}
    d = 0.9
    pops = {}
    for i in range(6):
        a = math.radians(i * 60 + 15)
        pops[f"pop_{i + 1}"] = {"translate": keys([0, 0.2, d], [[0, 0], [0, 0], [round(150 * math.cos(a), 1), round(130 * math.sin(a), 1)]], EASE_OUT),
                                "rotate": keys([0.2, d], [0, -220], None)}
    rig.anims["pop"] = {"duration": d, "bones": {
        "ship": {"scale": keys([0, 0.18, 0.22], [[1, 1], [1.25, 1.25], [1.35, 1.35]], EASE_IN),
                 "translate": hold([0, 0]), "rotate": keys([0, 0.2], [0, 10])},
        "puff": {"scale": keys([0, 0.2, d], [[0.6, 0.6], [1.4, 1.4], [2.2, 2.2]], EASE_OUT)},
        **pops},
        "slots": {**{p: {"alpha": keys([0, 0.2, 0.24], [1, 1, 0])} for p in parts},
                  "puff": {"alpha": keys([0, 0.2, 0.45, d], [0, 1, 1, 0])},
                  **{f"pop_{i + 1}": {"alpha": keys([0, 0.2, 0.25, 0.7, d], [0, 0, 1, 1, 0])} for i in range(6)}}}
    write_rig(rig, SKEL + f"enemy_{look}", {"1": "idle", "2": "pop"})
    return rig


# ---- Beams, missile, shield, explosion, items ------------------------------------------


def beams():
    for kind, c in BEAMS.items():
        picture(SPR + f"bim_{kind}", 64, 24, f"""
<rect x="2" y="2" width="60" height="20" rx="10" fill="{lighter(c, 0.5)}" opacity="0.6"/>
<rect x="8" y="6" width="52" height="12" rx="6" fill="{c}" stroke="{darker(c, 0.25)}" stroke-width="2"/>
<rect x="30" y="9" width="26" height="5" rx="2.5" fill="#ffffff" opacity="0.85"/>""", f"Beam {kind}: a glowing capsule flying right.")


def missile_rig():
    picture(PARTS + "missile", 100, 48, f"""
<path d="M6 24 Q18 6 40 8 L78 10 Q86 10 86 24 Q86 38 78 38 L40 40 Q18 42 6 24 Z" fill="#ff6fb5" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M70 10 L92 2 L86 18 Z M70 38 L92 46 L86 30 Z" fill="#9a6cf0" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<circle cx="30" cy="20" r="7" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/><circle cx="28" cy="21" r="3" fill="{OUTLINE}"/>
<path d="M22 31 Q30 35 38 31" fill="none" stroke="{OUTLINE}" stroke-width="3" stroke-linecap="round"/>
<path d="M44 14 L66 14" stroke="#ffb3d6" stroke-width="4" stroke-linecap="round"/>""",
            "A silly pink rocket pointing left, with a face.")
    picture(PARTS + "missile_flame", 60, 30, f"""
<path d="M2 15 Q22 2 46 6 Q38 12 58 15 Q38 18 46 24 Q22 28 2 15 Z" fill="#ffe066" stroke="#ff9a3d" stroke-width="3" stroke-linejoin="round"/>""",
            "The rocket's flame, trailing right.")
    rig = Rig()
    rig.bone("root")
    rig.bone("body", "root")
    rig.bone("flame", "body", 44, 0)
    rig.slot("flame", "flame", "flame", flame=(PARTS + "missile_flame", {"x": 28}))
    rig.slot("body", "body", "body", body=PARTS + "missile")
    d = 0.4
    rig.anims["fly"] = {"duration": d, "bones": {
        "body": {"rotate": keys([0, d / 2, d], [0, 4, 0]), "translate": keys([0, d / 2, d], [[0, 0], [0, 3], [0, 0]])},
        "flame": {"scale": loop_keys(0.1, d, [[1, 1], [1.35, 0.8]], None)}}}
    write_rig(rig, SKEL + "missile", {"1": "fly"})


def shield_rig():
    picture(PARTS + "shield", 320, 260, """
<ellipse cx="160" cy="130" rx="154" ry="124" fill="#7fd3ff" opacity="0.25"/>
<ellipse cx="160" cy="130" rx="154" ry="124" fill="none" stroke="#b8ecff" stroke-width="8" opacity="0.9"/>
<ellipse cx="160" cy="130" rx="140" ry="110" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.6"/>""",
            "A see-through bubble round the ship.")
    picture(PARTS + "shield_shine", 120, 70, """
<path d="M10 60 Q30 14 110 8" fill="none" stroke="#ffffff" stroke-width="12" stroke-linecap="round" opacity="0.8"/>""",
            "The bubble's shine.")
    picture(PARTS + "sparkle", 40, 40, """
<path d="M20 2 Q22 18 38 20 Q22 22 20 38 Q18 22 2 20 Q18 18 20 2 Z" fill="#ffffff" stroke="#7fd3ff" stroke-width="2" stroke-linejoin="round"/>""",
            "A little sparkle on the bubble.")
    rig = Rig()
    rig.bone("root")
    rig.bone("bubble", "root")
    rig.bone("shine", "bubble", -70, 60)
    rig.bone("sparkle", "bubble", 110, 70)
    rig.slot("bubble", "bubble", "bubble", bubble=PARTS + "shield")
    rig.slot("shine", "shine", "shine", shine=PARTS + "shield_shine")
    rig.slot("sparkle", "sparkle", "sparkle", sparkle=PARTS + "sparkle")
    d = 0.45
    rig.anims["appear"] = {"duration": d, "bones": {
        "bubble": {"scale": keys([0, 0.25, 0.35, d], [[0.2, 0.2], [1.12, 1.12], [0.96, 0.96], [1, 1]], EASE_OUT)},
        "sparkle": {"scale": keys([0, d], [[0.2, 0.2], [1, 1]]), "rotate": hold(0)}},
        "slots": {"bubble": {"alpha": keys([0, 0.2], [0, 1])}, "shine": {"alpha": keys([0, 0.2], [0, 1])},
                  "sparkle": {"alpha": keys([0, d], [0, 1])}}}
    d = 1.2
    rig.anims["shimmer"] = {"duration": d, "bones": {
        "bubble": {"scale": keys([0, d / 2, d], [[1, 1], [1.04, 0.97], [1, 1]])},
        "sparkle": {"scale": keys([0, d / 2, d], [[1, 1], [0.5, 0.5], [1, 1]]), "rotate": keys([0, d], [0, -90], None)}},
        "slots": {"bubble": {"alpha": keys([0, d / 2, d], [1, 0.75, 1])}, "shine": {"alpha": keys([0, d / 2, d], [1, 0.6, 1])},
                  "sparkle": {"alpha": keys([0, d / 2, d], [1, 0.4, 1])}}}
    write_rig(rig, SKEL + "shield", {"1": "appear", "2": "shimmer"})


def explosion_rig():
    picture(PARTS + "burst", 180, 180, f"""
<path d="{star_path(90, 90, 86, 0.55, 8)}" fill="#ffe066" stroke="#ff9a3d" stroke-width="6" stroke-linejoin="round"/>
<path d="{star_path(90, 90, 54, 0.6, 8, -67)}" fill="#fff7c7"/>""", "A bright cartoon burst.")
    rig = Rig()
    rig.bone("root")
    rig.bone("burst", "root")
    rig.bone("puff", "root")
    rig.slot("puff", "puff", "puff", color="#ffffff00", puff=PARTS + "puff")
    rig.slot("burst", "burst", "burst", burst=PARTS + "burst")
    for i in range(6):
        rig.bone(f"pop_{i + 1}", "root")
        rig.slot(f"pop_{i + 1}", f"pop_{i + 1}", "star", color="#ffffff00", star=PARTS + "pop_star")
    d = 0.8
    anim = {"duration": d, "bones": {
        "burst": {"scale": keys([0, 0.15, 0.5], [[0.3, 0.3], [1.2, 1.2], [1.4, 1.4]], EASE_OUT), "rotate": keys([0, d], [0, 40], None)},
        "puff": {"scale": keys([0, 0.2, d], [[0.5, 0.5], [1.3, 1.3], [1.9, 1.9]], EASE_OUT)}},
        "slots": {"burst": {"alpha": keys([0, 0.3, 0.55], [1, 1, 0])}, "puff": {"alpha": keys([0, 0.15, 0.45, d], [0, 1, 1, 0])}}}
    for i in range(6):
        a = math.radians(i * 60)
        anim["bones"][f"pop_{i + 1}"] = {"translate": keys([0, d], [[0, 0], [round(130 * math.cos(a), 1), round(120 * math.sin(a), 1)]], EASE_OUT),
                                        "rotate": keys([0, d], [0, 200], None)}
        anim["slots"][f"pop_{i + 1}"] = {"alpha": keys([0, 0.1, 0.6, d], [0, 1, 1, 0])}
    rig.anims["animation"] = anim
    write_rig(rig, SKEL + "explosion", {"animation": "animation"})


def items(friend_rigs):
    friends_fig = []
    for rig, x, y, s in ((friend_rigs["skeen"], 36, 40, 0.55), (friend_rigs["dunmo"], 62, 68, 0.62)):
        friends_fig.append(composite_body(pose_parts(rig), (s, 0, 0, -s, x, y)))
    picture(SPR + "item_friends", 100, 100, "\n".join([
        '<circle cx="50" cy="50" r="46" fill="#dff4ff" opacity="0.5"/>',
        f'<circle cx="50" cy="50" r="44" fill="none" stroke="#ffffff" stroke-width="6"/>',
        *friends_fig,
        f'<circle cx="50" cy="50" r="44" fill="none" stroke="{OUTLINE}" stroke-width="3" opacity="0.4"/>',
        '<path d="M20 30 Q28 16 44 12" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>']),
        "The friends item: a bubble with Skeen and Dunmo inside.")
    picture(SPR + "item_shield", 100, 100, f"""
<circle cx="50" cy="50" r="46" fill="#7fd3ff" opacity="0.45"/>
<circle cx="50" cy="50" r="44" fill="none" stroke="#ffffff" stroke-width="6"/>
<path d="M50 18 L76 28 Q76 62 50 80 Q24 62 24 28 Z" fill="#3d8bfd" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="{star_path(50, 47, 14)}" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>
<path d="M20 30 Q28 16 44 12" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>""",
            "The shield item: a bubble with a blue shield and a star.")
    picture(SPR + "item_stone", 100, 92, f"""
<path d="M14 50 Q8 22 34 12 Q60 2 80 18 Q98 34 90 60 Q82 86 52 86 Q20 86 14 50 Z" fill="#a7b0bf" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<circle cx="66" cy="28" r="8" fill="#8c95a6"/><circle cx="30" cy="64" r="6" fill="#8c95a6"/>
<path d="M30 40 L44 44 M70 44 L56 46" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>
{eye_svg(40, 52, 7, 0)}{eye_svg(60, 54, 7, 0)}
<path d="M42 70 Q50 66 58 70" fill="none" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>""",
            "The stone: a grey space rock with a grumpy face.")


# ---- Scenery -----------------------------------------------------------------------------


def sky_picture():
    blobs = ('<ellipse cx="260" cy="180" rx="260" ry="120" fill="#6a4fb8" opacity="0.22"/>'
             '<ellipse cx="820" cy="430" rx="300" ry="140" fill="#3d8bfd" opacity="0.18"/>'
             '<ellipse cx="620" cy="120" rx="180" ry="80" fill="#ff6fb5" opacity="0.12"/>')
    picture(SPR + "sky", W, H, f"""
<defs><linearGradient id="spacesky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1b2150"/><stop offset="1" stop-color="#2c3566"/></linearGradient></defs>
<rect width="{W}" height="{H}" fill="url(#spacesky)"/>
{blobs}""", "Deep space behind the stars (it does not scroll).")


def star_field(prefix, period, tile_w, seed, count, big, planets):
    rnd = random.Random(seed)
    stars = [(rnd.uniform(0, period), rnd.uniform(10, H - 10), rnd.uniform(1.5, 3.5) if not big else rnd.uniform(5, 9),
              rnd.choice(["#ffffff", "#fff3b0", "#dff4ff"])) for _ in range(count)]
    for t in range(period // tile_w):
        x0 = t * tile_w
        body = []
        for px, py, r, kind in planets:
            for shift in (0, period, -period):
                x = px - x0 + shift
                if -r - 20 < x < tile_w + r + 20:
                    body.append(planet(x, py, r, kind))
        for sx, sy, r, c in stars:
            for shift in (0, period, -period):
                x = sx - x0 + shift
                if -12 < x < tile_w + 12:
                    if big:
                        body.append(f'<path d="M{x:.1f} {sy - r * 1.8:.1f} Q{x + r * 0.3:.1f} {sy - r * 0.3:.1f} {x + r * 1.8:.1f} {sy:.1f} '
                                    f'Q{x + r * 0.3:.1f} {sy + r * 0.3:.1f} {x:.1f} {sy + r * 1.8:.1f} Q{x - r * 0.3:.1f} {sy + r * 0.3:.1f} '
                                    f'{x - r * 1.8:.1f} {sy:.1f} Q{x - r * 0.3:.1f} {sy - r * 0.3:.1f} {x:.1f} {sy - r * 1.8:.1f} Z" fill="{c}"/>')
                    else:
                        body.append(f'<circle cx="{x:.1f}" cy="{sy:.1f}" r="{r:.1f}" fill="{c}"/>')
        picture(SPR + f"{prefix}_{t}", tile_w, H, "\n".join(body),
                f"{'Near' if big else 'Far'} stars, tile {t}; the pattern repeats every {period}.")


def planet(x, y, r, kind):
    if kind == "ring":
        return (f'<ellipse cx="{x:.1f}" cy="{y}" rx="{r * 1.7:.1f}" ry="{r * 0.45:.1f}" fill="none" stroke="#ffd98a" stroke-width="8" opacity="0.8"/>'
                f'<circle cx="{x:.1f}" cy="{y}" r="{r}" fill="#ff9f6b" stroke="{OUTLINE}" stroke-width="4"/>'
                f'<path d="M{x - r * 0.8:.1f} {y - r * 0.2:.1f} Q{x:.1f} {y - r * 0.5:.1f} {x + r * 0.8:.1f} {y - r * 0.2:.1f}" fill="none" stroke="#ffc49a" stroke-width="6"/>')
    if kind == "moon":
        return (f'<circle cx="{x:.1f}" cy="{y}" r="{r}" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="4"/>'
                f'<circle cx="{x - r * 0.3:.1f}" cy="{y - r * 0.2:.1f}" r="{r * 0.22:.1f}" fill="#a7b0bf"/>'
                f'<circle cx="{x + r * 0.35:.1f}" cy="{y + r * 0.3:.1f}" r="{r * 0.15:.1f}" fill="#a7b0bf"/>')
    return (f'<circle cx="{x:.1f}" cy="{y}" r="{r}" fill="#5ccf4a" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<path d="M{x - r * 0.6:.1f} {y - r * 0.3:.1f} Q{x - r * 0.1:.1f} {y - r * 0.6:.1f} {x + r * 0.4:.1f} {y - r * 0.2:.1f} Q{x:.1f} {y + r * 0.2:.1f} {x - r * 0.6:.1f} {y - r * 0.3:.1f} Z" fill="#3d8bfd" opacity="0.8"/>')


# ---- Host screens ------------------------------------------------------------------------


def host_screens(ship_rigs, friend_rigs, enemy_rigs, lets):
    behind = "\n".join(read_picture(p)[2] for p in (SPR + "sky", SPR + "far_0", SPR + "near_0"))
    beam = read_picture(SPR + "bim_1")[2]
    beams_svg = "".join(f'<g transform="translate({x} {y})">{beam}</g>' for x, y in ((420, 266), (520, 266), (620, 266)))
    let = lets[0]
    letter = f'<g transform="translate({800 - let.w * 0.36:.1f} {H - 300 - let.h * 0.36:.1f}) scale(0.72)">{let.body()}</g>'
    fly = {"show": {"mouth": "cheer"}}
    layered(SPR + "opening", [behind, beams_svg,
                              (enemy_rigs["1"], 800, 320, 1.0, False, {}), letter,
                              (ship_rigs["tarvo"], 280, 330, 1.2, False, fly),
                              (ship_rigs["corra"], 200, 160, 1.1, False, fly)],
            "Opening: Tarvo and Corra's ships fire at a silly saucer carrying a letter.")
    floats = []
    for i, (x, y) in enumerate(((620, 180), (760, 140), (900, 200), (700, 280))):
        l = lets[(i * 5 + 2) % LETTER_COUNT]
        floats.append(f'<g transform="translate({x - l.w * 0.4:.1f} {y - l.h * 0.4:.1f}) scale(0.8)">{l.body()}</g>')
    happy = {"show": ch.happy_face()}
    layered(SPR + "ending", [behind, "\n".join(floats),
                             (ship_rigs["tarvo"], 300, 380, 1.25, False, happy),
                             (ship_rigs["corra"], 320, 190, 1.2, False, happy),
                             (friend_rigs["skeen"], 560, 420, 1.3, False, {}),
                             (friend_rigs["dunmo"], 560, 130, 1.3, False, {})],
            "Ending: the two ships and their friends cheering among the letters.")


# ---- Templates ---------------------------------------------------------------------------

SOUNDS = {
    "voices": ["narr", "snd_tarvo_excited", "snd_corra_excited", "snd_tarvo_yaho", "snd_corra_yaho",
               "snd_tarvo_sick", "snd_corra_sick"],
    "effects": ["snd_appear", "snd_king", "snd_missile", "snd_stone", "snd_bim_main", "snd_bim_sub", "snd_bomb",
                "snd_sheild"],
}


def ship_node(key):
    return node(f"{key}_spine", position=SHIP_AT, scale=100, active=False, components=[
        skeleton(SKEL + f"{key}_ship", 10),
        {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.55},
        {"type": "Space_Triger"}])


def space_templates():
    far = [node(f"tile_{i}", position=(512 + 1024 * i, H / 2), scale=100, components=[sprite(SPR + f"far_{i % 3}", -2)])
           for i in range(4)]
    near = [node(f"tile_{i}", position=(NEAR_TILE / 2 + NEAR_TILE * i, H / 2), scale=100,
                 components=[sprite(SPR + f"near_{i % 2}", -1)]) for i in range(3)]
    enemies = []
    for look, look_def in ENEMIES.items():
        bw, bh = look_def["box"]
        enemies.append(node(look, scale=100, components=[
            skeleton(SKEL + f"enemy_{look}", 1),
            {"type": "BoxCollider2D", "isTrigger": True, "size": [bw, bh], "enabled": False},
            {"type": "Space_Triger"}], children=[node("bone")]))
    space = node("Space", children=[
        node("Bg", children=[
            node("sky", position=(W / 2, H / 2), scale=100, components=[sprite(SPR + "sky", -3)]),
            node("1", children=far),
            node("2", children=near),
        ]),
        node("Character", children=[ship_node("tarvo"), ship_node("corra")]),
        node("Friend", active=False, children=[
            node(name, position=FRIEND_AT[name], scale=100, components=[skeleton(SKEL + f"{key}_friend", 9)])
            for name, key in (("1", "skeen"), ("2", "dunmo"))]),
        node("Item", active=False, children=[
            node(str(i + 1), scale=100, components=[sprite(SPR + f"item_{kind}", 8),
                                                    {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.42}])
            for i, kind in enumerate(("friends", "shield", "stone"))]),
        node("Enemy", active=False, children=enemies),
        node("Bim", active=False, children=[
            node(kind, scale=100, components=[sprite(SPR + f"bim_{kind}", 5),
                                              {"type": "BoxCollider2D", "isTrigger": True, "size": [0.56, 0.16]}])
            for kind in BEAMS]),
        node("missle_spine", scale=100, active=False, components=[skeleton(SKEL + "missile", 5)]),
        node("shield_spine", active=False, components=[skeleton(SKEL + "shield", 11, anim=None)]),
        node("bomb_spine", scale=100, active=False, components=[skeleton(SKEL + "explosion", 6, anim=None)]),
        node("hint", position=(SHIP_AT[0] + 110, SHIP_AT[1] - 120), scale=100, active=False,
             components=[sprite("default/hand", 30), {"type": "TouchHint"}]),
    ])
    write_template(PREFABS + "Space", space)
    game_templates("PopularSpace", {
        "type": "GamePopularSpace",
        "soundObject": sound_table("PopularSpace", SOUNDS["voices"], SOUNDS["effects"], True),
        "panel": "#panel",
        "gameTemplate": PREFABS + "Space",
        "alphabetSpriteList": [letter_sprite(i) for i in range(LETTER_COUNT)],
    }, sound_table("PopularSpace", SOUNDS["voices"], SOUNDS["effects"], False),
        ("화면을 눌러 우주선을 움직여요!", "알파벳 카드를 모았어요!"),
        ("Drag to fly the space ship!", "You collected ten letters!"))


def make(lets):
    ch.face_parts()
    ship_rigs = ships()
    friend_rigs = friends()
    enemy_pictures()
    enemy_rigs = {look: enemy_rig(look) for look in ENEMIES}
    beams()
    missile_rig()
    shield_rig()
    explosion_rig()
    items(friend_rigs)
    sky_picture()
    star_field("far", FAR_PERIOD, 1024, 21, 140, False, [(700, 140, 60, "ring"), (2200, 470, 40, "moon")])
    star_field("near", NEAR_PERIOD, NEAR_TILE, 22, 30, True, [(1500, 150, 26, "earth")])
    host_screens(ship_rigs, friend_rigs, enemy_rigs, lets)
    space_templates()
