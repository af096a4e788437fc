"""The race (subject 3, "PopularRace"): run by tools/art/popular.py.

Pictures go to Game/Popular/PopularRace/Sprites/, skeletons to Skeletons/, the passers-by's frame
animations to Anim/ and the templates to Prefabs/; the English templates (Game/Popular_En/...)
extend the Korean ones and swap their voices and texts.
"""

import json
import math
import os
import random

import characters as ch
from popular import (LETTER_COUNT, game_templates, layered, lighter, node, skeleton,
                     sound_table, sprite, star_path, with_wide_eyes, write_template)
from svgkit import (ASSETS, EASE_IN, EASE_OUT, OUTLINE, bounds, cloud, hold, keys,
                    loop_keys, picture, pose_parts, sky, spin, sun, write_rig)

RACE = "Game/Popular/PopularRace/"
RACE_EN = "Game/Popular_En/PopularRace/"
SPR, SKEL, ANIM, PREFABS, SOUND = (RACE + d + "/" for d in ("Sprites", "Skeletons", "Anim", "Prefabs", "Sound"))
PARTS = SPR + "parts/"
W, H = 1024, 614

# Where things stand, in design units (the race object's space: the design area).
RACER_X, RACER_Y = 200, 159
ROAD_TOP, ROAD_BOTTOM = 158, 18
# The wheels of the racers touch the road here; Corra's sit 10 lower.
WHEELS_Y = {"tarvo": 97, "corra": 87}
PASSER_Y = H - 303
FAR_PERIOD, NEAR_PERIOD = 2048, 4096
# The near layer's grass reaches 272 up; its tiles are taller so trees may stand above it.
FAR_H, NEAR_H, GRASS_TOP = 380, 340, 272
FINISH_X = 1400

# Each racer: the kit's rig, its frame bone, its light (slot, on, off), the scale it races at
# and the cheer and speed colours.
RACERS = {
    "tarvo": {"frame": "truck", "light": ("light", "light_on", "light"), "scale": 0.6, "colour": "#ffc531",
              "ink": OUTLINE},
    "corra": {"frame": "van", "light": ("siren", "siren_on", "siren"), "scale": 0.66, "colour": "#2ec4b6",
              "ink": "#ffffff"},
}


# ---- Racers ------------------------------------------------------------------------------


def racer_parts():
    picture(PARTS + "glow", 440, 300, """
<ellipse cx="220" cy="150" rx="216" ry="146" fill="#fff3b0" opacity="0.35"/>
<ellipse cx="220" cy="150" rx="176" ry="116" fill="#ffe66b" opacity="0.45"/>
<ellipse cx="220" cy="150" rx="132" ry="86" fill="#fffbe0" opacity="0.6"/>""", "The fever glow behind a racer.")
    picture(PARTS + "flame", 150, 70, f"""
<path d="M146 35 Q110 4 60 12 Q74 24 40 20 Q54 30 6 35 Q54 40 40 50 Q74 46 60 58 Q110 66 146 35 Z" fill="#ff9a3d" stroke="#e0641f" stroke-width="4" stroke-linejoin="round"/>
<path d="M144 35 Q116 18 84 24 Q94 32 70 35 Q94 38 84 46 Q116 52 144 35 Z" fill="#ffe66b"/>""",
            "A booster flame pointing back (left); its right end sits at the racer's tail.")
    picture(PARTS + "speed_lines", 200, 110, """
<g stroke="#ffffff" stroke-linecap="round" opacity="0.9">
<path d="M190 14 L70 14" stroke-width="9"/><path d="M170 42 L20 42" stroke-width="11"/>
<path d="M196 70 L90 70" stroke-width="9"/><path d="M160 96 L40 96" stroke-width="8"/>
</g>""", "White speed lines trailing a racer in fever.")
    picture(PARTS + "dust", 90, 50, f"""
<circle cx="62" cy="28" r="18" fill="#e8e1d3" stroke="#b9ae99" stroke-width="3"/>
<circle cx="32" cy="32" r="14" fill="#efe9dd" stroke="#b9ae99" stroke-width="3"/>
<circle cx="12" cy="36" r="9" fill="#f5f1e8" stroke="#b9ae99" stroke-width="3"/>""", "Little dust puffs behind a back wheel.")
    picture(PARTS + "dizzy_star", 34, 34, f"""
<path d="{star_path(17, 17, 15)}" fill="#ffe066" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>""",
            "A dizzy star that circles over a racer's head.")


def race_rig(key, base):
    """The kit's rig at racing size with its origin 62 (Corra 72) above the wheels, so a racer at
    (200, 159) drives on the road; with a fever glow, a booster flame, speed lines, dust and
    dizzy stars, all hidden at rest."""
    look_def = RACERS[key]
    sc = look_def["scale"]
    rig = base.copy()
    rig.slots = [s for s in rig.slots if s["name"] != "shadow"]
    rig.attachments.pop("shadow", None)
    with_wide_eyes(rig, ch.C + "eye_wide")
    x0, y0, x1, y1 = bounds(pose_parts(rig))
    drop = (RACER_Y - WHEELS_Y[key]) / sc + y0
    for b in rig.bones:
        if b["name"] == "root":
            b["name"], b["parent"], b["y"] = "car", "root", round(-drop, 1)
        elif b.get("parent") == "root":
            b["parent"] = "car"
    for s in rig.slots:
        if s["bone"] == "root":
            s["bone"] = "car"
    rig.bones.insert(0, {"name": "root", "scaleX": sc, "scaleY": sc})
    for a in rig.anims.values():
        if "root" in a.get("bones", {}):
            a["bones"]["car"] = a["bones"].pop("root")
        a.get("slots", {}).pop("shadow", None)
    mid = (y0 + y1) / 2
    rig.bone("glow", "car", (x0 + x1) / 2, mid)
    rig.bone("flame", "car", x0 + 10, mid - 20)
    rig.bone("lines", "car", x0 - 90, mid + 10)
    rig.bone("dust", "car", x0 + 40, 14)
    rig.bone("dizzy", "car", (x0 + x1) / 2 + 30, y1 + 26)
    for i in range(3):
        a = math.radians(90 + i * 120)
        rig.bone(f"star_{i + 1}", "dizzy", round(46 * math.cos(a), 1), round(16 * math.sin(a), 1))
    rig.slots.insert(0, {"name": "glow", "bone": "glow", "color": "#ffffff00", "attachment": "glow"})
    rig.attachments["glow"] = {"glow": {"image": PARTS + "glow", "width": 440, "height": 300, "scaleX": 1.15}}
    rig.slots.insert(1, {"name": "lines", "bone": "lines", "color": "#ffffff00", "attachment": "lines"})
    rig.attachments["lines"] = {"lines": {"image": PARTS + "speed_lines", "width": 200, "height": 110}}
    rig.slots.insert(2, {"name": "flame", "bone": "flame", "color": "#ffffff00", "attachment": "flame"})
    rig.attachments["flame"] = {"flame": {"image": PARTS + "flame", "x": -70, "width": 150, "height": 70}}
    rig.slots.insert(3, {"name": "dust", "bone": "dust", "color": "#ffffff00", "attachment": "dust"})
    rig.attachments["dust"] = {"dust": {"image": PARTS + "dust", "x": -40, "width": 90, "height": 50}}
    for i in range(3):
        rig.slot(f"star_{i + 1}", f"star_{i + 1}", "star", color="#ffffff00", star=PARTS + "dizzy_star")
    frame = look_def["frame"]
    light_slot, light_on, light_off = look_def["light"]
    wheels = rig.wheels()

    drive = json.loads(json.dumps(rig.anims["drive"]))
    d = drive["duration"]
    drive["bones"]["dust"] = {"scale": loop_keys(d / 2, d, [[0.7, 0.7], [1.15, 1.15]], None),
                              "translate": loop_keys(d / 2, d, [[0, 0], [-14, 4]], None)}
    drive["slots"]["dust"] = {"alpha": loop_keys(d / 2, d, [1, 0.2], None)}
    rig.anims["race_drive"] = drive

    d = 0.6
    rig.anims["catch"] = {
        "duration": d,
        "bones": {frame: {"translate": keys([0, 0.2, 0.45, d], [[0, 0], [0, 26], [0, 0], [0, 0]]),
                          "rotate": keys([0, 0.2, 0.45, d], [0, 6, -2, 0])},
                  "body": {"scale": keys([0, 0.1, 0.25, 0.45, 0.55, d], [[1, 1], [1.08, 0.9], [0.95, 1.08], [1.06, 0.94], [1, 1], [1, 1]]),
                           "translate": hold([0, 0]), "rotate": hold(0)},
                  **{w: {"rotate": spin(d, -2)} for w in wheels}},
        "slots": {**ch.both_eyes("closed"), "mouth": {"attachment": hold("cheer")},
                  light_slot: {"attachment": ch.alternate(0.15, 4, light_on, light_off)}},
    }
    d = 0.6
    rig.anims["surprised"] = {
        "duration": d,
        "bones": {frame: {"translate": keys([0, 0.15, 0.3, 0.45, d], [[0, 0], [-4, 6], [0, 0], [4, 6], [0, 0]]),
                          "rotate": ch.rock(d, 7)},
                  "body": {"scale": keys([0, 0.3, d], [[1, 1], [0.96, 1.05], [1, 1]]), "translate": hold([0, 0]),
                           "rotate": hold(0)},
                  "dizzy": {"rotate": spin(d, -1)},
                  **{f"star_{i + 1}": {"rotate": spin(d, 1)} for i in range(3)},
                  **{w: {"rotate": spin(d, -1)} for w in wheels}},
        "slots": {**ch.both_eyes("wide"), "mouth": {"attachment": hold("worry")},
                  **{f"star_{i + 1}": {"alpha": hold(1)} for i in range(3)},
                  light_slot: {"attachment": hold(light_off)}},
    }
    d = 1.0
    rig.anims["fever"] = {
        "duration": d,
        "bones": {frame: {"translate": loop_keys(0.25, d, [[0, 0], [0, 5]]), "rotate": hold(-3)},
                  "body": {"scale": hold([1, 1]), "translate": hold([0, 0]), "rotate": hold(0)},
                  "glow": {"scale": loop_keys(0.5, d, [[1, 1], [1.1, 1.1]])},
                  "flame": {"scale": loop_keys(0.125, d, [[1, 1], [1.25, 0.8]], None)},
                  "lines": {"translate": loop_keys(0.25, d, [[0, 0], [-30, 0]], None)},
                  **{w: {"rotate": spin(d, -4)} for w in wheels}},
        "slots": {**ch.both_eyes("eye"), "mouth": {"attachment": hold("cheer")},
                  "glow": {"alpha": loop_keys(0.5, d, [0.75, 1])}, "flame": {"alpha": hold(1)},
                  "lines": {"alpha": loop_keys(0.25, d, [0.9, 0.5], None)},
                  light_slot: {"attachment": ch.alternate(0.125, 8, light_on, light_off)}},
    }
    write_rig(rig, SKEL + f"{key}_race", {"1": "race_drive", "2": "catch", "3": "surprised", "4": "fever"})
    return rig


def racer_bounds(rig):
    """The racer's drawn box in design units round its origin (the object at scale 100)."""
    return bounds(pose_parts(rig, hide=("glow", "lines", "flame", "dust", "star_1", "star_2", "star_3")))


# ---- Items -------------------------------------------------------------------------------


def speed_items():
    for key, look_def in RACERS.items():
        c, ink = look_def["colour"], look_def["ink"]
        picture(SPR + f"speed_{key}", 100, 100, f"""
<circle cx="50" cy="50" r="46" fill="{lighter(c, 0.6)}" opacity="0.7"/>
<circle cx="50" cy="50" r="38" fill="{c}" stroke="{OUTLINE}" stroke-width="5"/>
<circle cx="50" cy="50" r="29" fill="none" stroke="{lighter(c, 0.5)}" stroke-width="5"/>
<path d="M30 32 L48 50 L30 68 M50 32 L68 50 L50 68" fill="none" stroke="{OUTLINE}" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M30 32 L48 50 L30 68 M50 32 L68 50 L50 68" fill="none" stroke="{ink if ink != OUTLINE else '#ffffff'}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M26 24 Q36 16 48 15" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.8"/>""",
                f"{key.title()}'s speed token: a round badge in {key.title()}'s colour with a double arrow.")
    picture(SPR + "banana", 96, 60, f"""
<path d="M8 22 Q14 52 50 54 Q84 54 92 26 Q80 40 52 40 Q24 40 14 16 Z" fill="#ffe066" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M20 28 Q34 44 58 44" fill="none" stroke="#fff3b0" stroke-width="4" stroke-linecap="round"/>
<path d="M6 14 L14 16 L12 24 Z" fill="#8a5a2c" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M84 22 Q90 10 84 4 Q94 8 94 22 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M36 42 Q30 58 18 56 Q26 48 28 40 Z" fill="#ffe066" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M62 44 Q70 58 84 56 Q74 50 72 40 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>""",
            "A banana peel lying on the road.")
    picture(SPR + "shadow", 100, 18, f'<ellipse cx="50" cy="9" rx="48" ry="8" fill="{OUTLINE}" opacity="0.25"/>',
            "A soft shadow under an item.")
    picture(SPR + "racer_shadow", 220, 26, f'<ellipse cx="110" cy="13" rx="106" ry="11" fill="{OUTLINE}" opacity="0.25"/>',
            "The racer's shadow on the road.")


def box_rig():
    """A cardboard box with a surprised face; origin at its middle. "1" idle wobble, "2" flattened
    when landed on (squashes, then puffs away)."""
    picture(PARTS + "box", 104, 100, f"""
<path d="M6 22 L98 22 L98 92 Q98 96 94 96 L10 96 Q6 96 6 92 Z" fill="#d9a066" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M6 22 L20 6 L84 6 L98 22 Z" fill="#ecbf8a" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<rect x="44" y="6" width="16" height="90" fill="#c28a4e" opacity="0.7"/>
<path d="M14 88 L90 88" stroke="#b77d45" stroke-width="4" stroke-linecap="round"/>""",
            "A cardboard box with a tape strip down the middle.")
    picture(PARTS + "puff", 140, 90, """
<circle cx="40" cy="54" r="30" fill="#ffffff" opacity="0.95"/><circle cx="72" cy="38" r="34" fill="#ffffff" opacity="0.95"/>
<circle cx="104" cy="54" r="28" fill="#ffffff" opacity="0.95"/><ellipse cx="70" cy="66" rx="56" ry="20" fill="#f1f1f6"/>""",
            "A white puff of air.")
    from svgkit import Rig
    rig = Rig()
    rig.bone("root")
    rig.bone("box", "root")
    rig.bone("face", "box", 0, -2)
    rig.bone("eye_l", "face", -18, 10)
    rig.bone("eye_r", "face", 18, 10)
    rig.bone("mouth", "face", 0, -18)
    rig.bone("puff", "root", 0, 0)
    rig.slot("car_e_3_1", "root", "shadow", shadow=(SPR + "shadow", {"y": -48}))
    rig.slot("box", "box", "box", box=PARTS + "box")
    eyes = {"eye": ch.C + "eye", "wide": ch.C + "eye_wide", "closed": ch.C + "eye_closed"}
    rig.slot("eye_l", "eye_l", "eye", **{k: (v, {"scaleX": 0.6, "scaleY": 0.6}) for k, v in eyes.items()})
    rig.slot("eye_r", "eye_r", "eye", **{k: (v, {"scaleX": 0.6, "scaleY": 0.6}) for k, v in eyes.items()})
    rig.slot("mouth", "mouth", "smile", smile=(ch.C + "mouth_smile", {"scaleX": 0.5, "scaleY": 0.5}),
             worry=(ch.C + "mouth_worry", {"scaleX": 0.5, "scaleY": 0.5}))
    rig.slot("puff", "puff", "puff", color="#ffffff00", puff=PARTS + "puff")
    d = 1.0
    rig.anims["idle"] = {"duration": d, "bones": {
        "box": {"rotate": ch.rock(d, 2), "scale": hold([1, 1]), "translate": hold([0, 0])},
        "puff": {"scale": hold([1, 1])}},
        "slots": {**ch.blink(d, 0.7), "mouth": {"attachment": hold("smile")}, "puff": {"alpha": hold(0)},
                  "box": {"alpha": hold(1)}, "car_e_3_1": {"alpha": hold(1)}}}
    d = 0.55
    rig.anims["flat"] = {"duration": d, "bones": {
        "box": {"scale": keys([0, 0.12, 0.3, d], [[1, 1], [1.35, 0.35], [1.4, 0.3], [1.4, 0.3]], EASE_OUT),
                "translate": keys([0, 0.12, d], [[0, 0], [0, -32], [0, -32]]), "rotate": hold(0)},
        "puff": {"scale": keys([0, 0.12, d], [[0.4, 0.4], [0.6, 0.6], [1.4, 1.4]], EASE_OUT)}},
        "slots": {**ch.both_eyes("closed"), "mouth": {"attachment": hold("worry")},
                  "puff": {"alpha": keys([0, 0.12, 0.25, d], [0, 0, 1, 0])},
                  "box": {"alpha": keys([0, 0.3, d], [1, 1, 0])},
                  "car_e_3_1": {"alpha": keys([0, 0.3, d], [1, 1, 0])}}}
    write_rig(rig, SKEL + "box", {"1": "idle", "2": "flat"})


def bomb_rig():
    """A round cartoon bomb with a fizzing fuse and a cheeky grin; origin at the ball's middle.
    "1" fizz, "2" pops into a puff and stars (ends empty)."""
    picture(PARTS + "bomb", 96, 96, f"""
<circle cx="48" cy="52" r="40" fill="#4a4f72" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M22 36 Q30 20 48 18" fill="none" stroke="#8a90b8" stroke-width="7" stroke-linecap="round"/>
<rect x="38" y="6" width="20" height="14" rx="4" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>""",
            "A navy cartoon bomb ball with a cap for the fuse.")
    picture(PARTS + "fuse", 40, 40, f"""
<path d="M6 36 Q8 18 22 16 Q30 15 32 8" fill="none" stroke="#8a5a2c" stroke-width="5" stroke-linecap="round"/>""",
            "The fuse; its bottom left end sits in the cap.")
    picture(PARTS + "spark", 34, 34, f"""
<path d="{star_path(17, 17, 16, 0.4, 6)}" fill="#ffe066" stroke="#ff9a3d" stroke-width="3" stroke-linejoin="round"/>""",
            "The fizzing spark at the fuse's end.")
    picture(PARTS + "grin", 44, 24, f"""
<path d="M4 6 Q22 26 40 6 Q22 12 4 6 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M24 12 Q30 24 36 10" fill="#ff7a8a" stroke="{OUTLINE}" stroke-width="3"/>""", "A cheeky grin with the tongue out.")
    picture(PARTS + "pop_star", 40, 40, f"""
<path d="{star_path(20, 20, 18)}" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>""",
            "A star that flies out of the pop.")
    from svgkit import Rig
    rig = Rig()
    rig.bone("root")
    rig.bone("ball", "root")
    rig.bone("fuse", "ball", 6, 38)
    rig.bone("spark", "fuse", 14, 26)
    rig.bone("face", "ball", 4, -6)
    rig.bone("eye_l", "face", -14, 8)
    rig.bone("eye_r", "face", 14, 8)
    rig.bone("mouth", "face", 0, -14)
    rig.bone("puff", "root", 0, 0)
    for i in range(5):
        rig.bone(f"pop_{i + 1}", "root")
    rig.slot("fuse", "fuse", "fuse", fuse=(PARTS + "fuse", {"x": 10, "y": 12}))
    rig.slot("spark", "spark", "spark", spark=PARTS + "spark")
    rig.slot("ball", "ball", "ball", ball=(PARTS + "bomb", {"y": -4}))
    eyes = {"eye": ch.C + "eye", "closed": ch.C + "eye_closed"}
    rig.slot("eye_l", "eye_l", "eye", **{k: (v, {"scaleX": 0.5, "scaleY": 0.5}) for k, v in eyes.items()})
    rig.slot("eye_r", "eye_r", "eye", **{k: (v, {"scaleX": 0.5, "scaleY": 0.5}) for k, v in eyes.items()})
    rig.slot("mouth", "mouth", "grin", grin=PARTS + "grin")
    rig.slot("puff", "puff", "puff", color="#ffffff00", puff=PARTS + "puff")
    for i in range(5):
        rig.slot(f"pop_{i + 1}", f"pop_{i + 1}", "star", color="#ffffff00", star=PARTS + "pop_star")
    d = 0.8
    rig.anims["fizz"] = {"duration": d, "bones": {
        "ball": {"scale": keys([0, 0.4, d], [[1, 1], [1.04, 0.97], [1, 1]]), "translate": hold([0, 0])},
        "spark": {"scale": loop_keys(0.2, d, [[1, 1], [0.6, 0.6]], None), "rotate": spin(d, -1)},
        "puff": {"scale": hold([1, 1])},
        **{f"pop_{i + 1}": {"translate": hold([0, 0]), "rotate": hold(0)} for i in range(5)}},
        "slots": {**ch.blink(d, 0.5), "puff": {"alpha": hold(0)}, "ball": {"alpha": hold(1)},
                  "fuse": {"alpha": hold(1)}, "spark": {"alpha": hold(1)}, "mouth": {"alpha": hold(1)},
                  **{f"pop_{i + 1}": {"alpha": hold(0)} for i in range(5)}}}
    d = 0.9
    pops = {}
    for i in range(5):
        a = math.radians(30 + i * 30)
        tx, ty = round(120 * math.cos(a), 1), round(110 * math.sin(a), 1)
        pops[f"pop_{i + 1}"] = {"translate": keys([0, 0.25, d], [[0, 0], [0, 0], [tx, ty]], EASE_OUT),
                                "rotate": keys([0.25, d], [0, -200], None)}
    rig.anims["pop"] = {"duration": d, "bones": {
        "ball": {"scale": keys([0, 0.22, 0.26], [[1, 1], [1.35, 1.35], [1.5, 1.5]], EASE_IN), "translate": hold([0, 0])},
        "spark": {"scale": hold([1, 1]), "rotate": hold(0)},
        "puff": {"scale": keys([0, 0.25, d], [[0.5, 0.5], [1.1, 1.1], [1.7, 1.7]], EASE_OUT)},
        **pops},
        "slots": {**ch.both_eyes("closed"), "ball": {"alpha": keys([0, 0.24, 0.27], [1, 1, 0])},
                  "fuse": {"alpha": keys([0, 0.24, 0.27], [1, 1, 0])}, "spark": {"alpha": keys([0, 0.24, 0.27], [1, 1, 0])},
                  "mouth": {"alpha": keys([0, 0.24, 0.27], [1, 1, 0])},
                  "puff": {"alpha": keys([0, 0.25, 0.5, d], [0, 1, 1, 0])},
                  **{f"pop_{i + 1}": {"alpha": keys([0, 0.25, 0.3, 0.7, d], [0, 0, 1, 1, 0])} for i in range(5)}}}
    write_rig(rig, SKEL + "bomb", {"1": "fizz", "2": "pop"})


def finish_pictures():
    """The finish: a checkered band across the road and an arch with a checkered banner; the
    near post ("front") is drawn over the racer. Both 320 x 470, origin at the middle; the band
    reaches from the road's near edge (35 up from the bottom) to its far kerb."""
    w, h = 320, 470
    sq = 16
    # The band runs across the road from the near post's foot to the far post's foot.
    near_x, far_x, foot, kerb = 44, 271, h - 20, h - 20 - 8 * sq
    band = []
    for row in range(8):
        y0, y1 = foot - row * sq, foot - (row + 1) * sq
        xa = near_x + (far_x - near_x) * row / 8 - 12
        xb = near_x + (far_x - near_x) * (row + 1) / 8 - 12
        for col in range(2):
            fill = OUTLINE if (row + col) % 2 == 0 else "#ffffff"
            band.append(f'<path d="M{xa + col * sq:.1f} {y0} L{xa + (col + 1) * sq:.1f} {y0} L{xb + (col + 1) * sq:.1f} {y1} '
                        f'L{xb + col * sq:.1f} {y1} Z" fill="{fill}"/>')
    band.append(f'<path d="M{near_x - 12} {foot} L{near_x - 12 + 2 * sq} {foot} L{far_x - 12 + 2 * sq} {kerb} L{far_x - 12} {kerb} Z" '
                f'fill="none" stroke="{OUTLINE}" stroke-width="3"/>')
    checks = []
    for row in range(2):
        for col in range(12):
            fill = OUTLINE if (row + col) % 2 == 0 else "#ffffff"
            checks.append(f'<rect x="{40 + col * 20}" y="{36 + row * 20}" width="20" height="20" fill="{fill}"/>')
    picture(SPR + "finish", w, h, "\n".join([
        *band,
        f'<rect x="{far_x - 9}" y="20" width="18" height="{kerb + 6 - 20}" rx="8" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="5"/>',
        f'<rect x="30" y="28" width="260" height="56" rx="10" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>',
        *checks,
        f'<rect x="30" y="28" width="260" height="56" rx="10" fill="none" stroke="{OUTLINE}" stroke-width="6"/>',
        f'<path d="{star_path(160, 16, 14)}" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>',
    ]), "The finish arch's far post, banner and the checkered band on the road.")
    picture(SPR + "finish_front", w, h, f"""
<rect x="34" y="20" width="20" height="{h - 40}" rx="9" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="30" y="{h - 34}" width="28" height="16" rx="6" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="44" cy="24" r="12" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4"/>""",
                "The finish arch's near post, drawn over the racer.")


def bling_rig():
    """Confetti and twinkles over the whole screen, origin at the screen's centre: "animation"
    loop 1.6 s."""
    from svgkit import Rig
    colours = ["#ff5a5a", "#ffd23f", "#5ccf4a", "#3d8bfd", "#ff6fb5", "#9a6cf0", "#2ec4b6"]
    for i, c in enumerate(colours):
        picture(PARTS + f"confetti_{i}", 24, 14, f'<rect x="2" y="2" width="20" height="10" rx="3" fill="{c}" stroke="{OUTLINE}" stroke-width="2"/>')
    picture(PARTS + "twinkle", 48, 48, f"""
<path d="M24 2 Q27 21 46 24 Q27 27 24 46 Q21 27 2 24 Q21 21 24 2 Z" fill="#ffffff" stroke="#ffc531" stroke-width="3" stroke-linejoin="round"/>""",
            "A four-pointed twinkle.")
    rig = Rig()
    rig.bone("root")
    d = 1.6
    anim = {"duration": d, "bones": {}, "slots": {}}
    n = 18
    for i in range(n):
        x = -470 + (940 * ((i * 7) % n)) / (n - 1)
        start = 0.05 + (i * 0.37) % (d - 0.1)
        rig.bone(f"c{i}", "root", round(x, 1), 330)
        rig.slot(f"c{i}", f"c{i}", "c", c=PARTS + f"confetti_{i % len(colours)}")
        fall = 660
        # One fall per pass, each piece at its own moment, wrapping round the loop's end so the
        # rain never stops.
        t0 = start
        back = round(-fall * (d - t0) / d, 1)
        tl = [{"time": 0, "value": [0, back]}, {"time": round(t0, 4), "value": [0, -fall]},
              {"time": round(t0 + 0.001, 4), "value": [0, 0]}, {"time": d, "value": [0, back]}]
        anim["bones"][f"c{i}"] = {"translate": tl,
                                  "rotate": spin(d, 1 if i % 2 else -1, i * 40)}
    for i, (x, y) in enumerate(((-330, 140), (-120, 220), (150, 170), (360, 230), (-260, -40), (300, 20))):
        rig.bone(f"twinkle_{i}", "root", x, y)
        rig.slot(f"twinkle_{i}", f"twinkle_{i}", "t", color="#ffffff00", t=PARTS + "twinkle")
        t0 = (i * 0.27) % (d - 0.5)
        anim["bones"][f"twinkle_{i}"] = {"scale": keys([0, t0, t0 + 0.25, t0 + 0.5, d], [[0.3, 0.3], [0.3, 0.3], [1.3, 1.3], [0.3, 0.3], [0.3, 0.3]]),
                                  "rotate": keys([0, d], [0, -90], None)}
        anim["slots"][f"twinkle_{i}"] = {"alpha": keys([0, t0, t0 + 0.25, t0 + 0.5, d], [0, 0, 1, 0, 0])}
    rig.anims["animation"] = anim
    write_rig(rig, SKEL + "bling", {"animation": "animation"})


# ---- Passers-by --------------------------------------------------------------------------


def passers():
    """Four spectators cheering on the verge, each a few frames (about 150 high, standing on the
    picture's bottom), and their frame animations Anim/passer_1 .. passer_4."""
    eye = lambda x, y, r=7: (f'<circle cx="{x}" cy="{y}" r="{r + 3}" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>'
                             f'<circle cx="{x + 1.5}" cy="{y + 1}" r="{r * 0.55:.1f}" fill="{OUTLINE}"/>')
    smile = lambda x, y, w=16: f'<path d="M{x - w / 2} {y} Q{x} {y + w * 0.7} {x + w / 2} {y}" fill="#5a1f2b" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
    frames = {}
    # 1: a traffic cone waving a checkered flag.
    cone = (f'<path d="M70 20 L104 140 L36 140 Z" fill="#ff8a3d" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M58 62 L82 62 L88 84 L52 84 Z" fill="#ffffff"/>'
            f'<rect x="24" y="136" width="92" height="12" rx="5" fill="#e06a1f" stroke="{OUTLINE}" stroke-width="4"/>'
            + eye(62, 100, 5) + eye(80, 100, 5) + smile(71, 114, 14))
    for k, (fx, fy, tilt) in enumerate(((112, 40, -20), (118, 58, 15))):
        flag = "".join(f'<rect x="{fx + (c % 2) * 12}" y="{fy - 28 + (c // 2) * 12}" width="12" height="12" fill="{OUTLINE if (c + c // 2) % 2 == 0 else "#ffffff"}"/>' for c in range(4))
        frames.setdefault(1, []).append(
            f'<g transform="rotate({tilt} {fx} {fy + 20})"><path d="M{fx} {fy + 40} L{fx} {fy - 30}" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>'
            f'{flag}<rect x="{fx}" y="{fy - 28}" width="24" height="24" fill="none" stroke="{OUTLINE}" stroke-width="3"/></g>'
            f'<path d="M94 104 L{fx} {fy + 30}" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"/>' + cone)
    # 2: a white bunny hopping with its arms up.
    for k, (dy, arms) in enumerate(((0, 20), (-22, -20), (0, 20))):
        b = (f'<g transform="translate(0 {dy})">'
             f'<ellipse cx="56" cy="34" rx="10" ry="28" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>'
             f'<ellipse cx="84" cy="34" rx="10" ry="28" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>'
             f'<ellipse cx="56" cy="38" rx="4" ry="16" fill="#ffc0d8"/><ellipse cx="84" cy="38" rx="4" ry="16" fill="#ffc0d8"/>'
             f'<path d="M46 {100 - arms} L30 {82 - arms * 1.6}" stroke="{OUTLINE}" stroke-width="9" stroke-linecap="round"/>'
             f'<path d="M94 {100 - arms} L110 {82 - arms * 1.6}" stroke="{OUTLINE}" stroke-width="9" stroke-linecap="round"/>'
             f'<path d="M46 {100 - arms} L30 {82 - arms * 1.6}" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>'
             f'<path d="M94 {100 - arms} L110 {82 - arms * 1.6}" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>'
             f'<ellipse cx="70" cy="112" rx="28" ry="30" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>'
             f'<circle cx="70" cy="76" r="26" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>'
             + eye(61, 72, 5) + eye(79, 72, 5) +
             f'<circle cx="70" cy="84" r="4" fill="#ff8fb8"/>' + smile(70, 88, 12) +
             f'<ellipse cx="56" cy="140" rx="13" ry="8" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>'
             f'<ellipse cx="84" cy="140" rx="13" ry="8" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/></g>')
        frames.setdefault(2, []).append(b)
    # 3: a little bear holding a balloon, swaying.
    for k, sway in enumerate((-6, 6)):
        frames.setdefault(3, []).append(
            f'<path d="M92 96 Q{100 + sway} 60 {102 + sway * 2} 40" fill="none" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<ellipse cx="{104 + sway * 2}" cy="26" rx="20" ry="24" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<path d="M{96 + sway * 2} 16 Q{100 + sway * 2} 10 {106 + sway * 2} 10" fill="none" stroke="#ffa0a0" stroke-width="4" stroke-linecap="round"/>'
            f'<g transform="rotate({sway / 2} 62 146)">'
            f'<ellipse cx="62" cy="118" rx="30" ry="30" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<ellipse cx="62" cy="124" rx="16" ry="16" fill="#e8b98a"/>'
            f'<circle cx="40" cy="62" r="11" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<circle cx="84" cy="62" r="11" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<circle cx="62" cy="82" r="27" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<ellipse cx="62" cy="92" rx="12" ry="9" fill="#e8b98a"/>'
            + eye(52, 78, 4) + eye(72, 78, 4) +
            f'<circle cx="62" cy="89" r="4" fill="{OUTLINE}"/>' + smile(62, 95, 10) +
            f'<path d="M86 106 L92 96" stroke="{OUTLINE}" stroke-width="9" stroke-linecap="round"/>'
            f'<path d="M86 106 L92 96" stroke="#c98b4a" stroke-width="4" stroke-linecap="round"/>'
            f'<ellipse cx="48" cy="146" rx="12" ry="7" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<ellipse cx="76" cy="146" rx="12" ry="7" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="4"/></g>')
    # 4: a yellow duck flapping its wings.
    for k, wing in enumerate((10, -24)):
        frames.setdefault(4, []).append(
            f'<ellipse cx="70" cy="112" rx="40" ry="30" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<circle cx="76" cy="66" r="24" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<path d="M96 70 Q118 70 120 78 Q110 86 96 80 Z" fill="#ff9a3d" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
            + eye(80, 60, 5) +
            f'<path d="M40 106 Q{22} {106 + wing} {14} {104 + wing * 1.4} Q34 {122 + wing * 0.3} 56 118 Z" fill="#ffe066" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M56 140 L52 148 M84 140 L88 148" stroke="#ff9a3d" stroke-width="7" stroke-linecap="round"/>')
    names = {1: "cone", 2: "bunny", 3: "bear", 4: "duck"}
    rates = {1: 3, 2: 5, 3: 2, 4: 4}
    for n, fs in frames.items():
        paths = []
        for k, body in enumerate(fs):
            path = SPR + f"passer_{names[n]}_{k + 1}"
            picture(path, 140, 150, body, f"Spectator {n} ({names[n]}), frame {k + 1}.")
            paths.append(path)
        controller = {"clip": {"frames": paths, "frameRate": rates[n], "loop": True}}
        full = os.path.join(ASSETS, ANIM + f"passer_{n}.json")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(json.dumps(controller, indent=1) + "\n")


# ---- Scenery -----------------------------------------------------------------------------


def periodic(x, period, waves):
    return sum(a * math.sin(2 * math.pi * (k * x / period) + p) for a, k, p in waves)


def far_tiles():
    """Layer "1": hills and clouds that repeat every 2048; two tiles of 1024 x 380, shown at
    y 234..614 (tile 0 again after tile 1)."""
    back = [(26, 1, 0.3), (14, 3, 1.2), (8, 5, 2.1)]
    front = [(22, 2, 2.4), (12, 4, 0.2), (6, 7, 1.7)]
    clouds = [(180, 90, 1.0), (640, 60, 0.8), (1130, 110, 0.9), (1500, 70, 1.1), (1880, 120, 0.7)]
    trees = [(90 + 137 * i + (37 * i) % 50, 0.7 + (i % 3) * 0.12) for i in range(15)]
    for t in range(2):
        x0 = t * 1024

        def hill(waves, base, fill, edge):
            # Filled without a stroke, and the ridge drawn alone, so no edge shows at a seam.
            pts = [(x, base + periodic(x + x0, FAR_PERIOD, waves)) for x in range(0, 1025, 16)]
            ridge = " ".join(f"L{x} {y:.1f}" for x, y in pts)
            return (f'<path d="M0 {FAR_H} {ridge} L1024 {FAR_H} Z" fill="{fill}"/>'
                    f'<path d="M{ridge[1:]}" fill="none" stroke="{edge}" stroke-width="4"/>')
        body = []
        for cx, cy, s in clouds:
            for shift in (0, FAR_PERIOD, -FAR_PERIOD):
                x = cx - x0 + shift
                if -150 < x < 1174:
                    body.append(cloud(x, cy, s, 0.95))
        body.append(hill(back, 190, "#a9dcb0", "#7fbf8a"))
        for tx, s in trees:
            for shift in (0, FAR_PERIOD, -FAR_PERIOD):
                x = tx - x0 + shift
                if -40 < x < 1064:
                    y = 250 + periodic(tx, FAR_PERIOD, front)
                    body.append(f'<g transform="translate({x:.1f} {y:.1f}) scale({s})"><rect x="-5" y="-10" width="10" height="30" fill="#8a5a3c"/>'
                                f'<circle cx="0" cy="-30" r="26" fill="#5fb845" stroke="{OUTLINE}" stroke-width="4"/></g>')
        body.append(hill(front, 262, "#8fd47c", "#5fae4f"))
        picture(SPR + f"far_{t}", 1024, FAR_H, "\n".join(body),
                f"Far layer tile {t}: clouds, trees and rolling hills; the pattern repeats every {FAR_PERIOD}.")


def near_tiles():
    """Layer "2": the road and its verge, repeating every 4096; four tiles of 1024 x 340 shown at
    y 0..340 (tile 0 again after tile 3), the grass up to 272, trees above it. The road's surface runs from 18 to 158 up; the verge
    behind it holds fences, bushes and flowers, clear of the spectators at 512 + 1024 i."""
    h = NEAR_H
    top = h - ROAD_TOP  # picture y of the far kerb
    bottom = h - ROAD_BOTTOM
    deco = []
    for i in range(4):
        base = i * 1024
        deco += [("bush", base + 160, 1.0), ("fence", base + 300, 1.0), ("flowers", base + 700, 1.0),
                 ("tree", base + 860, 1.0 if i % 2 else 0.85), ("lamp", base + 1000 - 40 * i, 1.0)]
    for t in range(4):
        x0 = t * 1024
        body = [f'<rect x="0" y="{h - GRASS_TOP}" width="1024" height="{top - (h - GRASS_TOP)}" fill="#7ccf5a"/>',
                f'<rect x="0" y="{top - 26}" width="1024" height="26" fill="#6fc04f"/>']
        for kind, dx, s in deco:
            for shift in (0, NEAR_PERIOD, -NEAR_PERIOD):
                x = dx - x0 + shift
                if -140 < x < 1164:
                    body.append(decoration(kind, x, top - 8, s))
        body.append(f'<rect x="0" y="{top}" width="1024" height="{bottom - top}" fill="#6b6f7a"/>')
        for k in range(16):
            c = "#ff5a5a" if k % 2 == 0 else "#ffffff"
            body.append(f'<rect x="{k * 64}" y="{top - 4}" width="64" height="12" fill="{c}" stroke="{OUTLINE}" stroke-width="2"/>')
        body.append(f'<path d="M0 {top + 8} L1024 {top + 8}" stroke="#5a5d68" stroke-width="6"/>')
        for k in range(8):
            body.append(f'<rect x="{k * 128 + 24}" y="{h - 58}" width="72" height="8" rx="4" fill="#ffffff" opacity="0.85"/>')
        body.append(f'<rect x="0" y="{bottom}" width="1024" height="{h - bottom}" fill="#7ccf5a"/>')
        body.append(f'<path d="M0 {bottom} L1024 {bottom}" stroke="{OUTLINE}" stroke-width="4"/>')
        picture(SPR + f"near_{t}", 1024, h, "\n".join(body),
                f"Near layer tile {t}: the verge and the road; the pattern repeats every {NEAR_PERIOD}.")


def decoration(kind, x, ground, s=1.0):
    g = f'<g transform="translate({x:.1f} {ground}) scale({s})">'
    if kind == "bush":
        return g + (f'<ellipse cx="0" cy="-24" rx="56" ry="30" fill="#4fae3c" stroke="{OUTLINE}" stroke-width="4"/>'
                    f'<circle cx="-26" cy="-40" r="22" fill="#5fb845" stroke="{OUTLINE}" stroke-width="4"/>'
                    f'<circle cx="20" cy="-44" r="26" fill="#5fb845" stroke="{OUTLINE}" stroke-width="4"/>'
                    f'<circle cx="-8" cy="-30" r="5" fill="#ff6fb5"/><circle cx="30" cy="-26" r="5" fill="#ffd23f"/></g>')
    if kind == "fence":
        posts = "".join(f'<path d="M{px} 0 L{px} -46 L{px + 8} -56 L{px + 16} -46 L{px + 16} 0 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
                        for px in range(-90, 90, 30))
        return g + (f'<rect x="-96" y="-36" width="192" height="8" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>'
                    f'<rect x="-96" y="-18" width="192" height="8" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>' + posts + '</g>')
    if kind == "flowers":
        out = []
        for k, (fx, c) in enumerate(((-60, "#ff5a5a"), (-30, "#ffd23f"), (0, "#ff6fb5"), (30, "#3d8bfd"), (60, "#ff9f1c"))):
            hgt = 30 + (k % 2) * 10
            out.append(f'<path d="M{fx} 0 L{fx} -{hgt}" stroke="#3f8f2f" stroke-width="4"/>'
                       f'<circle cx="{fx}" cy="-{hgt}" r="10" fill="{c}" stroke="{OUTLINE}" stroke-width="3"/>'
                       f'<circle cx="{fx}" cy="-{hgt}" r="3.5" fill="#fff3b0"/>')
        return g + "".join(out) + "</g>"
    if kind == "tree":
        return g + (f'<rect x="-9" y="-60" width="18" height="60" fill="#8a5a3c" stroke="{OUTLINE}" stroke-width="4"/>'
                    f'<circle cx="0" cy="-92" r="42" fill="#5fb845" stroke="{OUTLINE}" stroke-width="4"/>'
                    f'<circle cx="-30" cy="-66" r="26" fill="#4fae3c" stroke="{OUTLINE}" stroke-width="4"/>'
                    f'<circle cx="30" cy="-70" r="28" fill="#4fae3c" stroke="{OUTLINE}" stroke-width="4"/>'
                    f'<circle cx="-12" cy="-100" r="6" fill="#ff5a5a"/><circle cx="16" cy="-84" r="6" fill="#ff5a5a"/></g>')
    if kind == "lamp":
        return g + (f'<rect x="-5" y="-80" width="10" height="80" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="3"/>'
                    f'<path d="M0 -80 Q0 -94 18 -94" fill="none" stroke="#6b6f7a" stroke-width="8" stroke-linecap="round"/>'
                    f'<circle cx="22" cy="-90" r="10" fill="#fff3b0" stroke="{OUTLINE}" stroke-width="3"/></g>')
    raise ValueError(kind)


def sky_picture():
    picture(SPR + "sky", W, H, "\n".join([sky(W, H, "#6fc3f7", "#dff4ff", "racesky"), sun(860, 110)]),
            "The race's sky (it does not scroll).")


# ---- Host screens ------------------------------------------------------------------------


def scene_behind(extra=""):
    """The race's look as one 1024 x 614 picture: sky, far tile 0, near tile 0."""
    from svgkit import read_picture
    out = []
    for path, y in ((SPR + "sky", 0), (SPR + "far_0", 0), (SPR + "near_0", H - NEAR_H)):
        _, _, body = read_picture(path)
        out.append(f'<g transform="translate(0 {y})">{body}</g>')
    out.append(extra)
    return "\n".join(out)


def host_screens(racers, lets):
    from svgkit import read_picture
    behind = scene_behind()
    floats = []
    for i, (x, y) in enumerate(((420, 330), (560, 290), (700, 340), (850, 300))):
        let = lets[(i * 7 + 3) % LETTER_COUNT]
        floats.append(f'<g transform="translate({x - let.w * 0.45:.1f} {y - let.h * 0.45:.1f}) scale(0.9)">{let.body()}</g>')
    drive = {"show": {"mouth": "cheer"}}
    layered(SPR + "opening", [behind, "\n".join(floats),
                              (racers["corra"], 170, RACER_Y - 14, 1.3, False, drive),
                              (racers["tarvo"], 400, RACER_Y + 4, 1.3, False, drive)],
            "Opening: Tarvo and Corra at the start, letters floating ahead.")
    _, _, arch = read_picture(SPR + "finish")
    _, _, front = read_picture(SPR + "finish_front")
    at = f'translate({660 - 160} {H - 250 - 235})'
    confetti = []
    cols = ["#ff5a5a", "#ffd23f", "#5ccf4a", "#3d8bfd", "#ff6fb5", "#9a6cf0"]
    scatter = random.Random(3)
    for i in range(34):
        x = scatter.randint(12, 1000)
        y = scatter.randint(40, 330)
        confetti.append(f'<rect x="{x}" y="{y}" width="20" height="10" rx="3" fill="{cols[i % len(cols)]}" '
                        f'stroke="{OUTLINE}" stroke-width="2" transform="rotate({(i * 37) % 180} {x + 10} {y + 5})"/>')
    cheer = {"show": ch.happy_face()}
    layered(SPR + "ending", [behind, f'<g transform="{at}">{arch}</g>',
                             (racers["tarvo"], 380, RACER_Y + 4, 1.3, False, cheer),
                             (racers["corra"], 780, RACER_Y - 14, 1.3, True, cheer),
                             f'<g transform="{at}">{front}</g>', "\n".join(confetti)],
            "Ending: both racers cheering at the finish, confetti in the air.")


# ---- Templates ---------------------------------------------------------------------------

SOUNDS = {
    "voices": ["narr", "snd_tarvo_yaho", "snd_corra_yaho", "snd_tarvo_surprised", "snd_corra_surprised"],
    "effects": ["snd_move", "snd_jump", "snd_boost", "snd_kick", "snd_box", "snd_box_crush", "snd_bomb", "snd_fly",
                "snd_banana", "snd_success"],
}


def box(size, offset, trigger=True, enabled=True):
    c = {"type": "BoxCollider2D", "isTrigger": trigger, "size": [round(v, 3) for v in size],
         "offset": [round(v, 3) for v in offset]}
    if not enabled:
        c["enabled"] = False
    return c


def racer_node(key, idx, rig):
    x0, y0, x1, y1 = racer_bounds(rig)
    big = box(((x1 - x0) / 100, (y1 - y0) / 100), ((x0 + x1) / 200, (y0 + y1) / 200))
    # The wheels' strip: the lower quarter of the car, a little narrower than it.
    sy0, sy1 = y0, y0 + 34
    small = box(((x1 - x0) * 0.76 / 100, (sy1 - sy0) / 100), ((x0 + x1) / 200, (sy0 + sy1) / 200))
    return node(str(idx), position=(RACER_X, RACER_Y), scale=100, active=False,
                components=[skeleton(SKEL + f"{key}_race", 5)],
                children=[node("Body", children=[
                    node("1", components=[big, {"type": "Race_Triger"}]),
                    node("2", components=[small, {"type": "Race_Triger"}]),
                ])])


def race_templates(racers):
    far = [node(f"tile_{i}", position=(512 + 1024 * i, H - FAR_H / 2), scale=100,
                components=[sprite(SPR + f"far_{i % 2}", -1)]) for i in range(3)]
    near = [node(f"tile_{i}", position=(512 + 1024 * i, NEAR_H / 2), scale=100,
                 components=[sprite(SPR + f"near_{i % 4}", 0)]) for i in range(5)]
    race = node("Race", children=[
        node("Bg", children=[
            node("sky", position=(W / 2, H / 2), scale=100, components=[sprite(SPR + "sky", -2)]),
            node("1", children=far),
            node("2", children=near + [node("Character")]),
        ]),
        node("Character", children=[
            node("shadow", position=(RACER_X, WHEELS_Y["tarvo"]), scale=100, components=[sprite(SPR + "racer_shadow", 2)]),
            racer_node("tarvo", 1, racers["tarvo"]),
            racer_node("corra", 2, racers["corra"]),
        ]),
        {"name": "Alphabet", "template": "Game/Popular/Common/Prefabs/Alphabet"},
        node("Finish", position=(FINISH_X, ROAD_BOTTOM + 17 + 235 - 20), scale=100, active=False,
             components=[sprite(SPR + "finish", 1)],
             children=[node("front", components=[sprite(SPR + "finish_front", 8)])]),
        node("bling_spine", position=(W / 2, H / 2), scale=100, active=False,
             components=[skeleton(SKEL + "bling", 20, anim=None)]),
        node("hint", position=(RACER_X + 120, RACER_Y + 170), scale=100, active=False,
             components=[sprite("default/hand", 30), {"type": "TouchHint"}]),
    ])
    write_template(PREFABS + "Race", race)

    for key in RACERS:
        write_template(PREFABS + f"speed_{key}", node("Speed", scale=100, components=[
            sprite(SPR + f"speed_{key}", 3), {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.4}]))
    write_template(PREFABS + "banana", node("Banana", scale=100, components=[
        sprite(SPR + "banana", 4), box((0.8, 0.4), (0, 0))],
        children=[node("shadow", position=(0, -0.28), components=[sprite(SPR + "shadow", 3)])]))
    write_template(PREFABS + "box", node("Box", scale=80, active=False, components=[
        skeleton(SKEL + "box", 4), box((1.0, 0.94), (0, -0.02))]))
    write_template(PREFABS + "bomb", node("Bomb", scale=100, components=[
        skeleton(SKEL + "bomb", 4), {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.38, "offset": [0, -0.04]}],
        children=[node("shadow", position=(0, -0.47), components=[sprite(SPR + "shadow", 3)])]))

    game_templates("PopularRace", {
        "type": "GamePopularRace",
        "soundObject": sound_table("PopularRace", SOUNDS["voices"], SOUNDS["effects"], True),
        "panel": "#panel",
        "gameTemplate": PREFABS + "Race",
        "_controllerList": [ANIM + f"passer_{i}" for i in range(1, 5)],
        "tarvoSpeedTemplate": PREFABS + "speed_tarvo",
        "corraSpeedTemplate": PREFABS + "speed_corra",
        "bananaTemplate": PREFABS + "banana",
        "boxTemplate": PREFABS + "box",
        "bombTemplate": PREFABS + "bomb",
    }, sound_table("PopularRace", SOUNDS["voices"], SOUNDS["effects"], False),
        ("화면을 누르면 점프! 알파벳을 모아요!", "알파벳 카드를 모았어요!"),
        ("Tap to jump and collect the letters!", "You collected ten letters!"))


def make(lets):
    ch.face_parts()
    racer_parts()
    racers = {"tarvo": race_rig("tarvo", ch.tarvo()), "corra": race_rig("corra", ch.corra())}
    speed_items()
    box_rig()
    bomb_rig()
    finish_pictures()
    bling_rig()
    passers()
    sky_picture()
    far_tiles()
    near_tiles()
    host_screens(racers, lets)
    race_templates(racers)
