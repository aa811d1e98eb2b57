#!/usr/bin/env python3
"""Draws trick puzzles 15-20 and writes their level templates.

Run from anywhere: python3 tools/make_tricks_15_20.py
Art goes to assets/Textures/Tricks/Level115..120/ (SVG), templates to
assets/Prefabs/Levels/Level115..120.json. Every colour comes from assets/Textures/palette.md.
"""
import json
import math
import os

P = {
    'cream': '#FFF4E0', 'paper': '#FFFBF3', 'sand': '#EED9B7', 'brown': '#8B5A3C',
    'cocoa': '#5A3825', 'orange': '#F4A259', 'deep': '#E07A3F', 'rose': '#E8828F',
    'blush': '#F6C1C7', 'sage': '#9CB88A', 'leaf': '#6E9460', 'sky': '#8EC5E8',
    'navy': '#2E3A59', 'butter': '#F7D774', 'deepsky': '#6E9CC4', 'rust': '#C4612E',
    'grey': '#C9B8A6', 'stone': '#A8978A',
}
HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, '..', 'assets')


# ---------------------------------------------------------------- svg helpers

def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def st(color='cocoa', width=6):
    return (f'stroke="{P[color]}" stroke-width="{width}" stroke-linejoin="round" '
            f'stroke-linecap="round"')


def art(level, name, w, h, body):
    path = os.path.join(ASSETS, 'Textures', 'Tricks', f'Level{level}', name + '.svg')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(svg(w, h, body))
    return f'Textures/Tricks/Level{level}/{name}'


def eyes(cx, cy, gap, r=6, look='open'):
    o = []
    for side in (-1, 1):
        x = cx + side * gap
        if look == 'happy':
            o.append(f'<path d="M{x - r} {cy + 2} Q{x} {cy - r - 2} {x + r} {cy + 2}" fill="none" '
                     f'{st("cocoa", 4)}/>')
        elif look == 'scared':
            o.append(f'<circle cx="{x}" cy="{cy}" r="{r + 3}" fill="{P["paper"]}" {st("cocoa", 3)}/>')
            o.append(f'<circle cx="{x}" cy="{cy}" r="{r - 2}" fill="{P["cocoa"]}"/>')
        elif look == 'angry':
            o.append(f'<circle cx="{x}" cy="{cy}" r="{r}" fill="{P["cocoa"]}"/>')
            o.append(f'<path d="M{x - side * r * 1.6} {cy - r * 2.2} L{x + side * r * 1.4} {cy - r * 1.1}" '
                     f'{st("cocoa", 5)}/>')
        else:
            o.append(f'<circle cx="{x}" cy="{cy}" r="{r}" fill="{P["cocoa"]}"/>')
            o.append(f'<circle cx="{x + r * 0.35}" cy="{cy - r * 0.4}" r="{r * 0.35}" '
                     f'fill="{P["paper"]}"/>')
    return '\n'.join(o)


def cheeks(cx, cy, gap, r=9):
    return '\n'.join(f'<ellipse cx="{cx + s * gap}" cy="{cy}" rx="{r}" ry="{r * 0.65}" '
                     f'fill="{P["blush"]}"/>' for s in (-1, 1))


def person(shirt, hair='cocoa', look='open', mouth='smile', skin='blush', w=220, h=380,
           hair_long=False, shirt_paint=True):
    """A standing cartoon person filling w x h, head at the top."""
    cx = w / 2
    hy = 80  # head centre
    o = []
    # legs and shoes
    for side in (-1, 1):
        x = cx + side * 26
        o.append(f'<rect x="{x - 18}" y="250" width="36" height="{h - 290}" rx="14" '
                 f'fill="{P["navy"]}" {st("cocoa", 4)}/>')
        o.append(f'<ellipse cx="{x + side * 6}" cy="{h - 34}" rx="30" ry="16" fill="{P["cocoa"]}"/>')
    # arms
    for side in (-1, 1):
        o.append(f'<path d="M{cx + side * 56} 160 C{cx + side * 86} 200 {cx + side * 90} 230 '
                 f'{cx + side * 84} 262" fill="none" {st("cocoa", 30)}/>')
        o.append(f'<path d="M{cx + side * 56} 160 C{cx + side * 86} 200 {cx + side * 90} 230 '
                 f'{cx + side * 84} 262" fill="none" stroke="{P["cream"]}" stroke-width="22" '
                 f'stroke-linecap="round"/>')
    # body (shirt)
    body = (f'M{cx - 60} 150 C{cx - 70} 200 {cx - 66} 250 {cx - 56} 272 L{cx + 56} 272 '
            f'C{cx + 66} 250 {cx + 70} 200 {cx + 60} 150 C{cx + 30} 132 {cx - 30} 132 {cx - 60} 150 Z')
    o.append(f'<path d="{body}" fill="{P[shirt]}" {st("cocoa", 5)}/>')
    if shirt_paint:
        o.append(f'<path d="M{cx - 22} 140 L{cx} 166 L{cx + 22} 140" fill="none" {st("cocoa", 4)}/>')
    # neck and head
    o.append(f'<rect x="{cx - 14}" y="{hy + 40}" width="28" height="26" fill="{P["cream"]}"/>')
    if hair_long:
        o.append(f'<path d="M{cx - 62} {hy} C{cx - 70} {hy + 70} {cx - 60} {hy + 110} {cx - 40} {hy + 120} '
                 f'L{cx + 40} {hy + 120} C{cx + 60} {hy + 110} {cx + 70} {hy + 70} {cx + 62} {hy} Z" '
                 f'fill="{P[hair]}" {st("cocoa", 4)}/>')
    o.append(f'<ellipse cx="{cx}" cy="{hy}" rx="56" ry="58" fill="{P["cream"]}" {st("cocoa", 5)}/>')
    o.append(f'<path d="M{cx - 58} {hy - 6} C{cx - 60} {hy - 70} {cx + 60} {hy - 70} {cx + 58} {hy - 6} '
             f'C{cx + 30} {hy - 30} {cx - 20} {hy - 34} {cx - 58} {hy - 6} Z" fill="{P[hair]}" '
             f'{st("cocoa", 4)}/>')
    o.append(eyes(cx, hy + 8, 20, 6, look))
    o.append(cheeks(cx, hy + 28, 34, 9))
    if mouth == 'smile':
        o.append(f'<path d="M{cx - 14} {hy + 32} Q{cx} {hy + 44} {cx + 14} {hy + 32}" fill="none" '
                 f'{st("cocoa", 4)}/>')
    elif mouth == 'o':
        o.append(f'<ellipse cx="{cx}" cy="{hy + 38}" rx="9" ry="12" fill="{P["cocoa"]}"/>')
    return '\n'.join(o)


def backdrop(level, top, bottom, horizon=760, extra=''):
    return art(level, 'Backdrop', 720, 1280,
               f'<rect width="720" height="{horizon}" fill="{P[top]}"/>\n'
               f'<rect y="{horizon}" width="720" height="{1280 - horizon}" fill="{P[bottom]}"/>\n'
               f'{extra}')


# ---------------------------------------------------------------- template helpers

def rect(pos, size):
    return {'type': 'RectTransform', 'anchorMin': [0.5, 0.5], 'anchorMax': [0.5, 0.5],
            'pivot': [0.5, 0.5], 'anchoredPosition': list(pos), 'sizeDelta': list(size)}


def node(name, pos, size, sprite=None, color=None, raycast=False, comps=(), children=(),
         active=True, rotation=None):
    c = [rect(pos, size)]
    if sprite or color:
        img = {'type': 'Image', 'raycastTarget': raycast}
        if sprite:
            img['sprite'] = sprite
        img['color'] = color or '#FFFFFFFF'
        c.append(img)
    c.extend(comps)
    n = {'name': name, 'components': c}
    if children:
        n['children'] = list(children)
    if not active:
        n['active'] = False
    if rotation is not None:
        n['rotation'] = [0, 0, rotation]
    return n


def text(name, pos, size, value, font=40, color=None):
    t = {'type': 'Text', 'text': value, 'fontSize': font, 'alignment': 4}
    if color:
        t['color'] = color
    return {'name': name, 'components': [rect(pos, size), t]}


def tap(action, target=True, press=False):
    b = {'type': 'VLTapBinding', 'action': action, 'passTarget': target}
    if press:
        b['onPress'] = True
    return b


def drag():
    return {'type': 'VLDragObject'}


def title(drag_word=False):
    q = {'type': 'QuestionText', 'text': '', 'fontSize': 40, 'alignment': 4}
    d = dict(q)
    comps = []
    if drag_word:
        d['raycastTarget'] = True
        comps = [drag()]
    # The question sits low in its panel: the HUD's level title takes the top.
    box = ((-40, -20), (540, 150))
    return node('Title', (0, 520), (660, 180), color='#FFF4E0F0', children=[
        {'name': 'Question', 'components': [rect(*box), q]},
        {'name': 'QuestionDrag', 'components': [rect(*box), d] + comps},
    ])


def loop(seconds, rotation=None, scale=None):
    """An idle loop: keys are (fraction of the loop, value)."""
    state = {'name': 'Idle', 'duration': seconds, 'loop': True}
    if rotation:
        state['rotation'] = [[round(f * seconds, 3), v] for f, v in rotation]
    if scale:
        state['scale'] = [[round(f * seconds, 3), v] for f, v in scale]
    return {'type': 'Animator', 'defaultState': 'Idle', 'states': [state]}


WOBBLE = [(0, 0), (0.25, 1), (0.75, -1), (1, 0)]


def wobble(seconds, degrees):
    return loop(seconds, rotation=[(f, v * degrees) for f, v in WOBBLE])


def pulse(seconds, amount):
    return loop(seconds, scale=[(0, 1), (0.5, 1 + amount), (1, 1)])


def ref(path):
    return {'ref': path}


def template(level, controller, children, drag_word=False):
    c = {'type': controller['type'], 'titleQuestion': ref('Title/Question'),
         'titleQuestionDrag': ref('Title/QuestionDrag')}
    c.update({k: v for k, v in controller.items() if k != 'type'})
    root = {'name': f'Level{level}',
            'components': [{'type': 'Canvas', 'referenceResolution': [720, 1280],
                            'sortingOrder': 5}, c],
            'children': list(children) + [title(drag_word)]}
    path = os.path.join(ASSETS, 'Prefabs', 'Levels', f'Level{level}.json')
    with open(path, 'w') as f:
        json.dump(root, f, indent=2, ensure_ascii=False)
        f.write('\n')


# ---------------------------------------------------------------- 15: the bull and the red shirt

def bull(look):
    o = [f'<path d="M60 250 L60 300 M100 258 L100 306 M210 258 L210 306 M250 250 L250 300" '
         f'{st("cocoa", 22)}/>',
         f'<ellipse cx="160" cy="200" rx="120" ry="78" fill="{P["brown"]}" {st("cocoa", 6)}/>',
         f'<path d="M276 180 C300 190 304 230 292 250" fill="none" {st("cocoa", 6)}/>',
         f'<ellipse cx="74" cy="140" rx="62" ry="56" fill="{P["brown"]}" {st("cocoa", 6)}/>',
         f'<path d="M30 104 C4 92 0 64 14 46 M118 104 C144 92 148 64 134 46" fill="none" '
         f'{st("cocoa", 16)}/>',
         f'<path d="M30 104 C4 92 0 64 14 46 M118 104 C144 92 148 64 134 46" fill="none" '
         f'stroke="{P["cream"]}" stroke-width="9" stroke-linecap="round"/>',
         f'<ellipse cx="70" cy="176" rx="42" ry="26" fill="{P["blush"]}" {st("cocoa", 5)}/>',
         f'<circle cx="56" cy="176" r="6" fill="{P["cocoa"]}"/><circle cx="84" cy="176" r="6" '
         f'fill="{P["cocoa"]}"/>',
         f'<circle cx="70" cy="204" r="10" fill="none" {st("butter", 5)}/>']
    if look == 'angry':
        o.append(eyes(74, 130, 24, 8, 'angry'))
        o.append(f'<path d="M14 190 C-4 196 -6 214 8 222 M130 190 C150 196 152 214 138 222" '
                 f'fill="none" {st("grey", 8)}/>')
        o.append(f'<path d="M190 300 L230 304 M150 306 L180 310" {st("sand", 8)}/>')
    else:
        o.append(eyes(74, 132, 24, 7, 'happy'))
        o.append(f'<path d="M180 170 L196 150 L212 170 L230 150" fill="none" {st("rose", 6)}/>')
    return '\n'.join(o)


def red_shirt():
    return (f'<path d="M20 40 L52 16 C62 30 98 30 108 16 L140 40 L124 70 L112 62 L112 116 '
            f'L48 116 L48 62 L36 70 Z" fill="{P["rust"]}" {st("cocoa", 5)}/>\n'
            f'<path d="M62 22 Q80 40 98 22" fill="none" {st("cocoa", 4)}/>')


def make_15():
    L = 115
    bg = backdrop(L, 'sky', 'sand', 700,
                  f'<rect y="640" width="720" height="60" fill="{P["brown"]}"/>\n' +
                  ''.join(f'<rect x="{x}" y="600" width="18" height="110" rx="6" fill="{P["cocoa"]}"/>'
                          for x in range(20, 720, 90)) +
                  f'\n<circle cx="600" cy="330" r="60" fill="{P["butter"]}"/>')
    man_scared = art(L, 'ManScared', 220, 380, person('rust', look='scared', mouth='o'))
    man_calm = art(L, 'ManCalm', 220, 380, person('paper', look='happy'))
    # the man while his red shirt is off in the finger: still scared, in his white vest
    man_bare = art(L, 'ManBare', 220, 380, person('paper', look='scared', mouth='o'))
    bull_angry = art(L, 'BullAngry', 310, 320, bull('angry'))
    bull_calm = art(L, 'BullCalm', 310, 320, bull('calm'))
    shirt = art(L, 'Shirt', 160, 130, red_shirt())
    # The backdrop takes presses, so a finger put down anywhere on the puzzle is known to be
    # the puzzle's (the shirt goes with it) and one on the HUD is not.
    children = [
        node('Backdrop', (0, 0), (720, 1280), bg, raycast=True),
        node('Man', (-190, -150), (220, 380), children=[
            node('ManScared', (0, 0), (220, 380), man_scared, raycast=True,
                 comps=[tap('ClickMan', target=False, press=True), wobble(0.3, 2)]),
            node('ManCalm', (0, 0), (220, 380), man_calm, active=False),
            node('ManBare', (0, 0), (220, 380), man_bare, active=False),
        ]),
        node('Bull', (170, -180), (310, 320), children=[
            node('BullAngry', (0, 0), (310, 320), bull_angry, raycast=True,
                 comps=[tap('ClickInCorrect'), pulse(0.7, 0.05)]),
            node('BullCalm', (0, 0), (310, 320), bull_calm, active=False),
        ]),
        node('Shirt', (-190, -120), (160, 130), shirt, active=False),
    ]
    template(L, {'type': 'Level25Controller_', 'deltaDistance': 110, 'from': ref('Shirt'),
                 'to': ref('Bull'), 'shirtRed': ref('Shirt'), 'bullIdle': ref('Bull/BullCalm'),
                 'manIdle': ref('Man/ManCalm'), 'manSkel': ref('Man/ManScared'),
                 'bullSkel': ref('Bull/BullAngry'), 'manBare': ref('Man/ManBare')}, children)


# ---------------------------------------------------------------- 16: the mask

MASK_TILT = 31  # the mask is drawn turned this far clockwise; turning it back makes it fit
MASK_OFFSET = -59  # the mask's bow points at the finger: the bow sits at 90 - 31 degrees


def cat_mask(cx, cy, scale=1.0):
    s = scale

    def T(x, y):
        return f'{cx + x * s:.1f} {cy + y * s:.1f}'
    return (f'<path d="M{T(-110, -10)} L{T(-96, -70)} L{T(-56, -34)} C{T(-20, -44)} {T(20, -44)} '
            f'{T(56, -34)} L{T(96, -70)} L{T(110, -10)} C{T(112, 34)} {T(60, 46)} {T(0, 30)} '
            f'C{T(-60, 46)} {T(-112, 34)} {T(-110, -10)} Z" fill="{P["orange"]}" '
            f'{st("cocoa", 6 * s)}/>\n'
            f'<path d="M{T(-94, -50)} L{T(-88, -22)} L{T(-68, -32)} Z M{T(94, -50)} L{T(88, -22)} '
            f'L{T(68, -32)} Z" fill="{P["blush"]}"/>\n'
            f'<ellipse cx="{cx - 44 * s:.1f}" cy="{cy - 2 * s:.1f}" rx="{24 * s:.1f}" '
            f'ry="{15 * s:.1f}" fill="{P["navy"]}"/>\n'
            f'<ellipse cx="{cx + 44 * s:.1f}" cy="{cy - 2 * s:.1f}" rx="{24 * s:.1f}" '
            f'ry="{15 * s:.1f}" fill="{P["navy"]}"/>\n'
            f'<path d="M{T(-8, 14)} L{T(8, 14)} L{T(0, 22)} Z" fill="{P["rose"]}"/>\n'
            f'<path d="M{T(-20, -44)} Q{T(0, -90)} {T(20, -44)}" fill="{P["butter"]}" '
            f'{st("cocoa", 5 * s)}/>\n'
            f'<circle cx="{cx:.1f}" cy="{cy - 66 * s:.1f}" r="{12 * s:.1f}" fill="{P["rose"]}" '
            f'{st("cocoa", 4 * s)}/>')


def girl_scene(masked):
    # 400 x 700, the face's middle at (200, 200)
    o = [f'<path d="M110 360 C90 480 80 600 90 690 L310 690 C320 600 310 480 290 360 Z" '
         f'fill="{P["sage"]}" {st("cocoa", 6)}/>',
         f'<path d="M150 360 L200 420 L250 360" fill="none" {st("cocoa", 5)}/>',
         f'<rect x="180" y="300" width="40" height="60" fill="{P["cream"]}"/>',
         f'<path d="M96 170 C80 300 110 360 140 380 L260 380 C290 360 320 300 304 170 Z" '
         f'fill="{P["cocoa"]}"/>',
         f'<ellipse cx="200" cy="200" rx="110" ry="120" fill="{P["cream"]}" {st("cocoa", 6)}/>',
         f'<path d="M90 180 C80 60 320 60 310 180 C260 120 150 120 90 180 Z" fill="{P["cocoa"]}"/>',
         cheeks(200, 250, 62, 14)]
    if masked:
        o.append(cat_mask(200, 200))
        o.append(f'<path d="M176 272 Q200 296 224 272" fill="none" {st("cocoa", 5)}/>')
    else:
        o.append(eyes(200, 200, 44, 10))
        o.append(f'<path d="M180 276 Q200 286 220 276" fill="none" {st("cocoa", 5)}/>')
    return '\n'.join(o)


def make_16():
    L = 116
    bg = backdrop(L, 'blush', 'rose', 900,
                  ''.join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{P["butter"]}" opacity="0.6"/>'
                          for x, y, r in ((80, 330, 14), (640, 300, 18), (120, 1100, 12),
                                          (600, 1050, 16), (560, 420, 8), (160, 820, 9))))
    girl = art(L, 'Girl', 400, 700, girl_scene(False))
    girl_mask = art(L, 'GirlMask', 400, 700, girl_scene(True))
    mask = art(L, 'Mask', 300, 300,
               f'<g transform="rotate({MASK_TILT} 150 150)">{cat_mask(150, 160)}</g>')
    children = [
        # The backdrop takes the presses: a finger on the puzzle is the puzzle's, one on the HUD
        # is not.
        node('Backdrop', (0, 0), (720, 1280), bg, raycast=True),
        node('Girl', (0, -150), (400, 700), girl),
        node('GirlMask', (0, -150), (400, 700), girl_mask, active=False),
        node('Mask', (0, -10), (300, 300), mask),
    ]
    template(L, {'type': 'Level28Controller_', 'mask': ref('Mask'), 'girl': ref('Girl'),
                 'girlMask': ref('GirlMask'), 'rotationOffset': MASK_OFFSET}, children)


# ---------------------------------------------------------------- 17: the doctor and the germs

def germ(color, spikes=9, r=52, look='angry'):
    c = 80
    o = []
    for i in range(spikes):
        a = 2 * math.pi * i / spikes
        x1, y1 = c + math.cos(a) * r, c + math.sin(a) * r
        x2, y2 = c + math.cos(a) * (r + 20), c + math.sin(a) * (r + 20)
        o.append(f'<path d="M{x1:.1f} {y1:.1f} L{x2:.1f} {y2:.1f}" {st("cocoa", 8)}/>')
        o.append(f'<circle cx="{x2:.1f}" cy="{y2:.1f}" r="7" fill="{P[color]}" {st("cocoa", 4)}/>')
    o.append(f'<circle cx="{c}" cy="{c}" r="{r}" fill="{P[color]}" {st("cocoa", 6)}/>')
    o.append(eyes(c, c - 8, 16, 6, look))
    o.append(f'<path d="M{c - 16} {c + 22} L{c - 8} {c + 14} L{c} {c + 22} L{c + 8} {c + 14} '
             f'L{c + 16} {c + 22}" fill="none" {st("cocoa", 4)}/>')
    return '\n'.join(o)


def poof():
    o = []
    for i in range(8):
        a = 2 * math.pi * i / 8
        o.append(f'<path d="M{80 + math.cos(a) * 30:.1f} {80 + math.sin(a) * 30:.1f} '
                 f'L{80 + math.cos(a) * 70:.1f} {80 + math.sin(a) * 70:.1f}" {st("butter", 10)}/>')
    o.append(f'<circle cx="80" cy="80" r="30" fill="{P["paper"]}" {st("sand", 6)}/>')
    return '\n'.join(o)


def doctor():
    return person('paper', hair='brown', look='open', shirt_paint=False, w=220, h=380) + (
        f'\n<path d="M70 150 L110 200 L150 150" fill="none" {st("sky", 8)}/>'
        f'\n<circle cx="110" cy="206" r="10" fill="{P["sky"]}" {st("navy", 4)}/>'
        f'\n<rect x="84" y="14" width="52" height="26" rx="6" fill="{P["paper"]}" {st("cocoa", 4)}/>'
        f'\n<path d="M110 18 L110 36 M101 27 L119 27" {st("rose", 5)}/>')


def smoke():
    puffs = ((60, 70, 38), (100, 50, 42), (140, 72, 36), (98, 86, 40))
    return ''.join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{P["sky"]}" {st("deepsky", 5)}/>'
                   for x, y, r in puffs) + \
        ''.join(f'<circle cx="{x}" cy="{y}" r="5" fill="{P["paper"]}"/>'
                for x, y in ((80, 50), (122, 64), (100, 92)))


def make_17():
    L = 117
    bg = backdrop(L, 'cream', 'sand', 880,
                  # the board hangs under the question box, clear of its text
                  f'<rect x="60" y="240" width="600" height="340" rx="24" fill="{P["paper"]}" '
                  f'{st("sand", 10)}/>\n'
                  f'<path d="M360 320 L360 500 M270 410 L450 410" {st("rose", 40)}/>')
    germs = [art(L, 'Germ1', 160, 160, germ('sage')),
             art(L, 'Germ2', 160, 160, germ('leaf', 11)),
             art(L, 'Germ3', 160, 160, germ('butter', 7))]
    beaten = art(L, 'Poof', 160, 160, poof())
    doc = art(L, 'Doctor', 220, 380, doctor())
    puff = art(L, 'Smoke', 200, 140, smoke())
    spots = [(200, -200), (-150, 220), (180, 200)]
    germ_nodes = [node(f'Germ{i + 1}', spots[i], (160, 160), germs[i], children=[
        node('Poof', (0, 0), (160, 160), beaten, active=False,
             comps=[loop(1, rotation=[(0, 0), (1, 180)])]),
        text('Badge', (0, -96), (60, 48), str(i + 1), 36, '#2E3A59FF'),
    ]) for i in range(3)]
    children = [
        node('Backdrop', (0, 0), (720, 1280), bg),
        node('Doctor', (-200, -250), (200, 345), doc),
        *germ_nodes,
        node('Smoke', (10, -270), (200, 140), puff, raycast=True,
             comps=[drag(), pulse(1.2, 0.06)]),
    ]
    template(L, {'type': 'Level30Controller_', 'deltaDistance': 80, 'deltaScale': 0.2,
                 'smoke': ref('Smoke'), 'doctor': ref('Doctor'),
                 'enemies': [ref('Germ1'), ref('Germ2'), ref('Germ3')]}, children)


# ---------------------------------------------------------------- 18: soap on the hands

def hands(lather):
    o = []
    for side in (-1, 1):
        cx = 260 + side * 110
        o.append(f'<path d="M{cx - 70} 380 L{cx - 70} 200 C{cx - 70} 150 {cx + 70} 150 {cx + 70} 200 '
                 f'L{cx + 70} 380 Z" fill="{P["cream"]}" {st("cocoa", 6)}/>')
        for i, dx in enumerate((-54, -20, 14, 48)):
            top = 70 if i in (1, 2) else 96
            o.append(f'<rect x="{cx + dx - 14}" y="{top}" width="30" height="{200 - top}" rx="15" '
                     f'fill="{P["cream"]}" {st("cocoa", 5)}/>')
        thumb = (f'M{cx - side * 66} 300 C{cx - side * 96} 284 {cx - side * 104} 250 '
                 f'{cx - side * 98} 222')
        o.append(f'<path d="{thumb}" fill="none" {st("cocoa", 34)}/>')
        o.append(f'<path d="{thumb}" fill="none" stroke="{P["cream"]}" stroke-width="24" '
                 f'stroke-linecap="round"/>')
        o.append(f'<rect x="{cx - 80}" y="380" width="160" height="60" rx="14" fill="{P["sky"]}" '
                 f'{st("cocoa", 5)}/>')
    if lather:
        for x, y, r in ((120, 140, 50), (200, 110, 60), (300, 120, 56), (390, 150, 52),
                        (160, 230, 58), (260, 210, 66), (360, 240, 58), (210, 320, 50),
                        (320, 320, 52), (100, 300, 40), (420, 300, 40)):
            o.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{P["paper"]}" {st("sky", 5)}/>')
    return '\n'.join(o)


def virus(color):
    return germ(color, 12, 44, 'angry')


def soap():
    return (f'<rect x="14" y="30" width="172" height="100" rx="40" fill="{P["blush"]}" '
            f'{st("cocoa", 6)}/>\n'
            f'<path d="M50 62 Q60 50 76 56" fill="none" {st("paper", 8)}/>\n'
            + ''.join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{P["paper"]}" {st("sky", 4)}/>'
                      for x, y, r in ((150, 28, 16), (176, 12, 9), (126, 14, 8))))


def make_18():
    L = 118
    tiles = ''.join(f'<rect x="{x}" y="{y}" width="116" height="116" rx="8" fill="{P["paper"]}" '
                    f'{st("sky", 4)}/>' for x in range(2, 720, 120) for y in range(2, 900, 120))
    bg = backdrop(L, 'sky', 'sand', 900, tiles)
    h = art(L, 'Hands', 520, 460, hands(False))
    foam = art(L, 'HandsLather', 520, 460, hands(True))
    v1 = art(L, 'Virus1', 160, 160, virus('leaf'))
    v2 = art(L, 'Virus2', 160, 160, virus('sage'))
    bar = art(L, 'Soap', 200, 140, soap())
    children = [
        node('Backdrop', (0, 0), (720, 1280), bg),
        node('Hands', (0, 60), (520, 460), h),
        node('Lather', (0, 60), (520, 460), foam, active=False),
        node('Virus1', (-120, 130), (130, 130), v1, comps=[wobble(1.2, 10)]),
        node('Virus2', (130, 20), (130, 130), v2, comps=[wobble(0.9, -10)]),
        node('Soap', (0, -330), (200, 140), bar, raycast=True, comps=[drag()]),
    ]
    template(L, {'type': 'Level31Controller_', 'deltaDistance': 120, 'from': ref('Soap'),
                 'to': ref('Hands'), 'story1': ref('Hands'), 'story2': ref('Lather'),
                 'virus': ref('Virus1'), 'virus2': ref('Virus2')}, children)


# ---------------------------------------------------------------- 19: the wolf among the sheep

def sheep(face='sheep', mouth='calm'):
    o = [f'<path d="M70 190 L70 240 M110 196 L110 246 M170 196 L170 246 M206 190 L206 240" '
         f'{st("cocoa", 16)}/>']
    for x, y, r in ((80, 130, 50), (130, 100, 56), (190, 120, 52), (210, 170, 44), (150, 180, 52),
                    (90, 176, 46), (130, 140, 60)):
        o.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{P["paper"]}" {st("grey", 6)}/>')
    if face == 'wolf':
        o.append(f'<path d="M10 120 L22 60 L50 96 L80 60 L88 124 C92 170 60 186 44 186 '
                 f'C24 186 6 170 10 120 Z" fill="{P["stone"]}" {st("cocoa", 5)}/>')
        o.append(eyes(48, 124, 18, 6, 'angry'))
        o.append(f'<ellipse cx="48" cy="160" rx="12" ry="8" fill="{P["cocoa"]}"/>')
    else:
        o.append(f'<ellipse cx="50" cy="136" rx="40" ry="48" fill="{P["cocoa"]}"/>')
        o.append(f'<ellipse cx="14" cy="112" rx="22" ry="10" fill="{P["cocoa"]}"/>')
        o.append(f'<ellipse cx="86" cy="112" rx="22" ry="10" fill="{P["cocoa"]}"/>')
        o.append(eyes(50, 128, 15, 5, 'open'))
    if mouth == 'mlem':
        o.append(f'<path d="M30 172 Q50 188 70 172" fill="none" {st("paper", 5)}/>')
        o.append(f'<path d="M44 178 Q50 204 60 182" fill="{P["rose"]}" {st("cocoa", 3)}/>')
        o.append(f'<path d="M32 170 L38 182 L44 172 M56 172 L62 182 L68 170" fill="{P["paper"]}" '
                 f'{st("cocoa", 2)}/>')
    elif face != 'wolf':
        o.append(f'<path d="M40 160 Q50 168 60 160" fill="none" {st("paper", 4)}/>')
    return '\n'.join(o)


def wolf():
    o = [f'<path d="M150 60 C210 50 250 110 240 170 C236 230 200 250 160 250 L120 250 '
         f'C80 250 60 220 64 170 C70 110 100 66 150 60 Z" fill="{P["stone"]}" {st("cocoa", 6)}/>',
         f'<path d="M230 190 C270 180 280 140 270 110" fill="none" {st("cocoa", 22)}/>',
         f'<path d="M230 190 C270 180 280 140 270 110" fill="none" stroke="{P["stone"]}" '
         f'stroke-width="14" stroke-linecap="round"/>',
         f'<path d="M88 60 L96 0 L130 44 M190 44 L224 0 L226 62" fill="{P["stone"]}" '
         f'{st("cocoa", 6)}/>',
         f'<ellipse cx="158" cy="130" rx="40" ry="34" fill="{P["grey"]}"/>',
         eyes(158, 96, 30, 8, 'angry'),
         f'<ellipse cx="158" cy="136" rx="14" ry="10" fill="{P["cocoa"]}"/>',
         f'<path d="M126 160 Q158 186 190 160" fill="none" {st("cocoa", 5)}/>',
         f'<path d="M136 164 L142 178 L148 168 M168 168 L174 178 L180 164" fill="{P["paper"]}" '
         f'{st("cocoa", 2)}/>']
    # the fleece it wore, fallen at its feet
    for x, y, r in ((40, 250, 30), (80, 262, 32), (200, 262, 30), (240, 250, 28)):
        o.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{P["paper"]}" {st("grey", 5)}/>')
    return '\n'.join(o)


def meat():
    return (f'<path d="M40 70 C30 30 90 10 130 30 C170 50 170 100 130 112 C100 120 60 110 40 70 Z" '
            f'fill="{P["rust"]}" {st("cocoa", 6)}/>\n'
            f'<path d="M60 66 C70 44 110 38 130 56" fill="none" {st("rose", 8)}/>\n'
            f'<path d="M40 86 L12 112" {st("cocoa", 20)}/>\n'
            f'<path d="M40 86 L12 112" stroke="{P["paper"]}" stroke-width="12" stroke-linecap="round"/>\n'
            f'<circle cx="10" cy="104" r="10" fill="{P["paper"]}" {st("cocoa", 4)}/>'
            f'<circle cx="20" cy="120" r="10" fill="{P["paper"]}" {st("cocoa", 4)}/>')


def make_19():
    L = 119
    bg = backdrop(L, 'sky', 'sage', 620,
                  f'<ellipse cx="180" cy="640" rx="320" ry="90" fill="{P["leaf"]}"/>\n'
                  f'<ellipse cx="560" cy="650" rx="260" ry="80" fill="{P["leaf"]}"/>\n'
                  f'<circle cx="360" cy="290" r="44" fill="{P["butter"]}"/>\n'
                  f'<ellipse cx="360" cy="1010" rx="120" ry="26" fill="{P["leaf"]}"/>')
    s = art(L, 'Sheep', 260, 260, sheep())
    mlem = art(L, 'SheepMlem', 260, 260, sheep(mouth='mlem'))
    w = art(L, 'Wolf', 290, 290, wolf())
    m = art(L, 'Meat', 180, 140, meat())
    spots = [(-170, 210), (170, 230), (-170, -90), (170, -70)]
    fake = 2  # the third sheep is the wolf
    children = [node('Backdrop', (0, 0), (720, 1280), bg)]
    for i, spot in enumerate(spots):
        if i == fake:
            children.append(node('FakeSheep', spot, (260, 260), s, raycast=True,
                                 comps=[tap('ClickInCorrect'), wobble(1.6, 2)]))
            children.append(node('SheepMlem', spot, (260, 260), mlem, raycast=True,
                                 comps=[tap('ClickSheepMlem'), wobble(0.5, 4)], active=False))
            # drawn over the munching sheep, a little larger so no wool of it peeks out
            children.append(node('Wolf', (spot[0] - 30, spot[1] + 10), (330, 330), w,
                                 active=False))
        else:
            children.append(node(f'Sheep{i + 1}', spot, (260, 260), s, raycast=True,
                                 comps=[tap('ClickInCorrect'), wobble(1.3 + 0.2 * i, 2)]))
    children.append(node('Meat', (0, -350), (180, 140), m, raycast=True, comps=[drag()]))
    template(L, {'type': 'Level35Controller_', 'deltaDistance': 100,
                 'sheepMlem': ref('SheepMlem'), 'wolf': ref('Wolf'), 'meat': ref('Meat'),
                 'fakeSheep': ref('FakeSheep')}, children)


# ---------------------------------------------------------------- 20: the light in the lamp

def lamp():
    return (f'<path d="M90 40 L210 40 L250 170 L50 170 Z" fill="{P["butter"]}" {st("cocoa", 6)}/>\n'
            f'<path d="M90 40 L210 40" {st("brown", 10)}/>\n'
            f'<circle cx="150" cy="200" r="34" fill="none" {st("grey", 6)} stroke-dasharray="10 10"/>\n'
            f'<rect x="140" y="170" width="20" height="320" fill="{P["brown"]}" {st("cocoa", 4)}/>\n'
            f'<ellipse cx="150" cy="500" rx="90" ry="26" fill="{P["brown"]}" {st("cocoa", 6)}/>')


def lamp_glow():
    # The bulb alight and the warm cone it throws, drawn over the lamp once the word is in it.
    return (f'<defs><radialGradient id="glow" cx="50%" cy="37%" r="60%">'
            f'<stop offset="0" stop-color="{P["butter"]}" stop-opacity="0.95"/>'
            f'<stop offset="1" stop-color="{P["butter"]}" stop-opacity="0"/></radialGradient></defs>\n'
            f'<path d="M50 170 L250 170 L300 540 L0 540 Z" fill="url(#glow)" opacity="0.55"/>\n'
            f'<circle cx="150" cy="200" r="60" fill="url(#glow)"/>\n'
            f'<circle cx="150" cy="200" r="34" fill="{P["butter"]}" {st("cocoa", 5)}/>\n'
            f'<path d="M150 120 L150 96 M92 150 L72 136 M208 150 L228 136" {st("butter", 8)}/>')


def room_light():
    # Warm light over the whole room, brightest round the lamp (at 480, 730 on the screen).
    return (f'<rect x="0" y="0" width="720" height="1280" fill="{P["butter"]}" opacity="0.16"/>\n'
            + ''.join(f'<circle cx="480" cy="730" r="{r}" fill="{P["butter"]}" opacity="0.06"/>\n'
                      for r in (560, 480, 400, 330, 260, 200, 150, 100)))


def make_20():
    L = 120
    bg = backdrop(L, 'navy', 'cocoa', 900,
                  f'<rect x="440" y="220" width="200" height="260" rx="12" fill="{P["deepsky"]}" '
                  f'{st("brown", 12)}/>\n'
                  f'<path d="M540 220 L540 480 M440 350 L640 350" {st("brown", 10)}/>\n'
                  f'<circle cx="590" cy="280" r="22" fill="{P["paper"]}" opacity="0.7"/>\n'
                  f'<rect x="60" y="820" width="300" height="140" rx="30" fill="{P["rust"]}" '
                  f'{st("cocoa", 8)}/>\n'
                  f'<rect x="40" y="780" width="60" height="180" rx="24" fill="{P["rust"]}" '
                  f'{st("cocoa", 8)}/>\n'
                  f'<rect x="320" y="780" width="60" height="180" rx="24" fill="{P["rust"]}" '
                  f'{st("cocoa", 8)}/>')
    lamp_art = art(L, 'Lamp', 300, 540, lamp())
    lit = art(L, 'LampLit', 300, 540, lamp_glow())
    light = art(L, 'RoomLight', 720, 1280, room_light())
    children = [
        node('Backdrop', (0, 0), (720, 1280), bg),
        node('RoomLight', (0, 0), (720, 1280), light, active=False),
        node('Lamp', (120, -160), (300, 540), lamp_art, children=[
            node('Bulb', (0, 70), (80, 80)),
            node('Lit', (0, 0), (300, 540), lit, active=False),
        ]),
    ]
    # The word in the lamp switches it on and the room lights up; the win follows.
    template(L, {'type': 'LevelDragOneStep', 'deltaDistance': 90,
                 'from': ref('Title/QuestionDrag'), 'to': ref('Lamp/Bulb'),
                 'showOnDone': [ref('Lamp/Lit'), ref('RoomLight')], 'winDelay': 0.6},
             children, drag_word=True)


if __name__ == '__main__':
    for make in (make_15, make_16, make_17, make_18, make_19, make_20):
        make()
