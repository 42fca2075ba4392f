#!/usr/bin/env python3
"""Draws the program's icons (toolbar symbols, language flags, window icon) as PNG files
in src/gui/icons/, and the menu icon in the sizes the desktop asks for (PNG and SVG) in
packaging/icons/. Plain Python: shapes are tested per sample point, 4x4 samples a pixel."""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "src", "gui", "icons")
MENU_OUT = os.path.join(ROOT, "packaging", "icons")
MENU_SIZES = (48, 128, 256)
SS = 4


def png(path, size, pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def render(size, layers):
    """layers: list of (test(x, y) -> bool in unit coordinates 0..1, (r, g, b)); later layers on top."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / size
                    y = (py + (sy + 0.5) / SS) / size
                    colour = None
                    for test, rgb in layers:
                        if test(x, y):
                            colour = rgb
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = acc[3]
            if n == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(acc[0] / n), round(acc[1] / n), round(acc[2] / n), round(255 * n / (SS * SS))))
        rows.append(row)
    return rows


# ---- shapes ------------------------------------------------------------------------
def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def seg_dist(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def line(ax, ay, bx, by, w):
    return lambda x, y: seg_dist(x, y, ax, ay, bx, by) <= w / 2


def arc(cx, cy, r, a0, a1, w):
    """Arc of radius r from angle a0 to a1 (degrees, clockwise on screen from +x)."""
    def test(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > w / 2:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        lo, hi = a0 % 360, a1 % 360
        return lo <= a <= hi if lo <= hi else (a >= lo or a <= hi)
    return test


def inside_flag(t):
    return lambda x, y: 0.06 <= x <= 0.94 and 0.2 <= y <= 0.8 and t(x, y)


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def polygon(points):
    def test(x, y):
        inside = False
        n = len(points)
        for i in range(n):
            x0, y0 = points[i]
            x1, y1 = points[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
                inside = not inside
        return inside
    return test


# ---- flags (area 0.06..0.94 x 0.2..0.8, thin dark border) --------------------------------
FLAG = rect(0.06, 0.2, 0.94, 0.8)
BORDER = (70, 70, 70)


def flag(bands, vertical):
    layers = [(rect(0.04, 0.18, 0.96, 0.82), BORDER)]
    n = len(bands)
    for i, rgb in enumerate(bands):
        if vertical:
            x0 = 0.06 + 0.88 * i / n
            layers.append((rect(x0, 0.2, x0 + 0.88 / n, 0.8), rgb))
        else:
            y0 = 0.2 + 0.6 * i / n
            layers.append((rect(0.06, y0, 0.94, y0 + 0.6 / n), rgb))
    return layers


def flag_uk():
    blue, white, red = (1, 33, 105), (255, 255, 255), (200, 16, 46)
    return [
        (rect(0.04, 0.18, 0.96, 0.82), BORDER),
        (FLAG, blue),
        (inside_flag(line(0.06, 0.2, 0.94, 0.8, 0.12)), white),
        (inside_flag(line(0.06, 0.8, 0.94, 0.2, 0.12)), white),
        (inside_flag(line(0.06, 0.2, 0.94, 0.8, 0.04)), red),
        (inside_flag(line(0.06, 0.8, 0.94, 0.2, 0.04)), red),
        (inside_flag(rect(0.42, 0.2, 0.58, 0.8)), white),
        (inside_flag(rect(0.06, 0.42, 0.94, 0.58)), white),
        (inside_flag(rect(0.45, 0.2, 0.55, 0.8)), red),
        (inside_flag(rect(0.06, 0.45, 0.94, 0.55)), red),
    ]


# ---- toolbar symbols -------------------------------------------------------------------
def gear():
    teeth = []
    for k in range(8):
        a = math.radians(k * 45)
        teeth.append(line(0.5 + 0.26 * math.cos(a), 0.5 + 0.26 * math.sin(a),
                          0.5 + 0.42 * math.cos(a), 0.5 + 0.42 * math.sin(a), 0.13))
    body = circle(0.5, 0.5, 0.3)
    hole = circle(0.5, 0.5, 0.12)
    grey = (96, 104, 116)
    return [(minus(t, hole), grey) for t in teeth] + [(minus(body, hole), grey)]


def locations():
    pin = polygon([(0.5, 0.94), (0.28, 0.52), (0.72, 0.52)])
    head = circle(0.5, 0.4, 0.24)
    dot = circle(0.5, 0.4, 0.09)
    return [(both(lambda x, y: True, lambda x, y: abs(x - 0.5) < 0.42 and abs(y - 0.9) < 0.05), (120, 160, 90)),
            (pin, (196, 40, 40)), (head, (196, 40, 40)), (dot, (255, 255, 255))]


def printer():
    dark = (70, 76, 88)
    return [
        (rect(0.28, 0.1, 0.72, 0.42), (255, 255, 255)),
        (minus(rect(0.26, 0.08, 0.74, 0.44), rect(0.29, 0.11, 0.71, 0.44)), dark),
        (rect(0.1, 0.38, 0.9, 0.74), dark),
        (rect(0.76, 0.45, 0.83, 0.5), (120, 220, 120)),
        (rect(0.26, 0.6, 0.74, 0.92), (255, 255, 255)),
        (minus(rect(0.24, 0.58, 0.76, 0.94), rect(0.27, 0.61, 0.73, 0.91)), dark),
        (rect(0.32, 0.7, 0.68, 0.73), dark),
        (rect(0.32, 0.79, 0.6, 0.82), dark),
    ]


def help_mark():
    blue = (40, 90, 180)
    white = (255, 255, 255)
    return [
        (circle(0.5, 0.5, 0.44), blue),
        (arc(0.5, 0.38, 0.15, 180, 90, 0.09), white),
        (line(0.5, 0.53, 0.5, 0.62, 0.09), white),
        (circle(0.5, 0.77, 0.06), white),
    ]


def session_log():
    dark = (70, 76, 88)
    lines = [(rect(0.32, y, 0.72, y + 0.04), (90, 120, 170)) for y in (0.3, 0.42, 0.54, 0.66)]
    ticks = [(circle(0.25, y + 0.02, 0.035), (40, 150, 60)) for y in (0.3, 0.42, 0.54, 0.66)]
    return [
        (polygon([(0.14, 0.06), (0.66, 0.06), (0.86, 0.26), (0.86, 0.94), (0.14, 0.94)]), dark),
        (polygon([(0.18, 0.1), (0.64, 0.1), (0.82, 0.28), (0.82, 0.9), (0.18, 0.9)]), (255, 255, 255)),
        (polygon([(0.64, 0.1), (0.82, 0.28), (0.64, 0.28)]), (200, 200, 200)),
    ] + lines + ticks


def about():
    return [
        (circle(0.5, 0.5, 0.44), (40, 120, 60)),
        (circle(0.5, 0.27, 0.07), (255, 255, 255)),
        (rect(0.44, 0.4, 0.56, 0.78), (255, 255, 255)),
        (rect(0.38, 0.72, 0.62, 0.78), (255, 255, 255)),
        (rect(0.38, 0.4, 0.5, 0.45), (255, 255, 255)),
    ]


def window_icon():
    """A logger box with a counting loop and signal waves."""
    body = (46, 84, 140)
    return [
        (rect(0.1, 0.4, 0.62, 0.92), body),
        (rect(0.16, 0.46, 0.56, 0.62), (200, 230, 200)),
        (rect(0.2, 0.52, 0.26, 0.56), (30, 90, 30)),
        (rect(0.3, 0.5, 0.36, 0.56), (30, 90, 30)),
        (rect(0.4, 0.53, 0.46, 0.56), (30, 90, 30)),
        (circle(0.24, 0.78, 0.06), (240, 200, 60)),
        (circle(0.44, 0.78, 0.06), (240, 200, 60)),
        (line(0.5, 0.4, 0.62, 0.18, 0.05), body),
        (arc(0.62, 0.18, 0.1, 270, 360, 0.05), (220, 80, 40)),
        (arc(0.62, 0.18, 0.2, 270, 360, 0.05), (220, 80, 40)),
        (arc(0.62, 0.18, 0.3, 280, 355, 0.05), (220, 80, 40)),
    ]


ICONS = {
    "flag_nl": (32, flag([(174, 28, 40), (255, 255, 255), (33, 70, 139)], False)),
    "flag_uk": (32, flag_uk()),
    "flag_dl": (32, flag([(0, 0, 0), (221, 0, 0), (255, 206, 0)], False)),
    "flag_fr": (32, flag([(0, 35, 149), (255, 255, 255), (237, 41, 57)], True)),
    "flag_it": (32, flag([(0, 146, 70), (255, 255, 255), (206, 43, 55)], True)),
    "settings": (32, gear()),
    "locations": (32, locations()),
    "print": (32, printer()),
    "help": (32, help_mark()),
    "sessionlog": (32, session_log()),
    "about": (32, about()),
    "veruzudive": (64, window_icon()),
}


def window_icon_svg():
    """The window icon's shapes as SVG, in a 64 x 64 view box."""
    def u(v):
        return round(v * 64, 2)

    def arc_path(cx, cy, r, a0, a1):
        x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
        x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
        return f'<path d="M{u(x0)} {u(y0)} A{u(r)} {u(r)} 0 0 1 {u(x1)} {u(y1)}"/>'

    def box(x0, y0, x1, y1, fill):
        return f'<rect x="{u(x0)}" y="{u(y0)}" width="{u(x1 - x0)}" height="{u(y1 - y0)}" fill="{fill}"/>'

    body = "#2e548c"
    parts = [
        box(0.1, 0.4, 0.62, 0.92, body), box(0.16, 0.46, 0.56, 0.62, "#c8e6c8"),
        box(0.2, 0.52, 0.26, 0.56, "#1e5a1e"), box(0.3, 0.5, 0.36, 0.56, "#1e5a1e"),
        box(0.4, 0.53, 0.46, 0.56, "#1e5a1e"),
        f'<circle cx="{u(0.24)}" cy="{u(0.78)}" r="{u(0.06)}" fill="#f0c83c"/>',
        f'<circle cx="{u(0.44)}" cy="{u(0.78)}" r="{u(0.06)}" fill="#f0c83c"/>',
        f'<line x1="{u(0.5)}" y1="{u(0.4)}" x2="{u(0.62)}" y2="{u(0.18)}" stroke="{body}" '
        f'stroke-width="{u(0.05)}" stroke-linecap="round"/>',
        f'<g fill="none" stroke="#dc5028" stroke-width="{u(0.05)}">',
        arc_path(0.62, 0.18, 0.1, 270, 360), arc_path(0.62, 0.18, 0.2, 270, 360),
        arc_path(0.62, 0.18, 0.3, 280, 355), "</g>",
    ]
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n  '
            + "\n  ".join(parts) + "\n</svg>\n")


def main():
    os.makedirs(MENU_OUT, exist_ok=True)
    for size in MENU_SIZES:
        png(os.path.join(MENU_OUT, f"veruzudive-{size}.png"), size, render(size, window_icon()))
    with open(os.path.join(MENU_OUT, "veruzudive.svg"), "w") as f:
        f.write(window_icon_svg())
    os.makedirs(OUT, exist_ok=True)
    names = []
    for name, (size, layers) in ICONS.items():
        png(os.path.join(OUT, name + ".png"), size, render(size, layers))
        names.append(name)
    with open(os.path.join(OUT, "icons.qrc"), "w") as f:
        f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/icons">\n')
        for name in names:
            f.write(f'    <file alias="{name}.png">{name}.png</file>\n')
        f.write("  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
