"""Small helpers for the art generators: SVG files, rig JSON, animation keys and composites.

Rigs follow engine/skeleton/FORMAT.md: lengths in picture pixels, y up, degrees
counter-clockwise. A composite draws a rig's pose into one SVG (stickers, outlines, cards).
"""

import json
import math
import os
import re
import struct
import zlib

OUTLINE = "#2b2b3a"
EASE = [0.42, 0, 0.58, 1]
EASE_OUT = [0.2, 0.8, 0.4, 1]
EASE_IN = [0.6, 0, 0.8, 0.4]

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))

# Inner SVG text and size of every picture written or read, by resource path.
_pictures = {}


def _fmt(v):
    if isinstance(v, float):
        v = round(v, 3)
        if v == int(v):
            return str(int(v))
    return str(v)


def picture(path, w, h, body, note=None):
    """Writes assets/<path>.svg of w x h design units; returns the path."""
    full = os.path.join(ASSETS, path + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{_fmt(w)}" height="{_fmt(h)}" '
             f'viewBox="0 0 {_fmt(w)} {_fmt(h)}">']
    if note:
        lines.append(f"  <!-- {note} -->")
    for line in body.strip("\n").split("\n"):
        lines.append("  " + line.strip())
    lines.append("</svg>")
    with open(full, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    _pictures[path] = (w, h, body)
    return path


def read_picture(path):
    """Size and inner text of an existing assets/<path>.svg."""
    if path in _pictures:
        return _pictures[path]
    with open(os.path.join(ASSETS, path + ".svg"), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r'<svg[^>]*width="([\d.]+)"[^>]*height="([\d.]+)"[^>]*>(.*)</svg>', text, re.S)
    w, h, body = float(m.group(1)), float(m.group(2)), m.group(3)
    _pictures[path] = (w, h, body)
    return _pictures[path]


def size_of(path):
    w, h, _ = read_picture(path)
    return w, h


# ---- Rigs --------------------------------------------------------------------------------


class Rig:
    """Bones, slots and region attachments of one skeleton, plus named animations."""

    def __init__(self):
        self.bones = []
        self.slots = []
        self.attachments = {}
        self.anims = {}

    def bone(self, name, parent=None, x=0, y=0, rotation=0, sx=1, sy=1):
        b = {"name": name}
        if parent:
            b["parent"] = parent
        if x:
            b["x"] = x
        if y:
            b["y"] = y
        if rotation:
            b["rotation"] = rotation
        if sx != 1:
            b["scaleX"] = sx
        if sy != 1:
            b["scaleY"] = sy
        self.bones.append(b)
        return self

    def slot(self, name, bone, setup, color=None, **regions):
        """regions: attachment name -> (image path, dict of x, y, rotation, scaleX, scaleY)."""
        s = {"name": name, "bone": bone}
        if color:
            s["color"] = color
        s["attachment"] = setup
        self.slots.append(s)
        table = {}
        for att, region in regions.items():
            image, extra = region if isinstance(region, tuple) else (region, {})
            w, h = size_of(image)
            region = {"image": image}
            for k in ("x", "y", "rotation", "scaleX", "scaleY"):
                if extra.get(k):
                    region[k] = extra[k]
            region["width"] = w
            region["height"] = h
            table[att] = region
        self.attachments[name] = table
        return self

    def has_bone(self, name):
        return any(b["name"] == name for b in self.bones)

    def bone_named(self, name):
        """The bone `name` (its dict, to read or change)."""
        return next(b for b in self.bones if b["name"] == name)

    def wheels(self):
        """The names of the rig's wheel bones (those named wheel...), in bone order."""
        return [b["name"] for b in self.bones if b["name"].startswith("wheel")]

    def has_slot(self, name):
        return any(s["name"] == name for s in self.slots)

    def copy(self):
        r = Rig()
        r.bones = json.loads(json.dumps(self.bones))
        r.slots = json.loads(json.dumps(self.slots))
        r.attachments = json.loads(json.dumps(self.attachments))
        r.anims = json.loads(json.dumps(self.anims))
        return r

    def insert_slot_before(self, before, name, bone, setup, color=None, **regions):
        self.slot(name, bone, setup, color, **regions)
        s = self.slots.pop()
        idx = next(i for i, t in enumerate(self.slots) if t["name"] == before)
        self.slots.insert(idx, s)
        return self

    def write(self, path, numbered, extra=()):
        """Writes assets/<path>.json with animations `numbered` {"1": library name} and the
        library animations named in `extra` under their own names."""
        anims = {}
        for num, lib in numbered.items():
            anims[num] = self.anims[lib]
        for lib in extra:
            anims[lib] = self.anims[lib]
        data = _rounded({"bones": self.bones, "slots": self.slots, "attachments": self.attachments,
                         "animations": anims})
        full = os.path.join(ASSETS, path + ".json")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(dumps(data) + "\n")
        return path


def _rounded(v):
    """Numbers to three decimals (whole numbers without a point), so the files stay readable."""
    if isinstance(v, float):
        r = round(v, 3)
        return int(r) if r == int(r) else r
    if isinstance(v, list):
        return [_rounded(x) for x in v]
    if isinstance(v, dict):
        return {k: _rounded(x) for k, x in v.items()}
    return v


def dumps(data):
    """JSON with one key per line at the top two levels and compact leaves, like the hand rigs."""

    def compact(v):
        return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))

    out = ["{"]
    keys = list(data.keys())
    for i, k in enumerate(keys):
        v = data[k]
        end = "," if i < len(keys) - 1 else ""
        if isinstance(v, list):
            out.append(f'  "{k}": [')
            for j, item in enumerate(v):
                out.append("    " + compact(item) + ("," if j < len(v) - 1 else ""))
            out.append("  ]" + end)
        elif isinstance(v, dict):
            out.append(f'  "{k}": {{')
            sub = list(v.keys())
            for j, sk in enumerate(sub):
                out.append(f'    "{sk}": ' + compact(v[sk]) + ("," if j < len(sub) - 1 else ""))
            out.append("  }" + end)
        else:
            out.append(f'  "{k}": ' + compact(v) + end)
    out.append("}")
    return "\n".join(out)


def load_rig(path):
    """A hand-written rig file (its animations kept under their names)."""
    with open(os.path.join(ASSETS, path + ".json"), encoding="utf-8") as f:
        data = json.load(f)
    r = Rig()
    r.bones = data["bones"]
    r.slots = data["slots"]
    r.attachments = data["attachments"]
    r.anims = data.get("animations", {})
    return r


# ---- Animation keys ----------------------------------------------------------------------


def keys(times, values, curve=EASE):
    """Keys at `times` with `values`; every key but the last gets `curve` (None = linear)."""
    out = []
    for i, (t, v) in enumerate(zip(times, values)):
        k = {"time": round(t, 4), "value": v}
        if curve is not None and i < len(times) - 1:
            k["curve"] = curve
        out.append(k)
    return out


def step_keys(times, values):
    return [{"time": round(t, 4), "value": v} for t, v in zip(times, values)]


def loop_keys(period, duration, values, curve=EASE):
    """Keys cycling through `values` every `period` seconds up to `duration` (ends on values[0])."""
    n = len(values)
    times, vals = [], []
    t, i = 0.0, 0
    step = period / n
    while t < duration - 1e-6:
        times.append(t)
        vals.append(values[i % n])
        t += step
        i += 1
    times.append(duration)
    vals.append(values[0])
    return keys(times, vals, curve)


def spin(duration, turns=-1, start=0):
    """Linear rotation through `turns` full turns (negative: clockwise, a wheel rolling right)."""
    return [{"time": 0, "value": start}, {"time": duration, "value": start + 360 * turns}]


def hold(value):
    return [{"time": 0, "value": value}]


def reverse_anim(anim):
    """The same animation played backwards: a key at t moves to end - t, curves mirrored."""
    end = anim["duration"]

    def rev(tl, stepped=False):
        src = sorted(tl, key=lambda k: k["time"])
        out = []
        for i in range(len(src) - 1, -1, -1):
            k = {"time": round(end - src[i]["time"], 4), "value": src[i]["value"]}
            if i > 0 and not stepped:
                c = src[i - 1].get("curve", "linear")
                if isinstance(c, list):
                    k["curve"] = [round(1 - c[2], 4), round(1 - c[3], 4), round(1 - c[0], 4), round(1 - c[1], 4)]
                elif c != "linear":
                    k["curve"] = c
            out.append(k)
        if not stepped and src[0]["time"] > 0:
            # Before its first key a timeline holds the first value: keep that at the new end.
            out.append({"time": end, "value": src[0]["value"]})
        if not stepped and src[-1]["time"] < end:
            out.insert(0, {"time": 0, "value": src[-1]["value"]})
        if stepped:
            # An attachment shown from t until the next key: reversed, it shows until end - t.
            out = []
            for i in range(len(src) - 1, -1, -1):
                t = 0 if i == len(src) - 1 else end - src[i + 1]["time"]
                out.append({"time": round(t, 4), "value": src[i]["value"]})
            merged = []
            for k in out:
                if merged and merged[-1]["time"] == k["time"]:
                    merged[-1] = k
                else:
                    merged.append(k)
            out = merged
        # Keys must be in time order and at distinct times.
        dedup = []
        for k in out:
            if dedup and dedup[-1]["time"] == k["time"]:
                continue
            dedup.append(k)
        return dedup

    result = {"duration": end, "bones": {}, "slots": {}}
    for bone, tls in anim.get("bones", {}).items():
        result["bones"][bone] = {name: rev(tl) for name, tl in tls.items()}
    for slot, tls in anim.get("slots", {}).items():
        result["slots"][slot] = {name: rev(tl, stepped=(name == "attachment")) for name, tl in tls.items()}
    return result


# ---- Completing animation sets -----------------------------------------------------------


def _setup_values(rig):
    bones = {b["name"]: b for b in rig.bones}
    slots = {s["name"]: s for s in rig.slots}
    return bones, slots


def complete(rig, names):
    """Every animation in `names` keys what any of them keys (holding the setup pose where it
    did not), so switching animations without a setup pose leaves nothing behind."""
    bones, slots = _setup_values(rig)
    used_b, used_s = {}, {}
    for n in names:
        a = rig.anims[n]
        for b, tls in a.get("bones", {}).items():
            used_b.setdefault(b, set()).update(tls.keys())
        for s, tls in a.get("slots", {}).items():
            used_s.setdefault(s, set()).update(tls.keys())
    for n in names:
        a = rig.anims[n]
        a.setdefault("bones", {})
        a.setdefault("slots", {})
        for b, kinds in sorted(used_b.items()):
            tl = a["bones"].setdefault(b, {})
            for k in sorted(kinds):
                if k not in tl:
                    tl[k] = hold({"rotate": 0, "translate": [0, 0], "scale": [1, 1]}[k])
        for s, kinds in sorted(used_s.items()):
            tl = a["slots"].setdefault(s, {})
            for k in sorted(kinds):
                if k in tl:
                    continue
                if k == "attachment":
                    tl[k] = hold(slots[s].get("attachment"))
                elif k == "alpha":
                    c = slots[s].get("color", "#ffffffff")
                    tl[k] = hold(round(int(c[7:9], 16) / 255, 3) if len(c) == 9 else 1)
                elif k == "color":
                    tl[k] = hold(slots[s].get("color", "#ffffffff"))


def write_rig(rig, path, numbered, extra=()):
    """Writes the rig with the animations `numbered` (and `extra`), each completed by the others."""
    names = list(dict.fromkeys(list(numbered.values()) + list(extra)))
    r = rig.copy()
    r.anims = {n: json.loads(json.dumps(rig.anims[n])) for n in names}
    complete(r, names)
    return r.write(path, numbered, extra)



# ---- Scenery ------------------------------------------------------------------------------


def cloud(x, y, s=1.0, op=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})" opacity="{op}">'
            '<ellipse cx="0" cy="0" rx="60" ry="26" fill="#ffffff"/>'
            '<circle cx="-22" cy="-14" r="26" fill="#ffffff"/><circle cx="18" cy="-20" r="30" fill="#ffffff"/></g>')


def sky(w, h, top="#6fc3f7", bottom="#c9ecff", name="sky"):
    return (f'<defs><linearGradient id="{name}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect width="{w}" height="{h}" fill="url(#{name})"/>')


def sun(x, y):
    return (f'<circle cx="{x}" cy="{y}" r="54" fill="#fff3b0" opacity="0.6"/>'
            f'<circle cx="{x}" cy="{y}" r="40" fill="#ffe066"/>')


# ---- Shapes ------------------------------------------------------------------------------


def star_path(cx, cy, r, inner=0.45, points=5, rot=-90):
    """Path data of a star of `points` points, outer radius r and inner radius r * inner."""
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 180 / points)
        pts.append(f"{cx + rr * math.cos(a):.1f} {cy + rr * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def star(cx, cy, r, fill="#ffd23f", sw=5):
    return f'<path d="{star_path(cx, cy, r)}" fill="{fill}" stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round"/>'


# Digits as strokes on a 40 x 60 grid (no fonts: pictures carry no text).
DIGITS = {
    "0": ["M20 6 Q4 6 4 30 Q4 54 20 54 Q36 54 36 30 Q36 6 20 6 Z"],
    "1": ["M12 14 L22 6 L22 54"],
    "2": ["M6 16 Q8 6 20 6 Q34 6 34 18 Q34 28 6 54 L34 54"],
    "3": ["M6 12 Q12 6 20 6 Q34 6 34 17 Q34 28 20 28 Q34 28 34 41 Q34 54 20 54 Q10 54 6 48"],
    "4": ["M28 54 L28 6 L4 40 L36 40"],
    "5": ["M32 6 L10 6 L8 26 Q14 22 20 22 Q34 22 34 38 Q34 54 18 54 Q10 54 6 50"],
    "6": ["M30 8 Q24 6 20 6 Q6 6 6 32 Q6 54 20 54 Q34 54 34 40 Q34 26 20 26 Q10 26 6 34"],
    "7": ["M6 6 L34 6 L16 54"],
    "8": ["M20 28 Q6 28 6 17 Q6 6 20 6 Q34 6 34 17 Q34 28 20 28 Q4 28 4 41 Q4 54 20 54 Q36 54 36 41 Q36 28 20 28 Z"],
    "9": ["M34 26 Q30 34 20 34 Q6 34 6 20 Q6 6 20 6 Q34 6 34 28 Q34 54 18 54 Q12 54 8 52"],
}


def digit_strokes(d, outline):
    """A digit's stroke `d` (DIGITS) drawn thick: white, 8 wide, over a dark edge `outline` wide."""
    return (f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="{outline}" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>')


# ---- Tracing layers (PNG pictures the game reads and writes) -----------------------------


def write_png(path, w, h, pixel):
    """assets/<path>.png of w x h from pixel(x, y) -> (r, g, b, a), y down from the top."""
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))
    full = os.path.join(ASSETS, path + ".png")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(png)
    return path


def tracing_layer(path, w, h, lines, guide, card, radius=24):
    """The dark layer over a tracing picture: a w x h card of colour `card` (rgba) with corners
    of `radius`, the `lines` to trace (points, y down) dashed over it in colour `guide`."""
    marks = bytearray(w * h)
    dash, gap, half = 16, 10, 4
    for pts in lines:
        run = 0.0
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            n = max(1, int(math.hypot(bx - ax, by - ay) / 1.5))
            for k in range(n):
                x, y = ax + (bx - ax) * k / n, ay + (by - ay) * k / n
                run += math.hypot(bx - ax, by - ay) / n
                if run % (dash + gap) > dash:
                    continue
                for yy in range(int(y) - half, int(y) + half + 1):
                    for xx in range(int(x) - half, int(x) + half + 1):
                        if 0 <= xx < w and 0 <= yy < h and (xx - x) ** 2 + (yy - y) ** 2 <= half * half:
                            marks[yy * w + xx] = 1

    def inside(x, y):
        cx = min(max(x, radius), w - radius)
        cy = min(max(y, radius), h - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius

    def dark(x, y):
        if not inside(x + 0.5, y + 0.5):
            return (0, 0, 0, 0)
        if marks[y * w + x]:
            return guide
        return card
    return write_png(path, w, h, dark)


def tracing_tools(folder, brush, solid, cell):
    """The tracing step's brush (folder + "brush": a white dot `brush` pixels wide, solid out to
    radius `solid` and fading over 7 more) and its check marker (debug only), one grid cell."""
    def dot(x, y):
        d = math.hypot(x + 0.5 - brush / 2, y + 0.5 - brush / 2)
        a = 255 if d <= solid else max(0, int(255 * (solid + 7 - d) / 7)) if d < solid + 7 else 0
        return (255, 255, 255, a)
    write_png(folder + "brush", brush, brush, dot)
    picture(folder + "check", cell, cell, '<circle cx="12" cy="12" r="8" fill="#ff5a5a" opacity="0.8"/>',
            f"A check point's marker (debug only); its size, {cell} x {cell}, is the check grid's cell.")


def tracing_grid(lines, w, h, centre, cell):
    """The check grid of a w x h tracing picture centred at `centre` in the step: the first
    cell's centre (left, top) and the columns of row flags, set where the lines pass."""
    cols, rows = w // cell, h // cell
    flags = [[False] * rows for _ in range(cols)]
    for pts in lines:
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            n = max(1, int(math.hypot(bx - ax, by - ay) / 6))
            for k in range(n + 1):
                x, y = ax + (bx - ax) * k / n, ay + (by - ay) * k / n
                i, j = round((x - cell / 2) / cell), round((y - cell / 2) / cell)
                if 0 <= i < cols and 0 <= j < rows:
                    flags[i][j] = True
    left = centre[0] - w / 2 + cell / 2
    top = centre[1] + h / 2 - cell / 2
    return (left, top), flags


# ---- Composites --------------------------------------------------------------------------


def _mul(a, b):
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def _local(x, y, rot, sx, sy):
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    return (c * sx, s * sx, -s * sy, c * sy, x, y)


def _apply(m, x, y):
    return (m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5])


def pose_parts(rig, show=None, hide=(), bone_offsets=None, alphas=None):
    """(matrix from picture pixels to rig space, image path, alpha) of every drawn slot.
    show: {slot: attachment} overrides; hide: slots left out; bone_offsets: {bone: (dx, dy, drot)}."""
    show = show or {}
    bone_offsets = bone_offsets or {}
    world = {}
    for b in rig.bones:
        dx, dy, dr = bone_offsets.get(b["name"], (0, 0, 0))
        m = _local(b.get("x", 0) + dx, b.get("y", 0) + dy, b.get("rotation", 0) + dr,
                   b.get("scaleX", 1), b.get("scaleY", 1))
        if "parent" in b:
            m = _mul(world[b["parent"]], m)
        world[b["name"]] = m
    parts = []
    for s in rig.slots:
        if s["name"] in hide:
            continue
        att = show.get(s["name"], s.get("attachment"))
        if not att:
            continue
        r = rig.attachments[s["name"]][att]
        m = _mul(world[s["bone"]], _local(r.get("x", 0), r.get("y", 0), r.get("rotation", 0),
                                          r.get("scaleX", 1), r.get("scaleY", 1)))
        w, h = r["width"], r["height"]
        # Picture pixels (y down, origin top left) to the attachment's centred y-up space.
        m = _mul(m, (1, 0, 0, -1, -w / 2, h / 2))
        alpha = 1.0
        color = s.get("color")
        if color and len(color) == 9:
            alpha = int(color[7:9], 16) / 255
        alpha = (alphas or {}).get(s["name"], alpha)
        parts.append((m, r["image"], alpha))
    return parts


def bounds(parts):
    xs, ys = [], []
    for m, image, _ in parts:
        w, h = size_of(image)
        for px, py in ((0, 0), (w, 0), (0, h), (w, h)):
            x, y = _apply(m, px, py)
            xs.append(x)
            ys.append(y)
    return min(xs), min(ys), max(xs), max(ys)


def _restyle(body, fill, stroke, extra_width):
    """Every filled shape filled with `fill` and every stroke `stroke`, widened by extra_width."""

    def widen(m):
        return f'stroke-width="{_fmt(float(m.group(1)) + extra_width)}"'

    out = re.sub(r'fill="#[0-9a-fA-F]{3,8}"', f'fill="{fill}"', body)
    out = re.sub(r'stroke="#[0-9a-fA-F]{3,8}"', f'stroke="{stroke}"', out)
    out = re.sub(r'stroke-width="([\d.]+)"', widen, out)
    out = re.sub(r'<!--.*?-->', "", out)
    # Filled shapes without a stroke get one, so the silhouette grows evenly.
    def add_stroke(m):
        tag = m.group(0)
        if "stroke=" in tag or 'fill="none"' in tag:
            return tag
        return tag[:-2] + f' stroke="{stroke}" stroke-width="{_fmt(extra_width)}"/>'
    return re.sub(r"<(?:rect|circle|ellipse|path|polygon)[^>]*/>", add_stroke, out)


def _groups(parts, to_canvas, style=None, opacity=1.0):
    lines = []
    for m, image, alpha in parts:
        _, _, body = read_picture(image)
        body = re.sub(r'<!--.*?-->', "", body)
        if style:
            body = _restyle(body, *style)
        mm = _mul(to_canvas, m)
        a = alpha * opacity
        if a <= 0:
            continue
        op = f' opacity="{_fmt(a)}"' if a < 1 else ""
        lines.append(f'<g transform="matrix({" ".join(_fmt(round(v, 3)) for v in mm)})"{op}>')
        lines.append(body.strip())
        lines.append("</g>")
    return "\n".join(lines)


def composite_body(parts, to_canvas, kind="plain"):
    """SVG text of the parts drawn through `to_canvas` (rig space to canvas pixels).
    kind: "plain"; "sticker" (a white border round the whole); "outline" (a pale silhouette
    with a dark edge, the place a sticker goes)."""
    if kind == "sticker":
        return (_groups(parts, to_canvas, ("#ffffff", "#ffffff", 18)) + "\n" +
                _groups(parts, to_canvas))
    if kind == "outline":
        edge = _groups(parts, to_canvas, ("#5b6b8f", "#5b6b8f", 18))
        return (edge + "\n" + _groups(parts, to_canvas, ("#eef3fb", "#eef3fb", 6)))
    return _groups(parts, to_canvas)


def flat_sticker(folder, kind, shape):
    """The three pictures of a flat sticker drawn by `shape` (SVG on 80 x 80): folder + kind
    with its white border, kind + "_small" (the loose one in the tray) and kind + "_outline"
    (the place it goes)."""
    border = _restyle(shape, "#ffffff", "#ffffff", 16)
    picture(folder + kind, 80, 80, border + "\n" + shape, f"The {kind} sticker (white border).")
    picture(folder + kind + "_small", 64, 64, f'<g transform="scale(0.8)">{border}\n{shape}</g>', f"The loose {kind} sticker in the tray.")
    edge = _restyle(shape, "#5b6b8f", "#5b6b8f", 14)
    fill = _restyle(shape, "#eef3fb", "#eef3fb", 4)
    picture(folder + kind + "_outline", 80, 80, edge + "\n" + fill, f"Where the {kind} sticker goes.")


def composite(path, rig, kind="plain", margin=14, centred=True, scale=1.0, framed_by_rig=False, **pose):
    """Writes the rig's pose as one picture. centred: the canvas centre is the rig origin (the
    ground point), so a sticker at a position covers a skeleton put at the same position.
    framed_by_rig: the picture is cut round all the rig shows in that pose, slots left out by
    `hide` included (not those of alpha 0), so its centre is the centre of the skeleton's drawn
    bounds as the engine measures them."""
    parts = pose_parts(rig, **pose)
    frame = parts
    if framed_by_rig:
        every = {k: v for k, v in pose.items() if k != "hide"}
        frame = [p for p in pose_parts(rig, **every) if p[2] > 0]
    x0, y0, x1, y1 = bounds(frame)
    pad = margin + (10 if kind != "plain" else 0)
    if centred:
        hw = max(-x0, x1) + pad
        hh = max(-y0, y1) + pad
        x0, x1, y0, y1 = -hw, hw, -hh, hh
    else:
        x0, y0, x1, y1 = x0 - pad, y0 - pad, x1 + pad, y1 + pad
    w, h = (x1 - x0) * scale, (y1 - y0) * scale
    to_canvas = (scale, 0, 0, -scale, -x0 * scale, y1 * scale)
    body = composite_body(parts, to_canvas, kind)
    picture(path, math.ceil(w), math.ceil(h), body)
    return path


# ---- Composed pictures ------------------------------------------------------------------


# The card's stars, as the first lines drew them (the workshop's are star_path(0, 0, 16)).
CARD_STAR = "M0 -16 L5 -5 L16 -4 L8 4 L10 16 L0 10 L-10 16 L-8 4 L-16 -4 L-5 -5 Z"


def card_frame(bg):
    """The two lines every 360 x 500 card starts with: its white border and its panel of `bg`."""
    return [f'<rect x="6" y="6" width="348" height="488" rx="36" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>',
            f'<rect x="24" y="24" width="312" height="452" rx="24" fill="{bg}"/>']


def card_star(x, y, scale, star=CARD_STAR):
    """One of a card's gold stars (path data `star` round 0, 0) at x, y."""
    return (f'<path transform="translate({x} {y}) scale({scale})" d="{star}" '
            f'fill="#ffd23f" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>')


def card_picture(path, bg, ring, figures, behind="", note=None, front="", star=CARD_STAR):
    """A 360 x 500 card, the size of the host's card slots at their scale: a coloured panel, a
    ring of stars (path data `star`), `behind` and one or more figures, `front` over them. The
    layout is drawn on a 320 x 420 grid scaled by 1.125; figures: (rig, x, y, scale, pose) with
    x, y the figure's ground point on that grid, and a sixth item True to draw it mirrored."""
    W, Hc = 360, 500
    k, dy = 1.125, 14
    body = card_frame(bg) + [f'<g transform="translate(0 {dy}) scale({k})">',
                             f'<circle cx="160" cy="190" r="120" fill="{ring}" opacity="0.6"/>']
    for (sx, sy, s) in ((50, 60, 1), (272, 80, 0.8), (60, 360, 0.7), (262, 350, 1)):
        body.append(card_star(sx, sy, s, star))
    if behind:
        body.append(behind)
    body.append("</g>")
    for fig in figures:
        rig, x, y, s, pose = fig[:5]
        flip = len(fig) > 5 and fig[5]
        to_canvas = ((-s if flip else s) * k, 0, 0, -s * k, x * k, dy + y * k)
        body.append(composite_body(pose_parts(rig, **pose), to_canvas))
    if front:
        body.append(f'<g transform="translate(0 {dy}) scale({k})">{front}</g>')
    picture(path, W, Hc, "\n".join(body), note)


def screen(path, bg, figures, extra="", note=None):
    """A full-screen picture: the inner drawing of picture `bg`, then `extra` (SVG in screen
    pixels), then figures (rig, x, y up from the bottom, scale, flip, pose)."""
    w, h, body = read_picture(bg)
    out = [re.sub(r"<!--.*?-->", "", body).strip(), extra]
    for rig, x, y, sc, flip, pose in figures:
        to_canvas = (-sc if flip else sc, 0, 0, -sc, x, h - y)
        out.append(composite_body(pose_parts(rig, **pose), to_canvas))
    picture(path, w, h, "\n".join(out), note)
