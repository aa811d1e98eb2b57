#!/usr/bin/env python3
"""Makes the art and the boards of the pair-link board and the dot-connect puzzle.

    tools/make_pairlink_dotconnect.py [assets-dir]

Art goes to Textures/MiniGames/PairLink/ and .../DotConnect/, boards to
Prefabs/MiniGames/PairLink/Level{n}.json and .../DotConnect/Level{n}.json. Boards are drawn from a
fixed seed, so running it again gives the same files. A pair-link board is built backwards: each
new pair must join on the board as it stands, so clearing pairs in the reverse order always works.
Every ordinary kind appears as one pair only, so clearing a pair can never spoil another; the
picture pieces are checked in all three ways they can be paired. The later chapters' boards,
where kinds come in two pairs, are searched with the game's own count of every reachable position,
so the build's `board-report` must exist (build with the default preset first, or point
WH_BOARD_REPORT at it). The game's tests prove each board again with the game's own rule.
"""
import concurrent.futures
import json
import math
import os
import random
import re
import subprocess
import sys
from collections import deque

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
PL_TEX = "Textures/MiniGames/PairLink"
DC_TEX = "Textures/MiniGames/DotConnect"

# Palette (assets/Textures/palette.md).
CREAM, PAPER, SAND, BROWN, COCOA = "#FFF4E0", "#FFFBF3", "#EED9B7", "#8B5A3C", "#5A3825"
ORANGE, DEEP, ROSE, BLUSH = "#F4A259", "#E07A3F", "#E8828F", "#F6C1C7"
SAGE, LEAF, SKY, NAVY, BUTTER = "#9CB88A", "#6E9460", "#8EC5E8", "#2E3A59", "#F7D774"
DSKY, RUST, GREY, STONE = "#6E9CC4", "#C4612E", "#C9B8A6", "#A8978A"

OUT = f'stroke="{NAVY}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round"'


def write(rel, text):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def svg(w, h, body, view=None):
    view = view or f"0 0 {w} {h}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{view}">\n'
            f"{body}\n</svg>\n")


# ---- small pictures on a 100 x 100 canvas: the pair-link tiles' kinds ----

TILE_PICS = {
    "fish": f'''
<path d="M20 50 Q38 26 62 40 L80 28 L77 50 L80 72 L62 60 Q38 74 20 50 Z" fill="{SKY}" {OUT}/>
<path d="M46 40 Q52 50 46 60" fill="none" stroke="{DSKY}" stroke-width="3" stroke-linecap="round"/>
<circle cx="33" cy="46" r="3.8" fill="{NAVY}"/>''',
    "yarn": f'''
<path d="M68 66 Q84 74 78 86" fill="none" stroke="{ROSE}" stroke-width="4" stroke-linecap="round"/>
<circle cx="48" cy="48" r="25" fill="{ROSE}" {OUT}/>
<path d="M30 36 Q50 48 36 68 M42 25 Q64 40 56 72 M26 54 Q50 40 72 52" fill="none" stroke="{BLUSH}" stroke-width="3" stroke-linecap="round"/>''',
    "mouse": f'''
<path d="M76 62 Q90 60 86 76" fill="none" stroke="{COCOA}" stroke-width="3" stroke-linecap="round"/>
<path d="M20 64 Q24 36 50 36 Q74 36 78 64 Z" fill="{GREY}" {OUT}/>
<circle cx="40" cy="36" r="10" fill="{BLUSH}" {OUT}/>
<circle cx="31" cy="52" r="3" fill="{NAVY}"/>
<circle cx="20" cy="62" r="4" fill="{ROSE}"/>''',
    "milk": f'''
<path d="M38 32 L62 32 L62 40 Q72 47 72 57 L72 76 Q72 82 66 82 L34 82 Q28 82 28 76 L28 57 Q28 47 38 40 Z" fill="{PAPER}"/>
<rect x="29" y="56" width="42" height="15" fill="{SKY}"/>
<path d="M38 32 L62 32 L62 40 Q72 47 72 57 L72 76 Q72 82 66 82 L34 82 Q28 82 28 76 L28 57 Q28 47 38 40 Z" fill="none" {OUT}/>
<rect x="36" y="18" width="28" height="14" rx="4" fill="{DSKY}" {OUT}/>''',
    "bowl": f'''
<circle cx="38" cy="46" r="7" fill="{BROWN}" {OUT}/><circle cx="52" cy="41" r="7" fill="{BROWN}" {OUT}/>
<circle cx="64" cy="47" r="7" fill="{BROWN}" {OUT}/>
<path d="M18 50 L82 50 Q80 78 50 80 Q20 78 18 50 Z" fill="{DEEP}" {OUT}/>
<path d="M30 60 Q50 66 70 60" fill="none" stroke="{ORANGE}" stroke-width="4" stroke-linecap="round"/>''',
    "bell": f'''
<ellipse cx="50" cy="38" rx="28" ry="14" fill="none" stroke="{NAVY}" stroke-width="13"/>
<ellipse cx="50" cy="38" rx="28" ry="14" fill="none" stroke="{ROSE}" stroke-width="8"/>
<circle cx="50" cy="62" r="15" fill="{BUTTER}" {OUT}/>
<path d="M38 60 L62 60" stroke="{NAVY}" stroke-width="3"/><circle cx="50" cy="68" r="3.5" fill="{NAVY}"/>''',
    "cushion": f'''
<path d="M20 28 Q50 20 80 28 Q88 50 80 72 Q50 80 20 72 Q12 50 20 28 Z" fill="{SAGE}" {OUT}/>
<ellipse cx="50" cy="56" rx="10" ry="8" fill="{LEAF}"/>
<circle cx="38" cy="42" r="5" fill="{LEAF}"/><circle cx="50" cy="37" r="5" fill="{LEAF}"/><circle cx="62" cy="42" r="5" fill="{LEAF}"/>''',
    "feather": f'''
<path d="M24 82 L58 40" stroke="{NAVY}" stroke-width="8" stroke-linecap="round"/>
<path d="M24 82 L58 40" stroke="{BROWN}" stroke-width="4" stroke-linecap="round"/>
<path d="M56 42 Q60 14 84 14 Q84 38 56 42 Z" fill="{ORANGE}" {OUT}/>
<path d="M58 40 Q70 28 80 18" fill="none" stroke="{DEEP}" stroke-width="2.5" stroke-linecap="round"/>
<path d="M52 46 Q34 34 40 18 Q56 24 52 46 Z" fill="{BUTTER}" {OUT}/>''',
    "box": f'''
<path d="M34 40 L38 22 L48 36 Z" fill="{ORANGE}" {OUT}/><path d="M52 36 L62 22 L66 40 Z" fill="{ORANGE}" {OUT}/>
<ellipse cx="50" cy="42" rx="19" ry="12" fill="{ORANGE}" {OUT}/>
<circle cx="43" cy="40" r="2.8" fill="{NAVY}"/><circle cx="57" cy="40" r="2.8" fill="{NAVY}"/>
<path d="M22 46 L12 36 M78 46 L88 36" stroke="{NAVY}" stroke-width="3" stroke-linecap="round"/>
<rect x="22" y="46" width="56" height="36" rx="4" fill="{SAND}" {OUT}/>
<rect x="44" y="47.5" width="12" height="33" fill="{GREY}"/>''',
    "leaf": f'''
<path d="M50 16 Q80 34 68 66 Q56 82 50 82 Q44 82 32 66 Q20 34 50 16 Z" fill="{LEAF}" {OUT}/>
<path d="M50 26 L50 78 M50 42 L40 34 M50 42 L60 34 M50 58 L38 50 M50 58 L62 50" fill="none" stroke="{SAGE}" stroke-width="3" stroke-linecap="round"/>''',
}
# MatchItemType values 1..10 in order; the names are the pictures.
KINDS = ["fish", "yarn", "mouse", "milk", "bowl", "bell", "cushion", "feather", "box", "leaf"]
SPECIAL = 15
CORNERS = {"tl": 11, "bl": 12, "tr": 13, "br": 14}  # SpecialTopLeft, ...BottomLeft, ...


def tile(body, border=BROWN, face=PAPER, stroke=3):
    return svg(100, 100, f'''<rect x="4" y="7" width="92" height="90" rx="16" fill="{SAND}"/>
<rect x="4" y="3" width="92" height="90" rx="16" fill="{face}" stroke="{border}" stroke-width="{stroke}"/>
<g transform="translate(50 48) scale(0.86) translate(-50 -50)">{body}</g>''')


# ---- the finished pictures on a 200 x 200 canvas, one per chapter ----

def room(wall, floor):
    return (f'<rect x="0" y="0" width="200" height="200" rx="22" fill="{wall}"/>'
            f'<path d="M0 150 L200 150 L200 178 Q200 200 178 200 L22 200 Q0 200 0 178 Z" fill="{floor}"/>'
            f'<rect x="0" y="146" width="200" height="6" fill="{BROWN}"/>')


PICTURES = {
    # Chapter 2: the coffee table.
    "table": room(CREAM, SAND) + f'''
<rect x="40" y="118" width="12" height="44" rx="4" fill="{BROWN}" {OUT}/><rect x="148" y="118" width="12" height="44" rx="4" fill="{BROWN}" {OUT}/>
<rect x="24" y="104" width="152" height="18" rx="8" fill="{ORANGE}" {OUT}/>
<path d="M80 80 L80 104 L104 104 L104 80 Z" fill="{PAPER}" {OUT}/><path d="M104 86 Q116 88 104 98" fill="none" {OUT}/>
<path d="M86 74 Q84 64 90 58 M96 74 Q94 64 100 58" fill="none" stroke="{STONE}" stroke-width="3" stroke-linecap="round"/>
<path d="M132 104 L128 86 L150 86 L146 104 Z" fill="{DEEP}" {OUT}/>
<path d="M139 86 Q130 62 122 58 M139 86 Q144 60 156 54 M139 86 Q138 66 140 50" fill="none" stroke="{LEAF}" stroke-width="5" stroke-linecap="round"/>''',
    # Chapter 5: the TV, with a cat on its screen.
    "tv": room(CREAM, SAND) + f'''
<path d="M84 150 L92 130 L108 130 L116 150 Z" fill="{BROWN}" {OUT}/>
<rect x="26" y="40" width="148" height="94" rx="12" fill="{NAVY}" {OUT}/>
<rect x="36" y="50" width="128" height="74" rx="6" fill="{SKY}"/>
<path d="M80 112 L80 84 L88 72 L96 84 L104 84 L112 72 L120 84 L120 112 Z" fill="{ORANGE}" {OUT}/>
<circle cx="92" cy="96" r="3.5" fill="{NAVY}"/><circle cx="108" cy="96" r="3.5" fill="{NAVY}"/>
<path d="M96 104 Q100 108 104 104" fill="none" stroke="{NAVY}" stroke-width="2.5" stroke-linecap="round"/>
<path d="M88 40 L72 18 M112 40 L128 18" stroke="{NAVY}" stroke-width="4" stroke-linecap="round"/>''',
    # Chapter 8: the garden lamp.
    "lamp": f'<rect x="0" y="0" width="200" height="200" rx="22" fill="{DSKY}"/>' + f'''
<circle cx="150" cy="40" r="16" fill="{PAPER}"/><circle cx="158" cy="34" r="14" fill="{DSKY}"/>
<path d="M0 160 Q100 140 200 160 L200 178 Q200 200 178 200 L22 200 Q0 200 0 178 Z" fill="{SAGE}"/>
<circle cx="100" cy="72" r="44" fill="{BUTTER}" opacity="0.35"/>
<rect x="94" y="96" width="12" height="62" fill="{NAVY}"/>
<path d="M80 162 L120 162 L112 150 L88 150 Z" fill="{NAVY}" {OUT}/>
<path d="M76 52 L124 52 L116 96 L84 96 Z" fill="{BUTTER}" {OUT}/>
<path d="M70 52 L100 30 L130 52 Z" fill="{NAVY}" {OUT}/>
<path d="M100 52 L100 96" stroke="{NAVY}" stroke-width="3"/>''',
    # Chapter 12: the new wall, with a framed fish painting.
    "wall": f'<rect x="0" y="0" width="200" height="200" rx="22" fill="{BLUSH}"/>'
    + "".join(f'<rect x="{x}" y="0" width="14" height="200" fill="{PAPER}" opacity="0.55"/>' for x in range(14, 200, 40))
    + f'''<path d="M0 168 L200 168 L200 178 Q200 200 178 200 L22 200 Q0 200 0 178 Z" fill="{SAND}"/>
<rect x="0" y="164" width="200" height="6" fill="{BROWN}"/>
<path d="M100 30 L72 52 M100 30 L128 52" stroke="{BROWN}" stroke-width="3"/><circle cx="100" cy="30" r="4" fill="{BROWN}"/>
<rect x="50" y="52" width="100" height="80" rx="6" fill="{BROWN}" {OUT}/>
<rect x="60" y="62" width="80" height="60" fill="{SKY}"/>
<path d="M72 92 Q86 76 104 86 L116 78 L114 92 L116 106 L104 98 Q86 108 72 92 Z" fill="{ORANGE}" {OUT}/>
<circle cx="82" cy="89" r="2.5" fill="{NAVY}"/>''',
    # Chapter 13: the new floor, wooden planks and a round rug.
    "floor": f'<rect x="0" y="0" width="200" height="200" rx="22" fill="{CREAM}"/>' + f'''
<path d="M0 70 L200 70 L200 178 Q200 200 178 200 L22 200 Q0 200 0 178 Z" fill="{ORANGE}"/>
''' + "".join(f'<path d="M{x} 70 L{x + (x - 100) * 0.6:.0f} 200" stroke="{DEEP}" stroke-width="3"/>' for x in range(20, 200, 32)) + f'''
<path d="M0 110 L200 110 M0 156 L200 156" stroke="{DEEP}" stroke-width="2"/>
<rect x="0" y="64" width="200" height="8" fill="{BROWN}"/>
<ellipse cx="100" cy="140" rx="70" ry="30" fill="{SAGE}" {OUT}/>
<ellipse cx="100" cy="140" rx="48" ry="18" fill="none" stroke="{PAPER}" stroke-width="5"/>''',
    # Chapter 16: the make-up table with its round mirror.
    "dresser": room(BLUSH, SAND) + f'''
<circle cx="100" cy="62" r="36" fill="{BROWN}" {OUT}/><circle cx="100" cy="62" r="27" fill="{SKY}"/>
<path d="M86 50 Q94 44 100 46" fill="none" stroke="{PAPER}" stroke-width="5" stroke-linecap="round"/>
<rect x="94" y="96" width="12" height="12" fill="{BROWN}"/>
<rect x="30" y="106" width="140" height="16" rx="6" fill="{PAPER}" {OUT}/>
<rect x="38" y="122" width="50" height="38" rx="4" fill="{PAPER}" {OUT}/><rect x="112" y="122" width="50" height="38" rx="4" fill="{PAPER}" {OUT}/>
<circle cx="63" cy="141" r="4" fill="{BROWN}"/><circle cx="137" cy="141" r="4" fill="{BROWN}"/>
<rect x="46" y="88" width="10" height="18" rx="3" fill="{ROSE}" {OUT}/><rect x="140" y="92" width="16" height="14" rx="5" fill="{BUTTER}" {OUT}/>''',
    # Chapter 17: the wardrobe.
    "wardrobe": room(CREAM, SAND) + f'''
<rect x="44" y="20" width="112" height="132" rx="8" fill="{BROWN}" {OUT}/>
<rect x="52" y="28" width="46" height="116" rx="4" fill="{ORANGE}" {OUT}/><rect x="102" y="28" width="46" height="116" rx="4" fill="{ORANGE}" {OUT}/>
<rect x="88" y="76" width="5" height="20" rx="2" fill="{BUTTER}" {OUT}/><rect x="107" y="76" width="5" height="20" rx="2" fill="{BUTTER}" {OUT}/>
<rect x="50" y="152" width="12" height="10" fill="{COCOA}"/><rect x="138" y="152" width="12" height="10" fill="{COCOA}"/>
<path d="M124 20 L130 8 L138 18 Z M144 20 L150 8 L156 20 Z" fill="{ORANGE}" {OUT}/>
<path d="M122 20 Q139 6 158 20 Z" fill="{ORANGE}" {OUT}/>''',
    # Chapter 20: a full bowl of cat food and its bag.
    "catfood": room(CREAM, SAND) + f'''
<path d="M118 150 L124 56 L176 56 L182 150 Z" fill="{SKY}" {OUT}/>
<path d="M124 56 L130 44 L170 44 L176 56 Z" fill="{DSKY}" {OUT}/>
<path d="M136 96 Q148 84 162 92 L170 86 L169 96 L170 106 L162 100 Q148 108 136 96 Z" fill="{ORANGE}" {OUT}/>
<path d="M30 112 Q70 92 110 112 Z" fill="{BROWN}" {OUT}/>
<circle cx="52" cy="106" r="6" fill="{BROWN}" {OUT}/><circle cx="70" cy="100" r="6" fill="{BROWN}" {OUT}/><circle cx="88" cy="106" r="6" fill="{BROWN}" {OUT}/>
<path d="M22 112 L118 112 Q114 150 70 152 Q26 150 22 112 Z" fill="{DEEP}" {OUT}/>
<path d="M38 126 Q70 136 102 126" fill="none" stroke="{ORANGE}" stroke-width="5" stroke-linecap="round"/>''',
}


def picture_svg(name, view="0 0 200 200", w=200, h=200):
    return svg(w, h, PICTURES[name], view)


QUARTER_VIEW = {"tl": "0 0 100 100", "tr": "100 0 100 100", "bl": "0 100 100 100", "br": "100 100 100 100"}


def special_tile(name, corner):
    # The picture's quarter in a square gold frame: the frame is drawn last and runs to the edge,
    # so it covers whatever of the neighbouring quarters spills past the inner window.
    x, y = (int(v) for v in QUARTER_VIEW[corner].split()[:2])
    return svg(100, 100, f'''<g transform="translate(10 10) scale(0.8) translate({-x} {-y})">{PICTURES[name]}</g>
<path d="M0 0 L100 0 L100 100 L0 100 Z M10 10 L10 90 L90 90 L90 10 Z" fill="{BUTTER}" fill-rule="evenodd"/>
<rect x="1.5" y="1.5" width="97" height="97" fill="none" stroke="{DEEP}" stroke-width="3"/>
<rect x="10" y="10" width="80" height="80" fill="none" stroke="{DEEP}" stroke-width="2.5"/>
<circle cx="5.5" cy="5.5" r="2" fill="{DEEP}"/><circle cx="94.5" cy="5.5" r="2" fill="{DEEP}"/>
<circle cx="5.5" cy="94.5" r="2" fill="{DEEP}"/><circle cx="94.5" cy="94.5" r="2" fill="{DEEP}"/>''')


def make_pair_link_art():
    for name, body in TILE_PICS.items():
        write(f"{PL_TEX}/Tiles/{name}.svg", tile(body))
    for name in PICTURES:
        write(f"{PL_TEX}/Pictures/{name}.svg", picture_svg(name))
        for corner, view in QUARTER_VIEW.items():
            write(f"{PL_TEX}/Pictures/{name}_{corner}.svg", picture_svg(name, view, 100, 100))
            write(f"{PL_TEX}/Pictures/{name}_tile_{corner}.svg", special_tile(name, corner))
    write(f"{PL_TEX}/selected.svg", svg(100, 100, f'''
<rect x="4" y="4" width="92" height="92" rx="18" fill="none" stroke="{BUTTER}" stroke-width="8"/>
<rect x="4" y="4" width="92" height="92" rx="18" fill="none" stroke="{DEEP}" stroke-width="3"/>
<circle cx="86" cy="14" r="10" fill="{BUTTER}" stroke="{DEEP}" stroke-width="3"/>
<path d="M81 14 L85 18 L91 10" fill="none" stroke="{DEEP}" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>'''))
    # The board: 7 x 7 slots of 90 px in a wooden tray.
    slots = "".join(f'<rect x="{30 + c * 90 + 4}" y="{30 + r * 90 + 4}" width="82" height="82" rx="14" fill="{CREAM}"/>'
                    for r in range(7) for c in range(7))
    write(f"{PL_TEX}/board.svg", svg(690, 690, f'''
<rect x="4" y="10" width="682" height="676" rx="40" fill="{COCOA}" opacity="0.25"/>
<rect x="4" y="4" width="682" height="676" rx="40" fill="{SAND}" stroke="{BROWN}" stroke-width="8"/>
{slots}'''))
    # The empty picture frame the corners fill.
    write(f"{PL_TEX}/frame.svg", svg(280, 280, f'''
<rect x="6" y="12" width="268" height="262" rx="26" fill="{COCOA}" opacity="0.25"/>
<rect x="6" y="6" width="268" height="262" rx="26" fill="{BROWN}" stroke="{COCOA}" stroke-width="5"/>
<rect x="20" y="20" width="240" height="240" rx="16" fill="{CREAM}"/>
<path d="M140 30 L140 250 M30 140 L250 140" stroke="{SAND}" stroke-width="5" stroke-dasharray="14 10" stroke-linecap="round"/>
<circle cx="140" cy="140" r="26" fill="{SAND}"/>
<path d="M128 132 Q128 120 140 120 Q152 120 152 131 Q152 140 141 143 L141 150" fill="none" stroke="{PAPER}" stroke-width="6" stroke-linecap="round"/>
<circle cx="141" cy="160" r="4" fill="{PAPER}"/>'''))


# ---- dot-connect: pictures in badges and their shadows ----

DC_PICS = {
    # Chapter 7, the pool.
    "duck": f'''
<path d="M22 60 Q22 82 50 82 Q80 82 82 58 Q70 64 56 58 Q54 50 58 44 Q58 26 42 26 Q26 26 28 44 Q30 52 36 56 Q26 56 22 60 Z" fill="{BUTTER}" {OUT}/>
<path d="M26 40 L12 44 L26 48 Z" fill="{DEEP}" {OUT}/><circle cx="38" cy="38" r="3.5" fill="{NAVY}"/>
<path d="M46 66 Q58 74 70 64" fill="none" stroke="{ORANGE}" stroke-width="3" stroke-linecap="round"/>''',
    "ball": f'''
<circle cx="50" cy="50" r="32" fill="{PAPER}" {OUT}/>
<path d="M50 18 Q30 50 50 82 Q36 80 26 68 Q18 50 26 32 Q36 20 50 18 Z" fill="{ROSE}"/>
<path d="M50 18 Q70 50 50 82 Q64 80 74 68 Q82 50 74 32 Q64 20 50 18 Z" fill="{SKY}"/>
<circle cx="50" cy="50" r="32" fill="none" {OUT}/><circle cx="50" cy="50" r="7" fill="{BUTTER}" {OUT}/>''',
    "ring": f'''
<circle cx="50" cy="50" r="32" fill="none" stroke="{NAVY}" stroke-width="26"/>
<circle cx="50" cy="50" r="32" fill="none" stroke="{ROSE}" stroke-width="20"/>
<path d="M50 18 L50 30 M50 70 L50 82 M18 50 L30 50 M70 50 L82 50" stroke="{PAPER}" stroke-width="8"/>''',
    "glasses": f'''
<path d="M14 44 L86 44" stroke="{NAVY}" stroke-width="5" stroke-linecap="round"/>
<path d="M16 44 L46 44 Q46 66 31 66 Q16 66 16 44 Z" fill="{NAVY}" {OUT}/>
<path d="M54 44 L84 44 Q84 66 69 66 Q54 66 54 44 Z" fill="{NAVY}" {OUT}/>
<path d="M22 50 L30 50 M60 50 L68 50" stroke="{SKY}" stroke-width="4" stroke-linecap="round"/>''',
    # Chapter 14, the bed.
    "pillow": f'''
<path d="M16 34 Q50 24 84 34 Q90 50 84 66 Q50 76 16 66 Q10 50 16 34 Z" fill="{PAPER}" {OUT}/>
<path d="M30 50 Q50 44 70 50" fill="none" stroke="{SKY}" stroke-width="4" stroke-linecap="round"/>
<circle cx="18" cy="32" r="5" fill="{SKY}" {OUT}/><circle cx="82" cy="32" r="5" fill="{SKY}" {OUT}/>
<circle cx="18" cy="68" r="5" fill="{SKY}" {OUT}/><circle cx="82" cy="68" r="5" fill="{SKY}" {OUT}/>''',
    "teddy": f'''
<circle cx="32" cy="24" r="10" fill="{BROWN}" {OUT}/><circle cx="68" cy="24" r="10" fill="{BROWN}" {OUT}/>
<ellipse cx="50" cy="70" rx="24" ry="18" fill="{BROWN}" {OUT}/>
<circle cx="50" cy="40" r="22" fill="{BROWN}" {OUT}/>
<ellipse cx="50" cy="47" rx="9" ry="7" fill="{SAND}"/><circle cx="50" cy="44" r="3" fill="{NAVY}"/>
<circle cx="42" cy="36" r="3" fill="{NAVY}"/><circle cx="58" cy="36" r="3" fill="{NAVY}"/>''',
    "nightlamp": f'''
<path d="M30 20 L70 20 L82 52 L18 52 Z" fill="{BUTTER}" {OUT}/>
<path d="M30 36 L70 36" stroke="{ORANGE}" stroke-width="3"/>
<rect x="45" y="52" width="10" height="20" fill="{BROWN}" {OUT}/>
<path d="M28 84 Q28 72 50 72 Q72 72 72 84 Z" fill="{BROWN}" {OUT}/>''',
    "slipper": f'''
<path d="M14 64 Q14 44 34 42 L70 40 Q90 40 88 58 Q86 72 66 74 L30 76 Q14 76 14 64 Z" fill="{BLUSH}" {OUT}/>
<path d="M50 40 Q70 30 86 50 L86 60 Q66 60 50 54 Z" fill="{ROSE}" {OUT}/>
<circle cx="68" cy="38" r="8" fill="{PAPER}" {OUT}/>''',
    # Chapter 19, the aquarium.
    "goldfish": f'''
<path d="M18 50 Q34 26 58 38 L82 22 L76 50 L82 78 L58 62 Q34 74 18 50 Z" fill="{ORANGE}" {OUT}/>
<path d="M40 36 Q48 24 56 36" fill="{DEEP}" {OUT}/>
<circle cx="30" cy="46" r="3.8" fill="{NAVY}"/>''',
    "snail": f'''
<path d="M14 76 L78 76 Q90 76 88 66 L84 62 Q80 72 70 70 L20 70 Q12 70 14 76 Z" fill="{BLUSH}" {OUT}/>
<path d="M20 70 L14 50 M14 50 L10 40 M20 70 L22 48 M22 48 L24 38" stroke="{NAVY}" stroke-width="3" stroke-linecap="round"/>
<circle cx="58" cy="48" r="24" fill="{SAGE}" {OUT}/>
<path d="M58 48 Q66 44 64 36 Q56 28 46 36 Q38 46 46 58 Q58 68 72 58" fill="none" stroke="{LEAF}" stroke-width="4" stroke-linecap="round"/>''',
    "shell": f'''
<path d="M50 20 Q84 26 84 60 Q84 74 70 78 L30 78 Q16 74 16 60 Q16 26 50 20 Z" fill="{BLUSH}" {OUT}/>
<path d="M50 78 L50 26 M50 78 L30 32 M50 78 L70 32 M50 78 L20 50 M50 78 L80 50" stroke="{ROSE}" stroke-width="3" stroke-linecap="round"/>
<rect x="38" y="76" width="24" height="10" rx="4" fill="{ROSE}" {OUT}/>''',
    "star": f'''
<path d="M50 14 L60 38 L86 38 L65 54 L73 80 L50 64 L27 80 L35 54 L14 38 L40 38 Z" fill="{DEEP}" {OUT}/>
<circle cx="50" cy="46" r="3" fill="{BUTTER}"/><circle cx="44" cy="56" r="3" fill="{BUTTER}"/><circle cx="57" cy="56" r="3" fill="{BUTTER}"/>''',
    "crab": f'''
<path d="M22 62 L10 72 M26 70 L18 82 M78 62 L90 72 M74 70 L82 82" stroke="{NAVY}" stroke-width="4" stroke-linecap="round"/>
<path d="M30 46 L20 30 M70 46 L80 30" stroke="{NAVY}" stroke-width="4" stroke-linecap="round"/>
<path d="M12 30 Q14 16 26 18 L22 26 L30 28 Q26 38 12 30 Z" fill="{ROSE}" {OUT}/>
<path d="M88 30 Q86 16 74 18 L78 26 L70 28 Q74 38 88 30 Z" fill="{ROSE}" {OUT}/>
<ellipse cx="50" cy="60" rx="30" ry="20" fill="{ROSE}" {OUT}/>
<circle cx="42" cy="52" r="3.5" fill="{NAVY}"/><circle cx="58" cy="52" r="3.5" fill="{NAVY}"/>
<path d="M44 64 Q50 68 56 64" fill="none" stroke="{NAVY}" stroke-width="3" stroke-linecap="round"/>''',
}

def shadow(body):
    body = re.sub(r'fill="#[0-9A-Fa-f]{6}"', f'fill="{STONE}"', body)
    body = re.sub(r'stroke="#[0-9A-Fa-f]{6}"', f'stroke="{STONE}"', body)
    return body.replace(' opacity="', ' data-o="')


def badge(body, ring):
    return svg(150, 150, f'''<circle cx="75" cy="80" r="68" fill="{COCOA}" opacity="0.2"/>
<circle cx="75" cy="75" r="68" fill="{PAPER}" stroke="{ring}" stroke-width="7"/>
<g transform="translate(75 75) scale(1.05) translate(-50 -50)">{body}</g>''')


def make_dot_connect_art():
    for name, body in DC_PICS.items():
        write(f"{DC_TEX}/Points/{name}.svg", badge(body, ORANGE))
        write(f"{DC_TEX}/Points/{name}_shadow.svg", badge(shadow(body), SAND))
    write(f"{DC_TEX}/dot.svg", svg(40, 40, f'''<circle cx="20" cy="20" r="17" fill="{COCOA}"/>
<circle cx="20" cy="20" r="8" fill="{BUTTER}"/>'''))
    paws = "".join(
        f'<g fill="{SAND}" opacity="0.7" transform="translate({x} {y})"><ellipse cx="0" cy="8" rx="12" ry="10"/>'
        f'<circle cx="-12" cy="-8" r="5"/><circle cx="0" cy="-13" r="5"/><circle cx="12" cy="-8" r="5"/></g>'
        for x, y in [(110, 70), (560, 120), (210, 470), (100, 780), (560, 760), (450, 430)])
    write(f"{DC_TEX}/panel.svg", svg(660, 840, f'''
<rect x="4" y="12" width="652" height="824" rx="44" fill="{COCOA}" opacity="0.2"/>
<rect x="4" y="4" width="652" height="824" rx="44" fill="{CREAM}" stroke="{BROWN}" stroke-width="8"/>
<rect x="318" y="40" width="24" height="752" rx="12" fill="{SAND}"/>
{paws}'''))


# ---- the pair-link rule (the same rule the game plays; its tests hold the two together) ----

N = 7


def joins(m, a, b):
    """Two cells join: a path of at most two turns inside the grid through empty cells."""
    if a == b or m[a[0]][a[1]] != m[b[0]][b[1]]:
        return False
    dirs = [(0, 1), (0, -1), (1, 0), (-1, 0)]
    best = {}
    q = deque()
    for d in range(4):
        q.append((a[0], a[1], d, 0))
        best[(a[0], a[1], d)] = 0
    while q:
        x, y, d, t = q.popleft()
        for nd in range(4):
            nt = t + (0 if nd == d else 1)
            if nt > 2:
                continue
            nx, ny = x + dirs[nd][0], y + dirs[nd][1]
            if not (0 <= nx < N and 0 <= ny < N):
                continue
            if (nx, ny) == b:
                return True
            if m[nx][ny] != 0:
                continue
            key = (nx, ny, nd)
            if key in best and best[key] <= nt:
                continue
            best[key] = nt
            q.append((nx, ny, nd, nt))
    return False


def clears(m, pairs):
    """Whether fixed pairs clear in some order (greedy is enough: clearing never blocks)."""
    m = [row[:] for row in m]
    left = list(pairs)
    while left:
        for p in left:
            if joins(m, p[0], p[1]):
                m[p[0][0]][p[0][1]] = m[p[1][0]][p[1][1]] = 0
                left.remove(p)
                break
        else:
            return False
    return True


def make_board(rng, ordinary, hard, copies=1, far_at=3):
    for _ in range(4000):
        m = [[0] * N for _ in range(N)]
        specials = []
        inner = [(x, y) for x in range(1, 6) for y in range(1, 6)]
        ok = True
        for _pair in range(2):
            cands = [(a, b) for a in inner for b in inner if a < b and m[a[0]][a[1]] == 0 and m[b[0]][b[1]] == 0]
            rng.shuffle(cands)
            for a, b in cands:
                m[a[0]][a[1]] = m[b[0]][b[1]] = SPECIAL
                if joins(m, a, b) and abs(a[0] - b[0]) + abs(a[1] - b[1]) >= 3:
                    specials += [a, b]
                    break
                m[a[0]][a[1]] = m[b[0]][b[1]] = 0
            else:
                ok = False
        if not ok:
            continue
        kinds = [k for k in rng.sample(range(1, len(KINDS) + 1), ordinary) for _ in range(copies)]
        pairs = []
        for k in kinds:
            empty = [(x, y) for x in range(N) for y in range(N) if m[x][y] == 0]

            def near(c):
                return sum(1 for dx, dy in ((0, 1), (1, 0), (0, -1), (-1, 0))
                           if 0 <= c[0] + dx < N and 0 <= c[1] + dy < N and m[c[0] + dx][c[1] + dy] != 0)
            rng.shuffle(empty)
            empty.sort(key=lambda c: -near(c))  # keep the tiles together around the picture
            placed = False
            for i, a in enumerate(empty[:12]):
                for b in rng.sample(empty, len(empty)):
                    if b == a:
                        continue
                    m[a[0]][a[1]] = m[b[0]][b[1]] = k
                    far = abs(a[0] - b[0]) + abs(a[1] - b[1]) >= far_at
                    if joins(m, a, b) and far:
                        pairs.append((a, b))
                        placed = True
                        break
                    m[a[0]][a[1]] = m[b[0]][b[1]] = 0
                if placed:
                    break
            if not placed:
                ok = False
                break
        if not ok:
            continue
        s = specials
        pairings = [[(s[0], s[1]), (s[2], s[3])], [(s[0], s[2]), (s[1], s[3])], [(s[0], s[3]), (s[1], s[2])]]
        if not all(clears(m, pairs + p) for p in pairings):
            continue
        # The picture must be dug out: no two picture pieces join at the start.
        if any(joins(m, s[i], s[j]) for i in range(4) for j in range(i + 1, 4)):
            continue
        open_pairs = sum(1 for a, b in pairs if joins(m, a, b))
        if open_pairs > (2 if hard else 3) or open_pairs == 0:
            continue
        return m, specials
    raise SystemExit("no board found")


# chapter -> (picture, ordinary pairs). 5, 12 and 17 run the pair-link board; 2, 8, 13, 16 and 20
# run the dress-up board, which test segments 1711 and 1712 swap for these.
PAIR_LINK_BOARDS = {
    2: ("table", 5), 5: ("tv", 6), 8: ("lamp", 6), 12: ("wall", 7),
    13: ("floor", 8), 16: ("dresser", 8), 17: ("wardrobe", 9), 20: ("catfood", 10),
}

# The later chapters ask for choices and dig: each kind comes in two pairs, so which two tiles
# of a kind go together matters, and the picture pieces lie under tiles that must go first.
# chapter -> (seed, ordinary kinds, fewest pairs wanted). These boards are found by a walk over
# swaps of tiles and cells that keeps a change only while the game's own search of every position
# a player can reach (`board-report --pair-link`) finds no stuck one and the answer grows no
# shorter, until it is as long as wanted. The search is the proof; tests/minigames/pair_link_test.cpp and
# docs/LEVELS.md show it again.
CHOICE_BOARDS = {12: (1211, 6, 7), 13: (1313, 6, 7), 16: (1617, 6, 7), 17: (1723, 6, 8),
                 20: (2023, 6, 8)}
CHOICE_AT_LEAST = 7  # a walk that ends short of the length wanted may keep a board this long
CHOICE_STEPS = 3000
BOARD_REPORT = os.environ.get("WH_BOARD_REPORT", os.path.join(os.path.dirname(__file__), "..", "build",
                                                              "default", "board-report"))


def count_positions(m):
    """(fewest pairs that win, reachable positions, stuck positions), by the game's own search."""
    rows = "/".join("".join("." if v == 0 else "*" if v == SPECIAL else "abcdefghij"[v - 1] for v in r) for r in m)
    out = subprocess.run([BOARD_REPORT, "--pair-link", rows], capture_output=True, text=True, check=True)
    shortest, positions, stuck = (int(v) for v in out.stdout.split())
    return shortest, positions, stuck


def choice_score(m, figures, wanted):
    shortest, positions, stuck = figures
    if stuck or shortest < 0:
        return -1000 - min(stuck, 500)
    specials = [(x, y) for x in range(N) for y in range(N) if m[x][y] == SPECIAL]
    opened = sum(1 for i in range(4) for j in range(i + 1, 4) if joins(m, specials[i], specials[j]))
    # More positions (more ways to play) only break ties between boards of one length.
    return min(shortest, wanted) * 10 + min(math.log2(positions), 16) * 0.1 - 30 * opened


def make_choice_board(seed, kinds, wanted):
    rng = random.Random(seed)
    m = [[0] * N for _ in range(N)]
    for x, y in ((2, 2), (2, 4), (4, 2), (4, 4)):
        m[x][y] = SPECIAL
    block = [(x, y) for x in range(1, 6) for y in range(1, 6) if m[x][y] == 0]
    ring = [(x, y) for x in range(N) for y in range(N) if x in (0, N - 1) or y in (0, N - 1)]
    cells = block + rng.sample(ring, 4 * kinds - len(block))
    rng.shuffle(cells)
    tiles = [k for k in rng.sample(range(1, len(KINDS) + 1), kinds) for _ in range(4)]
    for (x, y), k in zip(cells, tiles):
        m[x][y] = k
    best = choice_score(m, count_positions(m), wanted)
    for _ in range(CHOICE_STEPS):
        n = [row[:] for row in m]
        full = [(x, y) for x in range(N) for y in range(N) if n[x][y]]
        a = rng.choice(full)
        b = rng.choice(full) if rng.random() < 0.6 else rng.choice([(x, y) for x in range(N) for y in range(N) if not n[x][y]])
        n[a[0]][a[1]], n[b[0]][b[1]] = n[b[0]][b[1]], n[a[0]][a[1]]
        figures = count_positions(n)
        score = choice_score(n, figures, wanted)
        if score >= best:
            m, best = n, score
            if figures[0] >= wanted and not figures[2] and score >= wanted * 10:
                break
    figures = count_positions(m)
    if figures[2] or figures[0] < CHOICE_AT_LEAST or best < CHOICE_AT_LEAST * 10:
        raise SystemExit(f"no board found for seed {seed}: {figures}")
    specials = [(x, y) for x in range(N) for y in range(N) if m[x][y] == SPECIAL]
    return m, specials


CELL = 0.9


def ref(path):
    return {"ref": path}


def pair_link_prefab(chapter, picture, m, specials):
    # Which corner each picture piece fills: the two of the first pair fill the left half.
    corner_of = {specials[0]: "tl", specials[1]: "bl", specials[2]: "tr", specials[3]: "br"}
    items = []
    for n in range(N * N):
        x, y = divmod(n, N)
        pos = [round((y - 3) * CELL, 3), round((3 - x) * CELL, 3), 0]
        node = {"name": f"item_{n}", "position": pos}
        kind = m[x][y]
        if kind:
            if kind == SPECIAL:
                corner = corner_of[(x, y)]
                sprite = f"{PL_TEX}/Pictures/{picture}_tile_{corner}"
                child = CORNERS[corner]
            else:
                sprite = f"{PL_TEX}/Tiles/{KINDS[kind - 1]}"
                child = 0
            node["components"] = [
                {"type": "SpriteRenderer", "sprite": sprite, "size": [0.84, 0.84], "sortingOrder": 2},
                {"type": "BoxCollider2D", "size": [0.88, 0.88]},
                {"type": "ConnectSelectItem", "tileType": kind, "childType": child,
                 "selected": ref(f"Board/Items/item_{n}/Selected")},
            ]
            node["children"] = [{"name": "Selected", "active": False, "components": [
                {"type": "SpriteRenderer", "sprite": f"{PL_TEX}/selected", "size": [0.96, 0.96], "sortingOrder": 3}]}]
        items.append(node)
    lines = [{"name": f"Line{k}", "components": [
        {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 0]], "useWorldSpace": False,
         "startWidth": 0.14, "endWidth": 0.14, "startColor": DEEP, "endColor": DEEP, "sortingOrder": 4}]}
        for k in range(3)]
    corners = []
    for corner, (dx, dy) in {"tl": (-0.6, 0.6), "tr": (0.6, 0.6), "bl": (-0.6, -0.6), "br": (0.6, -0.6)}.items():
        name = {"tl": "TopLeft", "tr": "TopRight", "bl": "BottomLeft", "br": "BottomRight"}[corner]
        corners.append({"name": name, "position": [dx, dy, 0], "scale": 0, "components": [
            {"type": "SpriteRenderer", "sprite": f"{PL_TEX}/Pictures/{picture}_{corner}", "size": [1.2, 1.2],
             "sortingOrder": 2}]})
    return {
        "name": f"PairLinkLevel{chapter}",
        "components": [{
            "type": "PikachuGameplay",
            "correctSprite": ref("Picture/Finished"),
            "topLeftPos": ref("Picture/TopLeft"), "topRightPos": ref("Picture/TopRight"),
            "bottomLeftPos": ref("Picture/BottomLeft"), "bottomRightPos": ref("Picture/BottomRight"),
            "itemsParent": ref("Board/Items"),
            "lineRenderers": [ref(f"Board/Lines/Line{k}") for k in range(3)],
        }],
        "children": [
            {"name": "Picture", "position": [0, 3.75, 0], "children": [
                {"name": "Frame", "components": [
                    {"type": "SpriteRenderer", "sprite": f"{PL_TEX}/frame", "size": [2.8, 2.8], "sortingOrder": 1}]},
                *corners,
                {"name": "Finished", "active": False, "scale": 0.2, "components": [
                    {"type": "SpriteRenderer", "sprite": f"{PL_TEX}/Pictures/{picture}", "size": [4, 4],
                     "sortingOrder": 3}]},
            ]},
            {"name": "Board", "position": [0, -1.75, 0], "children": [
                {"name": "Back", "components": [
                    {"type": "SpriteRenderer", "sprite": f"{PL_TEX}/board", "size": [6.9, 6.9], "sortingOrder": 0}]},
                {"name": "Items", "children": items},
                {"name": "Lines", "children": lines},
            ]},
        ],
    }


# chapter -> pictures (first group left, in order; their shadows on the right, shuffled).
DOT_CONNECT_BOARDS = {
    7: ["duck", "ball", "ring", "glasses"],
    14: ["pillow", "teddy", "nightlamp", "slipper"],
    19: ["goldfish", "snail", "shell", "star", "crab"],
}


def dot_connect_prefab(chapter, pics, rng):
    n = len(pics)
    order = list(range(n))
    while any(order[i] == i for i in range(n)):  # no shadow straight across from its picture
        rng.shuffle(order)
    gap = 1.75 if n <= 4 else 1.45
    ys = [round((n - 1) * gap / 2 - i * gap, 3) for i in range(n)]
    points = []

    def point(name, sprite, x, y, partner, anchor_dx):
        return {"name": name, "position": [x, y, 0], "components": [
            {"type": "SpriteRenderer", "sprite": sprite, "size": [1.45, 1.45], "sortingOrder": 2},
            {"type": "CircleCollider2D", "radius": 0.72},
            {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 0]], "sortingOrder": 3},
            {"type": "ConnectPoint", "trueConnect": ref(f"Points/{partner}"),
             "connectPoint": ref(f"Points/{name}/Anchor"), "lineRender": ref(f"Points/{name}")},
        ], "children": [{"name": "Anchor", "position": [anchor_dx, 0, 0], "components": [
            {"type": "SpriteRenderer", "sprite": f"{DC_TEX}/dot", "size": [0.34, 0.34], "sortingOrder": 4}]}]}

    right_slot = {pic: slot for slot, pic in enumerate(order)}  # picture i's shadow sits at row right_slot[i]
    for i, pic in enumerate(pics):
        points.append(point(f"Pic{i}", f"{DC_TEX}/Points/{pic}", -1.9, ys[i], f"Shadow{i}", 0.95))
    for i, pic in enumerate(pics):
        points.append(point(f"Shadow{i}", f"{DC_TEX}/Points/{pic}_shadow", 1.9, ys[right_slot[i]], f"Pic{i}", -0.95))
    return {
        "name": f"DotConnectLevel{chapter}",
        "position": [0, -0.6, 0],
        "components": [{"type": "ConnectGameplay",
                        "connects": [ref(f"Points/Pic{i}") for i in range(n)] +
                                    [ref(f"Points/Shadow{i}") for i in range(n)]}],
        "children": [
            {"name": "Back", "components": [
                {"type": "SpriteRenderer", "sprite": f"{DC_TEX}/panel", "size": [6.6, 8.4], "sortingOrder": 0}]},
            {"name": "Points", "children": points},
        ],
    }


def dump(obj):
    return json.dumps(obj, indent=1) + "\n"


def main():
    make_pair_link_art()
    make_dot_connect_art()
    rng = random.Random(20240817)
    with concurrent.futures.ProcessPoolExecutor(max_workers=3) as pool:
        jobs = {chapter: pool.submit(make_choice_board, *args) for chapter, args in CHOICE_BOARDS.items()}
        chosen = {chapter: job.result() for chapter, job in jobs.items()}
    for chapter, (picture, ordinary) in PAIR_LINK_BOARDS.items():
        # Every board is drawn from the shared stream as before, so the boards that follow it
        # (the dot-connect ones too) come out the same; a choice board then takes its place.
        m, specials = make_board(rng, ordinary, hard=chapter >= 13)
        if chapter in CHOICE_BOARDS:
            m, specials = chosen[chapter]
        write(f"Prefabs/MiniGames/PairLink/Level{chapter}.json", dump(pair_link_prefab(chapter, picture, m, specials)))
        print(f"pair-link {chapter}:")
        for row in m:
            print("  " + "".join("." if v == 0 else ("*" if v == SPECIAL else "abcdefghij"[v - 1]) for v in row))
    for chapter, pics in DOT_CONNECT_BOARDS.items():
        write(f"Prefabs/MiniGames/DotConnect/Level{chapter}.json", dump(dot_connect_prefab(chapter, pics, rng)))


if __name__ == "__main__":
    main()
