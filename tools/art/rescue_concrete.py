"""The concrete rescue's pictures and rigs (Game/Rescue/RescueConcrete/): scenery of every step,
Ploomy stuck in concrete and the concrete pieces, Dunmo drilling, the care box and its stickers,
the spray nozzle, dust, hurts and bandages, the host's screens and the five cards.

Called from rescue.py, which passes the kit's rigs. Positions in comments are design units
(y up, origin bottom left) as the templates place them.
"""

import math

import characters as ch
from svgkit import EASE_OUT, OUTLINE, Rig, composite, composite_body, hold, keys, loop_keys, picture

import rescue as rs

GAME = "Game/Rescue/RescueConcrete/"
SPR, SKEL = GAME + "Sprites/", GAME + "Skeletons/"
W, H = 1024, 614

CONCRETE = "#b7bfcc"
CONCRETE_DARK = "#8f98a8"
CONCRETE_LIGHT = "#d5dbe4"

# Step 3: Ploomy's ground point; the concrete pieces of each side shrink towards her middle.
PLOOMY_AT = (512, 96)
PIECE_W = (250, 225, 200, 175)
PIECE_H = (64, 54, 44, 34)
PIECE_BASE = 86


def y_svg(y):
    return H - y


# ---- Concrete ----------------------------------------------------------------------------


def blob(w, h, seed, flip=False):
    """A lumpy block of concrete w x h with pebbles and cracks (its inner side straight)."""
    pts = []
    n = 9
    for i in range(n + 1):
        t = i / n
        x = 10 + t * (w - 20)
        bump = 10 * math.sin(seed * 1.7 + i * 2.3) + 6 * math.sin(seed + i * 4.1)
        pts.append((x, 14 + abs(bump)))
    top = " ".join(f"L{x:.1f} {y:.1f}" for x, y in pts)
    d = f"M6 {h - 4} L6 {pts[0][1] + 10:.1f} Q6 {pts[0][1]:.1f} {pts[0][0]:.1f} {pts[0][1]:.1f} {top} " \
        f"L{w - 4} {pts[-1][1]:.1f} L{w - 4} {h - 4} Z"
    pebbles = []
    for i in range(7):
        px = 20 + ((seed * 37 + i * 53) % max(1, w - 40))
        py = 40 + ((seed * 11 + i * 29) % max(1, h - 60))
        r = 4 + (i % 3) * 2
        pebbles.append(f'<circle cx="{px}" cy="{py}" r="{r}" fill="{CONCRETE_DARK}"/>')
    cracks = (f'<path d="M{w * 0.3:.0f} {h * 0.35:.0f} l18 14 l-8 16 l14 12" fill="none" stroke="{OUTLINE}" '
              f'stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>'
              f'<path d="M{w * 0.65:.0f} {h * 0.55:.0f} l-14 10 l10 14" fill="none" stroke="{OUTLINE}" '
              f'stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>')
    body = (f'<path d="{d}" fill="{CONCRETE}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M16 {pts[0][1] + 14:.1f} Q{w * 0.4:.0f} {pts[0][1] + 2:.1f} {w - 20} {pts[-1][1] + 12:.1f}" '
            f'fill="none" stroke="{CONCRETE_LIGHT}" stroke-width="7" stroke-linecap="round"/>'
            + "".join(pebbles) + cracks)
    if flip:
        body = f'<g transform="translate({w} 0) scale(-1 1)">{body}</g>'
    return body


def pieces():
    """Concrete pieces 1..4 of each side; returns their centres (design) by side and number."""
    centres = {"left": [], "right": []}
    cx = PLOOMY_AT[0]
    for i in range(4):
        w, h = PIECE_W[i], PIECE_H[i] + 14
        for side in ("left", "right"):
            flip = side == "right"
            picture(SPR + f"concrete_{side}_{i + 1}", w, h, blob(w, h, i * 3 + (5 if flip else 1), flip),
                    f"Concrete piece {i + 1} on Ploomy's {side} side (each next one is smaller).")
            x = cx - w / 2 + 8 if side == "left" else cx + w / 2 - 8
            centres[side].append((round(x, 1), round(PIECE_BASE + h / 2, 1)))
    return centres


# ---- Rigs --------------------------------------------------------------------------------


def dunmo_drill(dunmo):
    """Dunmo with the drill arm held out in front at bumper height: "1" idle, "2" drilling
    (jabs, shakes, the bit turning), "3" happy hop. Drawn at 0.85."""
    rig = dunmo.copy()
    for b in rig.bones:
        if b["name"] == "arm":
            b["parent"], b["x"], b["y"], b["rotation"] = "cab", 58, 10, -90
        if b["name"] == "root":
            b["scaleX"] = b["scaleY"] = 0.85
    # The arm goes in front of the cab.
    arm = next(s for s in rig.slots if s["name"] == "arm")
    drill = next(s for s in rig.slots if s["name"] == "drill")
    rig.slots = [s for s in rig.slots if s["name"] not in ("arm", "drill")]
    rig.slots += [arm, drill]
    idle = rig.anims["idle"]
    d = 1.0
    jab = keys([0, 0.25, 0.5, 0.75, 1.0], [[0, 0], [16, 0], [0, 0], [16, 0], [0, 0]])
    drilling = {
        "duration": d,
        "bones": {
            "truck": {"translate": loop_keys(0.1, d, [[0, 0], [1.5, 1], [0, 0], [-1.5, 1]], None),
                      "rotate": loop_keys(0.2, d, [0, 0.8, 0, -0.8], None)},
            "body": {"translate": hold([0, 0]), "scale": hold([1, 1]), "rotate": hold(0)},
            "arm": {"translate": jab, "rotate": loop_keys(0.1, d, [0, 1.5, 0, -1.5], None)},
            "face": {"translate": hold([0, 0])},
            **ch.eyes_scaled([1, 1]),
            "wheel_back": {"rotate": hold(0)}, "wheel_front": {"rotate": hold(0)},
        },
        "slots": {"drill": {"attachment": ch.alternate(0.05, 20, "drill", "drill_turn")},
                  "eye_l": {"attachment": hold("closed")}, "eye_r": {"attachment": hold("closed")},
                  "mouth": {"attachment": hold("cheer")}},
    }
    happy = rig.anims["cheer"]
    rig.anims = {"idle": idle, "drill": drilling, "happy": happy}
    for a in rig.anims.values():
        a["bones"].setdefault("arm", {"rotate": hold(0), "translate": hold([0, 0])})
        a["bones"]["arm"].setdefault("translate", hold([0, 0]))
        a["bones"]["arm"].setdefault("rotate", hold(0))
    rs.write(rig, SKEL + "dunmo_drill", {"1": "idle", "2": "drill", "3": "happy"})
    return rig


def item_rig(image):
    r = Rig()
    r.bone("root")
    r.slot("item", "root", "item", item=image)
    return r


def care_items():
    """The five things of the care box, as pictures, stickers, small stickers and outlines."""
    P = SPR + "parts/"
    picture(P + "item_band", 120, 70, f"""
<g transform="rotate(-18 60 35)">
<rect x="8" y="20" width="104" height="34" rx="17" fill="#ffcf9e" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="42" y="20" width="36" height="34" fill="#ffe7cc" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="22" cy="37" r="3" fill="#e0a070"/><circle cx="98" cy="37" r="3" fill="#e0a070"/>
</g>""", "A bandage.")
    picture(P + "item_spray", 90, 130, f"""
<rect x="20" y="40" width="50" height="86" rx="14" fill="{ch.PLOOMY}" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="30" y="20" width="30" height="24" rx="6" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M58 26 L84 18 L84 34 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M30 60 L60 60 M30 76 L60 76" stroke="#dff4ff" stroke-width="6" stroke-linecap="round"/>
<circle cx="45" cy="100" r="10" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>""", "A spray bottle of clean water.")
    picture(P + "item_sponge", 120, 90, f"""
<rect x="8" y="14" width="104" height="66" rx="18" fill="#ffe066" stroke="{OUTLINE}" stroke-width="5"/>
<circle cx="32" cy="38" r="6" fill="#e0b400"/><circle cx="62" cy="56" r="7" fill="#e0b400"/>
<circle cx="88" cy="34" r="5" fill="#e0b400"/><circle cx="90" cy="62" r="4" fill="#e0b400"/>
<circle cx="100" cy="12" r="9" fill="#ffffff" stroke="#9ccaff" stroke-width="3"/>""", "A sponge with a bubble.")
    picture(P + "item_soap", 110, 80, f"""
<rect x="8" y="16" width="94" height="58" rx="20" fill="#ff9ec4" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M26 34 Q54 24 84 34" fill="none" stroke="#ffd0e3" stroke-width="6" stroke-linecap="round"/>
<circle cx="24" cy="12" r="8" fill="#ffffff" stroke="#9ccaff" stroke-width="3"/>
<circle cx="44" cy="8" r="5" fill="#ffffff" stroke="#9ccaff" stroke-width="3"/>""", "A bar of soap with bubbles.")
    picture(P + "item_cream", 120, 80, f"""
<path d="M10 22 L84 14 Q96 14 96 26 L96 54 Q96 66 84 66 L10 58 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<rect x="94" y="28" width="20" height="24" rx="5" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M40 32 L52 32 L52 24 L60 24 L60 32 L68 32 L68 40 L60 40 L60 48 L52 48 L52 40 L40 40 Z" fill="#ff5a5a"/>""",
            "A tube of cream with a red cross.")
    names = ("band", "spray", "sponge", "soap", "cream")
    for n in names:
        rig = item_rig(P + f"item_{n}")
        composite(SPR + f"sticker_{n}", rig, "sticker")
        composite(SPR + f"sticker_{n}_small", rig, "sticker", centred=False, scale=0.7)
        composite(SPR + f"outline_{n}", rig, "outline")
    return names


def box_parts():
    P = SPR + "parts/"
    picture(SPR + "box_open", 560, 340, f"""
<path d="M20 60 L540 60 L520 330 L40 330 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<path d="M40 76 L520 76 L506 314 L54 314 Z" fill="#e9f6ff" stroke="#9ccaff" stroke-width="4" stroke-linejoin="round"/>
<path d="M196 80 L190 310 M364 80 L370 310 M60 196 L500 196" stroke="#9ccaff" stroke-width="5"/>
<path d="M20 60 L70 8 L490 8 L540 60 Z" fill="#ff6b6b" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<path d="M250 20 L310 20 L310 44 L250 44 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>""",
            "The care box, open: its lid up behind, five places inside.")
    picture(P + "box_body", 520, 300, f"""
<rect x="6" y="20" width="508" height="274" rx="30" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>
<rect x="6" y="20" width="508" height="48" rx="24" fill="#ff6b6b" stroke="{OUTLINE}" stroke-width="6"/>
<path d="M226 100 L294 100 L294 146 L340 146 L340 214 L294 214 L294 260 L226 260 L226 214 L180 214 L180 146 L226 146 Z" fill="#ff4d5e" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M34 92 Q70 80 110 92" fill="none" stroke="#e9f6ff" stroke-width="8" stroke-linecap="round"/>""",
            "The care box, shut, with a red cross.")
    picture(P + "box_handle", 160, 60, f"""
<path d="M20 56 L20 26 Q20 6 40 6 L120 6 Q140 6 140 26 L140 56" fill="none" stroke="{OUTLINE}" stroke-width="16" stroke-linecap="round"/>
<path d="M20 56 L20 26 Q20 6 40 6 L120 6 Q140 6 140 26 L140 56" fill="none" stroke="#ffd23f" stroke-width="8" stroke-linecap="round"/>""")
    rig = Rig()
    rig.bone("root")
    rig.bone("box", "root", 0, 150)
    rig.bone("handle", "box", 0, 162)
    rig.bone("sparkle_l", "root", -290, 290)
    rig.bone("sparkle_r", "root", 290, 250)
    ch.add_shadow(rig, 2.2)
    rig.slot("handle", "handle", "handle", handle=P + "box_handle")
    rig.slot("box", "box", "box", box=P + "box_body")
    rig.slot("sparkle_l", "sparkle_l", "star", star=rs.GEAR + "sparkle")
    rig.slot("sparkle_r", "sparkle_r", "star", star=rs.GEAR + "sparkle")
    d = 1.0
    rig.anims["1"] = {
        "duration": d,
        "bones": {
            "box": {"translate": keys([0, 0.35, 0.7, 1.0], [[0, 0], [0, 36], [0, 0], [0, 0]], EASE_OUT),
                    "scale": keys([0, 0.15, 0.35, 0.7, 0.82, 1.0], [[1, 1], [1.06, 0.92], [0.96, 1.05], [1.06, 0.93], [1, 1], [1, 1]]),
                    "rotate": keys([0, 0.35, 0.7, 1.0], [0, 3, 0, 0])},
            "handle": {"rotate": keys([0, 0.35, 0.7, 1.0], [0, -6, 0, 0])},
            "sparkle_l": {"scale": keys([0, 0.5, 1.0], [[0.6, 0.6], [1.3, 1.3], [0.6, 0.6]]), "rotate": keys([0, d], [0, -90], None)},
            "sparkle_r": {"scale": keys([0, 0.5, 1.0], [[1.3, 1.3], [0.6, 0.6], [1.3, 1.3]]), "rotate": keys([0, d], [0, -90], None)},
        },
        "slots": {},
    }
    rs.write(rig, SKEL + "box", {"1": "1"})


def care_parts():
    """Step 6: the care cart, the spray kit, bandages, dust and hurts."""
    P = SPR + "parts/"
    picture(SPR + "care_box", 300, 470, f"""
<rect x="14" y="10" width="272" height="410" rx="30" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>
<rect x="14" y="10" width="272" height="50" rx="25" fill="#ff6b6b" stroke="{OUTLINE}" stroke-width="6"/>
<path d="M130 20 L170 20 L170 50 L130 50 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="34" y="76" width="232" height="328" rx="18" fill="#e9f6ff" stroke="#9ccaff" stroke-width="4"/>
<circle cx="70" cy="436" r="26" fill="{OUTLINE}"/><circle cx="70" cy="436" r="12" fill="#c9d1dc"/>
<circle cx="230" cy="436" r="26" fill="{OUTLINE}"/><circle cx="230" cy="436" r="12" fill="#c9d1dc"/>""",
            "The care cart: a white box on wheels with a red band on top.")
    picture(SPR + "spray_tank", 110, 200, f"""
<rect x="14" y="40" width="82" height="154" rx="24" fill="{ch.PLOOMY}" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="34" y="14" width="42" height="32" rx="8" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M28 70 L82 70 M28 96 L82 96" stroke="#dff4ff" stroke-width="7" stroke-linecap="round"/>
<path d="M55 120 Q66 136 55 150 Q44 136 55 120 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>""",
            "The water tank of the spray, standing in the cart.")
    picture(P + "nozzle", 130, 80, f"""
<path d="M14 74 L26 34 Q30 24 40 24 L58 24 L58 54 L44 54 L36 74 Z" fill="#ff8a3d" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<rect x="38" y="10" width="64" height="28" rx="10" fill="#ffc531" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="98" y="16" width="26" height="16" rx="5" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M50 20 L86 20" stroke="#fff1a6" stroke-width="5" stroke-linecap="round"/>""",
            "The spray nozzle: held by the handle (bottom left), the water comes out on the right.")
    picture(P + "mist", 150, 110, """
<circle cx="30" cy="55" r="18" fill="#ffffff" opacity="0.85"/>
<circle cx="62" cy="40" r="24" fill="#dff4ff" opacity="0.85"/>
<circle cx="64" cy="74" r="20" fill="#ffffff" opacity="0.85"/>
<circle cx="100" cy="55" r="30" fill="#e9f6ff" opacity="0.8"/>
<circle cx="128" cy="30" r="14" fill="#ffffff" opacity="0.8"/>
<circle cx="130" cy="86" r="16" fill="#dff4ff" opacity="0.8"/>""", "A puff of spray.")
    picture(P + "drop", 22, 30, f"""
<path d="M11 3 Q2 16 4 22 Q6 28 11 28 Q16 28 18 22 Q20 16 11 3 Z" fill="#7fd3ff" stroke="{OUTLINE}" stroke-width="3"/>""")
    rig = Rig()
    rig.bone("root")
    rig.bone("gun", "root")
    rig.bone("mist", "root", 90, 30)
    rig.bone("drop_1", "root", 130, 50)
    rig.bone("drop_2", "root", 140, 10)
    rig.slot("mist", "mist", "mist", color="#ffffff00", mist=(P + "mist", {"x": 60}))
    rig.slot("drop_1", "drop_1", "drop", drop=P + "drop")
    rig.slot("drop_2", "drop_2", "drop", drop=P + "drop")
    rig.slot("gun", "gun", "gun", gun=(P + "nozzle", {"x": 62, "y": 16}))
    d = 0.6
    rig.anims["1"] = {
        "duration": d,
        "bones": {
            "gun": {"rotate": ch.rock(d, 2),
                    "translate": keys([0, 0.3, 0.6], [[0, 0], [-3, 0], [0, 0]])},
            "mist": {"scale": keys([0, 0.3, 0.6], [[0.7, 0.7], [1.15, 1.15], [0.7, 0.7]])},
            "drop_1": {"translate": keys([0, 0.5, 0.55, 0.6], [[0, 0], [90, 20], [0, 0], [0, 0]], None)},
            "drop_2": {"translate": keys([0, 0.5, 0.55, 0.6], [[0, 0], [80, -30], [0, 0], [0, 0]], None)},
        },
        "slots": {"mist": {"alpha": keys([0, 0.3, 0.6], [0.8, 1, 0.8])},
                  "drop_1": {"alpha": keys([0, 0.05, 0.45, 0.5, 0.6], [0, 1, 1, 0, 0])},
                  "drop_2": {"alpha": keys([0, 0.05, 0.45, 0.5, 0.6], [0, 1, 1, 0, 0])}},
    }
    rs.write(rig, SKEL + "spray", {"1": "1"})
    composite(SPR + "spray_rest", rig, "plain", hide=("mist", "drop_1", "drop_2"))
    picture(SPR + "bandage", 96, 44, f"""
<rect x="4" y="6" width="88" height="32" rx="16" fill="#ffcf9e" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="34" y="6" width="28" height="32" fill="#ffe7cc" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="18" cy="22" r="3" fill="#e0a070"/><circle cx="78" cy="22" r="3" fill="#e0a070"/>""", "A bandage.")
    for i, (w, h) in enumerate(((120, 96), (104, 90), (128, 84), (96, 100))):
        puffs = "".join(
            f'<circle cx="{w / 2 + 26 * math.cos(i + k * 1.6):.1f}" cy="{h / 2 + 18 * math.sin(i * 3 + k * 1.6):.1f}" '
            f'r="{20 + 5 * (k % 2)}" fill="{CONCRETE_DARK if k % 2 else CONCRETE}"/>' for k in range(4))
        specks = "".join(f'<circle cx="{w * fx:.0f}" cy="{h * fy:.0f}" r="{r}" fill="#6b6f7a"/>'
                         for fx, fy, r in ((0.3, 0.3, 5), (0.7, 0.35, 4), (0.55, 0.7, 6), (0.25, 0.65, 3)))
        picture(SPR + f"dust_{i + 1}", w, h, f"""
<ellipse cx="{w / 2}" cy="{h / 2}" rx="{w / 2 - 8}" ry="{h / 2 - 10}" fill="#a7b0bf" opacity="0.9"/>
{puffs}
{specks}""", "A patch of grey concrete dust.")
    picture(SPR + "hurt", 76, 60, f"""
<ellipse cx="38" cy="30" rx="34" ry="24" fill="#ffb3c1"/>
<path d="M18 24 L52 16 M16 36 L58 26 M24 46 L54 38" stroke="#e84a5f" stroke-width="5" stroke-linecap="round"/>""",
            "A sore scrape: three little red lines on a pink patch.")


# ---- Ploomy's pictures ---------------------------------------------------------------------

FACE_SLOTS = ("eye_l", "eye_r", "mouth", "brow_l", "brow_r", "tears")
CARE_SCALE = 1.45


def ploomy_pictures(pl):
    others = tuple(s["name"] for s in pl.slots if s["name"] not in FACE_SLOTS)
    composite(SPR + "ploomy_body", pl, "plain", scale=CARE_SCALE, hide=FACE_SLOTS + ("shadow",))
    faces = {
        "normal": {"show": {"eye_l": "eye", "eye_r": "eye", "mouth": "smile"}, "hide": ("brow_l", "brow_r", "tears")},
        "sick": {"show": {"eye_l": "wide", "eye_r": "wide", "mouth": "worry", "brow_l": "worry", "brow_r": "worry"},
                 "hide": ("tears",)},
        "smile": {"show": ch.happy_face(), "hide": ("brow_l", "brow_r", "tears")},
    }
    for name, pose in faces.items():
        composite(SPR + f"ploomy_{name}", pl, "plain", scale=CARE_SCALE, show=pose["show"],
                  hide=others + pose["hide"])


# ---- Scenery ------------------------------------------------------------------------------


def buildings(y_base, tint="#c9d8ea"):
    out = []
    for i, (x, w, h) in enumerate(((20, 120, 180), (150, 90, 240), (250, 140, 150), (700, 110, 210),
                                   (820, 150, 160), (940, 90, 230))):
        y = y_base - h
        out.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="8" fill="{tint}" stroke="#9fb2c9" stroke-width="4"/>')
        for r in range(int(h // 46)):
            for c in range(int(w // 40)):
                out.append(f'<rect x="{x + 14 + c * 40}" y="{y + 16 + r * 46}" width="20" height="24" rx="4" fill="#eef5ff"/>')
    return "\n".join(out)


def cone(x, y, s=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})">'
            f'<path d="M-26 0 L-8 -70 L8 -70 L26 0 Z" fill="#ff8a3d" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M-18 -28 L18 -28 L14 -44 L-14 -44 Z" fill="#ffffff"/>'
            f'<rect x="-34" y="-6" width="68" height="10" rx="4" fill="#ff8a3d" stroke="{OUTLINE}" stroke-width="4"/></g>')


def barrier(x, y, w):
    stripes = "".join(f'<path d="M{x + 10 + i * 30} {y + 4} L{x + 28 + i * 30} {y + 4} L{x + 14 + i * 30} {y + 26} L{x - 4 + i * 30} {y + 26} Z" fill="#ff5a5a"/>'
                      for i in range(int(w // 30)))
    return (f'<rect x="{x}" y="{y}" width="{w}" height="30" rx="6" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>'
            + stripes +
            f'<rect x="{x + 14}" y="{y + 30}" width="10" height="44" fill="#6b6f7a"/><rect x="{x + w - 24}" y="{y + 30}" width="10" height="44" fill="#6b6f7a"/>')


def crate(x, y, w, h):
    planks = "".join(f'<path d="M{x + 6} {y + k * h / 3:.0f} L{x + w - 6} {y + k * h / 3:.0f}" stroke="#8a5a3c" stroke-width="4"/>'
                     for k in (1, 2))
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="6" fill="#d9a066" stroke="{OUTLINE}" stroke-width="4"/>'
            + planks + f'<path d="M{x + 8} {y + 8} L{x + w - 8} {y + h - 8}" stroke="#8a5a3c" stroke-width="5"/>')


def crane(x, y):
    return (f'<g stroke="#e0a400" stroke-width="8" fill="none" stroke-linecap="round">'
            f'<path d="M{x} {y} L{x} {y - 300} M{x - 30} {y - 300} L{x + 260} {y - 300} M{x} {y - 360} L{x - 30} {y - 300} M{x} {y - 360} L{x + 260} {y - 300}"/></g>'
            f'<path d="M{x + 200} {y - 300} L{x + 200} {y - 200}" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<rect x="{x + 186}" y="{y - 204}" width="28" height="20" rx="4" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>')


def scenery():
    # Step 1: a street in town; the fresh concrete on the right, where Ploomy is stuck.
    picture(SPR + "bg_street", W, H, "\n".join([
        rs.sky(W, H, name="skyc1"), rs.sun(900, 80), rs.cloud(220, 100, 1.0), rs.cloud(560, 70, 0.8, 0.9),
        buildings(y_svg(180)),
        f'<path d="M0 {y_svg(180)} L1024 {y_svg(180)} L1024 614 L0 614 Z" fill="#d9dee6"/>',
        f'<path d="M0 {y_svg(150)} L1024 {y_svg(150)} L1024 {y_svg(40)} L0 {y_svg(40)} Z" fill="#6b6f7a"/>',
        f'<path d="M0 {y_svg(150)} L1024 {y_svg(150)}" stroke="#5a5d68" stroke-width="6"/>',
        "".join(f'<path d="M{x} {y_svg(95)} L{x + 60} {y_svg(95)}" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>'
                for x in range(20, 700, 130)),
        f'<path d="M0 {y_svg(40)} L1024 {y_svg(40)} L1024 614 L0 614 Z" fill="#7ccf5a"/>',
        f'<ellipse cx="800" cy="{y_svg(92)}" rx="200" ry="30" fill="{CONCRETE}" stroke="{OUTLINE}" stroke-width="5"/>',
        cone(580, y_svg(60), 0.9),
        barrier(660, y_svg(250), 300),
    ]), "Step 1: a street in town; fresh concrete on the right (ground 96 up) where Ploomy is stuck.")

    # Step 3: the building site; Ploomy in the middle, concrete all round her wheels.
    picture(SPR + "bg_site", W, H, "\n".join([
        rs.sky(W, H, "#8fd3ff", "#e6f6ff", "skyc3"), rs.cloud(160, 90, 0.9), rs.cloud(760, 60, 1.0, 0.9),
        crane(720, y_svg(180)),
        buildings(y_svg(180), "#d6e2f0"),
        f'<path d="M0 {y_svg(190)} L1024 {y_svg(190)} L1024 614 L0 614 Z" fill="#e8d3a2"/>',
        f'<path d="M0 {y_svg(190)} L1024 {y_svg(190)}" stroke="#c9ad72" stroke-width="6"/>',
        f'<ellipse cx="512" cy="{y_svg(92)}" rx="330" ry="40" fill="{CONCRETE_DARK}" opacity="0.6"/>',
        f'<path d="M0 {y_svg(30)} L1024 {y_svg(30)} L1024 614 L0 614 Z" fill="#d8c08a"/>',
        cone(60, y_svg(150), 0.8), cone(970, y_svg(160), 0.8),
        crate(30, y_svg(250), 90, 80), crate(900, y_svg(240), 100, 70), crate(930, y_svg(310), 60, 70),
    ]), "Step 3: the building site; Ploomy stands in concrete at the middle (ground 96 up).")

    # Step 5: the rescue base's store room with shelves; the care box in the middle.
    shelves = "".join(f'<rect x="{x}" y="{y}" width="150" height="12" rx="4" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="3"/>'
                      for x, y in ((40, 120), (40, 220), (850, 130), (850, 230)))
    jars = "".join(f'<rect x="{x}" y="{y - 40}" width="34" height="40" rx="8" fill="{c}" stroke="{OUTLINE}" stroke-width="3"/>'
                   for x, y, c in ((60, 120, "#ff9ec4"), (110, 120, "#9ccaff"), (70, 220, "#ffe066"),
                                   (870, 130, "#7ce08a"), (930, 130, "#ffb27a"), (900, 230, "#c9b3ff")))
    picture(SPR + "bg_room", W, H, "\n".join([
        '<rect width="1024" height="614" fill="#fff6e6"/>',
        "".join(f'<path d="M{x} 0 L{x} 470" stroke="#ffe9c7" stroke-width="18"/>' for x in range(40, 1024, 80)),
        '<path d="M0 470 L1024 470 L1024 614 L0 614 Z" fill="#f2d17c"/>',
        '<path d="M0 470 L1024 470" stroke="#d9b65e" stroke-width="6"/>',
        shelves, jars,
        '<rect x="296" y="514" width="712" height="88" rx="30" fill="#ffffff" opacity="0.55"/>',
    ]), "Step 5: the store room; a tray for the loose stickers along the bottom.")

    # Step 6: the wash bay; Ploomy stands on the right.
    tiles = "".join(f'<rect x="{x}" y="{y}" width="76" height="56" rx="6" fill="#e3f3ff" stroke="#c9e4f7" stroke-width="3"/>'
                    for x in range(4, 1024, 80) for y in range(4, 480, 60))
    picture(SPR + "bg_wash", W, H, "\n".join([
        '<rect width="1024" height="614" fill="#f4fbff"/>', tiles,
        '<path d="M0 480 L1024 480 L1024 614 L0 614 Z" fill="#9ccaff"/>',
        '<path d="M0 480 L1024 480" stroke="#7fb2ea" stroke-width="6"/>',
        '<ellipse cx="660" cy="520" rx="260" ry="26" fill="#7fb2ea" opacity="0.6"/>',
        "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" stroke="#9ccaff" stroke-width="3" opacity="0.9"/>'
                for x, y, r in ((420, 90, 16), (460, 60, 10), (960, 120, 18), (920, 80, 10), (880, 200, 12))),
    ]), "Step 6: the wash bay with tiles and bubbles; Ploomy on the right (ground 110 up).")


# ---- Screens and cards --------------------------------------------------------------------


def stuck_picture(pl, centres):
    """Step 1: Ploomy crying in her patch of concrete (centred on her ground point)."""
    scared = {"show": ch.crying_face(),
              "alphas": {"tears": 1.0}, "hide": ("shadow",)}
    parts = rs.pose_parts(pl, **scared)
    body = [composite_body(parts, (1, 0, 0, -1, 300, 300))]
    for side in ("left", "right"):
        w, h = PIECE_W[2], PIECE_H[1] + 14
        x = 300 - w + 8 if side == "left" else 300 - 8
        body.append(f'<g transform="translate({x} {300 + (PLOOMY_AT[1] - PIECE_BASE) - h})">'
                    f'{blob(w, h, 4 if side == "left" else 8, side == "right")}</g>')
    picture(SPR + "ploomy_stuck", 600, 600, "\n".join(body), "Ploomy stuck in concrete, crying (ground point at the centre).")


def screens(c, d, pl):
    scared = {"show": ch.crying_face(),
              "alphas": {"tears": 1.0}, "hide": ("shadow",)}
    concrete = "".join(
        f'<g transform="translate({512 - PIECE_W[0] * 1.2 + 10 if side == "left" else 502} {y_svg(PIECE_BASE) - (PIECE_H[0] + 14) * 1.2}) scale(1.2)">'
        f'{blob(PIECE_W[0], PIECE_H[0] + 14, 2 if side == "left" else 6, side == "right")}</g>'
        for side in ("left", "right"))
    rs.screen(SPR + "opening", SPR + "bg_site", [(pl, 512, 96, 1.2, False, scared)], "",
              "Opening: Ploomy is stuck in concrete and cries for help.")
    # The concrete goes over her: redraw with it on top.
    w, h, body = rs.read_picture(SPR + "opening")
    picture(SPR + "opening", w, h, body + "\n" + concrete, "Opening: Ploomy is stuck in concrete and cries for help.")
    happy = {"show": ch.happy_face(), "hide": ("shadow",)}
    hearts = rs.hearts(((512, 180, 1.3), (420, 230, 0.8), (610, 220, 0.9)))
    rs.screen(SPR + "ending", SPR + "bg_street",
              [(c, 190, 70, 0.9, False, happy), (d, 840, 70, 0.9, True, happy), (pl, 512, 70, 1.2, False, happy)],
              hearts, "Ending: Ploomy, clean and happy, with Corra and Dunmo.")


def cards(c, d, pl, forms):
    folder, game = SPR, "the concrete rescue"
    rs.card(0, "#dff4ff", "#ffffff", [(d, 176, 200, 0.5, {"show": {"mouth": "cheer"}}),
                                      (c, 150, 352, 0.55, {"show": {"mouth": "cheer"}})], folder=folder, game=game)
    rs.card(1, "#ffe2c4", "#ffc28a", [(forms["dunmo"][2], 160, 300, 0.6,
                                       {"show": ch.bold_cheer()})],
            folder=folder, game=game)
    bits = "".join(f'<path transform="translate({x} {y}) rotate({r})" d="M-14 -10 L12 -14 L16 8 L-6 14 Z" fill="{CONCRETE}" '
                   f'stroke="{OUTLINE}" stroke-width="3"/>' for x, y, r in ((60, 320, 10), (250, 330, -20), (90, 250, 40), (230, 240, 5)))
    rs.card(2, "#e8eef7", "#ffffff", [(pl, 160, 330, 0.9, {"show": ch.happy_face(),
                                                           "hide": ("tears",)})], bits, folder=folder, game=game)
    rs.card(3, "#ffe0ec", "#ffc2d6", [(forms["corra"][2], 160, 290, 0.55,
                                       {"show": ch.bold_cheer()})],
            folder=folder, game=game)
    band = (f'<g transform="translate(118 300) rotate(-20)"><rect x="-40" y="-14" width="80" height="28" rx="14" fill="#ffcf9e" '
            f'stroke="{OUTLINE}" stroke-width="4"/><rect x="-12" y="-14" width="24" height="28" fill="#ffe7cc" stroke="{OUTLINE}" stroke-width="3"/></g>')
    rs.card(4, "#dff4ff", "#ffffff", [(pl, 160, 352, 0.9, {"show": {"mouth": "smile"}, "hide": ("tears",)})],
            rs.CARD_HEART, folder=folder, game=game)
    # The bandage goes over Ploomy: add it on top.
    w, h, body = rs.read_picture(SPR + "card_4")
    picture(SPR + "card_4", w, h, body + "\n" + band.replace("translate(118 300)", "translate(150 388)"),
            "Card 4 of the concrete rescue.")


def make(kit):
    pl = ch.ploomy()
    rs.write(pl, "Characters/Ploomy/Ploomy", {"1": "scared", "2": "sad", "3": "happy"}, ("idle",))
    c, d = kit["corra"], kit["dunmo"]
    rs.write(c, SKEL + "corra_arrive", {"1": "drive", "2": "cheer", "3": "react"})
    dunmo_drill(d)
    centres = pieces()
    care_items()
    box_parts()
    care_parts()
    ploomy_pictures(pl)
    scenery()
    stuck_picture(pl, centres)
    screens(c, d, pl)
    cards(c, d, pl, kit["forms"])
    return {"ploomy": pl, "pieces": centres}
