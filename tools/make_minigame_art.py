#!/usr/bin/env python3
"""Draws the art of the dress-up board and the hide-and-seek course as SVG files.

Run from the repository root: python3 tools/make_minigame_art.py
Every colour comes from assets/Textures/palette.md.
"""
import os

P = {
    'cream': '#FFF4E0', 'paper': '#FFFBF3', 'sand': '#EED9B7', 'brown': '#8B5A3C',
    'cocoa': '#5A3825', 'orange': '#F4A259', 'deep': '#E07A3F', 'rose': '#E8828F',
    'blush': '#F6C1C7', 'sage': '#9CB88A', 'leaf': '#6E9460', 'sky': '#8EC5E8',
    'navy': '#2E3A59', 'butter': '#F7D774', 'deepsky': '#6E9CC4', 'rust': '#C4612E',
    'grey': '#C9B8A6', 'stone': '#A8978A',
}
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'Textures', 'MiniGames')


def svg(w, h, body, view=None):
    vb = view or f'0 0 {w} {h}'
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{vb}">\n'
            f'{body}\n</svg>\n')


def write(folder, name, text):
    path = os.path.join(ROOT, folder, name + '.svg')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)


def stroke(color='cocoa', width=6):
    return f'stroke="{P[color]}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"'


# ---------------------------------------------------------------- the cat

def cat(cx, cy, s=1.0, look='front', body=True, tail=True, eyes='open'):
    """A sitting cat centred on (cx, cy) (the middle of its head), `s` times 100 px tall head."""
    def T(x, y):
        return f'{cx + x * s:.1f} {cy + y * s:.1f}'
    o = []
    sw = 5 * s
    if tail:
        o.append(f'<path d="M{T(40, 120)} C{T(110, 130)} {T(120, 60)} {T(92, 40)}" fill="none" '
                 f'stroke="{P["cocoa"]}" stroke-width="{24 * s:.1f}" stroke-linecap="round"/>')
        o.append(f'<path d="M{T(40, 120)} C{T(110, 130)} {T(120, 60)} {T(92, 40)}" fill="none" '
                 f'stroke="{P["orange"]}" stroke-width="{15 * s:.1f}" stroke-linecap="round"/>')
    if body:
        o.append(f'<path d="M{T(-46, 40)} C{T(-62, 90)} {T(-56, 140)} {T(-30, 150)} L{T(30, 150)} '
                 f'C{T(56, 140)} {T(62, 90)} {T(46, 40)} Z" fill="{P["orange"]}" {stroke("cocoa", sw)}/>')
        o.append(f'<ellipse cx="{cx:.1f}" cy="{cy + 105 * s:.1f}" rx="{24 * s:.1f}" ry="{34 * s:.1f}" '
                 f'fill="{P["cream"]}"/>')
        for px in (-22, 22):
            o.append(f'<ellipse cx="{cx + px * s:.1f}" cy="{cy + 148 * s:.1f}" rx="{15 * s:.1f}" '
                     f'ry="{9 * s:.1f}" fill="{P["cream"]}" {stroke("cocoa", sw * 0.8)}/>')
    # ears
    for side in (-1, 1):
        o.append(f'<path d="M{T(side * 52, -18)} L{T(side * 44, -72)} L{T(side * 12, -46)} Z" '
                 f'fill="{P["orange"]}" {stroke("cocoa", sw)}/>')
        o.append(f'<path d="M{T(side * 44, -24)} L{T(side * 40, -58)} L{T(side * 20, -42)} Z" '
                 f'fill="{P["blush"]}"/>')
    o.append(f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{58 * s:.1f}" ry="{50 * s:.1f}" '
             f'fill="{P["orange"]}" {stroke("cocoa", sw)}/>')
    # stripes
    for dx in (-14, 0, 14):
        o.append(f'<path d="M{T(dx, -49)} L{T(dx * 0.8, -34)}" {stroke("deep", 6 * s)}/>')
    # face
    if eyes == 'happy':
        for side in (-1, 1):
            o.append(f'<path d="M{T(side * 30, 2)} Q{T(side * 21, -10)} {T(side * 12, 2)}" fill="none" '
                     f'{stroke("cocoa", 5 * s)}/>')
    else:
        for side in (-1, 1):
            o.append(f'<ellipse cx="{cx + side * 21 * s:.1f}" cy="{cy - 2 * s:.1f}" rx="{7 * s:.1f}" '
                     f'ry="{10 * s:.1f}" fill="{P["cocoa"]}"/>')
            o.append(f'<circle cx="{cx + (side * 21 + 2.5) * s:.1f}" cy="{cy - 6 * s:.1f}" r="{2.8 * s:.1f}" '
                     f'fill="{P["paper"]}"/>')
    for side in (-1, 1):
        o.append(f'<ellipse cx="{cx + side * 36 * s:.1f}" cy="{cy + 16 * s:.1f}" rx="{9 * s:.1f}" '
                 f'ry="{6 * s:.1f}" fill="{P["blush"]}"/>')
    o.append(f'<path d="M{T(-6, 10)} L{T(6, 10)} L{T(0, 17)} Z" fill="{P["rose"]}"/>')
    o.append(f'<path d="M{T(0, 17)} Q{T(-8, 27)} {T(-15, 21)} M{T(0, 17)} Q{T(8, 27)} {T(15, 21)}" '
             f'fill="none" {stroke("cocoa", 3.5 * s)}/>')
    return '\n'.join(o)


# ---------------------------------------------------------------- dress-up pieces

def tile(inner, tint='paper'):
    return svg(200, 200, f'<rect x="8" y="8" width="184" height="184" rx="34" fill="{P[tint]}" '
                         f'{stroke("sand", 8)}/>\n{inner}')


def shoe(kind):
    if kind == 1:  # rose sneaker with white laces
        return tile(f'''<path d="M36 132 L40 82 C60 80 76 74 90 62 L112 96 C136 102 158 110 166 128 L166 140 L36 140 Z"
  fill="{P['rose']}" {stroke()}/>
<rect x="30" y="136" width="142" height="20" rx="9" fill="{P['paper']}" {stroke()}/>
<path d="M82 78 L100 74 M90 90 L108 84 M98 102 L116 96" {stroke('paper', 6)}/>''')
    if kind == 2:  # sky blue boot
        return tile(f'''<path d="M62 40 L112 40 L114 118 C140 120 162 126 166 142 L166 152 L56 152 L58 40 Z"
  fill="{P['sky']}" {stroke()}/>
<rect x="54" y="40" width="64" height="20" rx="6" fill="{P['deepsky']}" {stroke()}/>
<rect x="50" y="148" width="122" height="16" rx="7" fill="{P['navy']}"/>
<circle cx="86" cy="96" r="8" fill="{P['paper']}"/>''')
    # sage sandal with straps
    return tile(f'''<path d="M34 134 C60 120 130 118 168 132 L168 148 L34 148 Z" fill="{P['brown']}" {stroke()}/>
<path d="M58 130 C62 96 92 86 104 92 M104 92 C118 100 126 116 124 128 M80 130 C86 110 100 106 112 110"
  fill="none" {stroke('leaf', 14)}/>
<path d="M58 130 C62 96 92 86 104 92 M104 92 C118 100 126 116 124 128 M80 130 C86 110 100 106 112 110"
  fill="none" {stroke('sage', 8)}/>
<circle cx="104" cy="92" r="10" fill="{P['butter']}" {stroke(width=4)}/>''')


def hat(kind):
    if kind == 1:  # orange beanie with pompom
        return tile(f'''<path d="M40 130 C40 70 160 70 160 130 Z" fill="{P['orange']}" {stroke()}/>
<path d="M64 84 L64 128 M88 76 L88 128 M112 76 L112 128 M136 84 L136 128" {stroke('deep', 7)}/>
<rect x="34" y="122" width="132" height="32" rx="12" fill="{P['deep']}" {stroke()}/>
<circle cx="100" cy="62" r="20" fill="{P['butter']}" {stroke()}/>''')
    # butter sun hat with rose ribbon
    return tile(f'''<ellipse cx="100" cy="128" rx="78" ry="24" fill="{P['butter']}" {stroke()}/>
<path d="M58 126 C58 72 142 72 142 126 Z" fill="{P['butter']}" {stroke()}/>
<path d="M60 112 C80 120 120 120 140 112 L140 124 C120 132 80 132 60 124 Z" fill="{P['rose']}"/>
<circle cx="136" cy="116" r="10" fill="{P['blush']}" {stroke(width=4)}/>''')


def bag(kind):
    if kind == 1:  # rose handbag
        return tile(f'''<path d="M70 86 C70 46 130 46 130 86" fill="none" {stroke('cocoa', 10)}/>
<path d="M44 86 L156 86 L146 158 L54 158 Z" fill="{P['rose']}" {stroke()}/>
<path d="M44 86 L156 86 L150 112 L50 112 Z" fill="{P['blush']}" {stroke()}/>
<circle cx="100" cy="114" r="9" fill="{P['butter']}" {stroke(width=4)}/>''')
    # sky backpack
    return tile(f'''<path d="M76 58 C76 36 124 36 124 58" fill="none" {stroke('cocoa', 9)}/>
<rect x="50" y="56" width="100" height="108" rx="30" fill="{P['sky']}" {stroke()}/>
<rect x="68" y="104" width="64" height="44" rx="12" fill="{P['deepsky']}" {stroke()}/>
<path d="M68 118 L132 118" {stroke('navy', 5)}/>
<circle cx="100" cy="80" r="7" fill="{P['paper']}"/>''')


def dress(kind):
    body = 'M78 40 L122 40 L128 78 L164 160 L36 160 L72 78 Z'
    if kind == 1:  # plain orange with a belt
        return tile(f'''<path d="{body}" fill="{P['orange']}" {stroke()}/>
<rect x="68" y="74" width="64" height="14" rx="6" fill="{P['cocoa']}"/>
<circle cx="100" cy="81" r="7" fill="{P['butter']}"/>
<path d="M78 40 C86 52 114 52 122 40" fill="none" {stroke()}/>''')
    if kind == 2:  # blush with polka dots
        dots = ''.join(f'<circle cx="{x}" cy="{y}" r="7" fill="{P["paper"]}"/>'
                       for x, y in ((90, 60), (110, 62), (84, 100), (112, 104), (70, 136), (98, 132),
                                    (126, 138), (146, 150), (54, 150)))
        return tile(f'''<path d="{body}" fill="{P['blush']}" {stroke()}/>
{dots}
<path d="M78 40 C86 52 114 52 122 40" fill="none" {stroke()}/>''')
    # sage with white frills
    return tile(f'''<path d="{body}" fill="{P['sage']}" {stroke()}/>
<path d="M56 124 Q66 134 76 124 Q86 134 96 124 Q106 134 116 124 Q126 134 136 124 Q146 134 152 126"
  fill="none" {stroke('paper', 7)}/>
<path d="M44 150 Q54 160 64 150 Q74 160 84 150 Q94 160 104 150 Q114 160 124 150 Q134 160 144 150 Q152 158 158 152"
  fill="none" {stroke('paper', 7)}/>
<path d="M72 78 L128 78" {stroke('leaf', 8)}/>''')


# ---------------------------------------------------------------- dress-up pictures

def picture_scene(theme):
    """The finished picture, 500 x 500: the cat dressed up for the chapter's theme."""
    o = [f'<rect x="0" y="0" width="500" height="500" fill="{P["cream"]}"/>']
    if theme == 'table':  # a chef cat with a cake at the new table
        o.append(f'<rect x="0" y="330" width="500" height="170" fill="{P["sand"]}"/>')
        o.append(f'<path d="M0 330 L500 330" {stroke("brown", 6)}/>')
        o.append(cat(250, 200, 1.35, body=True))
        o.append(f'<path d="M180 145 C160 90 200 60 220 80 C230 40 280 40 286 80 C310 60 344 92 320 145 Z" '
                 f'fill="{P["paper"]}" {stroke()}/>')
        o.append(f'<rect x="184" y="132" width="132" height="26" rx="8" fill="{P["paper"]}" {stroke()}/>')
        o.append(f'<rect x="60" y="360" width="380" height="26" rx="10" fill="{P["brown"]}" {stroke()}/>')
        o.append(f'<path d="M90 386 L90 470 M410 386 L410 470" {stroke("brown", 18)}/>')
        o.append(f'<path d="M300 360 L300 316 C300 300 400 300 400 316 L400 360 Z" fill="{P["blush"]}" {stroke()}/>')
        o.append(f'<path d="M300 322 Q325 336 350 322 Q375 336 400 322" fill="none" {stroke("paper", 8)}/>')
        o.append(f'<path d="M350 302 L350 282" {stroke("cocoa", 5)}/><circle cx="350" cy="276" r="8" fill="{P["butter"]}"/>')
    elif theme == 'lamp':  # a raincoat cat with a lantern in the night garden
        o[0] = f'<rect x="0" y="0" width="500" height="500" fill="{P["navy"]}"/>'
        o.append(f'<rect x="0" y="380" width="500" height="120" fill="{P["leaf"]}"/>')
        for x, y in ((60, 70), (140, 40), (420, 60), (380, 130), (90, 160)):
            o.append(f'<circle cx="{x}" cy="{y}" r="6" fill="{P["butter"]}"/>')
        o.append(f'<circle cx="420" cy="110" r="200" fill="{P["butter"]}" fill-opacity="0.18"/>')
        o.append(cat(230, 220, 1.3))
        o.append(f'<path d="M160 268 C150 330 150 380 170 420 L290 420 C310 380 310 330 300 268 Z" '
                 f'fill="{P["butter"]}" {stroke()}/>')
        o.append(f'<path d="M168 176 C170 120 290 120 292 176 L310 186 L150 186 Z" fill="{P["butter"]}" {stroke()}/>')
        o.append(f'<path d="M330 300 L380 240" {stroke("cocoa", 8)}/>')
        o.append(f'<rect x="380" y="210" width="60" height="80" rx="14" fill="{P["butter"]}" {stroke()}/>')
        o.append(f'<circle cx="410" cy="250" r="18" fill="{P["paper"]}"/>')
        o.append(f'<path d="M392 210 L428 210 L420 196 L400 196 Z" fill="{P["cocoa"]}"/>')
    elif theme == 'floor':  # a ballet cat in a tutu on the new wooden floor
        o.append(f'<rect x="0" y="360" width="500" height="140" fill="{P["brown"]}"/>')
        for x in range(0, 500, 100):
            o.append(f'<path d="M{x} 360 L{x - 40} 500" {stroke("cocoa", 4)}/>')
        o.append(cat(250, 170, 1.2))
        o.append(f'<path d="M130 300 Q250 250 370 300 Q330 330 250 320 Q170 330 130 300 Z" '
                 f'fill="{P["blush"]}" {stroke()}/>')
        o.append(f'<path d="M150 300 Q250 280 350 300" fill="none" {stroke("paper", 6)}/>')
        o.append(f'<path d="M214 104 L250 84 L286 104 L250 96 Z" fill="{P["butter"]}" {stroke(width=4)}/>')
        for x, y in ((80, 120), (420, 100), (110, 260), (400, 250)):
            o.append(f'<path d="M{x} {y - 14} L{x + 4} {y - 4} L{x + 14} {y} L{x + 4} {y + 4} L{x} {y + 14} '
                     f'L{x - 4} {y + 4} L{x - 14} {y} L{x - 4} {y - 4} Z" fill="{P["butter"]}"/>')
    elif theme == 'dressing':  # a cat with a bow at the dressing table mirror
        o.append(f'<rect x="0" y="340" width="500" height="160" fill="{P["sand"]}"/>')
        o.append(f'<ellipse cx="250" cy="190" rx="150" ry="170" fill="{P["sky"]}" {stroke("brown", 14)}/>')
        o.append(f'<path d="M160 110 L210 70" {stroke("paper", 12)}/>')
        o.append(cat(250, 230, 1.2))
        o.append(f'<path d="M250 150 L200 124 L204 176 Z M250 150 L300 124 L296 176 Z" fill="{P["rose"]}" {stroke()}/>')
        o.append(f'<circle cx="250" cy="150" r="12" fill="{P["blush"]}" {stroke()}/>')
        o.append(f'<rect x="40" y="380" width="420" height="30" rx="10" fill="{P["brown"]}" {stroke()}/>')
        o.append(f'<rect x="80" y="340" width="30" height="40" rx="6" fill="{P["rose"]}" {stroke(width=4)}/>')
        o.append(f'<circle cx="400" cy="360" r="20" fill="{P["butter"]}" {stroke(width=4)}/>')
    else:  # 'food': a cat in a bib with its full bowl
        o.append(f'<rect x="0" y="350" width="500" height="150" fill="{P["sage"]}"/>')
        o.append(cat(220, 190, 1.3, eyes='happy'))
        o.append(f'<path d="M170 244 C190 290 250 290 270 244 L260 236 C240 262 200 262 180 236 Z" '
                 f'fill="{P["paper"]}" {stroke()}/>')
        o.append(f'<path d="M200 262 L220 284 L240 262" fill="none" {stroke("rose", 6)}/>')
        o.append(f'<path d="M300 380 L440 380 L420 440 L320 440 Z" fill="{P["deepsky"]}" {stroke()}/>')
        o.append(f'<ellipse cx="370" cy="380" rx="70" ry="14" fill="{P["brown"]}"/>')
        o.append(f'<path d="M330 360 C350 340 380 340 392 360 C380 372 350 374 330 360 Z M392 360 L410 348 L410 372 Z" '
                 f'fill="{P["sky"]}" {stroke(width=4)}/>')
        o.append(f'<path d="M450 120 C430 90 470 70 480 100 C490 70 530 90 510 120 L480 150 Z" '
                 f'transform="translate(-60 0)" fill="{P["rose"]}"/>')
    o.append(f'<rect x="6" y="6" width="488" height="488" rx="24" fill="none" {stroke("brown", 12)}/>')
    return '\n'.join(o)


def dress_up():
    for k in (1, 2, 3):
        write('DressUp', f'shoe{k}', shoe(k))
        write('DressUp', f'dress{k}', dress(k))
    for k in (1, 2):
        write('DressUp', f'hat{k}', hat(k))
        write('DressUp', f'bag{k}', bag(k))
    for theme in ('table', 'lamp', 'floor', 'dressing', 'food'):
        body = picture_scene(theme)
        write('DressUp', f'picture_{theme}', svg(500, 500, body))
        for name, (x, y) in {'tl': (0, 0), 'tr': (250, 0), 'bl': (0, 250), 'br': (250, 250)}.items():
            write('DressUp', f'picture_{theme}_{name}', svg(250, 250, body, f'{x} {y} 250 250'))
    # The frame a picture piece sits in on the board, like every other tile's.
    write('DressUp', 'picture_tile', tile(f'<rect x="24" y="24" width="152" height="152" rx="10" '
                                          f'fill="none" {stroke("sand", 5)}/>'))
    # The board: a wardrobe panel with the picture frame above the 5 x 5 grid of slots.
    slots = []
    for r in range(5):
        for c in range(5):
            x, y = 360 + (c - 2) * 126 - 60, 852 + (r - 2) * 126 - 60
            slots.append(f'<rect x="{x}" y="{y}" width="120" height="120" rx="22" fill="{P["sand"]}" '
                         f'fill-opacity="0.7"/>')
    stripes = ''.join(f'<rect x="{x}" y="0" width="40" height="1280" fill="{P["paper"]}" fill-opacity="0.45"/>'
                      for x in range(20, 720, 80))
    write('DressUp', 'board_bg', svg(720, 1280, f'''<rect width="720" height="1280" fill="{P['blush']}"/>
{stripes}
<rect x="40" y="520" width="640" height="670" rx="40" fill="{P['brown']}" {stroke('cocoa', 8)}/>
<rect x="60" y="540" width="600" height="630" rx="30" fill="{P['cream']}"/>
{''.join(slots)}
<path d="M250 80 C250 40 470 40 470 80" fill="none" {stroke('brown', 10)}/>
<circle cx="360" cy="52" r="14" fill="{P['butter']}" {stroke()}/>'''))
    q = ''.join(f'<rect x="{x}" y="{y}" width="146" height="146" rx="16" fill="{P["paper"]}" '
                f'stroke="{P["grey"]}" stroke-width="5" stroke-dasharray="14 10"/>'
                for x, y in ((27, 27), (187, 27), (27, 187), (187, 187)))
    write('DressUp', 'frame', svg(360, 360, f'''<rect x="4" y="4" width="352" height="352" rx="26" fill="{P['butter']}" {stroke('cocoa', 8)}/>
<rect x="20" y="20" width="320" height="320" rx="16" fill="{P['cream']}"/>
{q}'''))
    write('DressUp', 'hand', svg(160, 200, f'''<path d="M64 20 C64 6 88 6 88 20 L88 92 L92 70 C94 58 114 58 114 72 L114 96
  C116 84 136 84 136 98 L136 112 C138 102 156 104 156 118 L156 150 C156 180 130 196 104 196 L84 196
  C60 196 48 180 38 160 L14 118 C8 106 22 94 34 104 L64 130 Z" fill="{P['paper']}" {stroke('navy', 7)}/>
<path d="M88 96 L88 124 M114 100 L114 126 M136 112 L136 130" {stroke('grey', 5)}/>'''))
    write('DressUp', 'arrow', svg(120, 240, f'''<path d="M60 10 L110 70 L78 70 L78 230 L42 230 L42 70 L10 70 Z"
  fill="{P['butter']}" {stroke('deep', 7)}/>'''))
    write('DressUp', 'sparkle', svg(200, 200, f'''<path d="M100 6 L120 80 L194 100 L120 120 L100 194 L80 120 L6 100 L80 80 Z"
  fill="{P['butter']}" {stroke('deep', 6)}/>'''))




# ---------------------------------------------------------------- hide and seek

def hns_backgrounds():
    # Living room: wallpaper above, warm planks below with a long rug in front.
    stripes = ''.join(f'<rect x="{x}" y="0" width="30" height="700" fill="{P["blush"]}" fill-opacity="0.55"/>'
                      for x in range(15, 720, 90))
    planks = ''.join(f'<path d="M0 {y} L720 {y}" {stroke("cocoa", 3)} stroke-opacity="0.35"/>'
                     for y in range(760, 1280, 70))
    seams = ''.join(f'<path d="M{x} {y} L{x} {y + 70}" {stroke("cocoa", 3)} stroke-opacity="0.3"/>'
                    for i, y in enumerate(range(690, 1280, 70)) for x in range(60 + (i % 2) * 120, 720, 240))
    write('HideAndSeek', 'bg_living', svg(720, 1280, f'''<rect width="720" height="700" fill="{P['cream']}"/>
{stripes}
<rect x="0" y="640" width="720" height="60" fill="{P['paper']}" {stroke('brown', 6)}/>
<rect x="0" y="700" width="720" height="580" fill="{P['brown']}"/>
<rect x="0" y="700" width="720" height="580" fill="{P['orange']}" fill-opacity="0.25"/>
{planks}{seams}
<rect x="40" y="930" width="640" height="300" rx="40" fill="{P['rose']}" fill-opacity="0.85" {stroke('cocoa', 6)}/>
<rect x="70" y="960" width="580" height="240" rx="28" fill="none" stroke="{P['blush']}" stroke-width="10" stroke-dasharray="26 16"/>'''))
    # Garden: sky, a fence far off, grass in front.
    clouds = ''.join(f'<g fill="{P["paper"]}"><ellipse cx="{x}" cy="{y}" rx="70" ry="30"/>'
                     f'<ellipse cx="{x + 50}" cy="{y - 18}" rx="50" ry="30"/><ellipse cx="{x - 50}" cy="{y - 8}" rx="40" ry="24"/></g>'
                     for x, y in ((160, 180), (540, 300), (330, 470)))
    fence = ''.join(f'<path d="M{x} 700 L{x} 600 L{x + 20} 580 L{x + 40} 600 L{x + 40} 700 Z" fill="{P["paper"]}" {stroke("brown", 4)}/>'
                    for x in range(0, 720, 60))
    tufts = ''.join(f'<path d="M{x} {y} l8 -22 l8 22 l8 -16 l6 16" fill="none" {stroke("leaf", 5)}/>'
                    for x, y in ((60, 800), (250, 760), (480, 820), (640, 780), (140, 1140), (380, 1200), (600, 1100)))
    def flower(x, y, c):
        petals = ''.join(f'<circle cx="{x + dx}" cy="{y + dy}" r="13" fill="{P[c]}" {stroke("cocoa", 3)}/>'
                         for dx, dy in ((0, -14), (14, 0), (0, 14), (-14, 0)))
        return (f'<path d="M{x} {y + 14} L{x} {y + 60}" {stroke("leaf", 6)}/>{petals}'
                f'<circle cx="{x}" cy="{y}" r="9" fill="{P["butter"]}"/>')
    flowers = ''.join(flower(x, y, c) for x, y, c in (
        (70, 960, 'rose'), (120, 1010, 'butter'), (600, 950, 'blush'), (660, 1000, 'rose'),
        (300, 1180, 'paper'), (350, 1150, 'rose'), (520, 1200, 'butter'), (40, 1210, 'blush')))
    write('HideAndSeek', 'bg_garden', svg(720, 1280, f'''<rect width="720" height="700" fill="{P['sky']}"/>
{clouds}
<rect x="0" y="620" width="720" height="20" fill="{P['paper']}" {stroke('brown', 4)}/>
{fence}
<rect x="0" y="700" width="720" height="580" fill="{P['sage']}"/>
<rect x="0" y="700" width="720" height="24" fill="{P['leaf']}"/>
{tufts}
<ellipse cx="360" cy="1080" rx="330" ry="150" fill="{P['leaf']}" fill-opacity="0.35"/>
{flowers}'''))


def hns_strips():
    # Parallax strips, 16 x 3 units, drawn behind the course.
    def window(x):
        return (f'<rect x="{x}" y="40" width="200" height="220" rx="16" fill="{P["sky"]}" {stroke("brown", 10)}/>'
                f'<path d="M{x + 100} 40 L{x + 100} 260 M{x} 150 L{x + 200} 150" {stroke("brown", 8)}/>'
                f'<path d="M{x - 20} 30 L{x + 220} 30" {stroke("rose", 16)}/>')

    def frame(x, c):
        return (f'<rect x="{x}" y="70" width="120" height="150" rx="10" fill="{P["butter"]}" {stroke("cocoa", 8)}/>'
                f'<circle cx="{x + 60}" cy="135" r="34" fill="{P[c]}"/>')

    def shelf(x):
        return (f'<rect x="{x}" y="180" width="260" height="18" rx="6" fill="{P["brown"]}"/>'
                f'<rect x="{x + 20}" y="120" width="30" height="60" fill="{P["sage"]}" {stroke(width=4)}/>'
                f'<rect x="{x + 56}" y="110" width="30" height="70" fill="{P["deepsky"]}" {stroke(width=4)}/>'
                f'<rect x="{x + 92}" y="130" width="30" height="50" fill="{P["rose"]}" {stroke(width=4)}/>'
                f'<circle cx="{x + 200}" cy="150" r="28" fill="{P["leaf"]}" {stroke(width=4)}/>')
    write('HideAndSeek', 'strip_living_a', svg(1600, 300, window(60) + frame(400, 'sky') + shelf(620) + window(1000) + frame(1340, 'rose')))
    write('HideAndSeek', 'strip_living_b', svg(1600, 300, frame(80, 'sage') + window(320) + shelf(700) + frame(1080, 'blush') + window(1300)))

    def tree(x, h=240):
        return (f'<rect x="{x - 14}" y="{300 - h * 0.45}" width="28" height="{h * 0.45}" fill="{P["brown"]}"/>'
                f'<circle cx="{x}" cy="{300 - h * 0.6}" r="{h * 0.28}" fill="{P["leaf"]}" {stroke("cocoa", 5)}/>'
                f'<circle cx="{x - 40}" cy="{300 - h * 0.5}" r="{h * 0.2}" fill="{P["sage"]}"/>')

    def shed(x):
        return (f'<rect x="{x}" y="120" width="220" height="180" fill="{P["rose"]}" {stroke("cocoa", 6)}/>'
                f'<path d="M{x - 20} 130 L{x + 110} 40 L{x + 240} 130 Z" fill="{P["rust"]}" {stroke("cocoa", 6)}/>'
                f'<rect x="{x + 80}" y="190" width="60" height="110" fill="{P["brown"]}"/>')
    write('HideAndSeek', 'strip_garden_a', svg(1600, 300, tree(120) + tree(360, 200) + shed(600) + tree(1050, 260) + tree(1400, 210)))
    write('HideAndSeek', 'strip_garden_b', svg(1600, 300, shed(80) + tree(500, 230) + tree(760, 190) + tree(1150, 250) + tree(1450, 200)))


def hns_course():
    # The ground under the cat, 10 x 1.2 units a piece; its dashes and stones repeat a whole number
    # of times a piece, so pieces laid end to end join without a seam.
    write('HideAndSeek', 'runner_living', svg(1000, 120, f'''<rect x="0" y="10" width="1000" height="100" fill="{P['deepsky']}"/>
<path d="M0 22 L1000 22 M0 98 L1000 98" stroke="{P['butter']}" stroke-width="8" stroke-dasharray="40 22.5"/>
{''.join(f'<circle cx="{x}" cy="60" r="12" fill="{P["sky"]}"/>' for x in range(50, 1000, 100))}'''))
    # Six stones evenly spaced, none crossing an edge.
    write('HideAndSeek', 'path_garden', svg(1000, 120, ''.join(
        f'<ellipse cx="{500 / 6 + i * 1000 / 6:.1f}" cy="{60 + (i % 2) * 10 - 5}" rx="70" ry="36" fill="{P["stone"]}" {stroke("cocoa", 4)}/>'
        for i in range(6))))
    # Covers: 220 x 220 px, standing on the bottom edge.
    write('HideAndSeek', 'armchair', svg(220, 220, f'''<rect x="20" y="40" width="180" height="130" rx="40" fill="{P['deep']}" {stroke()}/>
<rect x="4" y="100" width="50" height="100" rx="22" fill="{P['orange']}" {stroke()}/>
<rect x="166" y="100" width="50" height="100" rx="22" fill="{P['orange']}" {stroke()}/>
<rect x="46" y="128" width="128" height="60" rx="16" fill="{P['orange']}" {stroke()}/>
<path d="M40 198 L40 216 M180 198 L180 216" {stroke('cocoa', 12)}/>'''))
    write('HideAndSeek', 'plant', svg(220, 220, f'''<path d="M110 120 C60 110 30 60 40 20 C80 40 100 80 110 120 Z" fill="{P['leaf']}" {stroke()}/>
<path d="M110 120 C160 110 190 60 180 14 C140 36 118 80 110 120 Z" fill="{P['sage']}" {stroke()}/>
<path d="M110 126 C100 70 110 30 124 4 C140 40 130 90 110 126 Z" fill="{P['leaf']}" {stroke()}/>
<path d="M50 120 L170 120 L152 214 L68 214 Z" fill="{P['rust']}" {stroke()}/>
<rect x="40" y="112" width="140" height="26" rx="8" fill="{P['deep']}" {stroke()}/>'''))
    write('HideAndSeek', 'box', svg(220, 220, f'''<path d="M16 70 L204 70 L204 214 L16 214 Z" fill="{P['sand']}" {stroke()}/>
<path d="M16 70 L44 30 L176 30 L204 70 Z" fill="{P['grey']}" {stroke()}/>
<path d="M80 70 L80 120 L140 120 L140 70" fill="{P['butter']}" fill-opacity="0.7"/>
<path d="M60 160 L100 160 M60 180 L130 180" {stroke('brown', 6)}/>'''))
    write('HideAndSeek', 'bush', svg(220, 220, f'''<circle cx="60" cy="140" r="58" fill="{P['leaf']}" {stroke()}/>
<circle cx="160" cy="140" r="58" fill="{P['leaf']}" {stroke()}/>
<circle cx="110" cy="90" r="70" fill="{P['sage']}" {stroke()}/>
<rect x="8" y="150" width="204" height="64" rx="30" fill="{P['leaf']}" {stroke()}/>
{''.join(f'<circle cx="{x}" cy="{y}" r="9" fill="{P["rose"]}"/>' for x, y in ((80, 70), (140, 96), (60, 150), (170, 160), (112, 170)))}'''))
    write('HideAndSeek', 'bench', svg(220, 220, f'''<rect x="14" y="40" width="192" height="24" rx="8" fill="{P['brown']}" {stroke()}/>
<rect x="14" y="76" width="192" height="24" rx="8" fill="{P['brown']}" {stroke()}/>
<rect x="6" y="120" width="208" height="30" rx="8" fill="{P['brown']}" {stroke()}/>
<rect x="14" y="150" width="192" height="64" fill="{P['leaf']}" {stroke()}/>
<path d="M30 40 L30 214 M190 40 L190 214" {stroke('cocoa', 14)}/>'''))
    write('HideAndSeek', 'barrel', svg(220, 220, f'''<path d="M40 20 C20 80 20 150 40 214 L180 214 C200 150 200 80 180 20 Z" fill="{P['brown']}" {stroke()}/>
<path d="M30 70 L190 70 M26 160 L194 160" {stroke('navy', 12)}/>
<ellipse cx="110" cy="22" rx="70" ry="14" fill="{P['rust']}" {stroke()}/>
<circle cx="110" cy="10" r="20" fill="{P['sage']}" {stroke(width=4)}/>'''))
    # Coins, pads, finish.
    write('HideAndSeek', 'coin', svg(100, 100, f'''<circle cx="50" cy="50" r="44" fill="{P['butter']}" {stroke('deep', 6)}/>
<circle cx="50" cy="50" r="32" fill="none" stroke="{P['paper']}" stroke-width="4"/>
<ellipse cx="50" cy="58" rx="11" ry="9" fill="{P['deep']}"/>
<circle cx="38" cy="44" r="5" fill="{P['deep']}"/><circle cx="46" cy="38" r="5" fill="{P['deep']}"/>
<circle cx="55" cy="38" r="5" fill="{P['deep']}"/><circle cx="63" cy="44" r="5" fill="{P['deep']}"/>'''))
    write('HideAndSeek', 'coin_shadow', svg(100, 40, f'<ellipse cx="50" cy="20" rx="40" ry="12" fill="{P["cocoa"]}" fill-opacity="0.35"/>'))
    write('HideAndSeek', 'pad_fast', svg(180, 70, f'''<rect x="4" y="4" width="172" height="62" rx="30" fill="{P['sage']}" {stroke('leaf', 6)}/>
<path d="M50 18 L80 35 L50 52 M90 18 L120 35 L90 52" fill="none" {stroke('paper', 10)}/>'''))
    # Slow pads point back: the fast pad's chevrons turned round.
    write('HideAndSeek', 'pad_slow', svg(180, 70, f'''<rect x="4" y="4" width="172" height="62" rx="30" fill="{P['rose']}" {stroke('rust', 6)}/>
<path d="M130 18 L100 35 L130 52 M90 18 L60 35 L90 52" fill="none" {stroke('paper', 10)}/>'''))
    write('HideAndSeek', 'finish', svg(260, 320, f'''<path d="M40 320 L40 40 M220 320 L220 40" {stroke('brown', 16)}/>
<path d="M30 40 C90 0 170 0 230 40 L230 90 C170 50 90 50 30 90 Z" fill="{P['rose']}" {stroke()}/>
{''.join(f'<circle cx="{x}" cy="{y}" r="8" fill="{P["butter"]}"/>' for x, y in ((70, 50), (130, 36), (190, 50)))}
<ellipse cx="130" cy="290" rx="100" ry="30" fill="{P['blush']}" {stroke()}/>
<ellipse cx="130" cy="282" rx="70" ry="16" fill="{P['paper']}"/>'''))
    write('HideAndSeek', 'play_button', svg(240, 240, f'''<circle cx="120" cy="126" r="110" fill="{P['rust']}"/>
<circle cx="120" cy="114" r="110" fill="{P['orange']}" {stroke('cocoa', 6)}/>
<path d="M92 66 L172 114 L92 162 Z" fill="{P['paper']}" {stroke('cocoa', 6)}/>'''))
    write('HideAndSeek', 'box_chat', svg(300, 200, f'''<path d="M30 20 L270 20 Q290 20 290 40 L290 130 Q290 150 270 150 L150 150 L120 190 L110 150 L30 150 Q10 150 10 130 L10 40 Q10 20 30 20 Z"
  fill="{P['paper']}" {stroke('navy', 6)}/>
<circle cx="90" cy="85" r="16" fill="{P['navy']}"/><circle cx="150" cy="85" r="16" fill="{P['navy']}"/>
<circle cx="210" cy="85" r="16" fill="{P['navy']}"/>
<path d="M250 50 L250 100" {stroke('rose', 14)}/><circle cx="250" cy="124" r="8" fill="{P['rose']}"/>'''))
    write('HideAndSeek', 'tutorial', svg(560, 360, f'''<rect x="6" y="6" width="548" height="348" rx="40" fill="{P['paper']}" {stroke('navy', 8)}/>
<rect x="40" y="70" width="180" height="200" rx="20" fill="{P['sand']}" {stroke()}/>
<path d="M70 70 L90 40 L170 40 L190 70" fill="{P['grey']}" {stroke()}/>
{cat(130, 120, 0.55, body=False, tail=False)}
<path d="M240 170 L300 170" {stroke('deep', 12)}/><path d="M290 150 L312 170 L290 190" fill="none" {stroke('deep', 12)}/>
<circle cx="420" cy="150" r="80" fill="{P['butter']}" fill-opacity="0.45"/>
<circle cx="420" cy="150" r="56" fill="{P['butter']}" fill-opacity="0.6"/>
<path d="M404 96 C404 84 424 84 424 96 L424 160 L428 142 C430 132 446 132 446 144 L446 166 C448 156 464 156 464 168 L464 206
  C464 232 444 250 420 250 L404 250 C384 250 372 236 364 220 L346 186 C340 174 352 166 362 174 L404 206 Z"
  fill="{P['paper']}" {stroke('navy', 7)}/>
<path d="M120 300 L440 300" {stroke('sand', 10)}/>'''))
    write('HideAndSeek', 'win_badge', svg(300, 300, f'''<circle cx="150" cy="150" r="140" fill="{P['butter']}" {stroke('deep', 10)}/>
<circle cx="150" cy="150" r="110" fill="none" stroke="{P['paper']}" stroke-width="8" stroke-dasharray="20 14"/>
<ellipse cx="150" cy="175" rx="44" ry="36" fill="{P['deep']}"/>
<circle cx="100" cy="122" r="20" fill="{P['deep']}"/><circle cx="132" cy="96" r="20" fill="{P['deep']}"/>
<circle cx="168" cy="96" r="20" fill="{P['deep']}"/><circle cx="200" cy="122" r="20" fill="{P['deep']}"/>'''))
    write('HideAndSeek', 'star', svg(100, 100, f'''<path d="M50 4 L62 36 L96 38 L70 60 L80 94 L50 74 L20 94 L30 60 L4 38 L38 36 Z"
  fill="{P['butter']}" {stroke('deep', 5)}/>'''))


def hns_hand_skeleton():
    # The seeker's hand at its brow: one bone, one image.
    folder = os.path.join(ROOT, '..', '..', 'Skeletons', 'HideAndSeek')
    os.makedirs(os.path.join(folder, 'parts'), exist_ok=True)
    hand = svg(120, 90, f'''<path d="M10 60 C10 40 30 30 50 32 L104 24 C116 22 118 38 106 40 L70 46 L110 44 C122 44 122 60 110 60
  L70 62 L104 66 C116 68 114 84 102 82 L56 78 C30 80 12 76 10 60 Z" fill="{P['blush']}" {stroke()}/>
<path d="M6 60 C-4 66 -4 86 10 88" fill="none" {stroke('navy', 10)}/>''')
    with open(os.path.join(folder, 'parts', 'hand.svg'), 'w') as f:
        f.write(hand)
    import json
    doc = {
        'bones': [{'name': 'root'}, {'name': 'hand', 'parent': 'root', 'x': 0, 'y': 0}],
        'slots': [{'name': 'hand', 'bone': 'hand', 'attachment': 'hand'}],
        'skins': {'default': {'hand': {'hand': {'image': 'parts/hand', 'size': [0.6, 0.45],
                                                 'pivot': [0.1, 0.55]}}}},
        'animations': {
            'Idle': {'duration': 1, 'bones': {'hand': {'rotate': [{'time': 0, 'angle': 0}, {'time': 1, 'angle': 0}]}}},
            'Scan': {'duration': 1.2, 'bones': {'hand': {
                'rotate': [{'time': 0, 'angle': -4}, {'time': 0.6, 'angle': 6}, {'time': 1.2, 'angle': -4}],
                'translate': [{'time': 0, 'x': 0, 'y': 0}, {'time': 0.6, 'x': -0.04, 'y': 0.02},
                              {'time': 1.2, 'x': 0, 'y': 0}]}}},
        },
    }
    with open(os.path.join(folder, 'hand.json'), 'w') as f:
        json.dump(doc, f, indent=1)
        f.write('\n')


def hide_and_seek():
    hns_backgrounds()
    hns_strips()
    hns_course()
    hns_hand_skeleton()


if __name__ == '__main__':
    dress_up()
    hide_and_seek()
