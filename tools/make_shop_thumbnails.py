#!/usr/bin/env python3
"""Writes the shop's pictures of the patterned walls and floors.

The rooms draw these patterns full size (Textures/Decor/), hundreds of small tiles; the shop shows
them about 75 pixels wide, where those tiles blur into a flat colour and still cost their every
shape to draw. The shop's own pictures keep the room art's frame, palette and bands and draw the
pattern's tiles a few times larger, so they read as the same wall or floor in a box and take a
fraction of the shapes.
"""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "Textures", "Shop")

CREAM, INK, BROWN = "#FFFBF3", "#5A3825", "#8B5A3C"
ORANGE, DEEP_ORANGE, PINK, ROSE = "#F4A259", "#E07A3F", "#F6C1C7", "#E8828F"


def num(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def alpha(a):
    return f' fill-opacity="{a}"'


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n' + "".join(f"  {line}\n" for line in body) +
            "</svg>\n")


def luxury_floor(scale=3):
    """Basket-weave parquet: square cells of three planks, laid across and along in turn."""
    w, h, band = 1440, 940, 20
    cell, plank, gap = 96 * scale, 28 * scale, 30 * scale
    margin, stroke = 3 * scale, 2 * scale
    body = [f'<rect x="0" y="0" width="{w}" height="{h}" fill="#EED9B7"/>']
    rows = (h - band) // cell + 1
    cols = w // cell + 1
    for r in range(rows):
        for c in range(cols):
            x0, y0 = c * cell + margin, band + r * cell + margin
            across = (r + c) % 2 == 0
            for i in range(3):
                if across:
                    x, y, pw, ph, fill, a = x0, y0 + i * gap, 90 * scale, plank, ORANGE, 0.35
                else:
                    x, y, pw, ph, fill, a = x0 + i * gap, y0, plank, 90 * scale, DEEP_ORANGE, 0.22
                if x >= w or y >= h:
                    continue
                body.append(f'<rect x="{x}" y="{y}" width="{pw}" height="{ph}" '
                            f'fill="{fill}" stroke="{BROWN}" stroke-width="{stroke}"{alpha(a)} '
                            f'stroke-opacity="{a}"/>')
    body.append(f'<rect x="0" y="0" width="{w}" height="{band}" fill="#F7D774"/>')
    body.append(f'<line x1="0" y1="{band}" x2="{w}" y2="{band}" stroke="{INK}" stroke-width="3"/>')
    return svg(w, h, body)


def cat_face(cx, cy, s):
    a = 0.75
    p = lambda x, y: f"{num(cx + x * s)},{num(cy + y * s)}"
    return [
        f'<polygon points="{p(-20, -8)} {p(-18, -30)} {p(-4, -18)}" fill="{CREAM}"{alpha(a)}/>',
        f'<polygon points="{p(20, -8)} {p(18, -30)} {p(4, -18)}" fill="{CREAM}"{alpha(a)}/>',
        f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(22 * s)}" ry="{num(18 * s)}" '
        f'fill="{CREAM}"{alpha(a)}/>',
        f'<circle cx="{num(cx - 8 * s)}" cy="{num(cy - 2 * s)}" r="{num(2.8 * s)}" fill="{ROSE}"'
        f'{alpha(a)}/>',
        f'<circle cx="{num(cx + 8 * s)}" cy="{num(cy - 2 * s)}" r="{num(2.8 * s)}" fill="{ROSE}"'
        f'{alpha(a)}/>',
    ]


def paw(cx, cy, s):
    a = 0.45
    out = [f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(10.8 * s)}" ry="{num(9 * s)}" '
           f'fill="{ROSE}"{alpha(a)}/>']
    for dx, dy in ((-12, -13.2), (-4.8, -20.4), (4.8, -20.4), (12, -13.2)):
        out.append(f'<ellipse cx="{num(cx + dx * s)}" cy="{num(cy + dy * s)}" '
                   f'rx="{num(4.32 * s)}" ry="{num(5.28 * s)}" fill="{ROSE}"{alpha(a)}/>')
    return out


def kitty_wall(scale=2):
    """Pink paper with rows of cat faces and paw prints over a scalloped wainscot of hearts."""
    w, h, rail, rail_h = 1440, 780, 548, 18
    body = [f'<rect x="0" y="0" width="{w}" height="{h}" fill="{PINK}"/>']
    step_x, step_y = 180 * scale, 220 * scale
    for j in range(rail // step_y + 1):
        for i in range(w // step_x + 2):
            x, y = 40 * scale + i * step_x, 60 * scale + j * step_y
            for cx, cy, shape in ((x, y, cat_face), (x + 90 * scale, y + 110 * scale, cat_face),
                                  (x + 90 * scale, y + 54.8 * scale, paw),
                                  (x + 180 * scale, y + 164.8 * scale, paw)):
                if cy - 30 * scale < rail and cx - 25 * scale < w:
                    body += shape(cx, cy, scale)
    body.append(f'<rect x="0" y="560" width="{w}" height="220" fill="{ORANGE}"{alpha(0.55)}/>')
    scallop = 60 * scale
    for x in range(0, w, scallop):
        body.append(f'<path d="M{x} 566 Q{x + scallop // 2} {566 + 34 * scale} {x + scallop} 566" '
                    f'fill="#FFF4E0" stroke="{DEEP_ORANGE}" stroke-width="{3 * scale}"/>')
    for cx in range(60 * scale, w, 120 * scale):
        s = scale
        body.append(f'<path d="M{cx} {num(690 + 13.2 * s)} C{num(cx - 26.4 * s)} '
                    f'{num(690 - 4.4 * s)} {num(cx - 17.6 * s)} {num(690 - 26.4 * s)} {cx} '
                    f'{num(690 - 13.2 * s)} C{num(cx + 17.6 * s)} {num(690 - 26.4 * s)} '
                    f'{num(cx + 26.4 * s)} {num(690 - 4.4 * s)} {cx} {num(690 + 13.2 * s)} Z" '
                    f'fill="{DEEP_ORANGE}"{alpha(0.5)}/>')
    body.append(f'<rect x="0" y="{rail}" width="{w}" height="{rail_h}" fill="{DEEP_ORANGE}"/>')
    return svg(w, h, body)


def write(name, text):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text)


write("Floor_2.svg", luxury_floor())
write("Wall_2.svg", kitty_wall())
