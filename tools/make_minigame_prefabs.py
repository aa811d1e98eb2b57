#!/usr/bin/env python3
"""Writes the dress-up boards and hide-and-seek courses as prefabs.

Run from the repository root: python3 tools/make_minigame_prefabs.py
Boards are laid out here as text so they read well and a solver can check them
(tests/minigames/dress_up_test.cpp solves every shipped board).
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets')
TEX = 'Textures/MiniGames'

# ---------------------------------------------------------------- dress-up

KINDS = {
    '.': (0, None), 's1': (1, 'shoe1'), 's2': (2, 'shoe2'), 's3': (3, 'shoe3'),
    'h1': (4, 'hat1'), 'h2': (5, 'hat2'), 'b1': (6, 'bag1'), 'b2': (7, 'bag2'),
    'd1': (8, 'dress1'), 'd2': (9, 'dress2'), 'd3': (10, 'dress3'),
    'TL': (11, 'tl'), 'BL': (12, 'bl'), 'TR': (13, 'tr'), 'BR': (14, 'br'),
}

# Story chapter -> (picture theme, board rows, tutorial drag (row, col, direction) or None).
DRESS_UP = {
    2: ('table', '''
TL .  s1 .  TR
.  h1 .  h1 .
.  .  s1 .  .
d1 .  .  .  d1
BL .  b1 .  BR''', (3, 0, 'right')),
    8: ('lamp', '''
.  b1 TR s2 d2
h1 d1 .  BL h2
TL .  s1 d2 .
h2 b1 .  h1 s1
.  d1 BR s2 .''', None),
    13: ('floor', '''
TL h1 .  s2 BR
s1 .  d2 .  h1
.  b1 .  d2 .
TR .  s1 .  b1
s2 .  BL .  .''', None),
    16: ('dressing', '''
s3 TR h2 .  BL
b2 .  d3 s3 .
.  d3 .  h2 b2
TL s1 .  .  d1
d1 .  BR s1 .''', None),
    20: ('food', '''
h2 BL d1 .  s3
.  s2 TR b2 .
b1 .  h2 d3 b2
d1 .  s2 .  TL
BR b1 s3 d3 .''', None),
}

SPACING = 2.1     # cell to cell in the board's own units
BOARD_SCALE = 0.6  # the board's units to world units
BOARD_Y = -2.12
FRAME_Y = 3.7


def sprite(path, size=None, order=0, **extra):
    c = {'type': 'SpriteRenderer', 'sprite': path, 'sortingOrder': order}
    if size:
        c['size'] = size
    c.update(extra)
    return c


def dress_up_board(chapter, theme, rows, tutorial):
    cells = [r.split() for r in rows.strip().splitlines()]
    items = []
    for r in range(5):
        for c in range(5):
            code = cells[r][c]
            kind, art = KINDS[code]
            empty = kind == 0
            if empty:
                path = None
            elif kind >= 11:
                path = f'{TEX}/DressUp/picture_{theme}_{art}'
            else:
                path = f'{TEX}/DressUp/{art}'
            items.append({
                'name': f'Cell{r}{c}',
                'position': [round((c - 2) * SPACING, 3), round((2 - r) * SPACING, 3), 0],
                'components': [
                    dict(sprite(path, [2, 2], 5), enabled=not empty),
                    {'type': 'BoxCollider2D', 'size': [2, 2], 'enabled': not empty},
                    {'type': 'MatchDragItem', 'itemType': kind},
                ],
            })
    corner = lambda name, x, y: {
        'name': name, 'position': [x, y, 0], 'scale': 0,
        'components': [{'type': 'SpriteRenderer', 'size': [1.46, 1.46], 'sortingOrder': 3}]}
    children = [
        {'name': 'Background', 'components': [sprite(f'{TEX}/DressUp/board_bg', [7.2, 12.8], 0)]},
        {'name': 'Frame', 'position': [0, FRAME_Y, 0],
         'components': [sprite(f'{TEX}/DressUp/frame', [3.6, 3.6], 2)],
         'children': [
             corner('TopLeft', -0.8, 0.8), corner('TopRight', 0.8, 0.8),
             corner('BottomLeft', -0.8, -0.8), corner('BottomRight', 0.8, -0.8),
             {'name': 'Picture', 'active': False, 'scale': 0,
              'components': [sprite(f'{TEX}/DressUp/picture_{theme}', [5, 5], 4)]},
         ]},
        {'name': 'Board', 'position': [0, BOARD_Y, 0], 'children': [
            {'name': 'Items', 'scale': BOARD_SCALE, 'children': items}]},
    ]
    fields = {
        'type': 'Match2Gameplay',
        'correctSprite': {'ref': 'Frame/Picture'},
        'topLeftPos': {'ref': 'Frame/TopLeft'}, 'topRightPos': {'ref': 'Frame/TopRight'},
        'bottomLeftPos': {'ref': 'Frame/BottomLeft'},
        'bottomRightPos': {'ref': 'Frame/BottomRight'},
        'itemsParent': {'ref': 'Board/Items'},
    }
    if tutorial:
        r, c, way = tutorial
        x, y = (c - 2) * SPACING * BOARD_SCALE, BOARD_Y + (2 - r) * SPACING * BOARD_SCALE
        dx, dy = {'right': (2.4, 0), 'left': (-2.4, 0), 'up': (0, 2.4), 'down': (0, -2.4)}[way]
        turn = {'right': -90, 'left': 90, 'up': 0, 'down': 180}[way]
        children.append({'name': 'Tutorial', 'position': [x, y, 0], 'children': [
            {'name': 'Arrow', 'position': [dx * 0.5, dy * 0.5 + 0.05, 0], 'rotation': turn,
             'components': [sprite(f'{TEX}/DressUp/arrow', [0.5, 1.0], 8, color='#FFFFFFCC')]},
            {'name': 'Hand', 'position': [0.25, -0.45, 0],
             'components': [sprite(f'{TEX}/DressUp/hand', [0.8, 1.0], 9),
                            {'type': 'Animator', 'defaultState': 'Slide', 'states': [
                                {'name': 'Slide', 'loop': True, 'duration': 1.6,
                                 'position': [[0, 0, 0], [0.2, 0, 0], [1.1, dx, dy], [1.6, dx, dy]],
                                 'alpha': [[0, 0], [0.2, 1], [1.3, 1], [1.6, 0]]}]}]},
        ]})
        fields['tutorial'] = {'ref': 'Tutorial'}
    return {'name': f'DressUpLevel{chapter}', 'components': [fields], 'children': children}


def save(rel, node):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        json.dump(node, f, indent=1)
        f.write('\n')


def main():
    for chapter, (theme, rows, tutorial) in DRESS_UP.items():
        save(f'Prefabs/MiniGames/DressUp/Level{chapter}.json',
             dress_up_board(chapter, theme, rows, tutorial))


if __name__ == '__main__':
    main()
