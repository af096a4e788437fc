"""The brake rescue's pictures and rigs (Game/Rescue/RescueBrake/): the three roads that scroll,
Wickit with and without brakes, Skeen on the wire, Corra with her shield, the wire and the shield,
the host's screens and the cards.

Called from rescue.py, which passes the kit's rigs. The roads repeat so that their scrolls loop
without a jump: the step-1 and step-3 roads every 1024 units, the step-5 road every 2020.
"""

import characters as ch
from svgkit import EASE_OUT, OUTLINE, hold, keys, picture, spin

import rescue as rs

GAME = "Game/Rescue/RescueBrake/"
SPR, SKEL = GAME + "Sprites/", GAME + "Skeletons/"
H = 614


def repeat(period, count, tile):
    """`tile(offset)` drawn `count` times, `period` apart."""
    return "\n".join(f'<g transform="translate({i * period} 0)">{tile(i)}</g>' for i in range(count))


def tree(x, y, s=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})"><rect x="-7" y="-30" width="14" height="34" fill="#8a5a3c"/>'
            f'<circle cx="0" cy="-56" r="34" fill="#5fb845" stroke="{OUTLINE}" stroke-width="4"/></g>')


def side(i=0):
    """One 1024-wide piece of the country road seen from the side (road 40 to 170 up)."""
    return "".join([
        rs.cloud(160, 100, 1.0), rs.cloud(620, 70, 0.8, 0.9),
        '<path d="M0 320 Q256 270 512 310 Q768 270 1024 320 L1024 614 L0 614 Z" fill="#a6e08a"/>',
        tree(120, 440), tree(420, 430, 0.8), tree(760, 445, 1.1),
        '<rect x="0" y="430" width="1024" height="20" fill="#d9dee6"/>',
        '<rect x="0" y="444" width="1024" height="130" fill="#6b6f7a"/>',
        "".join(f'<path d="M{x} 512 L{x + 80} 512" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>'
                for x in range(20, 1024, 256)),
        '<rect x="0" y="574" width="1024" height="40" fill="#7ccf5a"/>',
    ])


def roads():
    # Step 1: a country road seen from the side; 3072 wide, the pattern every 1024.
    picture(SPR + "road_side", 3072, H, rs.sky(3072, H, name="skyb1") + "\n" + repeat(1024, 3, side),
            "Step 1: a country road from the side; road 40 to 170 up; the pattern repeats every 1024.")

    # Step 3: a wide road seen from above the verge: three lanes from 30 to 340 up.
    def top(i):
        return "".join([
            rs.cloud(300, 70, 0.9), rs.cloud(820, 110, 0.7, 0.8),
            '<path d="M0 190 Q256 160 512 190 Q768 160 1024 190 L1024 274 L0 274 Z" fill="#a6e08a"/>',
            tree(200, 262, 0.7), tree(700, 258, 0.6),
            '<rect x="0" y="262" width="1024" height="22" fill="#d9dee6"/>',
            '<rect x="0" y="274" width="1024" height="320" fill="#6b6f7a"/>',
            "".join(f'<path d="M{x} {y} L{x + 110} {y}" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>'
                    for y in (380, 484) for x in range(40, 1024, 256)),
            '<rect x="0" y="594" width="1024" height="20" fill="#d9dee6"/>',
        ])
    picture(SPR + "road_top", 3072, H, rs.sky(3072, H, "#7ccbff", "#dff4ff", "skyb3") + "\n" + repeat(1024, 3, top),
            "Step 3: a wide road with three lanes (30 to 340 up) seen from above; the pattern repeats every 1024.")

    # Step 5: the road from the side again; 3400 wide, the pattern every 2020.
    def front(i):
        return "".join([
            rs.cloud(260, 90, 1.0), rs.cloud(1100, 70, 0.8), rs.cloud(1700, 120, 0.9),
            '<path d="M0 320 Q505 260 1010 310 Q1515 260 2020 320 L2020 614 L0 614 Z" fill="#a6e08a"/>',
            tree(150, 440), tree(655, 430, 0.8), tree(1160, 445), tree(1665, 435, 0.9),
            '<rect x="0" y="430" width="2020" height="20" fill="#d9dee6"/>',
            '<rect x="0" y="444" width="2020" height="130" fill="#6b6f7a"/>',
            "".join(f'<path d="M{x} 512 L{x + 60} 512" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>'
                    for x in range(20, 2020, 202)),
            '<rect x="0" y="574" width="2020" height="40" fill="#7ccf5a"/>',
        ])
    picture(SPR + "road_front", 3400, H, rs.sky(3400, H, name="skyb5") + "\n" + repeat(2020, 2, front),
            "Step 5: the road from the side; the pattern repeats every 2020, the width of the step's wrap.")


def parts():
    P = SPR + "parts/"
    picture(SPR + "wire", 312, 12, f'<rect x="0" y="3" width="312" height="6" rx="3" fill="#4a4d5c"/>'
            f'<path d="M0 5 L312 5" stroke="#a7b0bf" stroke-width="2"/>', "Skeen's wire, 312 long from its left end.")
    picture(SPR + "shield", 80, 200, f"""
<path d="M40 6 Q74 12 74 50 L74 140 Q74 180 40 194 Q6 180 6 140 L6 50 Q6 12 40 6 Z" fill="#4a90ff" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<path d="M40 22 Q62 26 62 54 L62 136 Q62 166 40 178 Q18 166 18 136 L18 54 Q18 26 40 22 Z" fill="#ffffff"/>
<path d="M40 64 L47 86 L70 87 L52 100 L58 122 L40 109 L22 122 L28 100 L10 87 L33 86 Z" fill="#ffc531" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>""",
            "Corra's shield: blue with a gold star.")
    picture(P + "winch", 36, 40, f"""
<rect x="4" y="4" width="28" height="22" rx="8" fill="#4a4d5c" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="18" cy="15" r="5" fill="#ffc531" stroke="{OUTLINE}" stroke-width="3"/>
<path d="M18 26 L18 38" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>""", "Skeen's winch.")


def skeen_wire(s):
    """Skeen holding the wire: bone "bone17" at the winch's hook. "1" a pull (leans back, rotor
    fast) once, "2" holding on (loop), "hover" before."""
    rig = s.copy()
    rig.bone("winch", "heli", 8, 30)
    rig.bone("bone17", "winch", 0, -16)
    rig.insert_slot_before("body", "winch", "winch", "winch", winch=(SPR + "parts/winch", {"y": -4}))
    d = 0.8
    pull = {"duration": d,
            "bones": {"heli": {"translate": keys([0, 0.2, d], [[0, 0], [-14, 10], [0, 0]], EASE_OUT),
                               "rotate": keys([0, 0.2, d], [0, 12, 0], EASE_OUT)},
                      "body": {"translate": hold([0, 0]), "scale": keys([0, 0.2, 0.5], [[1, 1], [1.05, 0.95], [1, 1]]),
                               "rotate": hold(0)},
                      "rotor": ch.rotor_spin(d, 0.08), "tail_rotor": {"rotate": spin(d, -8)},
                      **ch.eyes_scaled([1, 1])},
            "slots": {**ch.both_eyes("closed"), "mouth": {"attachment": hold("cheer")}}}
    d = 1.0
    held = {"duration": d,
            "bones": {"heli": {"translate": keys([0, d / 2, d], [[0, 0], [-4, 6], [0, 0]]), "rotate": keys([0, d / 2, d], [0, 5, 0])},
                      "body": {**ch.bob(d, 2, 0.02), "rotate": hold(0)},
                      "rotor": ch.rotor_spin(d, 0.1), "tail_rotor": {"rotate": spin(d, -6)},
                      **ch.eyes_scaled([1, 1])},
            "slots": {**ch.blink(d), "mouth": {"attachment": hold("smile")}}}
    rig.anims["pull"], rig.anims["held"] = pull, held
    rs.write(rig, SKEL + "skeen_wire", {"1": "pull", "2": "held"}, ("idle",))
    return rig


def corra_shield(c):
    """Corra pushing with her shield: bone "bone21" at her front bumper, where the shield hangs.
    "1" pushing (leans in, wheels turning), "2" pushed back once, "3" done (cheers)."""
    rig = c.copy()
    rig.bone("bone21", "van", 150, 80)
    wheels = ("wheel_back", "wheel_front")
    d = 0.6
    push = {"duration": d,
            "bones": {"van": {"translate": keys([0, d / 2, d], [[0, 0], [8, 0], [0, 0]]), "rotate": keys([0, d / 2, d], [0, -2, 0])},
                      "body": {"translate": hold([0, 0]), "scale": keys([0, d / 2, d], [[1, 1], [1.03, 0.97], [1, 1]]),
                               "rotate": hold(0)},
                      "face": {"translate": hold([0, 0])},
                      **ch.eyes_scaled([1, 1]),
                      **{w: {"rotate": spin(d, -1)} for w in wheels}},
            "slots": {**ch.both_eyes("closed"), "mouth": {"attachment": hold("cheer")},
                      "siren": {"attachment": hold("siren_on")}}}
    back = {"duration": d,
            "bones": {"van": {"translate": keys([0, 0.12, d], [[0, 0], [-22, 6], [0, 0]], EASE_OUT),
                              "rotate": keys([0, 0.12, d], [0, 5, 0], EASE_OUT)},
                      "body": {"translate": hold([0, 0]), "scale": keys([0, 0.12, 0.4], [[1, 1], [0.94, 1.06], [1, 1]]),
                               "rotate": hold(0)},
                      "face": {"translate": hold([0, 0])},
                      **ch.eyes_scaled([1.2, 1.2]),
                      **{w: {"rotate": keys([0, 0.3], [0, 50], EASE_OUT)} for w in wheels}},
            "slots": {**ch.both_eyes("wide"), "mouth": {"attachment": hold("worry")},
                      "siren": {"attachment": hold("siren")}}}
    rig.anims["push"], rig.anims["back"] = push, back
    rs.write(rig, SKEL + "corra_shield", {"1": "push", "2": "back", "3": "cheer"}, ("idle",))
    return rig


def screens(c, s, w):
    panic = {"alphas": {"tears": 1.0, "skid": 1.0}, "hide": ("shadow",),
             "show": ch.crying_face()}
    lines = "".join(f'<path d="M{x} {y} L{x + 120} {y}" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.8"/>'
                    for x, y in ((720, 380), (760, 420), (700, 460)))
    rs.screen(SPR + "opening", SPR + "bg_side", [(w, 480, 95, 1.2, True, panic)], lines,
              "Opening: Wickit races down the road with no brakes.")
    happy = {"show": ch.happy_face(), "hide": ("shadow", "skid")}
    hearts = rs.hearts(((520, 200, 1.3), (430, 250, 0.8), (620, 240, 0.9)))
    rs.screen(SPR + "ending", SPR + "bg_side",
              [(c, 200, 95, 0.8, False, happy), (w, 560, 95, 1.0, True, happy), (s, 860, 300, 0.8, True, happy)],
              hearts, "Ending: Wickit stopped safely, with Corra and Skeen.")


def cards(c, s, w, sw, forms):
    folder, game = SPR, "the brake rescue"
    rs.card(0, "#dff4ff", "#ffffff", [(s, 196, 190, 0.5, {"show": {"mouth": "cheer"}}),
                                      (c, 150, 352, 0.55, {"show": {"mouth": "cheer"}})], folder=folder, game=game)
    rs.card(1, "#e9ddff", "#c9b3ff", [(forms["skeen"][2], 176, 262, 0.5,
                                       {"show": ch.bold_cheer()})],
            folder=folder, game=game)
    wire = f'<path d="M150 150 L176 250" stroke="#4a4d5c" stroke-width="6" stroke-linecap="round"/>'
    rs.card(2, "#e6f0ff", "#ffffff", [(sw, 150, 160, 0.45, {}), (w, 176, 352, 0.5, {"hide": ("skid",)})], wire,
            folder=folder, game=game)
    rs.card(3, "#ffe0ec", "#ffc2d6", [(forms["corra"][2], 160, 290, 0.55,
                                       {"show": ch.bold_cheer()})],
            folder=folder, game=game)
    rs.card(4, "#e6f0ff", "#ffffff", [(w, 160, 352, 0.55, {"show": ch.happy_face(),
                                                          "hide": ("tears", "skid")})], rs.CARD_HEART, folder=folder, game=game)


def make(kit):
    c, s = kit["corra"], kit["skeen"]
    w = ch.wickit()
    rs.write(w, "Characters/Wickit/Wickit", {"1": "panic", "2": "happy"}, ("jerk", "held"))
    rs.write(w, SKEL + "wickit_pull", {"1": "jerk", "2": "held"}, ("panic",))
    # In step 5 her front bumper is 170 ahead of her origin, so Corra's shield meets it when she
    # has pushed forward to x 550 and Wickit stands at 580.
    stop = w.copy()
    stop.bones[0]["x"] = -307
    rs.write(stop, SKEL + "wickit_stop", {"2": "happy"}, ("panic",))
    rs.write(c, SKEL + "corra_road", {"1": "drive", "2": "cheer"})
    roads()
    parts()
    sw = skeen_wire(s)
    corra_shield(c)
    picture(SPR + "bg_side", 1024, H, rs.sky(1024, H, name="skybs") + "\n" + side(),
            "The step-1 road, one screen of it, for the opening and the ending.")
    screens(c, s, w)
    cards(c, s, w, sw, kit["forms"])
    return {"wickit": w}

