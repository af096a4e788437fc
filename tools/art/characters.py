"""The character kit: parts and rigs of Skeen, Corra, Dunmo, Pipsa and Rello, and Tarvo's
hand-drawn rig, each with a library of named animations (idle, cheer, react, drive, ...)."""

import math

from svgkit import (EASE_IN, EASE_OUT, OUTLINE, Rig, hold, keys, load_rig, loop_keys, picture, spin,
                    step_keys)

C = "Characters/Common/parts/"


def face_parts():
    """Eyes, mouths, brows and tears shared by every face."""
    picture(C + "eye", 40, 46, f"""
<ellipse cx="20" cy="23" rx="17" ry="20" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5"/>
<circle cx="23" cy="25" r="9" fill="{OUTLINE}"/>
<circle cx="26" cy="21" r="3.5" fill="#ffffff"/>""", "A big round eye looking slightly ahead.")
    picture(C + "eye_closed", 40, 24, f"""
<path d="M5 18 Q20 2 35 18" fill="none" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"/>""",
            "A closed, happy eye: blinks and cheers.")
    picture(C + "eye_wide", 44, 50, f"""
<ellipse cx="22" cy="25" rx="19" ry="22" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5"/>
<circle cx="22" cy="27" r="7" fill="{OUTLINE}"/>
<circle cx="25" cy="24" r="2.5" fill="#ffffff"/>""", "Wide open: surprised or scared.")
    picture(C + "mouth_smile", 56, 30, f"""
<path d="M6 6 Q28 14 50 6 Q46 27 28 27 Q10 27 6 6 Z" fill="#5a1f2b" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M18 22 Q28 16 38 22 Q28 27 18 22 Z" fill="#ff7a8a"/>""")
    picture(C + "mouth_cheer", 60, 42, f"""
<path d="M5 6 Q30 12 55 6 Q54 39 30 39 Q6 39 5 6 Z" fill="#5a1f2b" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M12 9 Q30 13 48 9 L47 14 Q30 18 13 14 Z" fill="#ffffff"/>
<path d="M17 31 Q30 21 43 31 Q30 38 17 31 Z" fill="#ff7a8a"/>""", "Wide open, cheering.")
    picture(C + "mouth_worry", 52, 24, f"""
<path d="M6 16 Q14 6 22 14 Q30 22 38 12 Q42 8 46 12" fill="none" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>""",
            "A wobbly worried mouth.")
    picture(C + "mouth_cry", 48, 36, f"""
<path d="M6 30 Q6 6 24 6 Q42 6 42 30 Q24 24 6 30 Z" fill="#5a1f2b" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M14 26 Q24 18 34 26 Q24 24 14 26 Z" fill="#ff7a8a"/>""", "Crying: an open, downturned mouth.")
    picture(C + "brow_worry", 36, 16, f"""
<path d="M5 12 Q18 2 31 5" fill="none" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"/>""",
            "A worried brow, raised at the inner end (right); mirror it for the other eye.")
    picture(C + "brow_bold", 36, 16, f"""
<path d="M5 6 Q18 5 31 10" fill="none" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>""",
            "A determined brow, lowered at the inner end (right); mirror it for the other eye.")
    picture(C + "tears", 96, 40, f"""
<path d="M14 4 Q4 20 10 30 Q16 38 22 30 Q26 22 14 4 Z" fill="#7fd3ff" stroke="{OUTLINE}" stroke-width="3"/>
<path d="M82 4 Q72 20 78 30 Q84 38 90 30 Q94 22 82 4 Z" fill="#7fd3ff" stroke="{OUTLINE}" stroke-width="3"/>
<circle cx="12" cy="24" r="2.5" fill="#ffffff"/>
<circle cx="80" cy="24" r="2.5" fill="#ffffff"/>""", "Two tear drops, one under each eye.")
    picture(C + "shadow", 240, 24, f'<ellipse cx="120" cy="12" rx="118" ry="10" fill="{OUTLINE}"/>')
    picture(C + "eye_dizzy", 40, 46, f"""
<ellipse cx="20" cy="23" rx="17" ry="20" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M20 23 Q24 19 27 24 Q28 31 20 32 Q11 31 11 22 Q12 12 22 12 Q31 13 31 20" fill="none" stroke="{OUTLINE}" stroke-width="3.5" stroke-linecap="round"/>""",
            "A dizzy spiral eye: spun round or stunned.")
    star = "M0 -14 L4 -4 L14 -4 L6 2 L9 13 L0 7 L-9 13 L-6 2 L-14 -4 L-4 -4 Z"
    picture(C + "stars", 150, 60, "".join(
        f'<path transform="translate({x} {y})" d="{star}" fill="#ffe066" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
        for x, y in ((20, 34), (75, 18), (130, 38))), "Three stars circling a dizzy head.")
    picture(C + "sweat", 24, 34, f"""
<path d="M12 3 Q2 18 4 24 Q6 31 12 31 Q18 31 20 24 Q22 18 12 3 Z" fill="#7fd3ff" stroke="{OUTLINE}" stroke-width="3"/>
<circle cx="9" cy="22" r="2.5" fill="#ffffff"/>""", "A drop of sweat: straining or worried.")
    picture(C + "puff", 90, 54, """
<circle cx="26" cy="32" r="20" fill="#e8e2d6"/><circle cx="52" cy="24" r="22" fill="#f4efe6"/>
<circle cx="72" cy="36" r="15" fill="#e8e2d6"/><circle cx="44" cy="40" r="14" fill="#ffffff"/>""",
            "A puff of dust or exhaust behind spinning wheels.")


def wheel(path, hub, r=36):
    d = r * 2
    c = r
    picture(path, d, d, f"""
<circle cx="{c}" cy="{c}" r="{r - 3}" fill="{OUTLINE}"/>
<circle cx="{c}" cy="{c}" r="{r * 0.67:.1f}" fill="#4a4d5c"/>
<circle cx="{c}" cy="{c}" r="{r * 0.42:.1f}" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="{c}" cy="{c - r * 0.25:.1f}" r="3" fill="{OUTLINE}"/>
<circle cx="{c + r * 0.22:.1f}" cy="{c + r * 0.14:.1f}" r="3" fill="{OUTLINE}"/>
<circle cx="{c - r * 0.22:.1f}" cy="{c + r * 0.14:.1f}" r="3" fill="{OUTLINE}"/>
<circle cx="{c}" cy="{c}" r="{r * 0.11:.1f}" fill="{hub}"/>""", "Tyre and hub; the notches show it turning.")


def vehicle_rig(frame, wheel_back, wheel_front, body, at=(0, 0)):
    """A rig of a vehicle on two wheels: the root, the frame bone `frame` at `at` that carries
    the whole vehicle, and on it the wheels and the body at their (x, y)."""
    rig = Rig()
    rig.bone("root")
    rig.bone(frame, "root", *at)
    rig.bone("wheel_back", frame, *wheel_back)
    rig.bone("wheel_front", frame, *wheel_front)
    rig.bone("body", frame, *body)
    return rig


def add_shadow(rig, scale_x=None, y=4):
    """The soft shadow under a rig, on its root, `scale_x` times the kit's width."""
    place = {"y": y} if scale_x is None else {"y": y, "scaleX": scale_x}
    rig.slot("shadow", "root", "shadow", color="#ffffff40", shadow=(C + "shadow", place))


def add_wheels(rig, image):
    """The back and front wheels' slots, both showing picture `image`."""
    rig.slot("wheel_back", "wheel_back", "wheel", wheel=image)
    rig.slot("wheel_front", "wheel_front", "wheel", wheel=image)


def add_face(rig, parent, x, y, mouth_y, eye_gap=24, tears=False, brows=False, mouth="smile"):
    rig.bone("face", parent, x, y)
    rig.bone("eye_l", "face", -eye_gap)
    rig.bone("eye_r", "face", eye_gap)
    rig.bone("mouth", "face", 0, mouth_y)
    eyes = {"eye": C + "eye", "closed": C + "eye_closed", "wide": C + "eye_wide"}
    rig.slot("eye_l", "eye_l", "eye", **eyes)
    rig.slot("eye_r", "eye_r", "eye", **eyes)
    if brows:
        rig.bone("brow_l", "face", -eye_gap, 30)
        rig.bone("brow_r", "face", eye_gap, 30)
        rig.slot("brow_l", "brow_l", None, worry=(C + "brow_worry", {}), bold=(C + "brow_bold", {}))
        rig.slot("brow_r", "brow_r", None, worry=(C + "brow_worry", {"scaleX": -1}),
                 bold=(C + "brow_bold", {"scaleX": -1}))
    rig.slot("mouth", "mouth", mouth, smile=C + "mouth_smile", cheer=(C + "mouth_cheer", {"y": -4}),
             worry=C + "mouth_worry", cry=C + "mouth_cry")
    if tears:
        rig.bone("tears", "face", 0, -26)
        rig.slot("tears", "tears", "tears", color="#ffffff00", tears=C + "tears")


def happy_face(**more):
    """What a still picture of a kit face shows when it is happy (a pose's "show"): eyes
    closed, mouth cheering; `more` sets other slots' attachments."""
    return {"eye_l": "closed", "eye_r": "closed", "mouth": "cheer", **more}


def crying_face(**more):
    """A pose's "show" of a face in tears: eyes wide, mouth crying, brows worried."""
    return {"eye_l": "wide", "eye_r": "wide", "mouth": "cry", "brow_l": "worry", "brow_r": "worry", **more}


def bold_cheer(**more):
    """A pose's "show" of a hero cheering with bold brows (a transformed form's card)."""
    return {"mouth": "cheer", "brow_l": "bold", "brow_r": "bold", **more}


def add_brows(rig):
    """Bold brows on a kit rig's face (hidden in the setup pose), for determined faces."""
    if rig.has_slot("brow_l"):
        return
    gap = abs(rig.bone_named("eye_l").get("x", 24))
    rig.bone("brow_l", "face", -gap, 30)
    rig.bone("brow_r", "face", gap, 30)
    rig.slot("brow_l", "brow_l", None, bold=(C + "brow_bold", {}))
    rig.slot("brow_r", "brow_r", None, bold=(C + "brow_bold", {"scaleX": -1}))


def frame_bone(rig):
    """The bone that carries a vehicle's whole frame (the root's first child)."""
    return next(b["name"] for b in rig.bones if b.get("parent") == "root")


def alternate(step, count, first, second):
    """`count` attachment keys every `step` seconds, `first` and `second` in turn: a light
    flashing, or a drill, a roller or a fan turning by two pictures."""
    return step_keys([i * step for i in range(count)], [first, second] * ((count + 1) // 2))


def blink(duration, at=None):
    at = duration * 0.8 if at is None else at
    k = step_keys([0, at, at + 0.1], ["eye", "closed", "eye"])
    return {"eye_l": {"attachment": k}, "eye_r": {"attachment": k}}


def both_eyes(value):
    return {"eye_l": {"attachment": hold(value)}, "eye_r": {"attachment": hold(value)}}


def both_brows(value):
    """Both brows showing `value` (None hides them)."""
    return {"brow_l": {"attachment": hold(value)}, "brow_r": {"attachment": hold(value)}}


def eyes_scaled(value):
    """Both eyes held at scale `value` ([1, 1] as drawn, larger for a startled look)."""
    return {"eye_l": {"scale": hold(list(value))}, "eye_r": {"scale": hold(list(value))}}


def quarters(duration):
    """A loop's quarter beats: 0, a quarter, a half, three quarters and the end."""
    return [0, duration / 4, duration / 2, 3 * duration / 4, duration]


def bob(duration, amount=4, squash=0.03):
    return {
        "translate": keys(quarters(duration), [[0, 0], [0, -amount], [0, 0], [0, amount * 0.75], [0, 0]]),
        "scale": keys(quarters(duration),
                      [[1, 1], [1 + squash, 1 - squash], [1, 1], [1 - squash / 3, 1 + squash / 2], [1, 1]]),
    }


def hop(duration, height=46, start=0.15):
    """A jump of the whole vehicle with a squash before and after."""
    up, down = start + (duration - start) * 0.35, start + (duration - start) * 0.7
    return {
        "translate": [
            {"time": 0, "value": [0, 0]},
            {"time": round(start, 4), "value": [0, 0], "curve": EASE_OUT},
            {"time": round(up, 4), "value": [0, height], "curve": EASE_IN},
            {"time": round(down, 4), "value": [0, 0]},
            {"time": duration, "value": [0, 0]},
        ]
    }


def rock(duration, degrees):
    """Rotation keys rocking over `duration`: out to `degrees`, back, out to -degrees, back."""
    return keys(quarters(duration), [0, degrees, 0, -degrees, 0])


def bounce(duration, first, second=None):
    """Translate keys of two bounces over `duration`: up `first`, down, up `second` (the same
    by default), down; a small pair is a driving rumble."""
    second = first if second is None else second
    return keys(quarters(duration), [[0, 0], [0, first], [0, 0], [0, second], [0, 0]])


def shiver(duration):
    """Translate keys of a body trembling side to side, four steps of 0.05 s."""
    return loop_keys(0.2, duration, [[0, 0], [2, 0], [0, 0], [-2, 0]], None)


def squash_keys(duration, start=0.15):
    down = start + (duration - start) * 0.7
    return {"scale": keys([0, start, start + 0.15, down, down + 0.12, duration],
                          [[1, 1], [1.08, 0.88], [0.94, 1.08], [1.08, 0.9], [1, 1], [1, 1]])}


def idle_bob(frame, duration, amount=4, squash=0.03):
    """Bones of standing still and breathing: the frame at rest, the body bobbing (bob)."""
    return {frame: {"translate": hold([0, 0]), "rotate": hold(0)},
            "body": {**bob(duration, amount, squash), "rotate": hold(0)}}


def happy_hop(frame, duration, height=46, sway=3):
    """Bones of a happy jump: the frame hops `height` (hop), the body squashes (squash_keys) and
    sways `sway` degrees each way."""
    return {frame: {**hop(duration, height), "rotate": hold(0)},
            "body": {**squash_keys(duration), "translate": hold([0, 0]),
                     "rotate": keys([0, 0.3, 0.6, 0.9], [0, -sway, sway, 0])}}


def shivering(frame, duration, sway):
    """Bones of a scared shiver: the frame rocking `sway` degrees, the body trembling (shiver)
    and drawing one breath."""
    return {frame: {"translate": hold([0, 0]), "rotate": rock(duration, sway)},
            "body": {"translate": shiver(duration),
                     "scale": keys([0, duration / 2, duration], [[1, 1], [0.97, 1.03], [1, 1]]), "rotate": hold(0)}}


def face_with_brows(eyes, mouth, brows=None, tears=None):
    """Slot keys of a face with brows and tears (add_face with both): `eyes` the eyes' keys
    (both_eyes, blink), the mouth and both brows held (None hides the brows), the tears' alpha
    keys (hidden by default)."""
    return {**eyes, "mouth": {"attachment": hold(mouth)}, **both_brows(brows),
            "tears": {"alpha": hold(0) if tears is None else tears}}


# ---- Tarvo -------------------------------------------------------------------------------


def tarvo():
    rig = load_rig("Characters/Tarvo/Tarvo")
    rig.anims = {"idle": rig.anims["1"], "cheer": rig.anims["2"], "react": rig.anims["3"]}
    d = 0.8
    rig.anims["drive"] = {
        "duration": d,
        "bones": {
            "truck": {"translate": bounce(d, 3, 2)},
            "body": {"rotate": keys([0, d / 2, d], [0, 1.5, 0]), "translate": hold([0, 0]), "scale": hold([1, 1])},
            "wheel_back": {"rotate": spin(d, -2)},
            "wheel_front": {"rotate": spin(d, -2)},
            "hook": {"rotate": keys([0, d / 2, d], [-8, -14, -8])},
            "hook_arm": {"rotate": hold(0)},
            "face": {"translate": hold([0, 0])},
        },
        "slots": {
            "light": {"attachment": alternate(d / 4, 4, "light_on", "light")},
            "mouth": {"attachment": hold("cheer")},
            **both_eyes("eye"),
        },
    }
    d = 0.9
    rig.anims["pull"] = {
        "duration": d,
        "bones": {
            "truck": {"translate": keys([0, d * 0.4, d], [[0, 0], [8, 0], [0, 0]])},
            "body": {"rotate": keys([0, d * 0.4, d], [0, -4, 0]),
                     "scale": keys([0, d * 0.4, d], [[1, 1], [0.96, 1.05], [1, 1]]),
                     "translate": hold([0, 0])},
            "wheel_back": {"rotate": keys([0, d * 0.4, d], [0, -70, 0])},
            "wheel_front": {"rotate": keys([0, d * 0.4, d], [0, -70, 0])},
            "hook_arm": {"rotate": keys([0, d * 0.4, d], [0, 10, 0])},
            "hook": {"rotate": keys([0, d * 0.4, d], [0, -10, 0])},
            "face": {"translate": hold([0, 0])},
            **eyes_scaled([1, 1]),
        },
        "slots": {
            "eye_l": {"attachment": step_keys([0, d * 0.2, d * 0.6], ["eye", "closed", "eye"])},
            "eye_r": {"attachment": step_keys([0, d * 0.2, d * 0.6], ["eye", "closed", "eye"])},
            "mouth": {"attachment": step_keys([0, d * 0.2, d * 0.6], ["smile", "cheer", "smile"])},
            "light": {"attachment": step_keys([0, d / 2], ["light_on", "light"])},
        },
    }
    d = 1.2
    rig.anims["happy"] = {
        "duration": d,
        "bones": {
            "truck": {"translate": bounce(d, 18)},
            "body": {"rotate": rock(d, 3),
                     "scale": keys([0, 0.3, 0.6, 0.9, 1.2], [[1, 1], [0.97, 1.04], [1.05, 0.95], [0.97, 1.04], [1, 1]])},
            "hook": {"rotate": rock(d, 15)},
        },
        "slots": {**both_eyes("closed"), "mouth": {"attachment": hold("cheer")},
                  "light": {"attachment": alternate(0.3, 4, "light_on", "light")}},
    }
    return rig


# ---- Skeen -------------------------------------------------------------------------------

SKEEN = "#9a6cf0"
SKEEN_LIGHT = "#b99af5"
SKEEN_DARK = "#7a4ed6"


def skeen_parts(folder="Characters/Skeen/parts/", rotor_color=SKEEN, tip="#ffc531"):
    picture(folder + "body", 210, 150, f"""
<ellipse cx="105" cy="75" rx="100" ry="70" fill="{SKEEN}" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M30 48 Q60 14 110 12" fill="none" stroke="{SKEEN_LIGHT}" stroke-width="8" stroke-linecap="round"/>
<path d="M12 92 Q105 132 198 92 Q190 122 150 136 Q105 148 60 136 Q20 122 12 92 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<ellipse cx="132" cy="64" rx="62" ry="42" fill="#dff4ff" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M92 44 L108 44 L96 62 Z" fill="#ffffff"/>
<circle cx="36" cy="84" r="9" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>""",
            "Round cabin: purple shell, white belly and a big window for the eyes.")
    picture(folder + "tail", 170, 80, f"""
<path d="M168 38 L34 44 Q24 45 22 52 Q22 60 32 60 L168 56 Z" fill="{SKEEN}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M40 46 Q18 8 22 6 Q30 2 58 44 Z" fill="{SKEEN_DARK}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<rect x="60" y="47" width="90" height="5" rx="2.5" fill="{SKEEN_LIGHT}"/>""", "Tail boom and fin.")
    picture(folder + "tail_rotor", 48, 48, f"""
<rect x="20" y="3" width="8" height="42" rx="4" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>
<rect x="3" y="20" width="42" height="8" rx="4" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>
<circle cx="24" cy="24" r="6" fill="{tip}" stroke="{OUTLINE}" stroke-width="3"/>""", "Tail rotor (spins).")
    picture(folder + "mast", 28, 34, f"""
<rect x="4" y="4" width="20" height="28" rx="6" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>""")
    picture(folder + "rotor", 320, 26, f"""
<rect x="4" y="7" width="312" height="12" rx="6" fill="{rotor_color}" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="4" y="7" width="36" height="12" rx="6" fill="{tip}" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="280" y="7" width="36" height="12" rx="6" fill="{tip}" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="146" y="2" width="28" height="22" rx="8" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="4"/>""",
            "Main rotor seen from the side; it spins by squeezing its width.")
    picture(folder + "skids", 190, 40, f"""
<path d="M50 6 L40 30 M140 6 L150 30" stroke="#4a4d5c" stroke-width="8" stroke-linecap="round"/>
<path d="M50 6 L40 30 M140 6 L150 30" stroke="#6b6f7a" stroke-width="3" stroke-linecap="round"/>
<rect x="6" y="26" width="178" height="11" rx="5.5" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>""",
            "Landing skids.")
    picture(folder + "winch", 36, 40, f"""
<rect x="4" y="4" width="28" height="22" rx="8" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="18" cy="15" r="5" fill="#ffc531" stroke="{OUTLINE}" stroke-width="3"/>
<path d="M18 26 L18 38" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>""", "Winch under the cabin.")


def skeen_rig(folder="Characters/Skeen/parts/"):
    rig = Rig()
    rig.bone("root")
    rig.bone("heli", "root")
    rig.bone("skids", "heli", 0, 20)
    rig.bone("body", "heli", 0, 108)
    rig.bone("tail", "body", -100, 6)
    rig.bone("tail_rotor", "tail", -100, 40)
    rig.bone("mast", "body", 0, 66)
    rig.bone("rotor", "mast", 0, 24)
    add_shadow(rig, 0.85)
    rig.slot("tail", "tail", "tail", tail=(folder + "tail", {"x": -40, "y": -4}))
    rig.slot("tail_rotor", "tail_rotor", "tail_rotor", tail_rotor=folder + "tail_rotor")
    rig.slot("skids", "skids", "skids", skids=folder + "skids")
    rig.slot("mast", "mast", "mast", mast=(folder + "mast", {"y": 8}))
    rig.slot("body", "body", "body", body=folder + "body")
    rig.slot("rotor", "rotor", "rotor", rotor=folder + "rotor")
    add_face(rig, "body", 27, 11, -40, eye_gap=23)
    return rig


def rotor_spin(d, period=0.2):
    return {"scale": loop_keys(period, d, [[1, 1], [0.12, 1]], curve=None)}


def skeen():
    skeen_parts()
    rig = skeen_rig()
    d = 1.2
    rig.anims["idle"] = {
        "duration": d,
        "bones": {
            "heli": {"translate": keys([0, d / 2, d], [[0, 0], [0, 8], [0, 0]]), "rotate": hold(0)},
            "body": {**bob(d, 2, 0.02), "rotate": hold(0)},
            "rotor": rotor_spin(d),
            "tail_rotor": {"rotate": spin(d, -4)},
            **eyes_scaled([1, 1]),
        },
        "slots": {**blink(d), "mouth": {"attachment": hold("smile")}},
    }
    d = 1.0
    rig.anims["cheer"] = {
        "duration": d,
        "bones": {
            "heli": {"translate": keys([0, 0.35, 0.7, 1.0], [[0, 0], [0, 40], [0, 0], [0, 0]]),
                     "rotate": keys([0, 0.2, 0.5, 0.8, 1.0], [0, 8, -8, 0, 0])},
            "body": {"scale": keys([0, 0.15, 0.35, 0.7, 0.85, 1.0], [[1, 1], [1.06, 0.92], [0.95, 1.06], [1.06, 0.93], [1, 1], [1, 1]]),
                     "translate": hold([0, 0]), "rotate": hold(0)},
            "rotor": rotor_spin(d, 0.1),
            "tail_rotor": {"rotate": spin(d, -6)},
            **eyes_scaled([1, 1]),
        },
        "slots": {**both_eyes("closed"), "mouth": {"attachment": hold("cheer")}},
    }
    d = 1.0
    rig.anims["react"] = {
        "duration": d,
        "bones": {
            "heli": {"translate": bounce(d, 12),
                     "rotate": keys([0, 0.25, 0.5, 0.75, 1.0], [0, -6, 0, -6, 0])},
            "body": {"scale": hold([1, 1]), "translate": hold([0, 0]),
                     "rotate": keys([0, 0.25, 0.5, 0.75, 1.0], [0, 4, 0, 4, 0])},
            "rotor": rotor_spin(d),
            "tail_rotor": {"rotate": spin(d, -4)},
            **eyes_scaled([1, 1]),
        },
        "slots": {**blink(d, 0.6), "mouth": {"attachment": step_keys([0, 0.5], ["cheer", "smile"])}},
    }
    d = 0.8
    rig.anims["drive"] = {
        "duration": d,
        "bones": {
            "heli": {"translate": keys([0, d / 2, d], [[0, 30], [0, 38], [0, 30]]), "rotate": hold(-8)},
            "body": {"translate": hold([0, 0]), "scale": hold([1, 1]), "rotate": hold(0)},
            "rotor": rotor_spin(d, 0.1),
            "tail_rotor": {"rotate": spin(d, -6)},
            **eyes_scaled([1, 1]),
        },
        "slots": {**both_eyes("eye"), "mouth": {"attachment": hold("cheer")},
                  "shadow": {"alpha": hold(0.12)}},
    }
    return rig


# ---- Corra -------------------------------------------------------------------------------

CORRA = "#2ec4b6"
CORRA_LIGHT = "#6fe0d5"
CORRA_DARK = "#1f9a8f"


def corra_parts(folder="Characters/Corra/parts/", siren_l="#ff5a5a", siren_r="#4a90ff"):
    picture(folder + "body", 270, 150, f"""
<path d="M14 6 L190 6 Q210 6 222 22 L256 72 Q264 84 264 98 L264 126 Q264 144 246 144 L24 144 Q6 144 6 126 L6 14 Q6 6 14 6 Z" fill="{CORRA}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M20 16 L180 16" stroke="{CORRA_LIGHT}" stroke-width="7" stroke-linecap="round"/>
<path d="M152 18 L192 18 Q204 18 212 30 L242 78 L152 78 Z" fill="#dff4ff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M168 28 L182 28 L170 46 Z" fill="#ffffff"/>
<rect x="6" y="92" width="258" height="18" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="78" cy="58" r="34" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M70 34 L86 34 L86 50 L102 50 L102 66 L86 66 L86 82 L70 82 L70 66 L54 66 L54 50 L70 50 Z" fill="#ff4d5e" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>
<rect x="6" y="126" width="258" height="18" rx="8" fill="{CORRA_DARK}"/>
<circle cx="252" cy="104" r="7" fill="#fff3b0" stroke="{OUTLINE}" stroke-width="3"/>""",
            "Medic van: teal body, white stripe, red cross and a front window for the eyes.")
    picture(folder + "siren", 80, 36, f"""
<rect x="4" y="26" width="72" height="8" rx="4" fill="{OUTLINE}"/>
<path d="M8 28 Q8 6 26 6 L40 6 L40 28 Z" fill="{siren_l}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M72 28 Q72 6 54 6 L40 6 L40 28 Z" fill="{siren_r}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M16 20 Q18 12 26 11" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.7"/>""",
            "Siren bar, off.")
    picture(folder + "siren_on", 120, 64, f"""
<g stroke-width="5" stroke-linecap="round">
<line x1="14" y1="14" x2="22" y2="22" stroke="{siren_l}"/>
<line x1="4" y1="40" x2="16" y2="40" stroke="{siren_l}"/>
<line x1="106" y1="14" x2="98" y2="22" stroke="{siren_r}"/>
<line x1="116" y1="40" x2="104" y2="40" stroke="{siren_r}"/>
<line x1="60" y1="4" x2="60" y2="14" stroke="#ffe08a"/>
</g>
<rect x="24" y="54" width="72" height="8" rx="4" fill="{OUTLINE}"/>
<path d="M28 56 Q28 30 46 30 L60 30 L60 56 Z" fill="#ff8080" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M92 56 Q92 30 74 30 L60 30 L60 56 Z" fill="#8ab8ff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>""",
            "Siren bar, flashing.")
    wheel(folder + "wheel", "#2ec4b6", 34)


def corra_rig(folder="Characters/Corra/parts/"):
    rig = vehicle_rig("van", (-78, 34), (82, 34), (0, 104))
    rig.bone("siren", "body", -30, 72)
    add_shadow(rig)
    rig.slot("siren", "siren", "siren", siren=(folder + "siren", {"y": 14}), siren_on=(folder + "siren_on", {"y": 28}))
    rig.slot("body", "body", "body", body=folder + "body")
    add_wheels(rig, folder + "wheel")
    add_face(rig, "body", 62, 27, -38, eye_gap=21)
    return rig


def vehicle_anims(rig, frame, light_slot, light_on, light_off, extra_idle=None, extra_cheer=None, extra_drive=None):
    """Idle, cheer, react and drive of a wheeled vehicle whose frame bone is `frame`."""
    wheels = rig.wheels()
    d = 1.2
    idle = {
        "duration": d,
        "bones": {**idle_bob(frame, d),
                  "face": {"translate": keys([0, 0.3, 0.6], [[0, 0], [0, -1.5], [0, 0]])},
                  **eyes_scaled([1, 1]),
                  **{w: {"rotate": hold(0)} for w in wheels}},
        "slots": {**blink(d), "mouth": {"attachment": hold("smile")}, light_slot: {"attachment": hold(light_off)}},
    }
    if extra_idle:
        extra_idle(idle, d)
    d = 1.0
    cheer = {
        "duration": d,
        "bones": {**happy_hop(frame, d),
                  "face": {"translate": hold([0, 0])},
                  **eyes_scaled([1, 1]),
                  **{w: {"rotate": spin(d, -1)} for w in wheels}},
        "slots": {**both_eyes("closed"), "mouth": {"attachment": hold("cheer")},
                  light_slot: {"attachment": alternate(0.125, 8, light_on, light_off)}},
    }
    if extra_cheer:
        extra_cheer(cheer, d)
    d = 0.9
    react = {
        "duration": d,
        "bones": {frame: {"translate": keys([0, 0.12, 0.3, 0.9], [[0, 0], [-10, 14], [-14, 0], [-14, 0]], EASE_OUT),
                          "rotate": hold(0)},
                  "body": {"scale": keys([0, 0.12, 0.3, 0.5], [[1, 1], [0.94, 1.1], [1.06, 0.92], [1, 1]]),
                           "translate": hold([0, 0]),
                           "rotate": keys([0, 0.12, 0.45, 0.7, 0.9], [0, 5, -1, 1.5, 1.5])},
                  "face": {"translate": keys([0, 0.12], [[0, 0], [0, 4]])},
                  "eye_l": {"scale": keys([0, 0.12, 0.4], [[1, 1], [1.3, 1.3], [1.18, 1.18]])},
                  "eye_r": {"scale": keys([0, 0.12, 0.4], [[1, 1], [1.3, 1.3], [1.18, 1.18]])},
                  **{w: {"rotate": keys([0, 0.3], [0, 40], EASE_OUT)} for w in wheels}},
        "slots": {**both_eyes("eye"), "mouth": {"attachment": step_keys([0, 0.08], ["smile", "worry"])},
                  light_slot: {"attachment": hold(light_off)}},
    }
    d = 0.8
    drive = {
        "duration": d,
        "bones": {frame: {"translate": bounce(d, 3, 2),
                          "rotate": hold(0)},
                  "body": {"rotate": keys([0, d / 2, d], [0, 1.5, 0]), "translate": hold([0, 0]), "scale": hold([1, 1])},
                  "face": {"translate": hold([0, 0])},
                  **eyes_scaled([1, 1]),
                  **{w: {"rotate": spin(d, -2)} for w in wheels}},
        "slots": {**both_eyes("eye"), "mouth": {"attachment": hold("cheer")},
                  light_slot: {"attachment": alternate(d / 4, 4, light_on, light_off)}},
    }
    if extra_drive:
        extra_drive(drive, d)
    rig.anims.update({"idle": idle, "cheer": cheer, "react": react, "drive": drive})


def corra():
    corra_parts()
    rig = corra_rig()
    vehicle_anims(rig, "van", "siren", "siren_on", "siren")
    return rig


# ---- Dunmo -------------------------------------------------------------------------------

DUNMO = "#ff8a3d"
DUNMO_LIGHT = "#ffb27a"
DUNMO_DARK = "#e06a1f"


def dunmo_parts(folder="Characters/Dunmo/parts/", bit="#a7b0bf", bit_dark="#6b6f7a"):
    picture(folder + "body", 210, 80, f"""
<rect x="3" y="3" width="204" height="58" rx="14" fill="{DUNMO}" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="16" y="11" width="176" height="9" rx="4.5" fill="{DUNMO_LIGHT}"/>
<path d="M24 30 L44 50 M44 30 L64 50 M64 30 L84 50 M84 30 L104 50" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>
<path d="M24 30 L44 50 M44 30 L64 50 M64 30 L84 50 M84 30 L104 50" stroke="#ffd23f" stroke-width="3" stroke-linecap="round"/>
<rect x="3" y="54" width="204" height="24" rx="10" fill="#4a4d5c"/>""",
            "Truck bed with hazard stripes over a grey chassis.")
    picture(folder + "cab", 130, 150, f"""
<rect x="3" y="3" width="124" height="144" rx="26" fill="{DUNMO}" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M12 38 Q12 12 38 12 L92 12 Q118 12 118 38" fill="none" stroke="{DUNMO_LIGHT}" stroke-width="7" stroke-linecap="round"/>
<rect x="15" y="17" width="100" height="66" rx="18" fill="#dff4ff" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M26 28 L42 28 L28 48 Z" fill="#ffffff"/>
<path d="M3 118 L127 118 L127 121 Q127 147 101 147 L29 147 Q3 147 3 121 Z" fill="#4a4d5c"/>
<circle cx="112" cy="100" r="9" fill="#fff3b0" stroke="{OUTLINE}" stroke-width="4"/>""", "Cab with a big windscreen for the eyes.")
    picture(folder + "arm", 40, 130, f"""
<rect x="6" y="3" width="28" height="124" rx="14" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="13" y="14" width="6" height="96" rx="3" fill="#a7b0bf"/>
<circle cx="20" cy="112" r="7" fill="{DUNMO}" stroke="{OUTLINE}" stroke-width="3"/>""",
            "The drill arm; its foot (bottom) is the pivot on the bed.")
    for name, shift in (("drill", 0), ("drill_turn", 11)):
        stripes = "\n".join(
            f'<path d="M{8 + i * 4} {94 - i * 22 - shift} L{62 - i * 4} {82 - i * 22 - shift}" stroke="{bit_dark}" stroke-width="5" stroke-linecap="round"/>'
            for i in range(4) if 94 - i * 22 - shift > 14)
        picture(folder + name, 70, 110, f"""
<path d="M6 100 L35 6 L64 100 Z" fill="{bit}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
{stripes}
<rect x="4" y="96" width="62" height="12" rx="6" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="4"/>""",
                "Drill bit pointing up; two pictures with the spiral shifted make it turn.")
    wheel(folder + "wheel", DUNMO, 38)


def dunmo_rig(folder="Characters/Dunmo/parts/"):
    rig = vehicle_rig("truck", (-74, 38), (90, 38), (0, 52))
    rig.bone("cab", "body", 78)
    rig.bone("arm", "body", -84, 62, -28)
    rig.bone("drill", "arm", 0, 116, 4)
    add_shadow(rig, 1.05)
    rig.slot("arm", "arm", "arm", arm=(folder + "arm", {"y": 56}))
    rig.slot("drill", "drill", "drill", drill=(folder + "drill", {"y": 46}), drill_turn=(folder + "drill_turn", {"y": 46}))
    rig.slot("body", "body", "body", body=(folder + "body", {"x": -30, "y": 38}))
    rig.slot("wheel_back", "wheel_back", "wheel", wheel=folder + "wheel")
    rig.slot("cab", "cab", "cab", cab=(folder + "cab", {"y": 75}))
    rig.slot("wheel_front", "wheel_front", "wheel", wheel=folder + "wheel")
    add_face(rig, "cab", 0, 100, -50, eye_gap=24)
    return rig


def dunmo():
    dunmo_parts()
    rig = dunmo_rig()

    def drill_turns(anim, d):
        anim["slots"]["drill"] = {"attachment": alternate(0.1, int(d / 0.1 + 1e-6), "drill", "drill_turn")}

    def drill_still(anim, d):
        anim["slots"]["drill"] = {"attachment": hold("drill")}

    vehicle_anims(rig, "truck", "drill", "drill_turn", "drill")
    for name in ("cheer", "drive"):
        drill_turns(rig.anims[name], rig.anims[name]["duration"])
    for name in ("idle", "react"):
        drill_still(rig.anims[name], rig.anims[name]["duration"])
    rig.anims["cheer"]["bones"]["arm"] = {"rotate": keys([0, 0.4, 0.8, 1.0], [0, 14, 0, 0])}
    for name in ("idle", "react", "drive"):
        rig.anims[name]["bones"]["arm"] = {"rotate": hold(0)}
    return rig


# ---- Pipsa -------------------------------------------------------------------------------

PIPSA = "#ff8fb8"
PIPSA_LIGHT = "#ffc0d8"
PIPSA_DARK = "#e86f9c"


def pipsa_parts(folder="Characters/Pipsa/parts/"):
    picture(folder + "body", 160, 116, f"""
<path d="M10 84 Q6 40 40 20 Q80 -2 122 20 Q154 38 152 84 Q152 108 128 108 L34 108 Q10 108 10 84 Z" fill="{PIPSA}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M36 30 Q60 14 90 14" fill="none" stroke="{PIPSA_LIGHT}" stroke-width="8" stroke-linecap="round"/>
<path d="M68 34 Q94 20 120 32 Q140 44 140 62 Q140 70 132 70 L74 70 Q62 70 62 58 Q62 42 68 34 Z" fill="#dff4ff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M74 34 L86 32 L76 48 Z" fill="#ffffff"/>
<path d="M12 86 L150 86" stroke="{PIPSA_DARK}" stroke-width="6" stroke-linecap="round"/>
<circle cx="143" cy="76" r="7" fill="#fff3b0" stroke="{OUTLINE}" stroke-width="3"/>
<circle cx="30" cy="64" r="10" fill="#ffb3cf"/>""", "A tiny round car with a bubble window for the eyes.")
    picture(folder + "ring", 34, 30, f"""
<path d="M6 26 Q6 4 17 4 Q28 4 28 26" fill="none" stroke="{OUTLINE}" stroke-width="9" stroke-linecap="round"/>
<path d="M6 26 Q6 4 17 4 Q28 4 28 26" fill="none" stroke="#c9d1dc" stroke-width="4" stroke-linecap="round"/>""",
            "Tow ring on the roof, where a rope or a winch hooks on.")
    wheel(folder + "wheel", PIPSA, 22)


def pipsa_rig(folder="Characters/Pipsa/parts/"):
    rig = vehicle_rig("car", (-46, 22), (48, 22), (0, 72))
    rig.bone("ring", "body", 6, 58)
    add_shadow(rig, 0.6)
    rig.slot("ring", "ring", "ring", ring=(folder + "ring", {"y": 8}))
    rig.slot("body", "body", "body", body=folder + "body")
    add_wheels(rig, folder + "wheel")
    add_face(rig, "body", 26, 16, -36, eye_gap=21, tears=True, brows=True, mouth="smile")
    return rig


def pipsa():
    pipsa_parts()
    rig = pipsa_rig()
    wheels = ("wheel_back", "wheel_front")
    d = 1.0
    rig.anims["scared"] = {
        "duration": d,
        "bones": {
            **shivering("car", d, 3),
            **eyes_scaled([1, 1]),
            **{w: {"rotate": rock(d, 30)} for w in wheels},
        },
        "slots": face_with_brows(both_eyes("wide"), "cry", "worry", keys([0, 0.3, 0.8, 1.0], [0.3, 1, 1, 0.3])),
    }
    d = 1.0
    rig.anims["happy"] = {
        "duration": d,
        "bones": {
            **happy_hop("car", d, 36, 4),
            **eyes_scaled([1, 1]),
            **{w: {"rotate": spin(d, -1)} for w in wheels},
        },
        "slots": face_with_brows(both_eyes("closed"), "cheer"),
    }
    d = 1.4
    rig.anims["thanks"] = {
        "duration": d,
        "bones": {
            "car": {"translate": bounce(d, 20),
                    "rotate": rock(d, 6)},
            "body": {"scale": keys([0, 0.35, 0.7, 1.05, 1.4], [[1, 1], [0.96, 1.05], [1.05, 0.95], [0.96, 1.05], [1, 1]]),
                     "translate": hold([0, 0]), "rotate": hold(0)},
            **eyes_scaled([1, 1]),
            **{w: {"rotate": hold(0)} for w in wheels},
        },
        "slots": face_with_brows({"eye_l": {"attachment": step_keys([0, 0.7, 0.8], ["eye", "closed", "eye"])},
                                  "eye_r": {"attachment": hold("closed")}}, "smile"),
    }
    d = 1.2
    rig.anims["idle"] = {
        "duration": d,
        "bones": {**idle_bob("car", d, 3),
                  **eyes_scaled([1, 1]),
                  **{w: {"rotate": hold(0)} for w in wheels}},
        "slots": face_with_brows(blink(d), "smile"),
    }
    return rig


# ---- Rello -------------------------------------------------------------------------------

RELLO = "#c9d1dc"
RELLO_DARK = "#9aa5b5"
RELLO_BLUE = "#3d8bfd"


def rello_parts(folder="Characters/Rello/parts/"):
    picture(folder + "base", 120, 44, f"""
<rect x="4" y="6" width="112" height="34" rx="17" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="5"/>
<circle cx="26" cy="23" r="8" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="3"/>
<circle cx="60" cy="23" r="8" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="3"/>
<circle cx="94" cy="23" r="8" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="3"/>""", "Tracks the robot rolls on.")
    picture(folder + "body", 130, 110, f"""
<rect x="4" y="4" width="122" height="102" rx="34" fill="{RELLO}" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M20 30 Q30 14 56 12" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>
<rect x="32" y="38" width="66" height="44" rx="12" fill="{RELLO_BLUE}" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="50" cy="60" r="6" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="3"/>
<circle cx="80" cy="60" r="6" fill="#7ce08a" stroke="{OUTLINE}" stroke-width="3"/>""", "Round body with a blue panel.")
    picture(folder + "head", 130, 96, f"""
<path d="M8 86 Q4 8 65 6 Q126 8 122 86 Q122 92 114 92 L16 92 Q8 92 8 86 Z" fill="{RELLO}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<rect x="18" y="26" width="94" height="56" rx="22" fill="#dff4ff" stroke="{RELLO_BLUE}" stroke-width="6"/>
<path d="M26 20 Q40 10 60 10" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>
<circle cx="6" cy="58" r="8" fill="{RELLO_BLUE}" stroke="{OUTLINE}" stroke-width="3"/>
<circle cx="124" cy="58" r="8" fill="{RELLO_BLUE}" stroke="{OUTLINE}" stroke-width="3"/>""", "Dome head with a screen face.")
    picture(folder + "antenna", 26, 54, f"""
<path d="M13 52 L13 18" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>
<circle cx="13" cy="13" r="10" fill="{RELLO_BLUE}" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="10" cy="10" r="3" fill="#ffffff"/>""")
    picture(folder + "arm", 34, 84, f"""
<rect x="6" y="4" width="22" height="64" rx="11" fill="{RELLO_DARK}" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="17" cy="70" r="12" fill="{RELLO_BLUE}" stroke="{OUTLINE}" stroke-width="4"/>""",
            "An arm hanging from the shoulder (top) with a round hand.")
    picture(folder + "spanner", 40, 100, f"""
<path d="M20 96 L20 30" stroke="{OUTLINE}" stroke-width="16" stroke-linecap="round"/>
<path d="M20 96 L20 30" stroke="#a7b0bf" stroke-width="8" stroke-linecap="round"/>
<path d="M6 30 Q2 6 20 4 Q38 6 34 30 L28 30 L28 14 L12 14 L12 30 Z" fill="#a7b0bf" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>""",
            "A spanner, held at its bottom end.")


def rello_rig(folder="Characters/Rello/parts/"):
    rig = Rig()
    rig.bone("root")
    rig.bone("robot", "root")
    rig.bone("base", "robot", 0, 22)
    rig.bone("body", "robot", 0, 96)
    rig.bone("head", "body", 0, 88)
    rig.bone("antenna", "head", 0, 44)
    rig.bone("arm_l", "body", -62, 30, -15)
    rig.bone("arm_r", "body", 62, 30, 15)
    rig.bone("spanner", "arm_r", 0, -72, -60)
    add_shadow(rig, 0.6)
    rig.slot("arm_l", "arm_l", "arm", arm=(folder + "arm", {"y": -34}))
    rig.slot("base", "base", "base", base=folder + "base")
    rig.slot("body", "body", "body", body=folder + "body")
    rig.slot("antenna", "antenna", "antenna", antenna=(folder + "antenna", {"y": 24}))
    rig.slot("head", "head", "head", head=(folder + "head", {"y": 4}))
    rig.slot("spanner", "spanner", "spanner", spanner=(folder + "spanner", {"y": 38}))
    rig.slot("arm_r", "arm_r", "arm", arm=(folder + "arm", {"y": -34}))
    add_face(rig, "head", 0, 12, -22, eye_gap=22)
    return rig


def rello():
    rello_parts()
    rig = rello_rig()
    d = 1.4
    rig.anims["idle"] = {
        "duration": d,
        "bones": {
            **idle_bob("robot", d, 3, 0.02),
            "head": {"rotate": keys([0, 0.35, 1.05, 1.4], [0, 4, -4, 0])},
            "antenna": {"rotate": keys([0, 0.35, 1.05, 1.4], [0, -12, 12, 0])},
            "arm_l": {"rotate": keys([0, 0.7, 1.4], [0, 6, 0])},
            "arm_r": {"rotate": keys([0, 0.7, 1.4], [0, -6, 0])},
            "spanner": {"rotate": hold(0)},
        },
        "slots": {**blink(d, 1.1), "mouth": {"attachment": hold("smile")}},
    }
    d = 1.0
    rig.anims["cheer"] = {
        "duration": d,
        "bones": {
            "robot": {**hop(d, 50), "rotate": keys([0, 0.35, 0.7, 1.0], [0, 5, -3, 0])},
            "body": {**squash_keys(d), "translate": hold([0, 0]), "rotate": hold(0)},
            "head": {"rotate": keys([0, 0.35, 0.7, 1.0], [0, -6, 6, 0])},
            "antenna": {"rotate": keys([0, 0.2, 0.45, 0.7, 1.0], [0, 25, -25, 15, 0])},
            "arm_l": {"rotate": keys([0, 0.2, 0.45, 0.7, 1.0], [0, -150, -130, -150, 0])},
            "arm_r": {"rotate": keys([0, 0.2, 0.45, 0.7, 1.0], [0, 150, 130, 150, 0])},
            "spanner": {"rotate": keys([0, 0.2, 0.45, 0.7, 1.0], [0, 30, -20, 30, 0])},
        },
        "slots": {**both_eyes("closed"), "mouth": {"attachment": hold("cheer")}},
    }
    return rello_excited(rig)


def rello_excited(rig):
    """Rello's "excited": two quick jumps with the spanner waved high (a loop of 1.2 s)."""
    d = 1.2
    rig.anims["excited"] = {
        "duration": d,
        "bones": {
            "robot": {"translate": [
                {"time": 0, "value": [0, 0], "curve": EASE_OUT}, {"time": 0.25, "value": [0, 44], "curve": EASE_IN},
                {"time": 0.5, "value": [0, 0]}, {"time": 0.6, "value": [0, 0], "curve": EASE_OUT},
                {"time": 0.85, "value": [0, 44], "curve": EASE_IN}, {"time": 1.1, "value": [0, 0]},
                {"time": d, "value": [0, 0]}],
                "rotate": keys([0, 0.25, 0.5, 0.85, 1.1, d], [0, 6, 0, -6, 0, 0])},
            "body": {"scale": keys([0, 0.1, 0.25, 0.5, 0.55, 0.7, 0.85, 1.1, 1.15, d],
                                   [[1, 1], [1.08, 0.9], [0.95, 1.06], [1.08, 0.9], [1, 1], [1.08, 0.9],
                                    [0.95, 1.06], [1.08, 0.9], [1, 1], [1, 1]]),
                     "translate": hold([0, 0]), "rotate": hold(0)},
            "head": {"rotate": keys([0, 0.3, 0.9, d], [0, 8, -8, 0])},
            "antenna": {"rotate": keys([0, 0.15, 0.45, 0.75, 1.05, d], [0, 30, -30, 30, -30, 0])},
            "arm_l": {"rotate": keys([0, 0.2, 0.6, 1.0, d], [0, -160, -120, -160, 0])},
            "arm_r": {"rotate": keys([0, 0.2, 0.6, 1.0, d], [0, 160, 120, 160, 0])},
            "spanner": {"rotate": keys([0, 0.3, 0.6, 0.9, d], [0, 40, -30, 40, 0])},
        },
        "slots": {**both_eyes("closed"), "mouth": {"attachment": hold("cheer")}},
    }
    return rig


# ---- Sleepy faces (the habit line's bedtime and wake-up games) ---------------------------


def sleepy_face_parts():
    """Half-shut eyes, a yawn, a sleeping mouth and floating z's, for every face."""
    picture(C + "eye_sleepy", 40, 46, f"""
<path d="M4 26 Q4 44 20 44 Q36 44 36 26 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<circle cx="22" cy="33" r="7" fill="{OUTLINE}"/>
<path d="M2 26 L38 26" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"/>""",
            "A drowsy eye: the lid half down.")
    picture(C + "mouth_yawn", 44, 52, f"""
<ellipse cx="22" cy="26" rx="17" ry="22" fill="#5a1f2b" stroke="{OUTLINE}" stroke-width="5"/>
<ellipse cx="22" cy="38" rx="10" ry="7" fill="#ff7a8a"/>""", "A big round yawn.")
    picture(C + "mouth_sleep", 30, 22, f"""
<ellipse cx="15" cy="11" rx="8" ry="7" fill="#5a1f2b" stroke="{OUTLINE}" stroke-width="4"/>""",
            "A small round sleeping mouth.")
    z = "M0 0 L16 0 L0 16 L16 16"
    picture(C + "zzz", 80, 90, f"""
<path transform="translate(8 60) scale(1.2)" d="{z}" fill="none" stroke="{OUTLINE}" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>
<path transform="translate(8 60) scale(1.2)" d="{z}" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>
<path transform="translate(36 34) scale(1)" d="{z}" fill="none" stroke="{OUTLINE}" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>
<path transform="translate(36 34) scale(1)" d="{z}" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>
<path transform="translate(58 10) scale(0.8)" d="{z}" fill="none" stroke="{OUTLINE}" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>
<path transform="translate(58 10) scale(0.8)" d="{z}" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>""",
            "Three z's drifting up: a sleeping sign, not a word.")


def add_sleepy(rig, zzz_x=40, zzz_y=70):
    """Adds the sleepy eyes, the yawn and sleeping mouths and a z slot (hidden) to a face."""
    for eye in ("eye_l", "eye_r"):
        rig.attachments[eye]["sleepy"] = {"image": C + "eye_sleepy", "width": 40, "height": 46}
        # Waking up opens the eyes wide; hand-drawn faces may not have that picture yet.
        rig.attachments[eye].setdefault("wide", {"image": C + "eye_wide", "width": 44, "height": 50})
    rig.attachments["mouth"]["yawn"] = {"image": C + "mouth_yawn", "y": -8, "width": 44, "height": 52}
    rig.attachments["mouth"]["sleep"] = {"image": C + "mouth_sleep", "width": 30, "height": 22}
    rig.bone("zzz", "face", zzz_x, zzz_y)
    rig.slot("zzz", "zzz", "zzz", color="#ffffff00", zzz=C + "zzz")
    return rig


def habit_anims(rig, frame):
    """Everyday animations of a character whose frame bone is `frame`: rest (awake and calm,
    wheels and rotors still), yawn, doze (falling asleep), asleep, stir, wake, awake, wash
    (giggling under the water), gulp (drinking fuel) and full (a happy, fuelled bounce). The rig
    needs add_sleepy first."""
    wheels = rig.wheels()
    still = {w: {"rotate": hold(0)} for w in wheels}
    eyes = lambda times, values: {e: {"attachment": step_keys(times, values)} for e in ("eye_l", "eye_r")}  # noqa: E731
    d = 2.0
    rig.anims["rest"] = {
        "duration": d,
        "bones": {frame: {"translate": hold([0, 0]), "rotate": hold(0)},
                  "body": {"scale": keys([0, d / 2, d], [[1, 1], [1.015, 0.985], [1, 1]]),
                           "translate": hold([0, 0]), "rotate": hold(0)},
                  "face": {"translate": keys([0, 0.6, 1.4, d], [[0, 0], [2, 0], [-2, 0], [0, 0]])},
                  **still},
        "slots": {**eyes([0, 1.5, 1.62], ["eye", "closed", "eye"]), "mouth": {"attachment": hold("smile")},
                  "zzz": {"alpha": hold(0)}},
    }
    d = 1.8
    rig.anims["yawn"] = {
        "duration": d,
        "bones": {frame: {"translate": hold([0, 0]), "rotate": keys([0, 0.5, 1.2, d], [0, -3, -3, 0])},
                  "body": {"scale": keys([0, 0.5, 1.2, 1.5, d], [[1, 1], [0.96, 1.1], [0.97, 1.08], [1.02, 0.98], [1, 1]]),
                           "translate": hold([0, 0]), "rotate": hold(0)},
                  "face": {"translate": keys([0, 0.5, 1.2, d], [[0, 0], [0, 4], [0, 4], [0, 0]])},
                  **still},
        "slots": {**eyes([0, 0.3, 1.3], ["sleepy", "closed", "sleepy"]),
                  "mouth": {"attachment": step_keys([0, 0.3, 1.3], ["smile", "yawn", "smile"])},
                  "zzz": {"alpha": hold(0)}},
    }
    d = 1.6
    rig.anims["doze"] = {
        "duration": d,
        "bones": {frame: {"translate": keys([0, 1.2, d], [[0, 0], [0, -6], [0, -6]]),
                          "rotate": keys([0, 1.2, d], [0, 2, 2])},
                  "body": {"scale": keys([0, 0.6, 1.2, d], [[1, 1], [1.02, 0.98], [1.03, 0.97], [1.03, 0.97]]),
                           "translate": hold([0, 0]), "rotate": hold(0)},
                  "face": {"translate": keys([0, 1.2], [[0, 0], [0, -3]])},
                  **still},
        "slots": {**eyes([0, 0.3, 0.9], ["eye", "sleepy", "closed"]),
                  "mouth": {"attachment": step_keys([0, 0.9], ["smile", "sleep"])},
                  "zzz": {"alpha": keys([0, 1.1, d], [0, 0, 0.6])}},
    }
    d = 2.4
    rig.anims["asleep"] = {
        "duration": d,
        "bones": {frame: {"translate": hold([0, -6]), "rotate": hold(2)},
                  "body": {"scale": keys([0, d / 2, d], [[1.03, 0.97], [0.99, 1.02], [1.03, 0.97]]),
                           "translate": hold([0, 0]), "rotate": hold(0)},
                  "face": {"translate": hold([0, -3])},
                  "zzz": {"translate": keys([0, d], [[-10, -14], [18, 26]], None),
                          "scale": keys([0, d], [[0.7, 0.7], [1.1, 1.1]], None)},
                  **still},
        "slots": {**both_eyes("closed"), "mouth": {"attachment": hold("sleep")},
                  "zzz": {"alpha": keys([0, 0.5, 1.8, d], [0, 1, 1, 0])}},
    }
    d = 0.8
    rig.anims["stir"] = {
        "duration": d,
        "bones": {frame: {"translate": keys(quarters(d), [[0, -4], [3, -2], [0, -4], [-3, -2], [0, -4]]),
                          "rotate": rock(d, 4)},
                  "body": {"scale": keys([0, d / 2, d], [[1, 1], [1.04, 0.96], [1, 1]]),
                           "translate": hold([0, 0]), "rotate": hold(0)},
                  "face": {"translate": hold([0, 0])},
                  **still},
        "slots": {**eyes([0, 0.4], ["closed", "sleepy"]), "mouth": {"attachment": hold("worry")},
                  "zzz": {"alpha": hold(0)}},
    }
    d = 1.2
    rig.anims["wake"] = {
        "duration": d,
        "bones": {frame: {"translate": [{"time": 0, "value": [0, -6], "curve": EASE_OUT},
                                        {"time": 0.45, "value": [0, 40], "curve": EASE_IN},
                                        {"time": 0.8, "value": [0, 0]}, {"time": d, "value": [0, 0]}],
                          "rotate": keys([0, 0.45, 0.8], [2, -4, 0])},
                  "body": {"scale": keys([0, 0.15, 0.45, 0.8, 0.95, d], [[1.03, 0.97], [1.08, 0.9], [0.94, 1.1], [1.08, 0.92], [1, 1], [1, 1]]),
                           "translate": hold([0, 0]), "rotate": hold(0)},
                  "face": {"translate": keys([0, 0.3], [[0, -3], [0, 2]])},
                  **{w: {"rotate": spin(d, -1)} for w in wheels}},
        "slots": {**eyes([0, 0.15, 0.8], ["closed", "wide", "eye"]),
                  "mouth": {"attachment": step_keys([0, 0.15], ["sleep", "cheer"])},
                  "zzz": {"alpha": hold(0)}},
    }
    d = 1.2
    rig.anims["awake"] = {
        "duration": d,
        "bones": {frame: {"translate": bounce(d, 14),
                          "rotate": rock(d, 2)},
                  "body": {"scale": keys([0, 0.3, 0.6, 0.9, d], [[1, 1], [0.97, 1.04], [1.04, 0.96], [0.97, 1.04], [1, 1]]),
                           "translate": hold([0, 0]), "rotate": hold(0)},
                  "face": {"translate": hold([0, 0])},
                  **still},
        "slots": {**eyes([0, 0.9, 1.0], ["eye", "closed", "eye"]), "mouth": {"attachment": hold("cheer")},
                  "zzz": {"alpha": hold(0)}},
    }
    d = 0.9
    rig.anims["wash"] = {
        "duration": d,
        "bones": {frame: {"translate": hold([0, 0]), "rotate": keys([0, d / 4, 3 * d / 4, d], [0, 1.5, -1.5, 0])},
                  "body": {"scale": keys(quarters(d), [[1, 1], [1.03, 0.97], [1, 1], [0.98, 1.03], [1, 1]]),
                           "translate": keys(quarters(d), [[0, 0], [-3, 0], [0, 0], [3, 0], [0, 0]]),
                           "rotate": hold(0)},
                  "face": {"translate": keys([0, d / 2, d], [[0, 0], [0, 2], [0, 0]])},
                  **still},
        "slots": {**both_eyes("closed"), "mouth": {"attachment": hold("cheer")}, "zzz": {"alpha": hold(0)}},
    }
    d = 0.8
    rig.anims["gulp"] = {
        "duration": d,
        "bones": {frame: {"translate": hold([0, 0]), "rotate": hold(0)},
                  "body": {"scale": keys([0, 0.2, 0.4, 0.6, d], [[1, 1], [1.04, 0.96], [1, 1], [0.98, 1.03], [1, 1]]),
                           "translate": hold([0, 0]), "rotate": hold(0)},
                  "face": {"translate": keys([0, 0.2, 0.4, d], [[0, 0], [0, -2], [0, 0], [0, 0]])},
                  **still},
        "slots": {**eyes([0, 0.5, 0.6], ["closed", "eye", "closed"]), "mouth": {"attachment": hold("smile")},
                  "zzz": {"alpha": hold(0)}},
    }
    d = 1.0
    rig.anims["full"] = {
        "duration": d,
        "bones": {frame: {**hop(d, 30), "rotate": keys([0, 0.3, 0.6, 0.9], [0, -3, 3, 0])},
                  "body": {**squash_keys(d), "translate": hold([0, 0]), "rotate": hold(0)},
                  "face": {"translate": hold([0, 0])},
                  **{w: {"rotate": spin(d, -1)} for w in wheels}},
        "slots": {**both_eyes("closed"), "mouth": {"attachment": hold("cheer")}, "zzz": {"alpha": hold(0)}},
    }
    return rig


# ---- The town cars (habit line): Vimi the bus, Ponto the jeep, Ruva the racer, Olla the
# ice-cream van -------------------------------------------------------------------------------

TOWN_CARS = {
    # key: (main, light, dark)
    "vimi": ("#4fb3ff", "#9ad5ff", "#2f8fd8"),
    "ponto": ("#34c27a", "#7ee0aa", "#1f9a5c"),
    "ruva": ("#ff5a5a", "#ff9a9a", "#d93f3f"),
    "olla": ("#b48cff", "#d6c2ff", "#8f66e6"),
    # Fira the fire engine (the colour game's second red vehicle).
    "fira": ("#f03c3c", "#ff8a80", "#c22626"),
}


def town_car_parts(key):
    main, light, dark = TOWN_CARS[key]
    folder = f"Characters/{key.title()}/parts/"
    glass = "#dff4ff"
    picture(folder + "lamp", 22, 22, f"""
<circle cx="11" cy="11" r="8" fill="#fff3b0" stroke="{OUTLINE}" stroke-width="3"/>""", "Headlight, off.")
    picture(folder + "lamp_on", 60, 40, f"""
<path d="M34 8 L56 2 M36 20 L58 20 M34 32 L56 38" stroke="#ffe066" stroke-width="5" stroke-linecap="round"/>
<circle cx="20" cy="20" r="11" fill="#ffe066" stroke="{OUTLINE}" stroke-width="3"/>""", "Headlight, flashing.")
    if key == "vimi":
        wheel(folder + "wheel", main, 34)
        picture(folder + "body", 310, 156, f"""
<rect x="4" y="4" width="302" height="136" rx="30" fill="{main}" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M24 16 L230 16" stroke="{light}" stroke-width="7" stroke-linecap="round"/>
<rect x="22" y="28" width="50" height="46" rx="12" fill="{glass}" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="84" y="28" width="50" height="46" rx="12" fill="{glass}" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="146" y="28" width="44" height="86" rx="10" fill="{light}" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M168 32 L168 110" stroke="{OUTLINE}" stroke-width="3"/>
<rect x="202" y="22" width="96" height="62" rx="18" fill="{glass}" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M214 30 L228 30 L216 48 Z" fill="#ffffff"/>
<rect x="4" y="90" width="142" height="14" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>
<rect x="4" y="122" width="302" height="30" rx="12" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="4"/>""",
                "A little bus: two passenger windows, a door and a big windscreen for the eyes.")
    elif key == "ponto":
        wheel(folder + "wheel", "#ffd23f", 36)
        picture(folder + "spare", 62, 62, f"""
<circle cx="31" cy="31" r="27" fill="{OUTLINE}"/>
<circle cx="31" cy="31" r="17" fill="#4a4d5c"/>
<circle cx="31" cy="31" r="9" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="3"/>""", "The spare wheel on the back.")
        picture(folder + "body", 280, 160, f"""
<path d="M40 10 L70 10 L70 60 L40 60 Z" fill="none" stroke="{OUTLINE}" stroke-width="14" stroke-linejoin="round"/>
<path d="M40 10 L70 10 L70 60 L40 60 Z" fill="none" stroke="#6b6f7a" stroke-width="6" stroke-linejoin="round"/>
<path d="M150 58 L168 12 Q172 6 180 6 L238 6 Q246 6 248 14 L262 58 Z" fill="{glass}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M178 16 L192 16 L182 34 Z" fill="#ffffff"/>
<path d="M8 62 Q8 56 16 56 L266 56 Q274 56 274 64 L274 126 Q274 140 260 140 L20 140 Q6 140 6 126 Z" fill="{main}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M20 70 L180 70" stroke="{light}" stroke-width="7" stroke-linecap="round"/>
<path d="M30 140 Q30 100 72 100 Q114 100 114 140 M166 140 Q166 100 208 100 Q250 100 250 140" fill="{dark}" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="124" y="84" width="26" height="8" rx="4" fill="{OUTLINE}"/>
<rect x="6" y="132" width="268" height="24" rx="10" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="4"/>""",
                "A jeep: an open top with a roll bar, mud arches and a sloped windscreen for the eyes.")
    elif key == "ruva":
        wheel(folder + "wheel", main, 32)
        picture(folder + "body", 290, 124, f"""
<path d="M12 54 L12 30 L44 30 L50 50 Z" fill="{dark}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M8 88 Q8 58 40 54 L92 50 Q128 14 176 12 Q214 12 236 46 L262 60 Q284 70 284 92 Q284 112 262 112 L28 112 Q8 112 8 92 Z" fill="{main}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M112 48 Q138 24 176 22 Q206 22 224 48 Z" fill="{glass}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M136 32 L150 30 L140 44 Z" fill="#ffffff"/>
<path d="M30 66 L250 66" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>
<path d="M30 66 L250 66" stroke="{light}" stroke-width="3" stroke-linecap="round"/>
<rect x="8" y="98" width="276" height="22" rx="10" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="4"/>""",
                "A low, round racer with a white stripe, a spoiler and a bubble windscreen for the eyes.")
    elif key == "fira":
        wheel(folder + "wheel", "#ffd23f", 34)
        picture(folder + "body", 320, 170, f"""
<rect x="22" y="4" width="200" height="22" rx="8" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M42 8 L42 22 M72 8 L72 22 M102 8 L102 22 M132 8 L132 22 M162 8 L162 22 M192 8 L192 22" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="30" y="26" width="12" height="22" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="3"/>
<rect x="190" y="26" width="12" height="22" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="3"/>
<path d="M6 60 Q6 46 20 46 L214 46 L214 148 L20 148 Q6 148 6 134 Z" fill="{main}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M214 30 L270 30 Q286 30 294 46 L312 92 Q316 102 316 112 L316 134 Q316 148 302 148 L214 148 Z" fill="{main}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M20 58 L200 58" stroke="{light}" stroke-width="7" stroke-linecap="round"/>
<rect x="6" y="96" width="208" height="14" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>
<rect x="26" y="62" width="56" height="30" rx="6" fill="{dark}" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="98" y="62" width="56" height="30" rx="6" fill="{dark}" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="184" cy="78" r="15" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="184" cy="78" r="6" fill="#6b6f7a"/>
<path d="M226 40 L268 40 Q278 40 284 50 L300 90 L226 90 Z" fill="{glass}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M236 46 L250 46 L238 64 Z" fill="#ffffff"/>
<rect x="6" y="130" width="310" height="26" rx="10" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="4"/>""",
                "A fire engine: a ladder on the roof, a hose reel, a white stripe and a windscreen for the eyes.")
    else:
        wheel(folder + "wheel", main, 34)
        picture(folder + "body", 280, 170, f"""
<path d="M6 26 Q6 8 24 8 L196 8 Q214 8 224 24 L262 84 Q272 98 272 114 L272 146 Q272 160 258 160 L20 160 Q6 160 6 146 Z" fill="{main}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M20 20 L180 20" stroke="{light}" stroke-width="7" stroke-linecap="round"/>
<rect x="24" y="40" width="104" height="60" rx="10" fill="#fff3e0" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M18 40 L134 40 L130 56 Q118 64 107 56 Q95 64 83 56 Q71 64 59 56 Q47 64 35 56 Q24 64 22 56 Z" fill="#ff8fb8" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M47 40 L47 56 M71 40 L71 56 M95 40 L95 56 M119 40 L119 56" stroke="#ffffff" stroke-width="6"/>
<circle cx="56" cy="84" r="7" fill="#ff8fb8"/><circle cx="78" cy="80" r="7" fill="#7ce08a"/><circle cx="100" cy="84" r="7" fill="#ffd23f"/>
<path d="M160 22 L196 22 Q208 22 214 32 L244 84 L160 84 Z" fill="{glass}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M170 30 L184 30 L172 48 Z" fill="#ffffff"/>
<rect x="6" y="140" width="266" height="26" rx="10" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="4"/>""",
                "An ice-cream van: a serving hatch with a striped awning and a windscreen for the eyes.")
        picture(folder + "cone", 64, 96, f"""
<path d="M14 44 L32 92 L50 44 Z" fill="#f2b266" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M20 52 L42 74 M44 52 L24 76" stroke="#c9843d" stroke-width="3"/>
<circle cx="32" cy="30" r="24" fill="#ffd1e3" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M14 40 Q22 32 32 40 Q42 32 50 40" fill="none" stroke="#ff8fb8" stroke-width="4" stroke-linecap="round"/>
<circle cx="32" cy="6" r="6" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="3"/>""",
                "A big ice-cream cone on the roof.")


def town_car_rig(key):
    folder = f"Characters/{key.title()}/parts/"
    # Wheel positions, body height and the face on the windscreen, per car.
    layout = {
        "vimi": dict(wb=(-98, 34), wf=(100, 34), body=(0, 100), face=(94, 24), mouth=-48, gap=22, lamp=(146, -30)),
        "ponto": dict(wb=(-66, 36), wf=(72, 36), body=(0, 96), face=(72, 38), mouth=-66, gap=22, lamp=(128, -6)),
        "ruva": dict(wb=(-86, 32), wf=(88, 32), body=(0, 80), face=(28, 22), mouth=-34, gap=21, lamp=(134, -6)),
        "olla": dict(wb=(-84, 34), wf=(90, 34), body=(0, 108), face=(72, 30), mouth=-54, gap=21, lamp=(126, -36)),
        "fira": dict(wb=(-96, 34), wf=(104, 34), body=(0, 104), face=(104, 20), mouth=-36, gap=19, lamp=(84, 62)),
    }[key]
    rig = vehicle_rig("car", layout["wb"], layout["wf"], layout["body"])
    rig.bone("lamp", "body", *layout["lamp"])
    add_shadow(rig, 1.15)
    if key == "ponto":
        rig.bone("spare", "body", -142, 4)
        rig.slot("spare", "spare", "spare", spare=folder + "spare")
    if key == "olla":
        rig.bone("top", "body", -30, 80)
        rig.slot("top", "top", "cone", cone=(folder + "cone", {"y": 44}))
    rig.slot("body", "body", "body", body=folder + "body")
    add_wheels(rig, folder + "wheel")
    rig.slot("lamp", "lamp", "lamp", lamp=folder + "lamp", lamp_on=(folder + "lamp_on", {"x": 12}))
    add_face(rig, "body", *layout["face"], layout["mouth"], eye_gap=layout["gap"])
    return rig


def town_car(key):
    """One of the town cars with idle, cheer, react and drive."""
    town_car_parts(key)
    rig = town_car_rig(key)
    vehicle_anims(rig, "car", "lamp", "lamp_on", "lamp")
    return rig


# ---- Thief -------------------------------------------------------------------------------

THIEF = "#8d93b8"
THIEF_LIGHT = "#b8bddb"
THIEF_DARK = "#6c7196"


def thief_parts(folder="Characters/Thief/parts/"):
    picture(folder + "body", 132, 86, f"""
<path d="M8 62 Q6 30 34 18 Q66 4 100 16 Q126 28 124 62 Q124 80 106 80 L26 80 Q8 80 8 62 Z" fill="{THIEF}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M30 26 Q52 12 78 12" fill="none" stroke="{THIEF_LIGHT}" stroke-width="7" stroke-linecap="round"/>
<path d="M10 64 L122 64" stroke="{THIEF_DARK}" stroke-width="6" stroke-linecap="round"/>
<circle cx="116" cy="54" r="6" fill="#fff3b0" stroke="{OUTLINE}" stroke-width="3"/>
<circle cx="22" cy="50" r="7" fill="#c9cde6"/>""", "A small round car in slate lilac: the cheeky thief.")
    picture(folder + "mask", 96, 40, f"""
<path d="M6 20 Q6 6 22 6 L74 6 Q90 6 90 20 Q90 34 74 34 L58 34 Q48 26 38 34 L22 34 Q6 34 6 20 Z" fill="{OUTLINE}"/>
<path d="M2 16 L-2 10 M94 16 L98 10" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>""",
            "The bandit mask across his window; the eyes sit in it.")
    picture(folder + "beanie", 64, 40, f"""
<path d="M6 34 Q6 6 32 6 Q58 6 58 34 Z" fill="#ff6b6b" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M12 22 L52 22" stroke="#ffffff" stroke-width="6"/>
<circle cx="32" cy="6" r="6" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>
<rect x="3" y="30" width="58" height="8" rx="4" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>""",
            "A striped woolly hat on his roof.")
    picture(folder + "sweat", 20, 28, f"""
<path d="M10 2 Q2 14 4 20 Q6 26 10 26 Q14 26 16 20 Q18 14 10 2 Z" fill="#7fd3ff" stroke="{OUTLINE}" stroke-width="3"/>""",
            "A sweat drop: caught!")
    picture(folder + "grin", 44, 22, f"""
<path d="M5 5 Q22 12 39 5 Q36 19 22 19 Q8 19 5 5 Z" fill="#5a1f2b" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M12 7 L32 7" stroke="#ffffff" stroke-width="3"/>""", "A cheeky toothy grin.")
    wheel(folder + "wheel", THIEF_DARK, 20)


def thief_rig(folder="Characters/Thief/parts/"):
    """The origin is the middle of the car, where the spot must land to catch him."""
    rig = vehicle_rig("car", (-36, 20), (36, 20), (0, 52), at=(0, -42))
    rig.bone("beanie", "body", -6, 36)
    rig.bone("sweat", "body", -50, 34)
    add_shadow(rig, 0.5, y=-40)
    rig.slot("beanie", "beanie", "beanie", beanie=(folder + "beanie", {"y": 12}))
    rig.slot("body", "body", "body", body=folder + "body")
    add_wheels(rig, folder + "wheel")
    rig.bone("mask", "body", 18, 8)
    rig.slot("mask", "mask", "mask", mask=folder + "mask")
    rig.bone("face", "body", 18, 8)
    rig.bone("eye_l", "face", -20)
    rig.bone("eye_r", "face", 20)
    rig.bone("mouth", "face", 0, -26)
    eyes = {"eye": (C + "eye", {"scaleX": 0.62, "scaleY": 0.62}),
            "wide": (C + "eye_wide", {"scaleX": 0.62, "scaleY": 0.62}),
            "closed": (C + "eye_closed", {"scaleX": 0.62, "scaleY": 0.62})}
    rig.slot("eye_l", "eye_l", "eye", **eyes)
    rig.slot("eye_r", "eye_r", "eye", **eyes)
    rig.slot("mouth", "mouth", "grin", grin=(folder + "grin", {}),
             worry=(C + "mouth_worry", {"scaleX": 0.7, "scaleY": 0.7}))
    rig.slot("sweat", "sweat", "sweat", color="#ffffff00", sweat=folder + "sweat")
    return rig


def thief():
    """The thief: "peek" (leans out, looks left and right) and "caught" (jumps, sweats)."""
    thief_parts()
    rig = thief_rig()
    wheels = ("wheel_back", "wheel_front")
    d = 1.6
    look = [[1, 1], [1, 1], [-1, 1], [-1, 1], [1, 1]]
    rig.anims["peek"] = {
        "duration": d,
        "bones": {
            "car": {"translate": keys([0, 0.4, 0.8, 1.2, d], [[0, 0], [-6, 2], [0, 0], [6, 2], [0, 0]]),
                    "rotate": rock(d, 4)},
            "body": {**bob(d, 2, 0.03), "rotate": hold(0)},
            "eye_l": {"scale": keys([0, 0.5, 0.6, 1.3, 1.4], look, None)},
            "eye_r": {"scale": keys([0, 0.5, 0.6, 1.3, 1.4], look, None)},
            "beanie": {"rotate": keys([0, 0.4, 1.2, d], [0, -6, 6, 0])},
            **{w: {"rotate": keys([0, 0.4, 1.2, d], [0, 20, -20, 0])} for w in wheels},
        },
        "slots": {**blink(d, 1.0), "mouth": {"attachment": hold("grin")}, "sweat": {"alpha": hold(0)}},
    }
    d = 0.8
    rig.anims["caught"] = {
        "duration": d,
        "bones": {
            "car": {"translate": bounce(d, 16, 6),
                    "rotate": keys([0, 0.1, 0.2, 0.3, 0.4, d], [0, 5, -5, 4, -4, 0])},
            "body": {"scale": keys([0, 0.2, 0.4, d], [[1, 1], [0.94, 1.08], [1.06, 0.92], [1, 1]]),
                     "translate": hold([0, 0]), "rotate": hold(0)},
            **eyes_scaled([1.15, 1.15]),
            "beanie": {"rotate": keys([0, 0.2, 0.4, d], [0, 12, -8, 0]),
                       "translate": keys([0, 0.2, 0.4], [[0, 0], [0, 8], [0, 0]])},
            "sweat": {"translate": keys([0, d], [[0, 0], [-4, -10]])},
            **{w: {"rotate": spin(d, -1)} for w in wheels},
        },
        "slots": {**both_eyes("wide"), "mouth": {"attachment": hold("worry")},
                  "sweat": {"alpha": keys([0, 0.15, 0.6, d], [0, 1, 1, 0.2])}},
    }
    return rig


# ---- Ploomy ------------------------------------------------------------------------------

PLOOMY = "#5fa8ff"
PLOOMY_LIGHT = "#9ccaff"
PLOOMY_DARK = "#3f86e0"


def ploomy_parts(folder="Characters/Ploomy/parts/"):
    picture(folder + "body", 250, 140, f"""
<path d="M14 40 Q14 26 28 26 L150 26 Q160 26 166 18 L176 8 Q180 4 188 4 L214 4 Q232 4 238 22 L246 60 Q248 70 248 84 L248 118 Q248 136 230 136 L22 136 Q6 136 6 120 L6 48 Q6 40 14 40 Z" fill="{PLOOMY}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M22 40 L140 40" stroke="{PLOOMY_LIGHT}" stroke-width="7" stroke-linecap="round"/>
<path d="M170 14 L210 14 Q224 14 228 28 L236 70 L166 70 Z" fill="#dff4ff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M178 20 L190 20 L180 36 Z" fill="#ffffff"/>
<rect x="6" y="92" width="242" height="14" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="46" cy="66" r="8" fill="#ffffff" opacity="0.8"/>
<circle cx="70" cy="58" r="5" fill="#ffffff" opacity="0.8"/>
<circle cx="92" cy="70" r="6" fill="#ffffff" opacity="0.8"/>
<rect x="6" y="118" width="242" height="18" rx="8" fill="{PLOOMY_DARK}"/>
<circle cx="238" cy="100" r="7" fill="#fff3b0" stroke="{OUTLINE}" stroke-width="3"/>""",
            "The cleaning car: blue body with soap bubbles, a white stripe and a front window for the eyes.")
    picture(folder + "tank", 130, 60, f"""
<rect x="4" y="8" width="122" height="48" rx="24" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M22 20 L100 20" stroke="#dff4ff" stroke-width="7" stroke-linecap="round"/>
<path d="M58 30 Q64 20 70 30 Q72 40 64 42 Q56 40 58 30 Z" fill="{PLOOMY}" stroke="{OUTLINE}" stroke-width="3"/>
<rect x="96" y="2" width="18" height="12" rx="4" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="3"/>""",
            "Water tank on her back with a drop on it.")
    picture(folder + "brush", 72, 72, f"""
<circle cx="36" cy="36" r="32" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M36 8 L36 64 M8 36 L64 36 M16 16 L56 56 M56 16 L16 56" stroke="#e0a400" stroke-width="5" stroke-linecap="round"/>
<circle cx="36" cy="36" r="12" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>""",
            "Round sweeping brush (it spins).")
    wheel(folder + "wheel", PLOOMY, 30)


def ploomy_rig(folder="Characters/Ploomy/parts/"):
    rig = vehicle_rig("car", (-80, 30), (62, 30), (0, 94))
    rig.bone("tank", "body", -52, 78)
    rig.bone("brush", "car", 128, 30)
    add_shadow(rig, 1.1)
    rig.slot("tank", "tank", "tank", tank=folder + "tank")
    rig.slot("body", "body", "body", body=folder + "body")
    add_wheels(rig, folder + "wheel")
    rig.slot("brush", "brush", "brush", brush=folder + "brush")
    add_face(rig, "body", 76, 24, -36, eye_gap=20, tears=True, brows=True, mouth="smile")
    return rig


def ploomy():
    ploomy_parts()
    rig = ploomy_rig()
    wheels = ("wheel_back", "wheel_front")
    d = 0.8
    # Stuck and scared while the drill runs: shivers, wide eyes, tears.
    rig.anims["scared"] = {
        "duration": d,
        "bones": {
            **shivering("car", d, 1.5),
            "brush": {"rotate": hold(0)},
            **eyes_scaled([1, 1]),
            **{w: {"rotate": hold(0)} for w in wheels},
        },
        "slots": face_with_brows(both_eyes("wide"), "cry", "worry", keys([0, 0.3, 0.6, 0.8], [0.3, 1, 1, 0.3])),
    }
    d = 1.4
    # Stuck and sad, waiting.
    rig.anims["sad"] = {
        "duration": d,
        "bones": {
            "car": {"translate": hold([0, 0]), "rotate": hold(0)},
            "body": {**bob(d, 2, 0.015), "rotate": keys([0, 0.7, 1.4], [0, -1, 0])},
            "brush": {"rotate": hold(0)},
            **eyes_scaled([1, 1]),
            **{w: {"rotate": hold(0)} for w in wheels},
        },
        "slots": face_with_brows(blink(d, 1.1), "worry", "worry"),
    }
    d = 1.0
    rig.anims["happy"] = {
        "duration": d,
        "bones": {
            **happy_hop("car", d, 40),
            "brush": {"rotate": spin(d, -2)},
            **eyes_scaled([1, 1]),
            **{w: {"rotate": spin(d, -1)} for w in wheels},
        },
        "slots": face_with_brows(both_eyes("closed"), "cheer"),
    }
    d = 1.2
    rig.anims["idle"] = {
        "duration": d,
        "bones": {**idle_bob("car", d, 3),
                  "brush": {"rotate": spin(d, -1)},
                  **eyes_scaled([1, 1]),
                  **{w: {"rotate": hold(0)} for w in wheels}},
        "slots": face_with_brows(blink(d), "smile"),
    }
    return rig


# ---- Cranby ------------------------------------------------------------------------------

CRANBY = "#ff6b57"
CRANBY_LIGHT = "#ff9d8f"
CRANBY_DARK = "#d94c3a"


def cranby_parts(folder="Characters/Cranby/parts/"):
    picture(folder + "body", 170, 130, f"""
<path d="M14 48 Q14 30 32 30 L64 30 L64 10 Q64 4 72 4 L132 4 Q150 4 154 22 L164 70 Q166 80 166 92 L166 110 Q166 126 150 126 L20 126 Q6 126 6 112 L6 56 Q6 48 14 48 Z" fill="{CRANBY}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M76 14 L128 14 Q140 14 144 28 L150 64 L76 64 Z" fill="#dff4ff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M84 20 L96 20 L86 36 Z" fill="#ffffff"/>
<path d="M18 44 L56 44" stroke="{CRANBY_LIGHT}" stroke-width="7" stroke-linecap="round"/>
<rect x="6" y="96" width="160" height="30" rx="10" fill="#4a4d5c"/>
<path d="M20 84 L52 84 M20 70 L52 70" stroke="#ffd23f" stroke-width="6" stroke-linecap="round"/>""",
            "The forklift: red body, a cab window for the eyes, a counterweight at the back.")
    picture(folder + "mast", 40, 190, f"""
<rect x="6" y="4" width="12" height="182" rx="5" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="22" y="4" width="12" height="182" rx="5" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M12 40 L28 40 M12 90 L28 90 M12 140 L28 140" stroke="{OUTLINE}" stroke-width="4"/>""",
            "The lifting mast, two rails.")
    picture(folder + "forks", 90, 60, f"""
<rect x="4" y="4" width="22" height="52" rx="6" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="4" y="40" width="82" height="14" rx="6" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4"/>""",
            "The forks (the carriage is at the left).")
    wheel(folder + "wheel", CRANBY, 26)


def cranby_rig(folder="Characters/Cranby/parts/"):
    rig = vehicle_rig("truck", (-50, 26), (52, 26), (0, 80))
    rig.bone("mast", "truck", 92, 20)
    rig.bone("forks", "mast", 0, 10)
    add_shadow(rig, 0.8)
    rig.slot("mast", "mast", "mast", mast=(folder + "mast", {"y": 90}))
    rig.slot("body", "body", "body", body=folder + "body")
    rig.slot("forks", "forks", "forks", forks=(folder + "forks", {"x": 36, "y": 24}))
    add_wheels(rig, folder + "wheel")
    add_face(rig, "body", 30, 30, -34, eye_gap=18, tears=True, brows=True, mouth="smile")
    return rig


def cranby():
    cranby_parts()
    rig = cranby_rig()
    wheels = ("wheel_back", "wheel_front")
    d = 1.2
    # Down in the well: worried, looking about.
    rig.anims["idle"] = {
        "duration": d,
        "bones": {"truck": {"translate": hold([0, 0]), "rotate": hold(0)},
                  "body": {**bob(d, 2, 0.02), "rotate": keys([0, 0.3, 0.9, 1.2], [0, 2, -2, 0])},
                  "forks": {"translate": hold([0, 0])},
                  **eyes_scaled([1, 1]),
                  **{w: {"rotate": keys([0, 0.6, 1.2], [0, -40, 0])} for w in wheels}},
        "slots": face_with_brows(blink(d), "worry", "worry"),
    }
    d = 0.8
    # Lifted by a finger: surprised, wheels and forks wiggling.
    rig.anims["lift"] = {
        "duration": d,
        "bones": {"truck": {"translate": hold([0, 0]), "rotate": rock(d, 5)},
                  "body": {"scale": keys([0, 0.4, 0.8], [[1, 1], [0.96, 1.04], [1, 1]]), "translate": hold([0, 0]),
                           "rotate": hold(0)},
                  "forks": {"translate": keys([0, 0.4, 0.8], [[0, 0], [0, 60], [0, 0]])},
                  **eyes_scaled([1.15, 1.15]),
                  **{w: {"rotate": spin(d, -2)} for w in wheels}},
        "slots": face_with_brows(both_eyes("wide"), "cheer"),
    }
    d = 1.0
    rig.anims["happy"] = {
        "duration": d,
        "bones": {**happy_hop("truck", d, 30),
                  "forks": {"translate": keys([0, 0.5, 1.0], [[0, 0], [0, 40], [0, 0]])},
                  **eyes_scaled([1, 1]),
                  **{w: {"rotate": spin(d, -1)} for w in wheels}},
        "slots": face_with_brows(both_eyes("closed"), "cheer"),
    }
    d = 1.0
    rig.anims["cry"] = {
        "duration": d,
        "bones": {"truck": {"translate": hold([0, 0]), "rotate": rock(d, 2)},
                  "body": {"translate": shiver(d),
                           "scale": hold([1, 1]), "rotate": hold(0)},
                  "forks": {"translate": hold([0, 0])},
                  **eyes_scaled([1, 1]),
                  **{w: {"rotate": hold(0)} for w in wheels}},
        "slots": face_with_brows(both_eyes("wide"), "cry", "worry", keys([0, 0.3, 0.8, 1.0], [0.3, 1, 1, 0.3])),
    }
    return rig

# ---- Bumpers: the tug of war's ten challengers ---------------------------------------------
# One rig, ten looks: a chunky little buggy with a bubble cab and a tow bar, drawn facing left
# (its nose and bar at -x) so that it meets a hero who faces right nose to nose.

BUMPER = "Characters/Bumper/"
# colour, light tone, dark tone, pattern on the body, what it wears on the roof
BUMPER_LOOKS = [
    ("#ff5a5a", "#ff9a9a", "#d63c3c", "stripes", "spoiler"),
    ("#4a90ff", "#8ab8ff", "#2f6fd6", "dots", "antenna"),
    ("#8fd14f", "#bde68f", "#67a82c", "stars", "horns"),
    ("#d45ad8", "#eaa0ec", "#a63aab", "hearts", "bow"),
    ("#b5763e", "#d8a272", "#8a5526", "checks", "cap"),
    ("#4656b8", "#8390dc", "#2f3c8f", "bolt", "fin"),
    ("#7d8494", "#aeb4c0", "#5b6170", "flames", "pipes"),
    ("#eef1f6", "#ffffff", "#b8bfcc", "band", "propeller"),
    ("#a8b83a", "#cbd871", "#7f8c22", "spots", "flag"),
    ("#3a3d4a", "#60657a", "#23252e", "flames", "crown"),
]


def _bumper_pattern(kind, light, dark):
    """Decoration on the lower body (picture pixels of the 240 x 150 body, y down)."""
    if kind == "stripes":
        return (f'<rect x="96" y="80" width="124" height="10" rx="5" fill="#ffffff"/>'
                f'<rect x="96" y="98" width="124" height="10" rx="5" fill="#ffffff"/>')
    if kind == "dots":
        return "".join(f'<circle cx="{x}" cy="{y}" r="9" fill="{light}"/>'
                       for x, y in ((120, 92), (150, 112), (180, 90), (206, 114)))
    if kind == "stars":
        return "".join(f'<path transform="translate({x} {y}) scale(0.8)" d="M0 -16 L5 -5 L16 -4 L8 4 L10 16 L0 10 '
                       f'L-10 16 L-8 4 L-16 -4 L-5 -5 Z" fill="#fff3b0" stroke="{OUTLINE}" stroke-width="3"/>'
                       for x, y in ((130, 98), (174, 102), (208, 94)))
    if kind == "hearts":
        return "".join(f'<path transform="translate({x} {y}) scale(0.55)" d="M0 -10 Q0 -26 16 -26 Q32 -26 32 -10 '
                       f'Q32 8 0 28 Q-32 8 -32 -10 Q-32 -26 -16 -26 Q0 -26 0 -10 Z" fill="#ffffff"/>'
                       for x, y in ((134, 102), (178, 100), (210, 104)))
    if kind == "checks":
        cells = []
        for i in range(8):
            for j in range(2):
                if (i + j) % 2 == 0:
                    cells.append(f'<rect x="{100 + i * 14}" y="{86 + j * 14}" width="14" height="14" fill="#ffffff"/>')
        return "".join(cells)
    if kind == "bolt":
        return (f'<path d="M118 84 L170 84 L156 98 L206 98 L134 126 L150 108 L110 108 Z" fill="#ffe066" '
                f'stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>')
    if kind == "flames":
        return (f'<path d="M226 80 L150 80 Q130 80 122 90 Q140 88 146 94 Q126 96 116 108 Q140 104 150 110 '
                f'Q132 116 126 126 Q156 118 226 120 Z" fill="#ff9a3d" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
                f'<path d="M226 90 L160 90 Q148 92 142 98 Q158 98 162 102 Q150 106 146 112 Q166 108 226 110 Z" fill="#ffe066"/>')
    if kind == "band":
        return f'<rect x="90" y="88" width="136" height="18" rx="9" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="3"/>'
    if kind == "spots":
        return "".join(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="{dark}"/>'
                       for x, y, rx, ry in ((124, 96, 12, 8), (160, 112, 10, 7), (196, 92, 13, 9), (214, 116, 7, 5)))
    return ""


def _bumper_top(kind, colour, light, dark):
    """What the bumper wears on its roof: (width, height, SVG body); its bottom centre sits on
    the roof."""
    if kind == "spoiler":
        return 110, 56, (f'<path d="M30 50 L40 24 M80 50 L70 24" stroke="{OUTLINE}" stroke-width="8" stroke-linecap="round"/>'
                         f'<rect x="6" y="6" width="98" height="22" rx="8" fill="{colour}" stroke="{OUTLINE}" stroke-width="5"/>'
                         f'<rect x="16" y="11" width="60" height="6" rx="3" fill="{light}"/>')
    if kind == "antenna":
        return 40, 80, (f'<path d="M20 78 L20 24" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>'
                        f'<circle cx="20" cy="16" r="12" fill="#ffe066" stroke="{OUTLINE}" stroke-width="4"/>'
                        f'<circle cx="16" cy="12" r="4" fill="#ffffff"/>')
    if kind == "horns":
        return 110, 50, (f'<path d="M14 48 Q4 14 24 4 Q26 30 40 48 Z" fill="#fff3d6" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
                         f'<path d="M96 48 Q106 14 86 4 Q84 30 70 48 Z" fill="#fff3d6" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>')
    if kind == "bow":
        return 90, 52, (f'<path d="M45 26 L8 6 Q2 26 8 46 Z" fill="#ff8fb8" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
                        f'<path d="M45 26 L82 6 Q88 26 82 46 Z" fill="#ff8fb8" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
                        f'<circle cx="45" cy="26" r="11" fill="#ff5a8a" stroke="{OUTLINE}" stroke-width="4"/>')
    if kind == "cap":
        return 120, 50, (f'<path d="M20 48 Q20 6 60 6 Q100 6 100 48 Z" fill="#ffe066" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
                         f'<path d="M100 44 L2 44 Q0 50 8 50 L100 50 Z" fill="#ffb020" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
                         f'<circle cx="60" cy="8" r="6" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="3"/>')
    if kind == "fin":
        return 100, 56, (f'<path d="M6 54 Q40 -2 94 6 Q70 20 72 54 Z" fill="{light}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
                         f'<path d="M30 44 Q48 18 76 14" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>')
    if kind == "pipes":
        return 80, 64, "".join(f'<rect x="{x}" y="{y}" width="16" height="{62 - y}" rx="6" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="4"/>'
                               f'<ellipse cx="{x + 8}" cy="{y + 2}" rx="9" ry="4" fill="{OUTLINE}"/>'
                               for x, y in ((14, 6), (48, 16)))
    if kind == "propeller":
        return 96, 60, (f'<path d="M48 58 L48 30" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"/>'
                        f'<path d="M48 26 Q20 10 6 22 Q20 34 48 26 Q76 10 90 22 Q76 34 48 26 Z" fill="#ffc531" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
                        f'<circle cx="48" cy="26" r="7" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="3"/>')
    if kind == "flag":
        return 80, 84, (f'<path d="M16 82 L16 8" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>'
                        f'<path d="M18 8 Q44 0 74 12 Q48 22 18 34 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
                        f'<path d="M18 14 Q40 10 60 14 Q40 20 18 26 Z" fill="#ff5a5a"/>')
    if kind == "crown":
        return 90, 52, (f'<path d="M8 50 L8 14 L28 30 L45 6 L62 30 L82 14 L82 50 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
                        f'<circle cx="45" cy="36" r="6" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="3"/>')
    return 10, 10, ""


def bumper_parts(n):
    """Pictures of look n (1..10) and the parts every look shares."""
    colour, light, dark, pattern, top = BUMPER_LOOKS[n - 1]
    folder = BUMPER + "parts/"
    picture(folder + f"body_{n}", 240, 150, f"""
<path d="M34 66 L206 66 Q232 66 232 92 L232 114 Q232 140 206 140 L34 140 Q8 140 8 114 L8 92 Q8 66 34 66 Z" fill="{colour}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M56 72 Q52 14 118 10 L152 10 Q198 14 196 72 Z" fill="{colour}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M64 68 Q62 24 112 20 L150 20 L150 68 Z" fill="#dff4ff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M74 40 Q80 28 96 26" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>
<path d="M164 24 Q184 30 184 64 L164 64 Z" fill="#dff4ff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M24 76 L200 76" stroke="{light}" stroke-width="6" stroke-linecap="round"/>
{_bumper_pattern(pattern, light, dark)}
<rect x="8" y="124" width="224" height="16" rx="8" fill="{dark}"/>
<circle cx="22" cy="86" r="9" fill="#fff3b0" stroke="{OUTLINE}" stroke-width="4"/>
<rect x="222" y="90" width="14" height="20" rx="5" fill="#ff5a5a" stroke="{OUTLINE}" stroke-width="3"/>""",
            f"Challenger {n}: body facing left, a big windscreen for the eyes.")
    w, h, body = _bumper_top(top, colour, light, dark)
    picture(folder + f"top_{n}", w, h, body, f"Challenger {n}'s roof piece: {top}.")
    wheel(folder + f"wheel_{n}", colour, 40)


def bumper_shared_parts():
    folder = BUMPER + "parts/"
    picture(folder + "bar", 64, 30, f"""
<rect x="14" y="9" width="50" height="12" rx="6" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M20 4 Q4 4 4 15 Q4 26 20 26" fill="none" stroke="{OUTLINE}" stroke-width="9" stroke-linecap="round"/>
<path d="M20 4 Q4 4 4 15 Q4 26 20 26" fill="none" stroke="#c9d1dc" stroke-width="4" stroke-linecap="round"/>""",
            "The tow bar on the nose, its clamp at the left end.")
    picture(folder + "mouth_grin", 60, 34, f"""
<path d="M6 8 Q30 18 54 4 Q50 30 28 30 Q10 30 6 8 Z" fill="#5a1f2b" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M12 10 Q30 16 48 8 L46 13 Q30 19 13 15 Z" fill="#ffffff"/>
<path d="M20 24 Q24 36 34 34 Q40 30 36 22 Z" fill="#ff7a8a" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>""",
            "A cheeky lopsided grin with the tongue poking out.")


def bumper_rig(n):
    folder = BUMPER + "parts/"
    top_w, top_h = _bumper_top(BUMPER_LOOKS[n - 1][4], "", "", "")[:2]
    rig = Rig()
    rig.bone("root")
    rig.bone("car", "root")
    rig.bone("wheel_front", "car", -80, 40)
    rig.bone("wheel_back", "car", 80, 40)
    rig.bone("body", "car", 0, 52)
    rig.bone("top", "body", 2, 124)
    rig.bone("bar", "body", -112, 25)
    rig.bone("face", "body", -16, 88)
    rig.bone("eye_l", "face", -22)
    rig.bone("eye_r", "face", 22)
    rig.bone("brow_l", "face", -22, 28)
    rig.bone("brow_r", "face", 22, 28)
    rig.bone("mouth", "body", -62, 34)
    rig.bone("puff", "car", 150, 40)
    rig.bone("sweat", "face", 50, 34)
    rig.bone("stars", "body", 0, 160)
    add_shadow(rig, 1.1)
    rig.slot("puff", "puff", "puff", color="#ffffff00", puff=C + "puff")
    rig.slot("top", "top", "top", top=(folder + f"top_{n}", {"y": top_h / 2 - 6}))
    rig.slot("bar", "bar", "bar", bar=(folder + "bar", {"x": -28}))
    rig.slot("body", "body", "body", body=(folder + f"body_{n}", {"y": 60}))
    add_wheels(rig, folder + f"wheel_{n}")
    eyes = {"eye": C + "eye", "closed": C + "eye_closed", "wide": C + "eye_wide", "dizzy": C + "eye_dizzy"}
    rig.slot("eye_l", "eye_l", "eye", **eyes)
    rig.slot("eye_r", "eye_r", "eye", **eyes)
    rig.slot("brow_l", "brow_l", None, bold=(C + "brow_bold", {}))
    rig.slot("brow_r", "brow_r", None, bold=(C + "brow_bold", {"scaleX": -1}))
    rig.slot("mouth", "mouth", "grin", grin=(folder + "mouth_grin", {"scaleX": -1}), cheer=C + "mouth_cheer",
             worry=C + "mouth_worry", smile=C + "mouth_smile")
    rig.slot("sweat", "sweat", "sweat", color="#ffffff00", sweat=C + "sweat")
    rig.slot("stars", "stars", "stars", color="#ffffff00", stars=C + "stars")
    return rig


def bumper(n):
    """Challenger n with "drive" (rolling in, grinning), "strain" (leaning into the hero, wheels
    spinning, exhaust puffing), "slip" (sliding back, worried, sweating) and "spin" (dizzy and
    happy as it spins away)."""
    bumper_parts(n)
    rig = bumper_rig(n)
    wheels = ("wheel_front", "wheel_back")
    d = 0.8
    rig.anims["drive"] = {
        "duration": d,
        "bones": {"car": {"translate": bounce(d, 4, 3),
                          "rotate": hold(0)},
                  "body": {"rotate": keys([0, d / 2, d], [0, -2, 0]), "translate": hold([0, 0]), "scale": hold([1, 1])},
                  "top": {"rotate": keys([0, d / 2, d], [0, 6, 0])},
                  **{w: {"rotate": spin(d, 2)} for w in wheels}},
        "slots": {**blink(d, 0.5), "mouth": {"attachment": hold("grin")}},
    }
    d = 0.6
    rig.anims["strain"] = {
        "duration": d,
        "bones": {"car": {"translate": loop_keys(0.15, d, [[0, 0], [-2, 1], [0, 0], [-2, -1]], None),
                          "rotate": keys([0, d / 2, d], [3, 4.5, 3])},
                  "body": {"scale": keys([0, d / 2, d], [[1, 1], [1.03, 0.97], [1, 1]]), "translate": hold([0, 0]),
                           "rotate": hold(0)},
                  "top": {"rotate": keys([0, d / 2, d], [0, -8, 0])},
                  # The puff drifts back and grows, then returns unseen for the next pass.
                  "puff": {"translate": keys([0, 0.75 * d, d], [[0, 0], [34, 16], [0, 0]]),
                           "scale": keys([0, 0.75 * d, d], [[0.6, 0.6], [1.3, 1.3], [0.6, 0.6]])},
                  **{w: {"rotate": spin(d, 2)} for w in wheels}},
        "slots": {**both_eyes("eye"), **both_brows("bold"),
                  "mouth": {"attachment": hold("grin")}, "puff": {"alpha": keys([0, 0.1, 0.75 * d, d], [0, 0.9, 0, 0])}},
    }
    d = 0.5
    rig.anims["slip"] = {
        "duration": d,
        "bones": {"car": {"translate": keys([0, d / 2, d], [[0, 0], [6, 2], [0, 0]]),
                          "rotate": keys([0, d / 2, d], [-3, -5, -3])},
                  "body": {"scale": hold([1, 1]), "translate": loop_keys(0.1, d, [[0, 0], [1.5, 0]], None), "rotate": hold(0)},
                  "top": {"rotate": keys([0, d / 2, d], [0, 10, 0])},
                  **eyes_scaled([1.15, 1.15]),
                  "sweat": {"translate": keys([0, d / 2, d], [[0, 0], [0, -4], [0, 0]])},
                  **{w: {"rotate": spin(d, 2)} for w in wheels}},
        "slots": {**both_eyes("wide"), "mouth": {"attachment": hold("worry")},
                  "sweat": {"alpha": hold(1)}},
    }
    d = 0.8
    rig.anims["spin"] = {
        "duration": d,
        "bones": {"car": {"translate": hold([0, 0]), "rotate": hold(0)},
                  "body": {"scale": keys([0, d / 2, d], [[1, 1], [1.05, 0.95], [1, 1]]), "translate": hold([0, 0]),
                           "rotate": keys([0, d / 4, 3 * d / 4, d], [0, 4, -4, 0])},
                  "top": {"rotate": keys([0, d / 4, 3 * d / 4, d], [0, -15, 15, 0])},
                  "stars": {"rotate": spin(d, 1)},
                  **{w: {"rotate": spin(d, 3)} for w in wheels}},
        "slots": {**both_eyes("dizzy"), "mouth": {"attachment": hold("cheer")}, "stars": {"alpha": hold(1)}},
    }
    return rig


def bumpers():
    """The ten challengers' parts and rigs by number (a line's generator writes them to
    Characters/Bumper/Bumper_<n> with "1" drive, "2" strain, "3" slip, "4" spin)."""
    face_parts()
    bumper_shared_parts()
    return {n: bumper(n) for n in range(1, len(BUMPER_LOOKS) + 1)}


# ---- Tarvo and Rello at the workshop (the repair line) --------------------------------------


def tarvo_workshop(rig):
    """Adds Tarvo's workshop animations to his library: sick, shake, spring, spin, boost,
    boost_b, sputter and finish (over the bones and slots of his own rig)."""
    d = 1.6
    rig.anims["sick"] = {
        "duration": d,
        "bones": {
            "truck": {"translate": keys([0, d / 2, d], [[0, 0], [0, -3], [0, 0]])},
            "body": {"rotate": keys([0, d / 2, d], [0, -2, 0]),
                     "scale": keys([0, d / 2, d], [[1, 1], [1.02, 0.97], [1, 1]]), "translate": hold([0, 0])},
            "cab": {"rotate": keys([0, d / 2, d], [0, -3, 0])},
            "hook_arm": {"rotate": keys([0, d / 2, d], [-6, -12, -6])},
            "hook": {"rotate": keys([0, d / 2, d], [6, 12, 6])},
            "face": {"translate": keys([0, d / 2, d], [[0, -2], [0, -6], [0, -2]])},
        },
        "slots": {**blink(d, 0.9), "mouth": {"attachment": hold("worry")}, "light": {"attachment": hold("light")}},
    }
    d = 0.6
    rig.anims["shake"] = {
        "duration": d,
        "bones": {
            "truck": {"translate": keys([0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6],
                                        [[0, 0], [-3, 1], [3, 0], [-3, 1], [3, 0], [-1, 0], [0, 0]]),
                      "rotate": keys([0, 0.15, 0.3, 0.45, 0.6], [0, 1.5, -1.5, 1, 0])},
            "face": {"translate": hold([0, 0])},
        },
        "slots": {"eye_l": {"attachment": step_keys([0, 0.5], ["closed", "eye"])},
                  "eye_r": {"attachment": step_keys([0, 0.5], ["closed", "eye"])},
                  "mouth": {"attachment": step_keys([0, 0.5], ["cheer", "smile"])}},
    }
    d = 0.8
    rig.anims["spring"] = {
        "duration": d,
        "bones": {
            "truck": {"rotate": keys([0, 0.4, 0.8], [0, 6, 0]),
                      "scale": keys([0, 0.2, 0.4, 0.6, 0.8], [[1, 1], [0.94, 1.08], [1, 1], [1.05, 0.95], [1, 1]])},
            "wheel_back": {"rotate": spin(d, -3)},
            "wheel_front": {"rotate": spin(d, -3)},
            "hook": {"rotate": keys([0, 0.4, 0.8], [0, 25, 0])},
            "face": {"translate": hold([0, 4])},
        },
        "slots": {**both_eyes("eye"), "mouth": {"attachment": hold("cheer")},
                  "light": {"attachment": alternate(0.2, 4, "light_on", "light")}},
    }
    d = 0.8
    rig.anims["spin"] = {
        "duration": d,
        "bones": {
            "truck": {"scale": keys([0, 0.4, 0.8], [[1, 1], [1.04, 0.96], [1, 1]])},
            "hook_arm": {"rotate": keys([0, 0.2, 0.4, 0.6, 0.8], [0, 25, -15, 25, 0])},
            "hook": {"rotate": keys([0, 0.2, 0.4, 0.6, 0.8], [0, -30, 30, -30, 0])},
            "face": {"translate": keys([0, 0.2, 0.4, 0.6, 0.8], [[0, 0], [-3, 2], [0, 0], [3, 2], [0, 0]])},
        },
        "slots": {"eye_l": {"attachment": alternate(0.2, 4, "eye", "closed")},
                  "eye_r": {"attachment": alternate(0.2, 4, "closed", "eye")},
                  "mouth": {"attachment": hold("worry")}},
    }
    for name, lean, period in (("boost", 4, 0.5), ("boost_b", 6, 0.5)):
        d = period
        rig.anims[name] = {
            "duration": d,
            "bones": {
                "truck": {"rotate": keys([0, d / 2, d], [lean, lean + 1.5, lean]),
                          "translate": bounce(d, 3, 2)},
                "wheel_back": {"rotate": spin(d, -3)},
                "wheel_front": {"rotate": spin(d, -3)},
                "hook": {"rotate": keys([0, d / 2, d], [-20, -28, -20])},
                "face": {"translate": hold([2, 0])},
            },
            "slots": {**both_eyes("eye"), "mouth": {"attachment": hold("cheer")},
                      "light": {"attachment": alternate(d / 4, 4, "light_on", "light")}},
        }
    d = 0.4
    rig.anims["sputter"] = {
        "duration": d,
        "bones": {
            "truck": {"rotate": keys([0, d / 2, d], [2, 0, 2]),
                      "translate": keys([0, d / 2, d], [[0, 0], [0, 2], [0, 0]])},
            "wheel_back": {"rotate": spin(d, -1)},
            "wheel_front": {"rotate": spin(d, -1)},
            "hook": {"rotate": keys([0, d / 2, d], [-10, -16, -10])},
            "face": {"translate": hold([0, 0])},
        },
        "slots": {**blink(d, 0.2), "mouth": {"attachment": hold("smile")}, "light": {"attachment": hold("light")}},
    }
    d = 1.0
    rig.anims["finish"] = {
        "duration": d,
        "bones": {
            "truck": {**hop(d, 30), "rotate": keys([0, 0.35, 0.7, 1.0], [0, -4, 3, 0])},
            "body": {"scale": keys([0, 0.15, 0.3, 0.7, 0.82, 1.0], [[1, 1], [1.06, 0.9], [0.96, 1.06], [1.05, 0.93], [1, 1], [1, 1]]),
                     "rotate": hold(0), "translate": hold([0, 0])},
            "hook_arm": {"rotate": keys([0, 0.25, 0.5, 0.75, 1.0], [0, 15, 0, 15, 0])},
            "hook": {"rotate": keys([0, 0.25, 0.5, 0.75, 1.0], [0, -20, 10, -20, 0])},
            "face": {"translate": hold([0, 0])},
        },
        "slots": {**both_eyes("closed"), "mouth": {"attachment": hold("cheer")},
                  "light": {"attachment": alternate(0.25, 4, "light_on", "light")}},
    }
    return rig


def rello_workshop(rig):
    """Adds Rello's "watch" (leaning in to see a scan, the spanner ready) to his library."""
    d = 1.0
    rig.anims["watch"] = {
        "duration": d,
        "bones": {
            "robot": {"translate": hold([0, 0]), "rotate": keys([0, d / 2, d], [6, 8, 6])},
            "body": {**bob(d, 3, 0.02), "rotate": hold(0)},
            "head": {"rotate": keys([0, d / 2, d], [8, 12, 8])},
            "antenna": {"rotate": keys([0, 0.25, 0.5, 0.75, 1.0], [0, 18, -10, 18, 0])},
            "arm_l": {"rotate": keys([0, d / 2, d], [-40, -50, -40])},
            "arm_r": {"rotate": keys([0, d / 2, d], [20, 26, 20])},
            "spanner": {"rotate": keys([0, d / 2, d], [0, 10, 0])},
        },
        "slots": {**both_eyes("wide"), "mouth": {"attachment": hold("smile")}},
    }
    return rig


# ---- Wickit ------------------------------------------------------------------------------

WICKIT = "#4f7dff"
WICKIT_LIGHT = "#8aa8ff"
WICKIT_DARK = "#3558d6"


def wickit_parts(folder="Characters/Wickit/parts/"):
    picture(folder + "body", 280, 170, f"""
<path d="M12 6 L180 6 Q192 6 192 18 L192 40 L226 40 Q240 40 248 52 L270 96 Q274 104 274 114 L274 146 Q274 164 256 164 L24 164 Q6 164 6 146 L6 14 Q6 6 12 6 Z" fill="{WICKIT}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M20 18 L176 18" stroke="{WICKIT_LIGHT}" stroke-width="7" stroke-linecap="round"/>
<path d="M198 50 L226 50 Q236 50 242 60 L258 96 L198 96 Z" fill="#dff4ff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M206 56 L216 56 L208 70 Z" fill="#ffffff"/>
<rect x="40" y="44" width="110" height="72" rx="10" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M44 50 L95 86 L146 50" fill="none" stroke="#ff6b6b" stroke-width="6" stroke-linejoin="round"/>
<rect x="6" y="128" width="268" height="20" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="262" cy="118" r="7" fill="#fff3b0" stroke="{OUTLINE}" stroke-width="3"/>""",
            "The mail truck: blue box with a letter on its side and a yellow stripe; the window for the eyes in front.")
    picture(folder + "hook", 30, 40, f"""
<rect x="11" y="16" width="8" height="22" rx="3" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="3"/>
<circle cx="15" cy="12" r="9" fill="none" stroke="{OUTLINE}" stroke-width="7"/>
<circle cx="15" cy="12" r="9" fill="none" stroke="#c9d1dc" stroke-width="3"/>""", "The ring on her roof where Skeen's wire hooks on.")
    picture(folder + "skid", 90, 30, f"""
<path d="M4 24 Q30 10 86 16" fill="none" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round" opacity="0.5"/>
<path d="M10 28 Q40 18 80 24" fill="none" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round" opacity="0.35"/>""",
            "Skid marks behind a braking wheel.")
    wheel(folder + "wheel", WICKIT, 34)


def wickit_rig(folder="Characters/Wickit/parts/"):
    rig = vehicle_rig("truck", (-84, 34), (88, 34), (0, 110))
    rig.bone("bone14", "body", -40, 92)
    rig.bone("skid", "root", -150, 12)
    add_shadow(rig, 1.1)
    rig.slot("skid", "skid", "skid", color="#ffffff00", skid=folder + "skid")
    rig.slot("hook", "bone14", "hook", hook=(folder + "hook", {"y": -8}))
    rig.slot("body", "body", "body", body=folder + "body")
    add_wheels(rig, folder + "wheel")
    add_face(rig, "body", 100, 4, -38, eye_gap=20, tears=True, brows=True, mouth="smile")
    return rig


def wickit():
    wickit_parts()
    rig = wickit_rig()
    wheels = ("wheel_back", "wheel_front")
    d = 0.6
    # Racing with no brakes: shaking, wheels a blur, wide eyes, skid marks.
    rig.anims["panic"] = {
        "duration": d,
        "bones": {"truck": {"translate": loop_keys(0.1, d, [[0, 0], [0, 3], [0, 0], [0, 2]], None),
                            "rotate": loop_keys(0.15, d, [0, 1.5, 0, -1.5], None)},
                  "body": {"translate": hold([0, 0]), "scale": hold([1, 1]), "rotate": hold(0)},
                  **eyes_scaled([1.1, 1.1]),
                  **{w: {"rotate": spin(d, -3)} for w in wheels}},
        "slots": {**face_with_brows(both_eyes("wide"), "cry", "worry", keys([0, 0.3, 0.6], [0.4, 1, 0.4])),
                  "skid": {"alpha": keys([0, 0.3, 0.6], [0.6, 1, 0.6])}},
    }
    d = 0.6
    # Pulled back by the wire: a jerk backwards, then easing forward again.
    rig.anims["jerk"] = {
        "duration": d,
        "bones": {"truck": {"translate": keys([0, 0.12, 0.6], [[0, 0], [-18, 4], [0, 0]], EASE_OUT),
                            "rotate": keys([0, 0.12, 0.6], [0, 4, 0], EASE_OUT)},
                  "body": {"translate": hold([0, 0]), "scale": keys([0, 0.12, 0.4], [[1, 1], [0.94, 1.06], [1, 1]]),
                           "rotate": hold(0)},
                  **eyes_scaled([1, 1]),
                  **{w: {"rotate": keys([0, 0.6], [0, -60])} for w in wheels}},
        "slots": {**face_with_brows(both_eyes("wide"), "worry", "worry"),
                  "skid": {"alpha": keys([0, 0.12, 0.6], [0, 1, 0])}},
    }
    d = 0.8
    # Held back: slower, still worried, wheels turning.
    rig.anims["held"] = {
        "duration": d,
        "bones": {"truck": {"translate": keys([0, d / 2, d], [[0, 0], [-4, 2], [0, 0]]), "rotate": hold(0)},
                  "body": {**bob(d, 2, 0.02), "rotate": hold(0)},
                  **eyes_scaled([1, 1]),
                  **{w: {"rotate": spin(d, -2)} for w in wheels}},
        "slots": {**face_with_brows(blink(d), "worry", "worry"), "skid": {"alpha": hold(0.5)}},
    }
    d = 1.0
    rig.anims["happy"] = {
        "duration": d,
        "bones": {**happy_hop("truck", d, 30),
                  **eyes_scaled([1, 1]),
                  **{w: {"rotate": hold(0)} for w in wheels}},
        "slots": {**face_with_brows(both_eyes("closed"), "cheer"), "skid": {"alpha": hold(0)}},
    }
    return rig


# ---- Fish: ten little swimmers, one rig with ten looks --------------------------------------
# Drawn facing left (they swim in from the right); the origin is the middle of the body.

FISH = "Characters/Fish/"
# colour, light tone, dark tone (fins), pattern
FISH_LOOKS = [
    ("#ff8a3d", "#ffc08f", "#e0641f", "bands"),
    ("#ffd23f", "#fff0a6", "#e0a400", "dots"),
    ("#4a90ff", "#a6ccff", "#2f6fd6", "spots"),
    ("#ff8fb8", "#ffc6dc", "#e8609a", "dots"),
    ("#5ccf5a", "#a6e8a2", "#3a9a3a", "stripes"),
    ("#9a6cf0", "#c9b3ff", "#7a4ed6", "spots"),
    ("#ff5a5a", "#ffa0a0", "#d63c3c", "bands"),
    ("#2ec4b6", "#8fe6dc", "#1f9a8f", "stripes"),
    ("#c6e05a", "#e6f2a6", "#94ab2a", "dots"),
    ("#7fd3ff", "#d6f2ff", "#3fa9e8", "spots"),
]


def _fish_pattern(kind, light):
    """Markings on the 110 x 70 body (picture pixels, y down)."""
    if kind == "bands":
        return "".join(f'<path d="M{x} 12 Q{x + 8} 35 {x} 58" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>'
                       f'<path d="M{x} 12 Q{x + 8} 35 {x} 58" fill="none" stroke="{OUTLINE}" stroke-width="2" stroke-linecap="round" opacity="0.35"/>'
                       for x in (48, 74))
    if kind == "dots":
        return "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="{light}"/>' for x, y in ((56, 22), (72, 34), (60, 46), (84, 24), (86, 44)))
    if kind == "spots":
        return "".join(f'<ellipse cx="{x}" cy="{y}" rx="8" ry="6" fill="{light}"/>' for x, y in ((60, 24), (80, 40), (64, 46)))
    if kind == "stripes":
        return "".join(f'<path d="M44 {y} Q68 {y - 4} 92 {y}" fill="none" stroke="{light}" stroke-width="5" stroke-linecap="round"/>'
                       for y in (26, 38, 50))
    return ""


def fish_parts(n):
    colour, light, dark, pattern = FISH_LOOKS[n - 1]
    folder = FISH + "parts/"
    picture(folder + f"body_{n}", 110, 70, f"""
<ellipse cx="56" cy="35" rx="50" ry="30" fill="{colour}" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M16 42 Q56 66 100 40 Q92 60 56 63 Q24 62 16 42 Z" fill="{light}" opacity="0.8"/>
{_fish_pattern(pattern, light)}
<path d="M22 18 Q34 8 50 8" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.7"/>""",
            f"Fish {n}: a round body facing left.")
    picture(folder + f"tail_{n}", 44, 56, f"""
<path d="M4 28 Q22 20 38 4 Q44 28 38 52 Q22 36 4 28 Z" fill="{dark}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>""",
            "The tail; its left tip joins the body.")
    picture(folder + f"fin_{n}", 40, 24, f"""
<path d="M4 22 Q14 2 36 4 Q30 14 34 22 Z" fill="{dark}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>""",
            "The top fin.")


def fish_shared_parts():
    folder = FISH + "parts/"
    picture(folder + "mouth_smile", 22, 16, f"""
<path d="M4 5 Q11 14 18 5" fill="none" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>""", "A little smile.")
    picture(folder + "mouth_o", 20, 20, f"""
<ellipse cx="10" cy="10" rx="6" ry="7" fill="#5a1f2b" stroke="{OUTLINE}" stroke-width="3"/>""", "An 'oh!' mouth.")
    picture(folder + "card", 50, 64, f"""
<rect x="4" y="4" width="42" height="56" rx="8" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4" transform="rotate(-8 25 32)"/>
<path transform="translate(25 32) rotate(-8) scale(0.9)" d="M0 -14 L4 -4 L14 -4 L6 2 L9 13 L0 7 L-9 13 L-6 2 L-14 -4 L-4 -4 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>""",
            "A little card with a star, held up after a catch.")


def fish_rig(n):
    folder = FISH + "parts/"
    rig = Rig()
    rig.bone("root")
    rig.bone("body", "root")
    rig.bone("tail", "body", 44, 2)
    rig.bone("fin", "body", 12, 26)
    rig.bone("eye", "body", -26, 8)
    rig.bone("mouth", "body", -42, -8)
    rig.bone("card", "body", -4, 62)
    rig.slot("tail", "tail", "tail", tail=(folder + f"tail_{n}", {"x": 18}))
    rig.slot("fin", "fin", "fin", fin=(folder + f"fin_{n}", {"y": 6}))
    rig.slot("body", "body", "body", body=folder + f"body_{n}")
    eyes = {"eye": (C + "eye", {"scaleX": -0.7, "scaleY": 0.7}), "closed": (C + "eye_closed", {"scaleX": 0.7, "scaleY": 0.7}),
            "wide": (C + "eye_wide", {"scaleX": 0.7, "scaleY": 0.7})}
    rig.slot("eye", "eye", "eye", **eyes)
    rig.slot("mouth", "mouth", "smile", smile=folder + "mouth_smile", o=folder + "mouth_o")
    rig.slot("card", "card", "card", color="#ffffff00", card=folder + "card")
    return rig


def fish(n):
    """Fish n with "swim" (tail wagging), "caught" (a wriggle in the grabber, surprised) and
    "card" (it holds up a little card and smiles)."""
    fish_parts(n)
    rig = fish_rig(n)
    d = 0.6
    rig.anims["swim"] = {
        "duration": d,
        "bones": {"body": {"translate": keys([0, d / 2, d], [[0, 0], [0, 3], [0, 0]]), "rotate": keys([0, d / 2, d], [0, 2, 0]),
                           "scale": hold([1, 1])},
                  "tail": {"rotate": keys([0, d / 4, 3 * d / 4, d], [0, 18, -18, 0])},
                  "fin": {"rotate": keys([0, d / 2, d], [0, -10, 0])}},
        "slots": {"eye": {"attachment": step_keys([0, 0.45, 0.5], ["eye", "closed", "eye"])}, "mouth": {"attachment": hold("smile")},
                  "card": {"alpha": hold(0)}},
    }
    d = 0.6
    rig.anims["caught"] = {
        "duration": d,
        "bones": {"body": {"rotate": loop_keys(0.15, d, [0, 12, 0, -12], None), "translate": hold([0, 0]),
                           "scale": keys([0, 0.1, d], [[1, 1], [1.1, 0.9], [1, 1]])},
                  "tail": {"rotate": loop_keys(0.1, d, [0, 30, 0, -30], None)},
                  "fin": {"rotate": hold(0)}},
        "slots": {"eye": {"attachment": hold("wide")}, "mouth": {"attachment": hold("o")}, "card": {"alpha": hold(0)}},
    }
    d = 1.0
    rig.anims["card"] = {
        "duration": d,
        "bones": {"body": {"translate": keys([0, 0.25, 0.5, d], [[0, 0], [0, 14], [0, 0], [0, 0]]), "rotate": hold(0),
                           "scale": hold([1, 1])},
                  "card": {"scale": keys([0, 0.25, 0.4, d], [[0.2, 0.2], [1.2, 1.2], [1, 1], [1, 1]])},
                  "tail": {"rotate": keys([0, 0.25, 0.5, 0.75, d], [0, 20, -20, 20, 0])},
                  "fin": {"rotate": hold(0)}},
        "slots": {"eye": {"attachment": hold("closed")}, "mouth": {"attachment": hold("smile")},
                  "card": {"alpha": keys([0, 0.1, d], [0, 1, 1])}},
    }
    return rig


def fishes():
    """The ten fish's parts and rigs by number (a line's generator writes them to
    Characters/Fish/Fish_<n> with "2" caught, "3" card, "4" swim)."""
    face_parts()
    fish_shared_parts()
    return {n: fish(n) for n in range(1, len(FISH_LOOKS) + 1)}


# ---- Sea friends: five creatures that guard the fish ----------------------------------------
# Each is one rig with a friendly face and a short "1" loop; the origin is its middle.

SEA = "Characters/Sea/"


def _sea_face(rig, parent, x, y, gap=16, scale=0.8):
    rig.bone("face", parent, x, y)
    rig.bone("eye_l", "face", -gap)
    rig.bone("eye_r", "face", gap)
    rig.bone("mouth", "face", 0, -22)
    eye = {"eye": (C + "eye", {"scaleX": scale, "scaleY": scale}), "closed": (C + "eye_closed", {"scaleX": scale, "scaleY": scale})}
    rig.slot("eye_l", "eye_l", "eye", **eye)
    rig.slot("eye_r", "eye_r", "eye", **eye)
    rig.slot("mouth", "mouth", "smile", smile=(C + "mouth_smile", {"scaleX": 0.6, "scaleY": 0.6}))


def sea_creatures():
    """Jellyfish, octopus, pufferfish, crab and seahorse with "1" loops, by name."""
    face_parts()
    f = SEA + "parts/"
    rigs = {}

    picture(f + "jelly_dome", 110, 74, f"""
<path d="M6 66 Q6 6 55 6 Q104 6 104 66 Q92 58 80 66 Q68 58 55 66 Q42 58 30 66 Q18 58 6 66 Z" fill="#ff9ad5" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M24 24 Q36 14 52 14" fill="none" stroke="#ffd6ef" stroke-width="6" stroke-linecap="round"/>""", "Jellyfish dome.")
    picture(f + "jelly_legs", 90, 80, f"""
<g fill="none" stroke-linecap="round"><path d="M15 4 Q5 24 15 44 Q25 64 15 78 M35 4 Q25 24 35 44 Q45 64 35 78 M55 4 Q45 24 55 44 Q65 64 55 78 M75 4 Q65 24 75 44 Q85 64 75 78" stroke="{OUTLINE}" stroke-width="9"/>
<path d="M15 4 Q5 24 15 44 Q25 64 15 78 M35 4 Q25 24 35 44 Q45 64 35 78 M55 4 Q45 24 55 44 Q65 64 55 78 M75 4 Q65 24 75 44 Q85 64 75 78" stroke="#ffc0e6" stroke-width="4"/></g>""",
            "Four wavy tentacles; their tops meet the dome.")
    r = Rig()
    r.bone("root")
    r.bone("body", "root", 0, 14)
    r.bone("legs", "body", 0, -26)
    r.slot("legs", "legs", "legs", legs=(f + "jelly_legs", {"y": -38}))
    r.slot("body", "body", "body", body=f + "jelly_dome")
    _sea_face(r, "body", 0, 4)
    d = 1.6
    r.anims["1"] = {"duration": d, "bones": {
        "body": {"translate": keys([0, d / 2, d], [[0, 0], [0, 12], [0, 0]]),
                 "scale": keys([0, d / 4, d / 2, d], [[1, 1], [1.06, 0.94], [0.96, 1.05], [1, 1]])},
        "legs": {"scale": keys([0, d / 2, d], [[1, 1], [0.9, 1.12], [1, 1]])}},
        "slots": blink(d, 1.2)}
    rigs["jellyfish"] = r

    picture(f + "octo_head", 110, 100, f"""
<path d="M10 70 Q4 6 55 6 Q106 6 100 70 Q96 96 55 96 Q14 96 10 70 Z" fill="#b07ce8" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M26 30 Q36 16 56 14" fill="none" stroke="#d6b8ff" stroke-width="7" stroke-linecap="round"/>
<circle cx="20" cy="70" r="7" fill="#ff9ad5" opacity="0.8"/><circle cx="90" cy="70" r="7" fill="#ff9ad5" opacity="0.8"/>""",
            "Octopus head.")
    picture(f + "octo_arm", 30, 70, f"""
<path d="M15 4 Q2 30 12 52 Q18 66 28 62" fill="none" stroke="{OUTLINE}" stroke-width="16" stroke-linecap="round"/>
<path d="M15 4 Q2 30 12 52 Q18 66 28 62" fill="none" stroke="#b07ce8" stroke-width="9" stroke-linecap="round"/>""",
            "An arm; its top joins the head.")
    r = Rig()
    r.bone("root")
    r.bone("body", "root", 0, 18)
    for i, x in enumerate((-36, -12, 12, 36)):
        r.bone(f"arm_{i}", "body", x, -36)
    for i in range(4):
        r.slot(f"arm_{i}", f"arm_{i}", "arm", arm=(f + "octo_arm", {"y": -30, "scaleX": 1 if i < 2 else -1}))
    r.slot("body", "body", "body", body=f + "octo_head")
    _sea_face(r, "body", 0, -6, 18, 0.85)
    d = 1.4
    r.anims["1"] = {"duration": d, "bones": {
        "body": {"translate": keys([0, d / 2, d], [[0, 0], [0, 10], [0, 0]])},
        **{f"arm_{i}": {"rotate": keys([0, d / 2, d], [0, (-14 if i % 2 else 14), 0])} for i in range(4)}},
        "slots": blink(d, 1.0)}
    rigs["octopus"] = r

    spikes = "".join(
        f'<path d="M{50 + 44 * math.cos(math.radians(a)):.1f} {50 + 44 * math.sin(math.radians(a)):.1f} '
        f'L{50 + 56 * math.cos(math.radians(a)):.1f} {50 + 56 * math.sin(math.radians(a)):.1f}" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"/>'
        for a in range(0, 360, 30))
    picture(f + "puffer", 112, 112, f"""
<g transform="translate(6 6)">{spikes}
<circle cx="50" cy="50" r="44" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M14 60 Q50 92 86 60 Q80 86 50 90 Q20 86 14 60 Z" fill="#fff0a6"/>
<path d="M22 28 Q32 14 50 12" fill="none" stroke="#fff6c8" stroke-width="6" stroke-linecap="round"/></g>""",
            "A round pufferfish with soft spikes.")
    picture(f + "puffer_fin", 30, 36, f"""
<path d="M4 18 Q20 2 26 6 Q20 18 26 30 Q20 34 4 18 Z" fill="#ffb020" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>""",
            "Pufferfish tail fin.")
    r = Rig()
    r.bone("root")
    r.bone("body", "root")
    r.bone("fin", "body", 54, 0)
    r.slot("fin", "fin", "fin", fin=(f + "puffer_fin", {"x": 10}))
    r.slot("body", "body", "body", body=f + "puffer")
    _sea_face(r, "body", -10, 8, 16, 0.8)
    d = 1.2
    r.anims["1"] = {"duration": d, "bones": {
        "body": {"scale": keys([0, d / 2, d], [[0.92, 0.92], [1.08, 1.08], [0.92, 0.92]]),
                 "translate": keys([0, d / 2, d], [[0, 0], [0, 6], [0, 0]])},
        "fin": {"rotate": keys([0, d / 4, 3 * d / 4, d], [0, 20, -20, 0])}},
        "slots": blink(d, 0.9)}
    rigs["puffer"] = r

    picture(f + "crab_body", 120, 72, f"""
<path d="M8 44 Q8 8 60 8 Q112 8 112 44 Q112 66 60 66 Q8 66 8 44 Z" fill="#ff6b5a" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M26 24 Q38 14 58 14" fill="none" stroke="#ffa89c" stroke-width="6" stroke-linecap="round"/>""", "Crab shell.")
    picture(f + "crab_claw", 46, 44, f"""
<path d="M6 40 Q4 10 24 6 Q42 4 42 20 L26 22 L40 30 Q36 42 22 42 Q12 42 6 40 Z" fill="#ff6b5a" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>""",
            "A claw (its bottom left joins the shell).")
    picture(f + "crab_legs", 130, 30, f"""
<path d="M20 4 L6 26 M40 4 L30 28 M90 4 L100 28 M110 4 L124 26" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>""",
            "Crab legs.")
    r = Rig()
    r.bone("root")
    r.bone("body", "root", 0, 6)
    r.bone("claw_l", "body", -52, 22)
    r.bone("claw_r", "body", 52, 22)
    r.slot("legs", "body", "legs", legs=(f + "crab_legs", {"y": -34}))
    r.slot("claw_l", "claw_l", "claw", claw=(f + "crab_claw", {"x": -6, "y": 18, "scaleX": -1}))
    r.slot("claw_r", "claw_r", "claw", claw=(f + "crab_claw", {"x": 6, "y": 18}))
    r.slot("body", "body", "body", body=f + "crab_body")
    _sea_face(r, "body", 0, 6, 18, 0.85)
    d = 1.0
    r.anims["1"] = {"duration": d, "bones": {
        "body": {"translate": keys([0, d / 2, d], [[0, 0], [4, 4], [0, 0]])},
        "claw_l": {"rotate": keys([0, d / 4, d / 2, d], [0, -20, 0, 0])},
        "claw_r": {"rotate": keys([0, d / 2, 3 * d / 4, d], [0, 0, 20, 0])}},
        "slots": blink(d, 0.7)}
    rigs["crab"] = r

    picture(f + "horse", 80, 130, f"""
<path d="M40 8 Q70 6 72 30 Q74 48 54 54 Q66 70 60 92 Q54 118 34 122 Q18 124 20 110 Q34 112 38 96 Q42 80 30 70 Q14 60 18 40 Q20 12 40 8 Z" fill="#ffa64d" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<path d="M70 26 L78 30 L70 34" fill="#ffa64d" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<path d="M30 20 Q36 12 48 12" fill="none" stroke="#ffd0a0" stroke-width="5" stroke-linecap="round"/>
<path d="M34 64 L44 60 M36 76 L46 74 M38 88 L48 88" stroke="#e0822a" stroke-width="4" stroke-linecap="round"/>""",
            "A seahorse facing right.")
    picture(f + "horse_fin", 30, 30, f"""
<path d="M4 4 Q26 6 26 26 Q12 22 4 4 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>""", "Seahorse back fin.")
    r = Rig()
    r.bone("root")
    r.bone("body", "root")
    r.bone("fin", "body", -22, 0)
    r.slot("fin", "fin", "fin", fin=f + "horse_fin")
    r.slot("body", "body", "body", body=f + "horse")
    _sea_face(r, "body", 12, 36, 10, 0.6)
    d = 1.5
    r.anims["1"] = {"duration": d, "bones": {
        "body": {"translate": keys([0, d / 2, d], [[0, 0], [0, 14], [0, 0]]), "rotate": keys([0, d / 2, d], [0, 6, 0])},
        "fin": {"rotate": loop_keys(0.25, d, [0, 25], None)}},
        "slots": blink(d, 1.1)}
    rigs["seahorse"] = r
    return rigs
