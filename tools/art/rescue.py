#!/usr/bin/env python3
"""Makes the rescue line's pictures and skeletons under assets/ (run by hand, commit the output).

    tools/art/rescue.py

Characters go to assets/Characters/<Name>/ (parts, the rig with idle "1", cheer "2", react "3",
and <Name>_drive with driving "1"); the transformation forms to Game/Rescue/Common/Change/;
stickers and their outlines to Game/Rescue/Common/Sticker/; the cliff rescue's own pictures
and rigs to Game/Rescue/RescueCliff/ (pictures in Sprites/, skeletons in Skeletons/). The English folder (Rescue_En) reuses these pictures.
"""

import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import characters as ch  # noqa: E402
import rescue_concrete  # noqa: E402
import rescue_brake  # noqa: E402
import rescue_well  # noqa: E402
from characters import add_brows, frame_bone  # noqa: E402
from svgkit import (EASE_IN, EASE_OUT, OUTLINE, Rig, bounds, cloud, composite,  # noqa: E402
                    hold, keys, loop_keys, picture, pose_parts, read_picture, reverse_anim, screen, sky,
                    spin, step_keys, sun)
from svgkit import card_picture, write_rig as write  # noqa: E402

# Pictures go to a folder's Sprites/, skeletons to its Skeletons/ (sounds are in Sound/).
STICKER = "Game/Rescue/Common/Sticker/"
CHANGE = "Game/Rescue/Common/Change/"
CLIFF = "Game/Rescue/RescueCliff/"
STICKER_SPR, STICKER_SKEL = STICKER + "Sprites/", STICKER + "Skeletons/"
CHANGE_SPR, CHANGE_SKEL = CHANGE + "Sprites/", CHANGE + "Skeletons/"
CLIFF_SPR, CLIFF_SKEL = CLIFF + "Sprites/", CLIFF + "Skeletons/"
GEAR = CHANGE_SPR + "parts/"

# How long one charge lasts: a full bar fills in 2.667 s, the charge sound lasts 2.7 s.
CHARGE_SECONDS = 2.7


# ---- Gear of the transformation ----------------------------------------------------------


def gear_parts():
    picture(GEAR + "aura", 420, 300, """
<ellipse cx="210" cy="150" rx="206" ry="146" fill="#fff3b0" opacity="0.35"/>
<ellipse cx="210" cy="150" rx="170" ry="118" fill="#ffe66b" opacity="0.45"/>
<ellipse cx="210" cy="150" rx="130" ry="88" fill="#fffbe0" opacity="0.6"/>""", "Charging glow behind the vehicle.")
    picture(GEAR + "sparkle", 48, 48, f"""
<path d="M24 2 Q27 21 46 24 Q27 27 24 46 Q21 27 2 24 Q21 21 24 2 Z" fill="#ffffff" stroke="#ffc531" stroke-width="3" stroke-linejoin="round"/>""",
            "A four-pointed sparkle.")
    rays = []
    for i in range(12):
        a0 = math.radians(i * 30 - 7)
        a1 = math.radians(i * 30 + 7)
        r = 290
        rays.append(f'<path d="M300 300 L{300 + r * math.cos(a0):.1f} {300 + r * math.sin(a0):.1f} '
                    f'L{300 + r * math.cos(a1):.1f} {300 + r * math.sin(a1):.1f} Z" fill="#fff1a6" opacity="0.8"/>')
    picture(GEAR + "burst", 600, 600, "\n".join(rays) + """
<circle cx="300" cy="300" r="150" fill="#fff7c7" opacity="0.7"/>""", "Twelve even rays: turning it by 30 degrees looks the same.")
    picture(GEAR + "badge", 60, 60, f"""
<circle cx="30" cy="30" r="26" fill="#ffc531" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M30 12 L35 24 L48 25 L38 33 L41 46 L30 39 L19 46 L22 33 L12 25 L25 24 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>""",
            "A gold star badge: the hero mark.")
    picture(GEAR + "booster", 60, 86, f"""
<path d="M12 80 L12 26 Q12 4 30 4 Q48 4 48 26 L48 80 Z" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<rect x="20" y="20" width="20" height="14" rx="7" fill="#dff4ff" stroke="{OUTLINE}" stroke-width="3"/>
<path d="M18 12 Q24 6 32 6" fill="none" stroke="#ff9a9a" stroke-width="4" stroke-linecap="round"/>
<rect x="8" y="70" width="44" height="14" rx="5" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>""",
            "A rocket booster, nozzle down.")
    picture(GEAR + "flame", 44, 70, f"""
<path d="M22 68 Q2 40 10 18 Q16 30 22 2 Q28 30 34 18 Q42 40 22 68 Z" fill="#ff9a3d" stroke="#e0641f" stroke-width="3" stroke-linejoin="round"/>
<path d="M22 56 Q12 38 18 26 Q22 36 26 26 Q32 38 22 56 Z" fill="#ffe66b"/>""", "Booster flame (the top meets the nozzle).")


def recolour(src, dst, mapping):
    """Writes a copy of `src` with its colours swapped all at once by `mapping`."""
    w, h, body = read_picture(src)
    pattern = re.compile("|".join(re.escape(a) for a in mapping))
    body = pattern.sub(lambda m: mapping[m.group(0)], body)
    body = re.sub(r"<!--.*?-->", "", body)
    picture(dst, w, h, body, "The hero form's gold version.")
    return dst


def centre_y(rig):
    x0, y0, x1, y1 = bounds(pose_parts(rig))
    return (y0 + y1) / 2, x0, x1, y1


def charge_forms(key, base, light, gold, badge_at, booster_at):
    """form_1 (first), form_2 (second) and form_3 (final) rigs of one character."""
    cy, x0, x1, top = centre_y(base)
    frame = frame_bone(base)
    wheels = base.wheels()
    light_slot, light_on, light_off = light

    def with_aura(rig, sparkles=True):
        rig.bone("aura", "root", 0, cy)
        rig.slots.insert(0, {"name": "aura", "bone": "aura", "color": "#ffffff00", "attachment": "aura"})
        rig.attachments["aura"] = {"aura": {"image": GEAR + "aura", "width": 420, "height": 300}}
        add_brows(rig)
        if sparkles:
            for i, (sx, sy) in enumerate(((x0 + 10, top - 20), (x1 - 10, top - 40), (x1 + 10, cy - 40))):
                rig.bone(f"sparkle_{i + 1}", "root", round(sx), round(sy))
                rig.slot(f"sparkle_{i + 1}", f"sparkle_{i + 1}", "sparkle", color="#ffffff00", sparkle=GEAR + "sparkle")
        return rig

    def idle(rig, aura=0.25):
        d = 1.2
        return {"duration": d, "bones": {**ch.idle_bob(frame, d),
                                         "aura": {"scale": keys([0, d / 2, d], [[1, 1], [1.05, 1.05], [1, 1]])},
                                         **{w: {"rotate": hold(0)} for w in wheels}},
                "slots": {**ch.blink(d), "mouth": {"attachment": hold("smile")},
                          "aura": {"alpha": keys([0, d / 2, d], [aura, aura + 0.15, aura])},
                          light_slot: {"attachment": hold(light_off)}}}

    def charge(rig):
        d = CHARGE_SECONDS
        n = int(d / 0.1)
        times = [round(i * 0.1, 3) for i in range(n + 1)]
        times[-1] = d
        shake = [0 if i in (0, n) else (1 if i % 2 else -1) * (0.6 + 3.4 * i / n) for i in range(n + 1)]
        lift = [[0, 0]] + [[0, round(10 * i / n, 2) + (1.5 if i % 2 else 0)] for i in range(1, n)] + [[0, 12]]
        anim = {
            "duration": d,
            "bones": {frame: {"rotate": keys(times, shake, None), "translate": keys(times, lift, None)},
                      "body": {"scale": keys([0, d * 0.5, d * 0.85, d], [[1, 1], [1.04, 0.96], [0.95, 1.06], [1.02, 1.02]]),
                               "translate": hold([0, 0]), "rotate": hold(0)},
                      "aura": {"scale": keys([0, d], [[0.6, 0.6], [1.35, 1.35]], EASE_IN)},
                      **{w: {"rotate": spin(d, -4)} for w in wheels}},
            "slots": {"aura": {"alpha": keys([0, d * 0.3, d], [0.1, 0.5, 1])},
                      "eye_l": {"attachment": step_keys([0, d * 0.55], ["eye", "closed"])},
                      "eye_r": {"attachment": step_keys([0, d * 0.55], ["eye", "closed"])},
                      **ch.both_brows("bold"),
                      "mouth": {"attachment": step_keys([0, d * 0.55], ["worry", "cheer"])},
                      light_slot: {"attachment": ch.alternate(0.15, int(d / 0.15), light_on, light_off)}},
        }
        for i in range(3):
            t0 = d * (0.3 + 0.22 * i)
            anim["slots"][f"sparkle_{i + 1}"] = {"alpha": keys([0, t0, t0 + 0.15, d], [0, 0, 1, 1])}
            anim["bones"][f"sparkle_{i + 1}"] = {"scale": keys([0, t0, t0 + 0.15, t0 + 0.3, d],
                                                               [[0.2, 0.2], [0.2, 0.2], [1.4, 1.4], [1, 1], [1, 1]], EASE_OUT),
                                                 "rotate": keys([0, d], [0, -90], None)}
        if key == "skeen":
            anim["bones"]["rotor"] = ch.rotor_spin(d, 0.1)
            anim["bones"]["tail_rotor"] = {"rotate": spin(d, -12)}
        if key == "dunmo":
            anim["slots"]["drill"] = {"attachment": ch.alternate(0.08, int(d / 0.08), "drill", "drill_turn")}
        return anim

    def gilded(rig):
        """The tool in gold and the star badge of the second and final forms."""
        for slot, att, image in gold:
            rig.attachments[slot][att]["image"] = image
        bone, bx, by = badge_at
        rig.bone("badge", bone, bx, by)
        rig.slot("badge", "badge", "badge", badge=GEAR + "badge")
        return rig

    def write_charging(rig, n):
        """Form n with its idle (already keyed), the charge and the charge played backwards."""
        if key == "skeen":
            rig.anims["idle"]["bones"]["rotor"] = ch.rotor_spin(1.2)
        rig.anims["charge"] = charge(rig)
        rig.anims["uncharge"] = reverse_anim(rig.anims["charge"])
        write(rig, CHANGE_SKEL + f"{key}/form_{n}", {"1": "idle", "2": "charge", "3": "uncharge"})

    # First form: the vehicle as the child knows it.
    f1 = with_aura(base.copy())
    f1.anims = {"idle": idle(f1, 0.0)}
    write_charging(f1, 1)

    # Second form: gold tool, star badge and a glow that stays.
    f2 = gilded(with_aura(base.copy()))
    f2.bones[0]["scaleX"] = f2.bones[0]["scaleY"] = 1.25
    f2.anims = {"idle": idle(f2, 0.3)}
    f2.anims["idle"]["slots"].update(ch.both_brows("bold"))
    write_charging(f2, 2)

    # Final form: boosters and a turning burst behind.
    f3 = gilded(with_aura(base.copy()))
    bbone, ox, oy = booster_at
    f3.bone("booster", bbone, ox, oy, 20)
    f3.bone("flame", "booster", 0, -62)
    f3.slots.insert(1, {"name": "booster", "bone": "booster", "attachment": "booster"})
    f3.slots.insert(1, {"name": "flame", "bone": "flame", "attachment": "flame"})
    f3.attachments["booster"] = {"booster": {"image": GEAR + "booster", "y": 0, "width": 60, "height": 86}}
    f3.attachments["flame"] = {"flame": {"image": GEAR + "flame", "y": -20, "width": 44, "height": 70}}
    f3.bone("burst", "root", 0, cy)
    f3.slots.insert(0, {"name": "burst", "bone": "burst", "color": "#ffffff00", "attachment": "burst"})
    f3.attachments["burst"] = {"burst": {"image": GEAR + "burst", "width": 600, "height": 600}}
    f3.bones[0]["scaleX"] = f3.bones[0]["scaleY"] = 1.15
    d = 1.6
    f3.anims["transform"] = {
        "duration": d,
        "bones": {
            "root": {"scale": keys([0, 0.5, 0.8, 1.05, 1.3], [[0.3, 0.3], [0.8, 0.8], [1.2, 1.2], [0.95, 0.95], [1, 1]], EASE_OUT),
                     "rotate": keys([0, 0.6], [0, -360], EASE_OUT)},
            frame: {"translate": keys([0, 0.6, 1.0, 1.3], [[0, 0], [0, 40], [0, 10], [0, 12]]), "rotate": hold(0)},
            "burst": {"scale": keys([0, 0.6, 1.0], [[0.1, 0.1], [1.2, 1.2], [1, 1]], EASE_OUT), "rotate": keys([0, d], [0, -60], None)},
            "flame": {"scale": loop_keys(0.16, d, [[1, 1], [0.8, 1.25]], None)},
            **{w: {"rotate": spin(d, -3)} for w in wheels},
        },
        "slots": {"burst": {"alpha": keys([0, 0.4, d], [0, 1, 1])}, "aura": {"alpha": keys([0, 0.5, d], [1, 0.6, 0.4])},
                  "eye_l": {"attachment": step_keys([0, 1.0], ["closed", "eye"])},
                  "eye_r": {"attachment": step_keys([0, 1.0], ["closed", "eye"])},
                  **ch.both_brows("bold"),
                  "mouth": {"attachment": hold("cheer")},
                  light_slot: {"attachment": ch.alternate(0.2, 6, light_on, light_off)}},
    }
    d = 1.2
    f3.anims["hero"] = {
        "duration": d,
        "bones": {
            frame: {"translate": keys([0, d / 2, d], [[0, 12], [0, 24], [0, 12]]), "rotate": keys([0, d / 2, d], [0, 2, 0])},
            "burst": {"rotate": keys([0, d], [0, -30], None), "scale": hold([1, 1])},
            "root": {"scale": hold([1, 1]), "rotate": hold(0)},
            "flame": {"scale": loop_keys(0.16, d, [[1, 1], [0.8, 1.25]], None)},
            **{w: {"rotate": spin(d, -2)} for w in wheels},
        },
        "slots": {"burst": {"alpha": hold(1)}, "aura": {"alpha": keys([0, d / 2, d], [0.4, 0.6, 0.4])},
                  "eye_l": {"attachment": step_keys([0, 0.9, 1.0], ["eye", "closed", "eye"])},
                  "eye_r": {"attachment": step_keys([0, 0.9, 1.0], ["eye", "closed", "eye"])},
                  **ch.both_brows("bold"),
                  "mouth": {"attachment": hold("cheer")},
                  light_slot: {"attachment": ch.alternate(0.3, 4, light_on, light_off)}},
    }
    for i in range(3):
        t = 0.2 + 0.3 * i
        f3.anims["transform"]["slots"][f"sparkle_{i + 1}"] = {"alpha": keys([0, 0.6 + t, 0.8 + t], [0, 0, 1])}
        f3.anims["hero"]["slots"][f"sparkle_{i + 1}"] = {"alpha": keys([0, t, t + 0.3, d], [1, 0.3, 1, 1])}
        f3.anims["hero"]["bones"][f"sparkle_{i + 1}"] = {"rotate": keys([0, d], [0, -90], None)}
    if key == "skeen":
        for n in ("transform", "hero"):
            f3.anims[n]["bones"]["rotor"] = ch.rotor_spin(f3.anims[n]["duration"], 0.1)
            f3.anims[n]["bones"]["tail_rotor"] = {"rotate": spin(f3.anims[n]["duration"], -6)}
    write(f3, CHANGE_SKEL + f"{key}/form_3", {"1": "transform", "2": "hero"})
    return f1, f2, f3


# ---- Cliff rigs --------------------------------------------------------------------------


def merge(rig, other, prefix, parent, x=0, y=0):
    """Adds `other`'s bones (prefixed; its root hung on `parent` at x, y), slots and parts."""
    for b in other.bones:
        nb = dict(b)
        nb["name"] = prefix + b["name"]
        if "parent" in b:
            nb["parent"] = prefix + b["parent"]
        else:
            nb["parent"] = parent
            nb["x"], nb["y"] = x, y
        rig.bones.append(nb)
    for s in other.slots:
        ns = dict(s)
        ns["name"] = prefix + s["name"]
        ns["bone"] = prefix + s["bone"]
        rig.slots.append(ns)
        rig.attachments[ns["name"]] = json.loads(json.dumps(other.attachments[s["name"]]))


def prefixed(anim, prefix):
    return {"bones": {prefix + b: t for b, t in anim.get("bones", {}).items()},
            "slots": {prefix + s: t for s, t in anim.get("slots", {}).items()}}


def skeen_carrying(skeen, pipsa):
    """Skeen with Pipsa on the winch: "1" flying, "2" the drop (Pipsa lowered and let go),
    "3" happy after the drop (Pipsa stays on the ground)."""
    rig = skeen.copy()
    rig.bone("winch", "heli", 8, 34)
    rig.bone("hang", "root", 8, 36)
    rig.bone("cable", "heli", 8, 36)
    picture(CLIFF_SPR + "parts/cable", 10, 100, f"""
<rect x="2" y="0" width="6" height="100" rx="3" fill="{OUTLINE}"/>""", "Winch cable, stretched by its bone's scale.")
    rig.slots.insert(1, {"name": "cable", "bone": "cable", "attachment": "cable"})
    rig.attachments["cable"] = {"cable": {"image": CLIFF_SPR + "parts/cable", "y": -30, "width": 10, "height": 100, "scaleY": 0.6}}
    rig.slots.insert(2, {"name": "winch", "bone": "winch", "attachment": "winch"})
    rig.attachments["winch"] = {"winch": {"image": "Characters/Skeen/parts/winch", "y": -4, "width": 36, "height": 40}}
    # Pipsa's ring top sits 60 below the winch.
    merge(rig, pipsa, "pipsa_", "hang", -6, -200)
    for s in rig.slots:
        if s["name"] in ("pipsa_shadow", "shadow"):
            s["color"] = "#ffffff00"
    drop = 30
    d = 1.2
    fly = {
        "duration": d,
        "bones": {
            "heli": {"translate": keys([0, d / 2, d], [[0, 0], [0, 8], [0, 0]]), "rotate": hold(0)},
            "hang": {"translate": keys([0, d / 2, d], [[0, 0], [0, 8], [0, 0]]),
                     "rotate": keys([0, d / 4, 3 * d / 4, d], [0, 4, -4, 0])},
            "cable": {"scale": hold([1, 1])},
            "rotor": ch.rotor_spin(d), "tail_rotor": {"rotate": spin(d, -4)},
            **prefixed(pipsa.anims["scared"], "pipsa_")["bones"],
        },
        "slots": {**ch.blink(d), "mouth": {"attachment": hold("smile")}, "cable": {"alpha": hold(1)},
                  **prefixed(pipsa.anims["scared"], "pipsa_")["slots"]},
    }
    fly["slots"]["pipsa_mouth"] = {"attachment": hold("worry")}
    fly["slots"]["pipsa_tears"] = {"alpha": hold(0)}
    d = 1.5
    lower = {
        "duration": d,
        "bones": {
            "heli": {"translate": hold([0, 0]), "rotate": hold(0)},
            "hang": {"translate": keys([0, 1.0, d], [[0, 0], [0, -drop], [0, -drop]]), "rotate": hold(0)},
            "cable": {"scale": keys([0, 1.0, d], [[1, 1], [1, 1 + drop / 60], [1, 1 + drop / 60]])},
            "rotor": ch.rotor_spin(d), "tail_rotor": {"rotate": spin(d, -4)},
            **prefixed(pipsa.anims["idle"], "pipsa_")["bones"],
        },
        "slots": {**ch.both_eyes("eye"), "mouth": {"attachment": hold("smile")},
                  "cable": {"alpha": keys([0, 1.1, 1.4], [1, 1, 0])},
                  **prefixed(pipsa.anims["idle"], "pipsa_")["slots"]},
    }
    d = 1.0
    # The helicopter bobs while Pipsa, let go, stays on the ground and hops for joy.
    after = {
        "duration": d,
        "bones": {
            "heli": {"translate": keys([0, d / 2, d], [[0, 0], [0, 14], [0, 0]]),
                     "rotate": keys([0, d / 4, 3 * d / 4, d], [0, 5, -5, 0])},
            "hang": {"translate": hold([0, -drop]), "rotate": hold(0)},
            "cable": {"scale": hold([1, 1 + drop / 60])},
            "rotor": ch.rotor_spin(d, 0.1), "tail_rotor": {"rotate": spin(d, -6)},
            **prefixed(pipsa.anims["happy"], "pipsa_")["bones"],
        },
        "slots": {**ch.both_eyes("closed"), "mouth": {"attachment": hold("cheer")}, "cable": {"alpha": hold(0)},
                  **prefixed(pipsa.anims["happy"], "pipsa_")["slots"]},
    }
    rig.anims = {"fly": fly, "lower": lower, "after": after}
    write(rig, CLIFF_SKEL + "skeen_pipsa", {"1": "fly", "2": "lower", "3": "after"})
    return rig


def success_rig():
    picture(STICKER_SPR + "parts/star", 180, 172, f"""
<path d="M90 8 L112 62 L170 66 L125 104 L140 162 L90 130 L40 162 L55 104 L10 66 L68 62 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<path d="M90 30 L104 64 L140 68" fill="none" stroke="#fff1a6" stroke-width="6" stroke-linecap="round"/>""",
            "A big gold star.")
    picture(STICKER_SPR + "parts/confetti", 300, 200, """
<rect x="20" y="30" width="18" height="10" rx="3" fill="#ff8fb8" transform="rotate(20 29 35)"/>
<rect x="250" y="20" width="18" height="10" rx="3" fill="#2ec4b6" transform="rotate(-30 259 25)"/>
<rect x="60" y="150" width="18" height="10" rx="3" fill="#9a6cf0" transform="rotate(40 69 155)"/>
<rect x="230" y="160" width="18" height="10" rx="3" fill="#ff8a3d" transform="rotate(-10 239 165)"/>
<circle cx="140" cy="14" r="7" fill="#8fd3ff"/>
<circle cx="286" cy="100" r="7" fill="#ffc531"/>
<circle cx="12" cy="104" r="7" fill="#7ccf5a"/>""", "Confetti around the star.")
    rig = Rig()
    rig.bone("root")
    rig.bone("burst", "root")
    rig.bone("confetti", "root")
    rig.bone("star", "root")
    rig.bone("face", "star", 0, -8)
    rig.bone("eye_l", "face", -20)
    rig.bone("eye_r", "face", 20)
    rig.bone("mouth", "face", 0, -28)
    rig.slot("burst", "burst", "burst", color="#ffffffcc", burst=(GEAR + "burst", {"scaleX": 0.6, "scaleY": 0.6}))
    rig.slot("confetti", "confetti", "confetti", confetti=STICKER_SPR + "parts/confetti")
    rig.slot("star", "star", "star", star=STICKER_SPR + "parts/star")
    rig.slot("eye_l", "eye_l", "closed", closed=(ch.C + "eye_closed", {"scaleX": 0.8, "scaleY": 0.8}))
    rig.slot("eye_r", "eye_r", "closed", closed=(ch.C + "eye_closed", {"scaleX": 0.8, "scaleY": 0.8}))
    rig.slot("mouth", "mouth", "cheer", cheer=(ch.C + "mouth_cheer", {"scaleX": 0.7, "scaleY": 0.7}))
    d = 1.2
    rig.anims["1"] = {
        "duration": d,
        "bones": {
            "burst": {"rotate": keys([0, d], [0, -30], None)},
            "star": {"scale": keys([0, 0.3, 0.6, 0.9, 1.2], [[1, 1], [1.12, 0.92], [1, 1], [0.94, 1.08], [1, 1]]),
                     "rotate": keys([0, 0.3, 0.9, 1.2], [0, 6, -6, 0])},
            "confetti": {"scale": keys([0, 0.6, 1.2], [[1, 1], [1.1, 1.1], [1, 1]]),
                         "translate": keys([0, 0.6, 1.2], [[0, 0], [0, 8], [0, 0]])},
        },
        "slots": {"confetti": {"alpha": keys([0, 0.6, 1.2], [1, 0.6, 1])}},
    }
    write(rig, STICKER_SKEL + "success", {"1": "1"})


def back_rig():
    """The moving parts over the cliff background: waves and a gull (design space, origin at
    the bottom left of the screen)."""
    waves = "".join(f"Q{x + 25} {8 if (x // 50) % 2 == 0 else 30} {x + 50} 18 " for x in range(0, 1200, 50))
    picture(CLIFF_SPR + "parts/waves", 1200, 70, f"""
<path d="M0 18 {waves}L1200 70 L0 70 Z" fill="#5bb8e8"/>
<path d="M0 18 {waves}" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.8"/>""",
            "A strip of waves that repeats every 100 units.")
    picture(CLIFF_SPR + "parts/gull_up", 70, 34, f"""
<path d="M4 30 Q18 2 35 22 Q52 2 66 30" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>""",
            "A seagull, wings up.")
    picture(CLIFF_SPR + "parts/gull_down", 70, 34, f"""
<path d="M4 10 Q18 30 35 18 Q52 30 66 10" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>""",
            "A seagull, wings down.")
    rig = Rig()
    rig.bone("root")
    rig.bone("waves", "root", 600, 60)
    rig.bone("gull", "root", 820, 520)
    rig.bone("gull_2", "root", 700, 470, 0, 0.7, 0.7)
    rig.slot("waves", "waves", "waves", waves=CLIFF_SPR + "parts/waves")
    rig.slot("gull", "gull", "up", up=CLIFF_SPR + "parts/gull_up", down=CLIFF_SPR + "parts/gull_down")
    rig.slot("gull_2", "gull_2", "down", up=CLIFF_SPR + "parts/gull_up", down=CLIFF_SPR + "parts/gull_down")
    d = 2.0
    flap = ch.alternate(0.25, 8, "up", "down")
    flap2 = ch.alternate(0.25, 8, "down", "up")
    rig.anims["1"] = {
        "duration": d,
        "bones": {"waves": {"translate": keys([0, d], [[0, 0], [-100, 0]], None)},
                  "gull": {"translate": keys([0, d / 2, d], [[0, 0], [-30, 12], [0, 0]])},
                  "gull_2": {"translate": keys([0, d / 2, d], [[0, 0], [24, -8], [0, 0]])}},
        "slots": {"gull": {"attachment": flap}, "gull_2": {"attachment": flap2}},
    }
    write(rig, CLIFF_SKEL + "back", {"1": "1"})


# ---- Scenery -----------------------------------------------------------------------------


def scenery():
    H = 614
    W = 1024
    # Sticker step: the rescue base, shared by every rescue game's places (ground from the top):
    # the road (348), the forecourt (318.5) and the helipad (284).
    picture(STICKER_SPR + "bg", W, H, "\n".join([
        sky(W, H),
        sun(110, 90), cloud(300, 110, 1.1), cloud(560, 70, 0.8, 0.9), cloud(880, 120, 1.0),
        '<path d="M0 300 Q160 230 330 290 Q500 220 680 285 Q860 230 1024 280 L1024 614 L0 614 Z" fill="#a6e08a"/>',
        '<path d="M0 330 L1024 330 L1024 614 L0 614 Z" fill="#7ccf5a"/>',
        # Road under Tarvo's place.
        '<path d="M0 330 L1024 330 L1024 400 L0 400 Z" fill="#6b6f7a"/>',
        '<path d="M20 365 L80 365 M140 365 L200 365 M260 365 L320 365 M380 365 L440 365 M500 365 L560 365 M620 365 L680 365 M740 365 L800 365 M860 365 L920 365 M980 365 L1024 365" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>',
        '<path d="M0 400 L1024 400" stroke="#5a5d68" stroke-width="6"/>',
        # The rescue station behind a paved forecourt, with a round helipad in front of its doors:
        # Skeen's place is on the pad (ground 284 from the top), Dunmo's on the forecourt (318.5),
        # Corra's and Tarvo's on the road (348).
        '<rect x="610" y="110" width="340" height="192" rx="8" fill="#f4efe6" stroke="#2b2b3a" stroke-width="5"/>',
        '<rect x="596" y="96" width="368" height="26" rx="8" fill="#e05a5a" stroke="#2b2b3a" stroke-width="5"/>',
        '<circle cx="780" cy="150" r="22" fill="#ffd23f" stroke="#2b2b3a" stroke-width="4"/>',
        '<path d="M780 136 L784 146 L795 147 L787 154 L789 165 L780 159 L771 165 L773 154 L765 147 L776 146 Z" fill="#ffffff"/>',
        '<rect x="636" y="186" width="120" height="116" rx="8" fill="#c9d1dc" stroke="#2b2b3a" stroke-width="4"/>',
        '<rect x="804" y="186" width="120" height="116" rx="8" fill="#c9d1dc" stroke="#2b2b3a" stroke-width="4"/>',
        '<path d="M644 210 L748 210 M644 234 L748 234 M644 258 L748 258 M644 282 L748 282 M812 210 L916 210 M812 234 L916 234 M812 258 L916 258 M812 282 L916 282" stroke="#9aa5b5" stroke-width="4"/>',
        '<path d="M560 300 L1024 300 L1024 330 L560 330 Z" fill="#d5dbe4"/>',
        '<path d="M560 300 L1024 300" stroke="#9aa5b5" stroke-width="4"/>',
        '<path d="M661 284 L661 300 Q661 312 771 312 Q881 312 881 300 L881 284 Z" fill="#9aa5b5" stroke="#2b2b3a" stroke-width="4"/>',
        '<ellipse cx="771" cy="284" rx="110" ry="16" fill="#ffd23f" stroke="#2b2b3a" stroke-width="4"/>',
        '<ellipse cx="771" cy="284" rx="70" ry="9" fill="none" stroke="#ffffff" stroke-width="4"/>',
        # Trees and a tray for the loose stickers.
        '<circle cx="60" cy="300" r="36" fill="#5fb845" stroke="#2b2b3a" stroke-width="4"/><rect x="54" y="316" width="12" height="20" fill="#8a5a3c"/>',
        '<circle cx="980" cy="300" r="30" fill="#5fb845" stroke="#2b2b3a" stroke-width="4"/><rect x="974" y="312" width="12" height="20" fill="#8a5a3c"/>',
        '<rect x="40" y="440" width="944" height="150" rx="34" fill="#ffffff" opacity="0.55"/>',
    ]), "Rescue base: sky, hills, a road, a station with a forecourt and a helipad; a pale tray along the bottom.")

    # Step 1: the coast road; the cliff where Pipsa waits is on the right.
    picture(CLIFF_SPR + "bg_road", W, H, "\n".join([
        sky(W, H, name="sky1"),
        cloud(180, 110, 1.0), cloud(480, 80, 0.8), cloud(760, 130, 0.9),
        '<path d="M0 330 L1024 330 L1024 614 L0 614 Z" fill="#5bb8e8"/>',
        '<path d="M0 340 Q60 334 120 340 Q180 346 240 340 Q300 334 360 340 Q420 346 480 340 Q540 334 600 340" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.7"/>',
        '<path d="M760 614 L760 300 Q780 190 860 170 L1024 150 L1024 614 Z" fill="#c9a36b" stroke="#2b2b3a" stroke-width="5"/>',
        '<path d="M760 300 Q780 190 860 170 L1024 150 L1024 190 L870 210 Q800 226 790 300 Z" fill="#7ccf5a" stroke="#2b2b3a" stroke-width="4"/>',
        '<path d="M0 420 Q300 400 620 430 Q800 446 1024 430 L1024 614 L0 614 Z" fill="#f2d17c"/>',
        '<path d="M0 456 L1024 456 L1024 560 L0 560 Z" fill="#6b6f7a"/>',
        '<path d="M30 508 L100 508 M170 508 L240 508 M310 508 L380 508 M450 508 L520 508 M590 508 L660 508 M730 508 L800 508 M870 508 L940 508" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>',
        '<path d="M0 560 L1024 560 L1024 614 L0 614 Z" fill="#7ccf5a"/>',
        '<path d="M0 456 L1024 456" stroke="#5a5d68" stroke-width="6"/>',
    ]), "The coast road by the sea; the cliff rises on the right. Road surface from 54 to 158 units up.")

    rock = "#c9a36b"
    rock_dark = "#a8844e"
    # Step 3: the cliff top (left, 314 units up) and the sea far below on the right.
    picture(CLIFF_SPR + "bg_cliff", W, H, "\n".join([
        sky(W, H, name="sky3"),
        sun(900, 90), cloud(620, 120, 1.0), cloud(340, 70, 0.7, 0.9),
        '<path d="M0 520 L1024 520 L1024 614 L0 614 Z" fill="#3f9fd6"/>',
        '<path d="M0 300 L600 300 Q640 300 636 340 L610 420 Q600 450 620 480 L640 614 L0 614 Z" fill="' + rock + '" stroke="#2b2b3a" stroke-width="6" stroke-linejoin="round"/>',
        '<path d="M560 330 Q590 380 570 430 M480 360 Q500 420 470 480 M600 470 Q580 520 600 580" fill="none" stroke="' + rock_dark + '" stroke-width="6" stroke-linecap="round"/>',
        '<path d="M0 280 L590 280 Q626 282 620 304 L0 304 Z" fill="#7ccf5a" stroke="#2b2b3a" stroke-width="5" stroke-linejoin="round"/>',
        '<circle cx="90" cy="240" r="40" fill="#5fb845" stroke="#2b2b3a" stroke-width="4"/><rect x="84" y="262" width="12" height="20" fill="#8a5a3c"/>',
    ]), "A cliff by the sea: grass on top (top edge 334 units up), rock face at x 600-640, sea below.")

    # Step 5: high in the sky over the cliff top; the safe spot is on the left.
    picture(CLIFF_SPR + "bg_sky", W, H, "\n".join([
        sky(W, H, "#7ccbff", "#e6f6ff", "sky5"),
        sun(880, 80), cloud(200, 120, 1.2), cloud(520, 200, 0.9, 0.9), cloud(800, 260, 1.0, 0.9), cloud(380, 330, 0.7, 0.8),
        '<path d="M0 560 L1024 560 L1024 614 L0 614 Z" fill="#3f9fd6"/>',
        '<path d="M0 540 L690 540 Q730 540 726 570 L720 614 L0 614 Z" fill="' + rock + '" stroke="#2b2b3a" stroke-width="6" stroke-linejoin="round"/>',
        '<path d="M0 528 L700 528 Q730 530 724 548 L0 548 Z" fill="#7ccf5a" stroke="#2b2b3a" stroke-width="5" stroke-linejoin="round"/>',
        '<ellipse cx="220" cy="540" rx="80" ry="10" fill="#ffd23f" opacity="0.7"/>',
    ]), "Sky over the cliff top (grass 66-86 units up from x 0 to 720, the safe spot at x = 220), sea on the right.")

    # Transformation backgrounds: a pattern that repeats every 657 units, so the scroll by
    # 1971 (three repeats) loops without a jump.
    period = 657
    # Each in a calm colour that sets its character off.
    for key, top, bottom, line in (("tarvo", "#8fd3ff", "#dff4ff", "#ffffff"),
                                   ("skeen", "#ffd98a", "#fff5da", "#ffffff"),
                                   ("corra", "#ffc2d6", "#fff0f5", "#ffffff"),
                                   ("dunmo", "#b5e79c", "#ecfbe4", "#ffffff")):
        tile = []
        for i in range(5):
            ox = i * period
            tile.append(f'<g transform="translate({ox} 0)">'
                        f'<path d="M40 120 L300 120 M120 220 L520 220 M20 330 L260 330 M360 420 L620 420 M80 520 L420 520" '
                        f'stroke="{line}" stroke-width="14" stroke-linecap="round" opacity="0.55"/>'
                        f'<path d="M420 80 L560 80 M300 290 L380 290 M500 520 L600 520" stroke="{line}" stroke-width="8" '
                        f'stroke-linecap="round" opacity="0.45"/>'
                        + cloud(200, 470, 0.9, 0.7) + cloud(520, 160, 0.7, 0.6) +
                        f'<path d="M600 300 L606 314 L620 316 L609 325 L612 339 L600 331 L588 339 L591 325 L580 316 L594 314 Z" fill="#ffffff" opacity="0.8"/>'
                        '</g>')
        picture(CHANGE_SPR + f"bg_{key}", 2995, H, sky(2995, H, top, bottom, "g" + key) + "\n" + "\n".join(tile),
                f"{key.title()}'s power-up sky: speed lines that repeat every {period} units.")

    picture(CHANGE_SPR + "progress_frame", 580, 70, f"""
<rect x="4" y="4" width="572" height="62" rx="31" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>
<rect x="16" y="14" width="548" height="42" rx="21" fill="#e4e9f2"/>""", "Charge bar frame; the fill sits inside it.")
    picture(CHANGE_SPR + "progress_bar", 548, 42, """
<rect x="0" y="0" width="548" height="42" rx="21" fill="#ffb020"/>
<rect x="10" y="6" width="528" height="10" rx="5" fill="#ffe08a"/>
<path d="M60 42 L90 0 M160 42 L190 0 M260 42 L290 0 M360 42 L390 0 M460 42 L490 0" stroke="#ffc94d" stroke-width="14"/>""",
            "Charge bar fill (shown through the stencil from the left).")

    picture(CLIFF_SPR + "rope", 18, 369, f"""
<rect x="3" y="0" width="12" height="369" rx="6" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="3"/>
""" + "\n".join(f'<path d="M4 {y} L14 {y + 8}" stroke="#8a5a2c" stroke-width="3"/>' for y in range(6, 360, 14)),
            "The rope, 369 long: at 100 % it reaches Pipsa hanging 3.69 units below the anchor.")
    picture(CLIFF_SPR + "arrow", 100, 120, f"""
<path d="M30 6 L70 6 L70 56 L94 56 L50 112 L6 56 L30 56 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<path d="M40 16 L40 60" stroke="#fff1a6" stroke-width="6" stroke-linecap="round"/>""", "A big arrow pointing down at the drop point.")


# ---- Stickers and cards ------------------------------------------------------------------


# A loose sticker fits the tray along the bottom of the sticker scene (124 high) with a margin.
TRAY_STICKER_W, TRAY_STICKER_H = 190, 112
TRAY_STICKER_SCALE = 0.6
STICKER_PAD = 14 + 10  # composite's margin and border


def stickers(drive_rigs):
    """The stickers and their outlines are cut to the vehicle and centred on it, so a dragged
    sticker sits on the finger; the game puts a placed one where the skeleton's middle is."""
    for key, rig in drive_rigs.items():
        composite(STICKER_SPR + f"sticker_{key}", rig, "sticker", centred=False, framed_by_rig=True, hide=("shadow",))
        x0, y0, x1, y1 = bounds(pose_parts(rig, hide=("shadow",)))
        w, h = x1 - x0 + 2 * STICKER_PAD, y1 - y0 + 2 * STICKER_PAD
        scale = min(TRAY_STICKER_SCALE, TRAY_STICKER_W / w, TRAY_STICKER_H / h)
        composite(STICKER_SPR + f"sticker_{key}_small", rig, "sticker", centred=False, scale=scale, hide=("shadow",))
        composite(STICKER_SPR + f"outline_{key}", rig, "outline", centred=False, framed_by_rig=True, hide=("shadow",))


# The big heart behind a rescued friend on a line's last card (card grid pixels).
CARD_HEART = (f'<path d="M160 118 Q160 84 192 84 Q224 84 224 116 Q224 150 160 190 Q96 150 96 116 Q96 84 128 84 '
              f'Q160 84 160 118 Z" fill="#ff6b8a" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>')


def card(idx, bg, ring, figures, behind="", folder=CLIFF_SPR, game="the cliff rescue"):
    card_picture(folder + f"card_{idx}", bg, ring, figures, behind, f"Card {idx} of {game}.")


def hearts(spots):
    """Hearts at (x, y, scale) in screen pixels."""
    return "".join(
        f'<path transform="translate({x} {y}) scale({k})" d="M0 -10 Q0 -26 16 -26 Q32 -26 32 -10 Q32 8 0 28 Q-32 8 -32 -10 '
        f'Q-32 -26 -16 -26 Q0 -26 0 -10 Z" fill="#ff6b8a" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
        for x, y, k in spots)


def host_screens(t, s, p):
    scared = {"show": ch.crying_face(),
              "alphas": {"tears": 1.0}, "hide": ("shadow",)}
    branch = (f'<path d="M600 306 Q660 300 700 280" fill="none" stroke="{OUTLINE}" stroke-width="18" stroke-linecap="round"/>'
              f'<path d="M600 306 Q660 300 700 280" fill="none" stroke="#8a5a3c" stroke-width="10" stroke-linecap="round"/>'
              f'<circle cx="690" cy="276" r="14" fill="#5fb845" stroke="{OUTLINE}" stroke-width="4"/>'
              f'<rect x="682" y="284" width="10" height="112" rx="5" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="3"/>')
    screen(CLIFF_SPR + "opening", CLIFF_SPR + "bg_cliff", [(p, 680, 40, 1.2, False, scared)], branch,
           "Opening: Pipsa hangs from a branch over the sea, crying for help.")
    happy = {"show": ch.happy_face(), "hide": ("shadow",)}
    hearts = "".join(
        f'<path transform="translate({x} {y}) scale({k})" d="M0 -10 Q0 -26 16 -26 Q32 -26 32 -10 Q32 8 0 28 Q-32 8 -32 -10 '
        f'Q-32 -26 -16 -26 Q0 -26 0 -10 Z" fill="#ff6b8a" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
        for x, y, k in ((190, 330, 1.2), (110, 260, 0.8), (300, 250, 0.9), (640, 70, 0.8)))
    screen(CLIFF_SPR + "ending", CLIFF_SPR + "bg_sky",
           [(s, 420, 300, 0.9, True, happy), (t, 610, 86, 1.0, True, happy), (p, 210, 86, 1.2, False, happy)], hearts,
           "Ending: Pipsa safe on the cliff top with Tarvo and Skeen, and hearts.")


def main():
    ch.face_parts()
    gear_parts()
    t = ch.tarvo()
    s = ch.skeen()
    c = ch.corra()
    d = ch.dunmo()
    p = ch.pipsa()
    r = ch.rello()

    for key, rig in (("Skeen", s), ("Corra", c), ("Dunmo", d)):
        write(rig, f"Characters/{key}/{key}", {"1": "idle", "2": "cheer", "3": "react"})
    for key, rig in (("Tarvo", t), ("Skeen", s), ("Corra", c), ("Dunmo", d)):
        write(rig, f"Characters/{key}/{key}_drive", {"1": "drive"})
    write(p, "Characters/Pipsa/Pipsa", {"1": "scared", "2": "happy", "3": "thanks"}, ("idle",))
    write(r, "Characters/Rello/Rello", {"1": "idle", "2": "cheer", "3": "excited"})
    write(t, CLIFF_SKEL + "tarvo_pull", {"1": "idle", "2": "pull"})
    write(t, CLIFF_SKEL + "tarvo_cheer", {"1": "idle", "2": "cheer", "3": "happy"})

    recolour("Characters/Tarvo/parts/hook_arm", GEAR + "tarvo_hook_arm", {"#4a4d5c": "#f5b700", "#6b6f7a": "#ffe08a"})
    recolour("Characters/Skeen/parts/rotor", GEAR + "skeen_rotor", {ch.SKEEN: "#ffc531", "#ffc531": "#ffffff"})
    recolour("Characters/Skeen/parts/tail_rotor", GEAR + "skeen_tail_rotor", {"#ffffff": "#ffc531", "#ffc531": "#ffffff"})
    siren = {"#ff5a5a": "#ffc531", "#4a90ff": "#ffe066", "#ff8080": "#ffd23f", "#8ab8ff": "#fff1a6"}
    recolour("Characters/Corra/parts/siren", GEAR + "corra_siren", siren)
    recolour("Characters/Corra/parts/siren_on", GEAR + "corra_siren_on", siren)
    drill = {"#a7b0bf": "#ffd23f", "#6b6f7a": "#e0a400"}
    recolour("Characters/Dunmo/parts/drill", GEAR + "dunmo_drill", drill)
    recolour("Characters/Dunmo/parts/drill_turn", GEAR + "dunmo_drill_turn", drill)
    forms = {}
    forms["tarvo"] = charge_forms("tarvo", t, ("light", "light_on", "light"),
                                  [("hook_arm", "hook_arm", GEAR + "tarvo_hook_arm")],
                                  ("body", -60, 40), ("body", -120, 40))
    forms["skeen"] = charge_forms("skeen", s, ("tail_rotor", "tail_rotor", "tail_rotor"),
                                  [("rotor", "rotor", GEAR + "skeen_rotor"), ("tail_rotor", "tail_rotor", GEAR + "skeen_tail_rotor")],
                                  ("body", -62, -8), ("body", -80, 30))
    forms["corra"] = charge_forms("corra", c, ("siren", "siren_on", "siren"),
                                  [("siren", "siren", GEAR + "corra_siren"), ("siren", "siren_on", GEAR + "corra_siren_on")],
                                  ("body", -100, 20), ("body", -120, 40))
    forms["dunmo"] = charge_forms("dunmo", d, ("drill", "drill_turn", "drill"),
                                  [("drill", "drill", GEAR + "dunmo_drill"), ("drill", "drill_turn", GEAR + "dunmo_drill_turn")],
                                  ("body", -20, 40), ("body", -130, 50))
    skeen_carrying(s, p)
    success_rig()
    back_rig()
    scenery()
    stickers({"tarvo": t, "skeen": s, "corra": c, "dunmo": d})

    host_screens(t, s, p)
    kit = {"tarvo": t, "skeen": s, "corra": c, "dunmo": d, "pipsa": p, "rello": r, "forms": forms}
    card(0, "#dff4ff", "#ffffff", [(s, 196, 190, 0.5, {"show": {"mouth": "cheer"}}),
                                   (t, 128, 352, 0.52, {"show": {"mouth": "cheer"}})])
    card(1, "#fff1b8", "#ffe066", [(forms["tarvo"][2], 160, 300, 0.62,
                                    {"show": ch.bold_cheer(light="light_on")})])
    card(2, "#d6f0ff", "#ffffff", [(p, 160, 330, 1.15, {"show": {"mouth": "smile"}})],
         f'<rect x="153" y="22" width="14" height="150" rx="7" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="3"/>')
    card(3, "#e9ddff", "#c9b3ff", [(forms["skeen"][2], 176, 262, 0.5,
                                    {"show": ch.bold_cheer()})])
    card(4, "#ffe0ec", "#ffffff", [(p, 160, 352, 1.1, {"show": ch.happy_face()})],
         CARD_HEART)
    rescue_concrete.make(kit)
    rescue_well.make(kit)
    rescue_brake.make(kit)


if __name__ == "__main__":
    main()
