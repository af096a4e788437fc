"""The well rescue's pictures and rigs (Game/Rescue/RescueWell/): the meadow with the well, the
tall shaft with its rock rows and the cave at the bottom, Corra in her rescue pod, Cranby, the
crumbles, the pulley with its wires and bar, Tarvo at the winch, the host's screens and the cards.

Called from rescue.py, which passes the kit's rigs. Step 3's shaft is drawn in the space of the
step's "Bg" object: its origin is where Corra starts (y up, design units).
"""

import json

import characters as ch
from svgkit import EASE_OUT, OUTLINE, Rig, hold, keys, picture, spin

import rescue as rs

GAME = "Game/Rescue/RescueWell/"
SPR, SKEL = GAME + "Sprites/", GAME + "Skeletons/"
W, H = 1024, 614

STONE = "#b9a58a"
STONE_DARK = "#8f7b62"
STONE_LIGHT = "#d8c7ad"
DEEP = "#3b4a63"
DEEPER = "#2c3566"

# Step 3, in Bg space: the picture's top, the shaft between the walls, the rock rows' tops, the
# cave and its floor (where Cranby stands, 99 up from the Bottom object at -3684).
SHAFT_H = 4000
SHAFT_TOP = 278
SHAFT_L, SHAFT_R = 300, 724
ROWS = (-470, -1170, -1870, -2570)
CAVE_TOP = -3150
FLOOR = -3585
ROCK_W, ROCK_H = 200, 110


def sy(local_y):
    """Shaft picture y (down) of a Bg-space y (up)."""
    return SHAFT_TOP - local_y


# ---- The shaft ---------------------------------------------------------------------------


def bricks(x0, x1, y0, y1, seed=0):
    out = []
    row = 0
    for y in range(int(y0), int(y1), 46):
        off = 0 if row % 2 == 0 else 40
        for x in range(int(x0) - off, int(x1), 80):
            xa, xb = max(x, x0), min(x + 76, x1)
            if xb - xa < 10:
                continue
            tone = STONE if (x // 80 + row + seed) % 3 else STONE_LIGHT
            out.append(f'<rect x="{xa}" y="{y}" width="{xb - xa}" height="42" rx="8" fill="{tone}" '
                       f'stroke="{STONE_DARK}" stroke-width="3"/>')
        row += 1
    return "\n".join(out)


def shaft():
    top_grass = sy(148)
    parts = [
        f'<defs><linearGradient id="deep" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="#5b6d8c"/><stop offset="0.6" stop-color="{DEEP}"/>'
        f'<stop offset="1" stop-color="{DEEPER}"/></linearGradient></defs>',
        f'<rect width="{W}" height="{SHAFT_H}" fill="url(#deep)"/>',
        # Outside, at the top: sky and grass round the well's mouth.
        f'<rect width="{W}" height="{top_grass}" fill="#8fd3ff"/>',
        rs.cloud(160, 50, 0.8), rs.cloud(880, 40, 0.7),
        f'<rect x="0" y="{top_grass}" width="{W}" height="40" fill="#7ccf5a"/>',
        # The walls, brick by brick, down to the cave.
        bricks(0, SHAFT_L, top_grass + 40, sy(CAVE_TOP)),
        bricks(SHAFT_R, W, top_grass + 40, sy(CAVE_TOP), 1),
        f'<path d="M{SHAFT_L} {top_grass + 40} L{SHAFT_L} {sy(CAVE_TOP)}" stroke="{OUTLINE}" stroke-width="6"/>',
        f'<path d="M{SHAFT_R} {top_grass + 40} L{SHAFT_R} {sy(CAVE_TOP)}" stroke="{OUTLINE}" stroke-width="6"/>',
    ]
    # Friendly things on the way down: glowing crystals and roots.
    for i, depth in enumerate(range(-300, CAVE_TOP, 430)):
        x = SHAFT_L + 26 if i % 2 == 0 else SHAFT_R - 26
        y = sy(depth - 200)
        parts.append(f'<path d="M{x} {y} l{10 if i % 2 == 0 else -10} -26 l8 26 Z" fill="#9ce7ff" stroke="{OUTLINE}" stroke-width="3"/>')
        parts.append(f'<circle cx="{x}" cy="{y - 10}" r="22" fill="#9ce7ff" opacity="0.25"/>')
        rx = SHAFT_R - 40 if i % 2 == 0 else SHAFT_L + 40
        parts.append(f'<path d="M{rx} {y - 120} q{-30 if i % 2 == 0 else 30} 40 {-10 if i % 2 == 0 else 10} 80" fill="none" '
                     f'stroke="#6b5038" stroke-width="6" stroke-linecap="round"/>')
    # The cave at the bottom: wide, with a floor, a puddle and pebbles.
    cave = sy(CAVE_TOP)
    floor = sy(FLOOR)
    parts += [
        f'<path d="M0 {cave} L{SHAFT_L} {cave} Q{SHAFT_L - 60} {cave + 80} 60 {cave + 140} L0 {cave + 160} Z" fill="{STONE_DARK}"/>',
        f'<path d="M{W} {cave} L{SHAFT_R} {cave} Q{SHAFT_R + 60} {cave + 80} {W - 60} {cave + 140} L{W} {cave + 160} Z" fill="{STONE_DARK}"/>',
        f'<path d="M{SHAFT_L} {cave} Q{SHAFT_L - 60} {cave + 80} 60 {cave + 140} L0 {cave + 160}" fill="none" stroke="{OUTLINE}" stroke-width="6"/>',
        f'<path d="M{SHAFT_R} {cave} Q{SHAFT_R + 60} {cave + 80} {W - 60} {cave + 140} L{W} {cave + 160}" fill="none" stroke="{OUTLINE}" stroke-width="6"/>',
        f'<path d="M0 {floor} Q256 {floor - 14} 512 {floor} Q768 {floor + 14} {W} {floor} L{W} {SHAFT_H} L0 {SHAFT_H} Z" '
        f'fill="#a98560" stroke="{OUTLINE}" stroke-width="6"/>',
        f'<ellipse cx="230" cy="{floor + 40}" rx="110" ry="18" fill="#7fb2ea" opacity="0.8"/>',
        "".join(f'<ellipse cx="{x}" cy="{floor + dy}" rx="{r}" ry="{r * 0.7:.1f}" fill="{STONE_DARK}" stroke="{OUTLINE}" stroke-width="3"/>'
                for x, dy, r in ((120, 70, 16), (430, 60, 12), (700, 80, 18), (900, 55, 14), (600, 110, 10))),
        "".join(f'<path d="M{x} {floor - 2} l-8 -30 l8 10 l8 -22 l4 32 Z" fill="#5fb845" stroke="{OUTLINE}" stroke-width="3"/>'
                for x in (80, 360, 820, 960)),
    ]
    picture(SPR + "shaft", W, SHAFT_H, "\n".join(parts),
            f"Step 3: the well shaft, {SHAFT_H} high, from the grass at the top to the cave at the bottom.")


def rocks():
    """Three rocks of the left wall, each whole (1), cracked (2) and broken away (3); the right
    wall turns them round."""
    shapes = (
        "M4 16 Q4 4 18 6 L150 10 Q196 14 196 56 Q196 104 150 104 L18 104 Q4 104 4 92 Z",
        "M4 10 L120 4 Q170 2 190 36 Q200 70 172 96 Q150 108 110 106 L4 106 Z",
        "M4 20 Q40 4 100 8 Q170 10 192 44 Q200 80 160 102 L4 104 Z",
    )
    cracks = ('<path d="M120 20 l-14 24 l18 14 l-12 30" fill="none" stroke="#2b2b3a" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'
              '<path d="M70 64 l26 -8 l10 18" fill="none" stroke="#2b2b3a" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>')
    for v, d in enumerate(shapes, start=1):
        body = (f'<path d="{d}" fill="{STONE}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
                f'<path d="M20 24 Q80 14 150 22" fill="none" stroke="{STONE_LIGHT}" stroke-width="7" stroke-linecap="round"/>'
                f'<circle cx="{60 + v * 20}" cy="70" r="8" fill="{STONE_DARK}"/><circle cx="{150 - v * 10}" cy="50" r="6" fill="{STONE_DARK}"/>')
        picture(SPR + f"rock_{v}_1", ROCK_W, ROCK_H, body, f"Rock {v} on the left wall.")
        picture(SPR + f"rock_{v}_2", ROCK_W, ROCK_H, body + cracks, f"Rock {v}, cracked.")
        picture(SPR + f"rock_{v}_3", ROCK_W, ROCK_H, f"""
<path d="M4 40 Q30 30 46 44 Q60 60 44 80 Q30 96 4 92 Z" fill="{STONE_DARK}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
<circle cx="70" cy="98" r="7" fill="{STONE}" stroke="{OUTLINE}" stroke-width="3"/>""", f"What is left of rock {v}: a stub on the wall.")


def crumbles():
    """Two bursts of rock bits flying off a hit rock ("animation", 0.5 s once)."""
    P = SPR + "parts/"
    picture(P + "bit", 26, 22, f'<path d="M3 8 L14 2 L23 9 L19 19 L6 20 Z" fill="{STONE}" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>')
    picture(P + "dust", 60, 40, '<ellipse cx="30" cy="20" rx="28" ry="18" fill="#ffffff" opacity="0.6"/>')
    for n, dirs in ((1, ((-60, 50), (50, 70), (70, -20), (-40, -40), (0, 80))),
                    (2, ((-80, 20), (30, 90), (80, 30), (-20, -50), (60, -60)))):
        rig = Rig()
        rig.bone("root")
        rig.bone("dust", "root")
        rig.slot("dust", "dust", "dust", dust=P + "dust")
        anim = {"duration": 0.5, "bones": {"dust": {"scale": keys([0, 0.5], [[0.4, 0.4], [1.6, 1.6]], EASE_OUT)}},
                "slots": {"dust": {"alpha": keys([0, 0.5], [1, 0])}}}
        for i, (dx, dy) in enumerate(dirs):
            b = f"bit_{i}"
            rig.bone(b, "root")
            rig.slot(b, b, "bit", bit=P + "bit")
            anim["bones"][b] = {"translate": keys([0, 0.5], [[0, 0], [dx, dy]], EASE_OUT),
                                "rotate": keys([0, 0.5], [0, 200 if i % 2 else -200], None)}
            anim["slots"][b] = {"alpha": keys([0, 0.35, 0.5], [1, 1, 0])}
        rig.anims["animation"] = anim
        rs.write(rig, SKEL + f"crumble_{n}", {}, ("animation",))


# ---- The pod -----------------------------------------------------------------------------


def pod_parts():
    P = SPR + "parts/"
    picture(P + "pod_back", 190, 180, f"""
<rect x="5" y="5" width="180" height="170" rx="70" fill="#dff4ff" stroke="{OUTLINE}" stroke-width="6"/>
<rect x="5" y="128" width="180" height="47" rx="20" fill="#ffc531" stroke="{OUTLINE}" stroke-width="6"/>""",
            "The rescue pod: a round glass cabin on a yellow base.")
    picture(P + "pod_glass", 190, 180, """
<path d="M40 40 Q60 20 96 18" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round" opacity="0.8"/>
<path d="M160 70 Q166 90 162 110" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" opacity="0.7"/>""",
            "The pod's glass shine, over Corra.")
    picture(P + "deck", 270, 30, f"""
<rect x="5" y="5" width="260" height="20" rx="8" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M20 15 L250 15" stroke="#a7b0bf" stroke-width="4" stroke-dasharray="14 10"/>""",
            "The deck on the pod's roof: Cranby rides here.")
    picture(P + "hook", 40, 50, f"""
<path d="M20 46 L20 22" stroke="{OUTLINE}" stroke-width="6"/>
<circle cx="20" cy="14" r="10" fill="none" stroke="{OUTLINE}" stroke-width="8"/>
<circle cx="20" cy="14" r="10" fill="none" stroke="#c9d1dc" stroke-width="4"/>""", "The ring where the rope holds the pod.")


POD_CORRA_Y = -80
POD_CORRA_SCALE = 0.5
DECK_Y = 90


def pod_rig(corra, cranby=None):
    """Corra in her pod (origin at the pod's centre; bone "bone" is the physics anchor, 15 below
    it, and never moves). With `cranby`, Cranby rides on the deck."""
    P = SPR + "parts/"
    rig = Rig()
    rig.bone("root")
    rig.bone("bone", "root", 0, -15)
    rig.bone("pod", "root")
    rig.bone("deck", "pod", 0, DECK_Y)
    rig.bone("hook", "deck", -50, 30)
    rig.bone("glass", "pod")
    rig.slot("hook", "hook", "hook", hook=P + "hook")
    rig.slot("deck", "deck", "deck", deck=P + "deck")
    rig.slot("pod_back", "pod", "pod_back", pod_back=P + "pod_back")
    rs.merge(rig, corra, "corra_", "pod", 0, POD_CORRA_Y)
    for b in rig.bones:
        if b["name"] == "corra_root":
            b["scaleX"] = b["scaleY"] = POD_CORRA_SCALE
    for s in rig.slots:
        if s["name"] == "corra_shadow":
            s["color"] = "#ffffff00"
    rig.slot("glass", "glass", "glass", glass=P + "pod_glass")
    if cranby is not None:
        rs.merge(rig, cranby, "cranby_", "deck", 60, 10)
        for b in rig.bones:
            if b["name"] == "cranby_root":
                b["scaleX"] = b["scaleY"] = CRANBY_SCALE
    return rig


CRANBY_SCALE = 0.75


def pod_anims(rig, corra, cranby=None):
    def with_corra(anim, name):
        extra = rs.prefixed(corra.anims[name], "corra_")
        anim["bones"].update(extra["bones"])
        anim["slots"].update(extra["slots"])
        if cranby is not None:
            extra = rs.prefixed(cranby.anims["happy"], "cranby_")
            anim["bones"].update(extra["bones"])
            anim["slots"].update(extra["slots"])
        return anim

    d = 1.2
    idle = with_corra({"duration": d, "bones": {"pod": {"rotate": keys([0, 0.3, 0.9, 1.2], [0, 2, -2, 0]),
                                                        "translate": hold([0, 0])}},
                       "slots": {}}, "idle")
    # Corra's idle is 1.2 s as well; the tap reaction is her cheer with a shake of the pod.
    d = 1.0
    jump = with_corra({"duration": d, "bones": {"pod": {"rotate": keys([0, 0.1, 0.2, 0.3, 0.4, 1.0], [0, 4, -4, 3, 0, 0]),
                                                        "translate": keys([0, 0.15, 0.35, 1.0], [[0, 0], [0, 8], [0, 0], [0, 0]])}},
                       "slots": {}}, "cheer")
    happy = with_corra({"duration": d, "bones": {"pod": {"rotate": keys([0, 0.5, 1.0], [0, 3, 0]),
                                                         "translate": ch.bounce(d, 10)}},
                        "slots": {}}, "cheer")
    rig.anims = {"idle": idle, "jump": jump, "happy": happy}


# ---- Step 5: the pulley ------------------------------------------------------------------


def pulley_parts():
    P = SPR + "parts/"
    picture(SPR + "pulley_frame", 260, 330, f"""
<path d="M30 326 L110 40 M230 326 L150 40" stroke="{OUTLINE}" stroke-width="22" stroke-linecap="round"/>
<path d="M30 326 L110 40 M230 326 L150 40" stroke="#c98b4a" stroke-width="14" stroke-linecap="round"/>
<rect x="90" y="20" width="80" height="40" rx="12" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="5"/>""",
            "The A-frame over the well that holds the pulley (its axle at the top middle, 40 down).")
    picture(SPR + "pulley", 96, 96, f"""
<circle cx="48" cy="48" r="44" fill="#ffc531" stroke="{OUTLINE}" stroke-width="6"/>
<circle cx="48" cy="48" r="30" fill="#e0a400" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M48 20 L48 76 M20 48 L76 48" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"/>
<circle cx="48" cy="48" r="9" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>""", "The pulley wheel (it turns).")
    for n, shift in (("wire_a", 0), ("wire_b", 10)):
        twists = "".join(f'<path d="M2 {y + shift} L10 {y + 10 + shift}" stroke="#8a5a2c" stroke-width="3"/>'
                         for y in range(-10, 340, 20))
        picture(SPR + n, 12, 340, f'<rect x="2" y="0" width="8" height="340" rx="4" fill="#c98b4a"/>{twists}',
                "The wire, 340 long; two pictures with the twist shifted flicker as it runs.")
    picture(SPR + "drum", 44, 44, f"""
<circle cx="22" cy="22" r="19" fill="#6b6f7a" stroke="{OUTLINE}" stroke-width="4"/>
<path d="M22 6 L22 38 M6 22 L38 22" stroke="#c98b4a" stroke-width="5" stroke-linecap="round"/>
<circle cx="22" cy="22" r="5" fill="#ffc531" stroke="{OUTLINE}" stroke-width="3"/>""", "Tarvo's winch drum (it turns while he pulls).")
    picture(SPR + "bar_frame", 70, 340, f"""
<rect x="4" y="4" width="62" height="332" rx="31" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>
<rect x="14" y="16" width="42" height="308" rx="21" fill="#e4e9f2"/>""", "The pull bar's frame (upright).")
    picture(SPR + "bar_fill", 42, 308, """
<rect x="0" y="0" width="42" height="308" rx="21" fill="#7ce08a"/>
<rect x="6" y="10" width="10" height="288" rx="5" fill="#c8f5cf"/>""", "The pull bar's fill, shown through the stencil from the bottom.")


def tarvo_pulley(t):
    """Tarvo at the winch: bone "bone23" at the hook's tip (the wire's end), "bone21" the winch
    drum on his bed. "1" idle, "2" pulling (reverses, strains, the drum turns), "3" happy hop."""
    rig = t.copy()
    rig.bone("bone23", "hook", 0, -52)
    rig.bone("bone21", "body", -70, 92)
    d = 0.9
    pull = json.loads(json.dumps(rig.anims["pull"]))
    pull["bones"]["bone21"] = {"rotate": spin(d, 1)}
    for w in ("wheel_back", "wheel_front"):
        pull["bones"][w] = {"rotate": spin(d, 1)}
    rig.anims["pull"] = pull
    rs.write(rig, SKEL + "tarvo_pulley", {"1": "idle", "2": "pull", "3": "happy"})
    return rig


# ---- Scenery -----------------------------------------------------------------------------


def well_picture(cx, base, front_only=False, w=300):
    """A round stone well seen from the side: its back rim, the dark inside and the front wall."""
    x0 = cx - w / 2
    back = (f'<ellipse cx="{cx}" cy="{base - 120}" rx="{w / 2}" ry="26" fill="{STONE_DARK}" stroke="{OUTLINE}" stroke-width="5"/>'
            f'<ellipse cx="{cx}" cy="{base - 116}" rx="{w / 2 - 22}" ry="16" fill="{DEEPER}"/>')
    front = (f'<path d="M{x0} {base - 120} L{x0} {base - 10} Q{cx} {base + 20} {x0 + w} {base - 10} L{x0 + w} {base - 120} '
             f'Q{cx} {base - 94} {x0} {base - 120} Z" fill="{STONE}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
             + "".join(f'<path d="M{x0 + 10} {y} Q{cx} {y + 22} {x0 + w - 10} {y}" fill="none" stroke="{STONE_DARK}" stroke-width="4"/>'
                       for y in (base - 84, base - 48))
             + "".join(f'<path d="M{x} {base - 112 + (14 if k % 2 else 0)} L{x} {base - 78 + (14 if k % 2 else 0)}" stroke="{STONE_DARK}" stroke-width="4"/>'
                       for k, x in enumerate(range(int(x0) + 40, int(x0 + w) - 20, 52))))
    return front if front_only else back + front


def meadow(name, sun_x=880):
    return "\n".join([
        rs.sky(W, H, name=name), rs.sun(sun_x, 80), rs.cloud(200, 100, 1.0), rs.cloud(560, 60, 0.8, 0.9),
        '<path d="M0 330 Q200 270 420 320 Q640 260 860 310 Q960 290 1024 300 L1024 614 L0 614 Z" fill="#a6e08a"/>',
        '<path d="M0 400 Q300 380 600 400 Q820 414 1024 396 L1024 614 L0 614 Z" fill="#7ccf5a"/>',
    ])


def scenery():
    # Step 1: the meadow with the old well where Cranby fell; a worried sign beside it.
    roof = (f'<path d="M680 250 L800 170 L920 250 Z" fill="#e05a5a" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M700 250 L700 400 M900 250 L900 400" stroke="#8a5a3c" stroke-width="12"/>'
            f'<path d="M700 250 L700 400 M900 250 L900 400" stroke="{OUTLINE}" stroke-width="2" opacity="0.4"/>')
    sign = (f'<rect x="560" y="370" width="70" height="56" rx="8" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<path d="M595 382 L595 406" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/><circle cx="595" cy="416" r="4" fill="{OUTLINE}"/>'
            f'<rect x="590" y="426" width="10" height="40" fill="#8a5a3c"/>')
    picture(SPR + "bg_field", W, H, "\n".join([meadow("skyw1"), roof, well_picture(800, 520), sign]),
            "Step 1: a meadow with an old stone well on the right (Cranby is down in it); vehicles stand at ground 100.")
    # Step 5: the same well with a pulley over it; the front wall is a picture of its own.
    picture(SPR + "bg_top", W, H, "\n".join([meadow("skyw5", 120), well_picture(650, 520)]),
            "Step 5: the well, its front wall drawn again on top (well_front) so Corra rises out of it.")
    picture(SPR + "well_front", 320, 240, '<rect x="0" y="140" width="320" height="100" fill="#7ccf5a"/>\n' +
            well_picture(160, 140, True),
            "The well's front wall and the grass before it, over Corra while she is still inside.")


# ---- Screens and cards -------------------------------------------------------------------


def screens(t, c, cr, pod_cranby):
    cry = {"show": ch.crying_face(),
           "alphas": {"tears": 1.0}, "hide": ("shadow",)}
    # The opening: a cut through the ground, Cranby crying at the bottom of the well.
    cut = "\n".join([
        rs.sky(W, H, name="skywo"), rs.cloud(180, 70, 0.9), rs.cloud(820, 60, 0.8),
        '<rect x="0" y="150" width="1024" height="464" fill="#a98560"/>',
        '<rect x="0" y="150" width="1024" height="30" fill="#7ccf5a"/>',
        f'<rect x="{412}" y="150" width="200" height="420" fill="{DEEP}"/>',
        bricks(372, 412, 180, 570), bricks(612, 652, 180, 570, 1),
        f'<ellipse cx="512" cy="560" rx="210" ry="40" fill="{DEEPER}"/>',
        '<path d="M300 150 L412 150 M612 150 L724 150" stroke="#2b2b3a" stroke-width="5"/>',
    ])
    picture(SPR + "bg_cut", W, H, cut, "A cut through the meadow and the well, for the opening.")
    rs.screen(SPR + "opening", SPR + "bg_cut", [(cr, 512, 70, 0.85, False, cry)], "",
              "Opening: Cranby has fallen down the well and cries for help.")
    happy = {"show": ch.happy_face(), "hide": ("shadow",)}
    hearts = rs.hearts(((520, 170, 1.3), (430, 220, 0.8), (620, 210, 0.9)))
    rs.screen(SPR + "ending", SPR + "bg_field",
              [(t, 200, 100, 0.9, False, happy), (c, 860, 90, 0.8, True, happy), (cr, 520, 100, 1.0, False, happy)],
              hearts, "Ending: Cranby out of the well with Tarvo and Corra.")


def cards(t, c, cr, pod_cranby, forms):
    folder, game = SPR, "the well rescue"
    rs.card(0, "#dff4ff", "#ffffff", [(c, 176, 200, 0.5, {"show": {"mouth": "cheer"}}),
                                      (t, 140, 352, 0.52, {"show": {"mouth": "cheer"}})], folder=folder, game=game)
    rs.card(1, "#ffe0ec", "#ffc2d6", [(forms["corra"][2], 160, 290, 0.55,
                                       {"show": ch.bold_cheer()})],
            folder=folder, game=game)
    rs.card(2, "#d6e4ff", "#ffffff", [(pod_cranby, 160, 250, 0.9, {"hide": ("corra_shadow", "cranby_shadow")})],
            '<rect x="150" y="-10" width="10" height="180" fill="#c98b4a"/>', folder=folder, game=game)
    rs.card(3, "#fff1b8", "#ffe066", [(forms["tarvo"][2], 160, 300, 0.62,
                                       {"show": ch.bold_cheer(light="light_on")})],
            folder=folder, game=game)
    rs.card(4, "#e6f9dc", "#ffffff", [(cr, 160, 352, 1.0, {"show": ch.happy_face(),
                                                          "hide": ("tears",)})], rs.CARD_HEART, folder=folder, game=game)


def make(kit):
    t, c = kit["tarvo"], kit["corra"]
    cr = ch.cranby()
    rs.write(cr, "Characters/Cranby/Cranby", {"1": "idle", "2": "lift", "3": "happy"}, ("cry",))
    small = cr.copy()
    small.bones[0]["scaleX"] = small.bones[0]["scaleY"] = CRANBY_SCALE
    rs.write(small, SKEL + "cranby", {"1": "idle", "2": "lift", "3": "happy"})
    rs.write(t, SKEL + "tarvo_arrive", {"1": "drive", "2": "cheer", "3": "react"})
    shaft()
    rocks()
    crumbles()
    pod_parts()
    pod = pod_rig(c)
    pod_anims(pod, c)
    rs.write(pod, SKEL + "corra_pod", {"1": "idle", "2": "jump", "3": "happy"})
    pod_cranby = pod_rig(c, cr)
    pod_anims(pod_cranby, c, cr)
    rs.write(pod_cranby, SKEL + "corra_pod_cranby", {"2": "happy"})
    pulley_parts()
    picture(SPR + "rope", 14, 600, f"""
<rect x="2" y="0" width="10" height="600" fill="#c98b4a" stroke="{OUTLINE}" stroke-width="2"/>
<rect x="4" y="0" width="3" height="600" fill="#e3b27a"/>""", "The pod's rope, drawn long and stretched further by its object.")
    tarvo_pulley(t)
    picture(SPR + "arrow_up", 90, 150, f"""
<path d="M45 6 L84 56 L60 56 L60 144 L30 144 L30 56 L6 56 Z" fill="#ffd23f" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<path d="M45 26 L45 130" stroke="#fff1a6" stroke-width="6" stroke-linecap="round" stroke-dasharray="12 12"/>""",
            "A big arrow pointing up: lift Cranby to the pod.")
    scenery()
    screens(t, c, cr, pod_cranby)
    cards(t, c, cr, pod_cranby, kit["forms"])
