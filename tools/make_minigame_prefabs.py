#!/usr/bin/env python3
"""Writes the dress-up boards and hide-and-seek courses as prefabs.

Run from the repository root: python3 tools/make_minigame_prefabs.py
Boards are laid out here as text so they read well and a solver can check them
(tests/minigames/dress_up_test.cpp solves every shipped board). The later chapters' fuller boards
are drawn from a fixed seed and kept once the game's own search (`board-report --dress-up`, so
build with the default preset first, or point WH_BOARD_REPORT at it) finds their fewest gestures
in the wanted range.
"""
import json
import os
import random
import subprocess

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
}

# The later chapters' boards are fuller: eight pairs of clothes, one picture piece of each corner
# and five empty cells, so every drag is a choice of which piece makes room for which. With an
# empty cell and four different corners a board can never get stuck (docs/LEVELS.md gives the
# reason), so only the length of the answer is searched for: chapter -> (theme, seed, fewest
# gestures wanted, at most).
FULLER_DRESS_UP = {13: ('floor', 1305, 7, 8), 16: ('dressing', 1607, 6, 8), 20: ('food', 2009, 7, 9)}
BOARD_REPORT = os.environ.get('WH_BOARD_REPORT', os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                              '..', 'build', 'default', 'board-report'))
CLOTHES = ['s1', 's2', 's3', 'h1', 'h2', 'b1', 'b2', 'd1', 'd2', 'd3']


def fewest_gestures(cells):
    out = subprocess.run([BOARD_REPORT, '--dress-up', ' '.join(cells)], capture_output=True, text=True,
                         check=True)
    shortest, proven = (int(v) for v in out.stdout.split())
    return shortest if proven else -1


def side_by_side(a, b):
    return abs(a // 5 - b // 5) + abs(a % 5 - b % 5) == 1


def fuller_board(seed, low, high):
    rng = random.Random(seed)
    for _ in range(4000):
        cells = ['.'] * 25
        corners = []
        while len(corners) < 4:  # no two picture pieces side by side at the start
            c = rng.randrange(25)
            if all(c != o and not side_by_side(c, o) for o in corners):
                corners.append(c)
        for c, code in zip(corners, ['TL', 'TR', 'BL', 'BR']):
            cells[c] = code
        free = [i for i in range(25) if cells[i] == '.']
        rng.shuffle(free)
        clothes = [k for k in rng.sample(CLOTHES, 8) for _ in range(2)]
        for i, k in zip(free[5:], clothes):
            cells[i] = k
        # No pair side by side at the start: it would look like one the board forgot to take.
        if any(cells[i] in CLOTHES and cells[j] == cells[i] and side_by_side(i, j)
               for i in range(25) for j in range(i + 1, 25)):
            continue
        if low <= fewest_gestures(cells) <= high:
            return '\n' + '\n'.join(' '.join(f'{code:2}' for code in cells[r * 5:r * 5 + 5]).rstrip()
                                    for r in range(5))
    raise SystemExit(f'no dress-up board for seed {seed}')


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
            picture = kind >= 11
            cell = {
                'name': f'Cell{r}{c}',
                'position': [round((c - 2) * SPACING, 3), round((2 - r) * SPACING, 3), 0],
                'components': [
                    # A picture piece is its quarter of the picture inside a tile's frame; the
                    # piece's own sprite is the quarter, which the picture frame takes on a match.
                    dict(sprite(path, [1.5, 1.5] if picture else [2, 2], 6 if picture else 5),
                         enabled=not empty),
                    {'type': 'BoxCollider2D', 'size': [2, 2], 'enabled': not empty},
                    {'type': 'MatchDragItem', 'itemType': kind},
                ],
            }
            if picture:
                cell['children'] = [{'name': 'Tile', 'components': [
                    sprite(f'{TEX}/DressUp/picture_tile', [2, 2], 5)]}]
            items.append(cell)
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


# ---------------------------------------------------------------- hide and seek

CAT_X = -1.6      # the cat's place on screen; course items are placed by distance ahead of it
CAT_FEET = -1.6
COVER_FEET = -1.7
MC_FEET = -0.7
SCAN_POS = (2.3, MC_FEET)
HIDDEN_HALF_POS = (3.6, MC_FEET)
HIDDEN_POS = (5.6, MC_FEET)

# Story chapter -> the course. Items are (kind, distance ahead of the cat, extra).
HIDE_AND_SEEK = {
    3: {'theme': 'living', 'tutorial': True, 'items': [
        ('coin', 4), ('coin', 6), ('coin', 8),
        ('scan', 11, 1.5), ('cover', 15.5, 'armchair'), ('boxTutorial', 16.2),
        ('coin', 20), ('coin', 22), ('coin', 24),
        ('fast', 27), ('coin', 31), ('coin', 33),
        ('scan', 40, 1.3), ('cover', 50, 'plant'),
        ('coin', 56), ('coin', 58), ('coin', 60),
        ('finish', 66)]},
    6: {'theme': 'garden', 'tutorial': False, 'items': [
        ('coin', 4), ('coin', 6), ('coin', 8),
        ('scan', 11, 1.3), ('cover', 18.5, 'bush'),
        ('coin', 24), ('coin', 26), ('coin', 28),
        ('fast', 31), ('coin', 35), ('coin', 37), ('coin', 39),
        ('scan', 46, 1.0), ('cover', 53.5, 'bench'),
        ('coin', 59), ('coin', 61),
        ('slow', 64), ('scan', 69, 1.4), ('cover', 77, 'barrel'),
        ('coin', 82), ('coin', 84),
        ('finish', 90)]},
    9: {'theme': 'garden', 'tutorial': False, 'items': [
        ('coin', 4), ('coin', 6),
        ('slow', 9), ('scan', 13, 1.0), ('cover', 19, 'bush'),
        ('coin', 25), ('coin', 27),
        ('fast', 30), ('coin', 34), ('coin', 36), ('coin', 38),
        ('scan', 42, 0.8), ('cover', 50, 'bench'),
        ('coin', 56), ('coin', 58),
        ('scan', 62, 0.8), ('cover', 67, 'barrel'),
        ('coin', 73), ('coin', 75),
        ('scan', 79, 1.2), ('cover', 86, 'bush'),
        ('coin', 91), ('coin', 93),
        ('finish', 99)]},
}

HNS = f'{TEX}/HideAndSeek'


def trigger(name, x, y, size, extra=None):
    comps = [{'type': 'BoxCollider2D', 'size': size, 'isTrigger': True}]
    if extra:
        comps.append(extra)
    return {'name': name, 'position': [round(x, 3), y, 0], 'components': comps}


def course(chapter, items, theme):
    kids = []
    end = max(d for _, d, *_ in items) + 12
    ground = 'runner_living' if theme == 'living' else 'path_garden'
    for i, x in enumerate(range(-6, int(end), 10)):
        kids.append({'name': f'Ground{i}', 'position': [x + 5, CAT_FEET - 0.15, 0],
                     'components': [sprite(f'{HNS}/{ground}', [10, 1.2], 4)]})
    counts = {}
    for kind, d, *extra in items:
        x = CAT_X + d
        n = counts[kind] = counts.get(kind, 0) + 1
        if kind == 'coin':
            name = f'Coin{n}'
            kids.append({'name': name, 'position': [round(x, 3), -1.0, 0], 'children': [
                {'name': 'Shadow', 'position': [0, CAT_FEET + 0.05 + 1.0, 0],
                 'components': [sprite(f'{HNS}/coin_shadow', [0.6, 0.24], 9)]},
                {'name': 'Gold', 'components': [
                    sprite(f'{HNS}/coin', [0.6, 0.6], 15),
                    {'type': 'CircleCollider2D', 'radius': 0.3, 'isTrigger': True},
                    {'type': 'Golden', 'posInArray': round(n * 0.7, 2),
                     'shadow': {'ref': f'Course/{name}/Shadow'},
                     '_animator': {'ref': f'Course/{name}/Gold'}},
                    {'type': 'Animator', 'states': [
                        {'name': 'TakeGold', 'duration': 0.3, 'event': 'OnEndGold',
                         'scale': [[0, 1], [0.12, 1.4], [0.3, 0.2]], 'alpha': [[0, 1], [0.3, 0]]}]},
                ]}]})
        elif kind == 'scan':
            kids.append(trigger('ScanTrigger', x, -1.1, [0.3, 2.0],
                                {'type': 'ShibaTimeScan', 'delayToScan': extra[0]}))
        elif kind == 'boxTutorial':
            kids.append(trigger('BoxTutorial', x, -1.1, [0.2, 2.0]))
        elif kind == 'cover':
            kids.append({'name': f'Cover{n}', 'position': [round(x, 3), COVER_FEET + 1.25, 0], 'components': [
                sprite(f'{HNS}/{extra[0]}', [2.6, 2.5], 30),
                {'type': 'BoxCollider2D', 'size': [2.6, 2.3], 'offset': [0, -0.1]},
                {'type': 'LightOccluder2D'}]})
        elif kind in ('fast', 'slow'):
            name = 'IncSpeed' if kind == 'fast' else 'RedSpeed'
            kids.append({'name': name, 'position': [round(x, 3), CAT_FEET + 0.05, 0], 'components': [
                sprite(f'{HNS}/pad_{kind}', [1.8, 0.7], 8),
                {'type': 'BoxCollider2D', 'size': [1.0, 1.2], 'isTrigger': True}]})
        elif kind == 'finish':
            kids.append({'name': 'Finish', 'tag': 'Finish', 'position': [round(x, 3), -1.1, 0],
                         'components': [{'type': 'BoxCollider2D', 'size': [0.6, 2.0], 'isTrigger': True}],
                         'children': [{'name': 'Art', 'position': [0.7, 0.1, 0],
                                       'components': [sprite(f'{HNS}/finish', [2.6, 3.2], 6)]}]})
    return {'name': 'Course', 'children': kids}


def hide_and_seek(chapter, spec):
    theme, tutorial = spec['theme'], spec['tutorial']
    strips = [f'{HNS}/strip_{theme}_a', f'{HNS}/strip_{theme}_b']
    eye = lambda name, degrees: {
        'name': name, 'active': False, 'position': [-0.25, 2.45, 0], 'rotation': degrees,
        'components': [{'type': 'Light2D', 'radius': 0.1, 'fieldOfView': 40, 'softness': 0.3,
                        'color': '#FFFBF3', 'intensity': 1},
                       {'type': 'EyeCheck', 'targetSize': 7.0, 'timeHalfScanCircle': 2.0,
                        'timeDelayHalfScan': 0.2}]}
    children = [
        {'name': 'Background', 'components': [sprite(f'{HNS}/bg_{theme}', [7.2, 12.8], 0)]},
        {'name': 'BackProp', 'position': [0, 1.6, 0], 'components': [
            sprite(strips[0], [16, 3], 2),
            {'type': 'PropBack', 'mulSpeed': 0.35, 'sprites': strips}],
         'children': [{'name': f'Strip{i}', 'position': [16 * i, 0, 0],
                       'components': [sprite(strips[i % 2], [16, 3], 2)]} for i in (1, 2, 3)]},
        course(chapter, spec['items'], theme),
        {'name': 'ScanPos', 'position': [SCAN_POS[0], SCAN_POS[1], 0]},
        {'name': 'HiddenPos', 'position': [HIDDEN_POS[0], HIDDEN_POS[1], 0]},
        {'name': 'HiddenHalfPos', 'position': [HIDDEN_HALF_POS[0], HIDDEN_HALF_POS[1], 0]},
        {'name': 'MCGroup', 'position': [SCAN_POS[0], SCAN_POS[1], 0], 'children': [
            {'name': 'MC', 'scale': [-1, 1, 1], 'components': [
                {'type': 'SkeletonAnimation', 'skeletonData': 'Skeletons/MC/mc',
                 'initialSkinName': 'Clothes/Skin _Default', 'animationName': 'Idle',
                 'loop': True, 'sortingOrder': 12}]},
            {'name': 'Hand', 'active': False, 'position': [-0.32, 2.6, 0], 'scale': [-1, 1, 1],
             'components': [{'type': 'SkeletonAnimation', 'skeletonData': 'Skeletons/HideAndSeek/hand',
                             'animationName': 'Scan', 'loop': True, 'sortingOrder': 14}]},
            eye('EyeA', 228), eye('EyeB', 200),
            {'name': 'BoxChat', 'active': False, 'position': [-1.7, 3.3, 0],
             'components': [sprite(f'{HNS}/box_chat', [2.1, 1.4], 1100)]},
        ]},
        {'name': 'Cat', 'position': [CAT_X, CAT_FEET, 0], 'scale': 2, 'components': [
            {'type': 'SkeletonAnimation', 'skeletonData': 'Skeletons/Cat/cat',
             'initialSkinName': 'Cat', 'animationName': 'Idle', 'loop': True, 'sortingOrder': 20},
            {'type': 'BoxCollider2D', 'size': [0.6, 0.45], 'offset': [0, 0.24], 'isTrigger': True},
            {'type': 'HnSCatController', 'anim': {'ref': 'Cat'}}]},
        {'name': 'Lighting', 'components': [
            {'type': 'LightOverlay2D', 'ambient': '#B9BDD6', 'cellPixels': 8, 'sortingOrder': 1000}]},
        {'name': 'PlayButton', 'position': [0, -4.3, 0], 'components': [
            sprite(f'{HNS}/play_button', [2.0, 2.0], 1100),
            {'type': 'CircleCollider2D', 'radius': 1.0},
            {'type': 'Animator', 'defaultState': 'Pulse', 'states': [
                {'name': 'Pulse', 'loop': True, 'scale': [[0, 1], [0.6, 1.08], [1.2, 1]]}]}]},
        {'name': 'WinEffect', 'active': False, 'position': [CAT_X, 0.6, 0], 'children': [
            {'name': 'Badge', 'components': [
                sprite(f'{HNS}/win_badge', [1.6, 1.6], 1100),
                {'type': 'Animator', 'defaultState': 'Pop', 'states': [
                    {'name': 'Pop', 'scale': [[0, 0], [0.25, 1.2], [0.4, 1]]}]}]},
            {'name': 'Stars', 'components': [
                {'type': 'ParticleSystem', 'sprite': f'{HNS}/star', 'loop': False, 'duration': 0.5,
                 'emissionRate': 0, 'burstCount': 14, 'startLifetime': 1.0, 'startSpeed': 3,
                 'startSize': 0.35, 'endSize': 0.1, 'spreadAngle': 360, 'gravity': [0, -3],
                 'sortingOrder': 1101}]}]},
    ]
    fields = {
        'type': 'HnSGameplay',
        'mcGroup': {'ref': 'MCGroup'}, 'mcAnim': {'ref': 'MCGroup/MC'},
        'handAnim': {'ref': 'MCGroup/Hand'}, 'catAnim': {'ref': 'Cat'},
        'lights': [{'ref': 'MCGroup/EyeA'}, {'ref': 'MCGroup/EyeB'}],
        'catController': {'ref': 'Cat'}, 'moveObj': {'ref': 'Course'},
        'backProp': {'ref': 'BackProp'}, 'boxChat': {'ref': 'MCGroup/BoxChat'},
        'playBtn': {'ref': 'PlayButton'}, 'scanPos': {'ref': 'ScanPos'},
        'hiddenPos': {'ref': 'HiddenPos'}, 'hiddenHalfPos': {'ref': 'HiddenHalfPos'},
        'winEff': {'ref': 'WinEffect'},
    }
    if tutorial:
        children.append({'name': 'Tutorial', 'active': False, 'position': [0, 3.4, 0],
                         'components': [sprite(f'{HNS}/tutorial', [5.6, 3.6], 1200)]})
        fields['tutorial'] = {'ref': 'Tutorial'}
    return {'name': f'HideAndSeekLevel{chapter}', 'components': [fields], 'children': children}


def save(rel, node):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        json.dump(node, f, indent=1)
        f.write('\n')


def main():
    for chapter, (theme, seed, low, high) in FULLER_DRESS_UP.items():
        DRESS_UP[chapter] = (theme, fuller_board(seed, low, high), None)
        print(f'dress-up {chapter}:{DRESS_UP[chapter][1]}')
    for chapter, (theme, rows, tutorial) in DRESS_UP.items():
        save(f'Prefabs/MiniGames/DressUp/Level{chapter}.json',
             dress_up_board(chapter, theme, rows, tutorial))
    for chapter, spec in HIDE_AND_SEEK.items():
        save(f'Prefabs/MiniGames/HideAndSeek/Level{chapter}.json', hide_and_seek(chapter, spec))


if __name__ == '__main__':
    main()
