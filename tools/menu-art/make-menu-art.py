#!/usr/bin/env python3
"""Writes the main menu's pictures (backgrounds, buttons, dialog boxes) as SVG files.

    tools/menu-art/make-menu-art.py [ASSETS_DIR]

One background per game subject (1024 x 614), calm and light so that the characters and the
buttons stand out; the outputs are committed, so building needs no Python.
"""
import os
import sys

OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "assets", "default", "Main")
W, H = 1024, 614
OUTLINE = "#2b2b3a"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}</svg>\n')


def sky(top, bottom):
    return (f'<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            f'</linearGradient></defs>\n<rect width="{W}" height="{H}" fill="url(#sky)"/>\n')


def hills(color, y, amp=40, phase=0):
    # A wave that starts and ends at the same height, so a copy beside it continues it.
    pts = " ".join(f"Q {x + 128} {y - amp if (x // 256 + phase) % 2 == 0 else y + amp // 2} {x + 256} {y}"
                   for x in range(0, W, 256))
    return f'<path d="M 0 {y} {pts} L {W} {H} L 0 {H} Z" fill="{color}"/>\n'


def ground(color, y):
    return f'<rect x="0" y="{y}" width="{W}" height="{H - y}" fill="{color}"/>\n'


def road(y, h=90):
    dashes = "".join(f'<rect x="{x}" y="{y + h // 2 - 5}" width="60" height="10" rx="5" fill="#ffffff"/>'
                     for x in range(20, W, 128))
    return f'<rect x="0" y="{y}" width="{W}" height="{h}" fill="#6b6f7a"/>{dashes}\n'


def sun(x, y, r=48, color="#ffe27a"):
    return f'<circle cx="{x}" cy="{y}" r="{r + 18}" fill="{color}" opacity="0.35"/><circle cx="{x}" cy="{y}" r="{r}" fill="{color}"/>\n'


def cloud(x, y, s=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})" fill="#ffffff" opacity="0.9">'
            '<circle cx="0" cy="0" r="28"/><circle cx="34" cy="-12" r="36"/><circle cx="72" cy="0" r="28"/>'
            '<rect x="0" y="0" width="72" height="28"/></g>\n')


def stars(n, seed):
    out, v = [], seed
    for _ in range(n):
        v = (v * 1103515245 + 12345) % 2147483648
        x, y = v % W, (v // W) % 330
        out.append(f'<circle cx="{x}" cy="{y + 20}" r="{2 + v % 3}" fill="#fff6c8"/>')
    return "".join(out) + "\n"


def building(x, w, h, color, base):
    win = "".join(f'<rect x="{x + 14 + c * 30}" y="{base - h + 20 + r * 40}" width="16" height="20" rx="3" fill="#fff3b0"/>'
                  for r in range(max(1, (h - 40) // 40)) for c in range(max(1, (w - 20) // 30)))
    return f'<rect x="{x}" y="{base - h}" width="{w}" height="{h}" rx="8" fill="{color}"/>{win}\n'


def bubbles(seed):
    out, v = [], seed
    for _ in range(18):
        v = (v * 1103515245 + 12345) % 2147483648
        out.append(f'<circle cx="{v % W}" cy="{(v // W) % H}" r="{8 + v % 18}" fill="#ffffff" '
                   f'opacity="0.45" stroke="#ffffff" stroke-width="2"/>')
    return "".join(out) + "\n"


BACKGROUNDS = {
    0: sky("#8fd3ff", "#d8f1ff") + cloud(150, 110) + cloud(700, 80, 0.8)
       + '<path d="M 0 260 L 330 230 L 420 614 L 0 614 Z" fill="#b98a5a"/><path d="M 0 260 L 330 230 L 340 270 L 0 300 Z" fill="#7ccf5a"/>\n'
       + hills("#a6e08a", 470) + ground("#7ccf5a", 520),
    1: sky("#8fd3ff", "#e4f5ff") + cloud(600, 90)
       + building(40, 150, 260, "#b7c4e0", 470) + building(220, 120, 330, "#a7b6d8", 470)
       + building(690, 140, 280, "#b7c4e0", 470) + building(860, 130, 220, "#a7b6d8", 470)
       + ground("#c9d1dc", 470) + road(500),
    2: sky("#fbe9c8", "#f6dcae") + '<rect x="80" y="90" width="864" height="360" rx="24" fill="#e9c98f"/>'
       + "".join(f'<rect x="{110 + i * 210}" y="120" width="180" height="300" rx="14" fill="#f6e2b8"/>' for i in range(4))
       + ground("#9aa0ab", 470) + '<rect x="0" y="470" width="1024" height="12" fill="#ffc531"/>\n',
    3: sky("#8fd3ff", "#d8f1ff") + cloud(120, 90) + cloud(800, 120, 0.7) + hills("#a6e08a", 380)
       + ground("#7ccf5a", 430) + road(470, 110)
       + "".join(f'<rect x="{x}" y="460" width="20" height="10" fill="{"#2b2b3a" if (x // 20) % 2 else "#ffffff"}"/>' for x in range(0, W, 20)) + "\n",
    4: sky("#ffd9a8", "#fff3de") + sun(780, 230, 70, "#ffb347") + hills("#b8e6a0", 420) + ground("#9ad77d", 480),
    5: sky("#fff6ec", "#ffeef5")
       + "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}" opacity="0.55"/>' for x, y, r, c in
                 [(140, 140, 70, "#ff6b6b"), (330, 90, 45, "#ffc531"), (880, 130, 80, "#5ab0ff"),
                  (700, 90, 40, "#7ccf5a"), (120, 470, 60, "#9a6cf0"), (900, 480, 65, "#ff8fb8")]) + "\n",
    10: sky("#8fd3ff", "#e8f6ff") + cloud(700, 100) + ground("#f2d17c", 440)
       + "".join(f'<path d="M {x} 470 L {x + 22} 410 L {x + 44} 470 Z" fill="#ff8a3d"/><rect x="{x + 12}" y="432" width="20" height="8" fill="#ffffff"/>' for x in (60, 930))
       + '<rect x="140" y="200" width="16" height="240" fill="#ffc531"/><rect x="140" y="200" width="240" height="14" fill="#ffc531"/>\n',
    11: sky("#8fd3ff", "#e0f4ff") + cloud(200, 100) + hills("#a6e08a", 400) + ground("#7ccf5a", 450)
       + '<ellipse cx="860" cy="470" rx="90" ry="30" fill="#9aa0ab"/><ellipse cx="860" cy="466" rx="64" ry="18" fill="#3b4050"/>\n',
    12: sky("#8fd3ff", "#dff3ff") + hills("#b8e6a0", 380, 50) + hills("#a6e08a", 430, 30, 1) + ground("#7ccf5a", 470) + road(500),
    20: sky("#8fd3ff", "#e3f5ff") + cloud(500, 90) + ground("#c9d1dc", 450) + road(490)
       + "".join(f'<circle cx="{x}" cy="{y}" r="34" fill="#3b4050"/><circle cx="{x}" cy="{y}" r="14" fill="#9aa0ab"/>' for x, y in [(80, 420), (150, 420), (115, 360)]) + "\n",
    21: sky("#2c3566", "#4a5aa0") + stars(40, 7) + '<circle cx="820" cy="150" r="70" fill="#ff8fb8"/><ellipse cx="820" cy="150" rx="120" ry="22" fill="none" stroke="#ffe08a" stroke-width="10"/>\n'
       + hills("#6b5aa0", 500, 30),
    22: sky("#5ec8f2", "#2a87c9") + bubbles(3) + '<path d="M 0 540 Q 256 500 512 540 T 1024 540 L 1024 614 L 0 614 Z" fill="#f2d17c"/>\n'
       + "".join(f'<path d="M {x} 560 q -12 -60 0 -120 q 12 60 0 120" fill="#52b788"/>' for x in (90, 130, 900, 950)) + "\n",
    30: sky("#8fd3ff", "#e8f6ff") + cloud(160, 90) + ground("#c9d1dc", 440)
       + '<rect x="720" y="200" width="240" height="30" rx="10" fill="#ff6b6b"/><rect x="750" y="230" width="20" height="210" fill="#9aa0ab"/><rect x="910" y="230" width="20" height="210" fill="#9aa0ab"/>'
       + '<rect x="800" y="330" width="70" height="110" rx="10" fill="#2ec4b6"/>\n' + road(500),
    31: sky("#2c3566", "#4b4f8f") + stars(30, 11) + '<circle cx="820" cy="140" r="56" fill="#fff3b0"/><circle cx="845" cy="125" r="50" fill="#2f3a70"/>\n'
       + hills("#3f4a85", 450) + ground("#38427a", 500),
    32: sky("#bfe9ff", "#e9f8ff") + bubbles(5) + ground("#c9d1dc", 460)
       + '<rect x="360" y="150" width="300" height="310" rx="24" fill="#5ab0ff" opacity="0.35"/><rect x="380" y="150" width="260" height="20" rx="10" fill="#2ec4b6"/>\n',
}

BUTTONS = {
    # A big round green button with a play triangle: understood without reading.
    "start_btn": svg(220, 220,
        f'<circle cx="110" cy="116" r="96" fill="#3d9a2e"/><circle cx="110" cy="108" r="96" fill="#7ccf5a" stroke="{OUTLINE}" stroke-width="6"/>'
        '<ellipse cx="86" cy="60" rx="46" ry="20" fill="#b6ec9c"/>'
        f'<path d="M 88 62 L 158 108 L 88 154 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>\n'),
    "setting": svg(96, 96,
        "".join(f'<rect x="40" y="4" width="16" height="24" rx="5" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="4" transform="rotate({a} 48 48)"/>' for a in range(0, 360, 45))
        + f'<circle cx="48" cy="48" r="30" fill="#c9d1dc" stroke="{OUTLINE}" stroke-width="5"/><circle cx="48" cy="48" r="12" fill="#5ab0ff" stroke="{OUTLINE}" stroke-width="4"/>\n'),
    "promo_frame": svg(130, 130,
        f'<rect x="5" y="9" width="120" height="120" rx="26" fill="#c98f00"/><rect x="5" y="5" width="120" height="118" rx="26" fill="#ffc531" stroke="{OUTLINE}" stroke-width="5"/>\n'),
    "video_frame": svg(190, 130,
        f'<rect x="5" y="9" width="180" height="120" rx="24" fill="#b8323a"/><rect x="5" y="5" width="180" height="118" rx="24" fill="#ff5a5f" stroke="{OUTLINE}" stroke-width="5"/>\n'),
    "play": svg(56, 56,
        f'<circle cx="28" cy="28" r="24" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/><path d="M 22 16 L 40 28 L 22 40 Z" fill="#ff5a5f"/>\n'),
    "box": svg(600, 420,
        f'<rect x="6" y="14" width="588" height="400" rx="36" fill="#d9b36a"/><rect x="6" y="6" width="588" height="400" rx="36" fill="#fff8e8" stroke="{OUTLINE}" stroke-width="6"/>\n'),
    "row": svg(660, 90, '<rect x="2" y="2" width="656" height="86" rx="22" fill="#ffefc8"/>\n'),
    "close": svg(76, 76,
        f'<circle cx="38" cy="40" r="32" fill="#b8323a"/><circle cx="38" cy="36" r="32" fill="#ff5a5f" stroke="{OUTLINE}" stroke-width="5"/>'
        '<path d="M 26 24 L 50 48 M 50 24 L 26 48" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>\n'),
    "check_box": svg(56, 56, f'<rect x="4" y="4" width="48" height="48" rx="12" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5"/>\n'),
    "check_mark": svg(56, 56, '<path d="M 12 29 L 24 41 L 45 15" fill="none" stroke="#2ea84a" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>\n'),
    "btn_blue": svg(200, 80,
        f'<rect x="4" y="10" width="192" height="66" rx="30" fill="#2f7fc4"/><rect x="4" y="4" width="192" height="64" rx="30" fill="#5ab0ff" stroke="{OUTLINE}" stroke-width="5"/>'
        '<rect x="24" y="14" width="152" height="14" rx="7" fill="#a6d6ff"/>\n'),
    "btn_grey": svg(200, 80,
        f'<rect x="4" y="10" width="192" height="66" rx="30" fill="#9aa0ab"/><rect x="4" y="4" width="192" height="64" rx="30" fill="#e4e8ee" stroke="{OUTLINE}" stroke-width="5"/>\n'),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for subject, body in BACKGROUNDS.items():
        with open(os.path.join(OUT, f"bg_{subject}.svg"), "w") as f:
            f.write(svg(W, H, body))
    for name, text in BUTTONS.items():
        with open(os.path.join(OUT, f"{name}.svg"), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
