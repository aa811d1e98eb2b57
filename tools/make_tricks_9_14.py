#!/usr/bin/env python3
"""Draws trick puzzles 9 to 14 and writes their level templates: the quiet giant and the heavy
box, the fish tank with the diving suit, the frozen capybara under two clouds, the cows and the
milk, Grandma's race and the night sky searched with a flashlight. Run from anywhere; it rewrites
assets/Textures/Tricks/Level109..114, assets/Prefabs/Levels/Level109..114.json and the two world
pieces of the night sky under assets/Prefabs/Levels/Tricks/."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

CREAM, PAPER, SAND = "#FFF4E0", "#FFFBF3", "#EED9B7"
BROWN, COCOA = "#8B5A3C", "#5A3825"
ORANGE, DEEP_ORANGE, ROSE, BLUSH = "#F4A259", "#E07A3F", "#E8828F", "#F6C1C7"
SAGE, LEAF, SKY, NAVY, BUTTER = "#9CB88A", "#6E9460", "#8EC5E8", "#2E3A59", "#F7D774"
DEEP_SKY, RUST, GREY, STONE = "#6E9CC4", "#C4612E", "#C9B8A6", "#A8978A"


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}</svg>\n')


def art(level, name, w, h, body):
    write(f"Textures/Tricks/Level{level}/{name}.svg", svg(w, h, body))
    return f"Textures/Tricks/Level{level}/{name}"


# ---------------------------------------------------------------- template pieces

def rect(pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def image(sprite=None, color="#FFFFFFFF", ray=False):
    c = {"type": "Image", "color": color, "raycastTarget": ray}
    if sprite:
        c["sprite"] = sprite
    return c


def node(name, pos, size, comps=(), children=(), pivot=(0.5, 0.5), active=True, scale=None,
         rotation=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    if scale is not None:
        n["scale"] = [scale[0], scale[1], 1]
    if rotation is not None:
        n["rotation"] = [0, 0, rotation]
    n["components"] = [rect(pos, size, pivot)] + list(comps)
    if children:
        n["children"] = list(children)
    return n


def picture(name, pos, size, sprite, comps=(), children=(), ray=False, **kw):
    return node(name, pos, size, [image(sprite, ray=ray)] + list(comps), children, **kw)


def tap(action, pass_target=True, on_press=False):
    c = {"type": "VLTapBinding", "action": action, "passTarget": pass_target}
    if on_press:
        c["onPress"] = True
    return c


def text(value, size, color=None, key=None):
    comps = [{"type": "Text", "text": value, "fontSize": size, "alignment": 4}]
    if color:
        comps[0]["color"] = color
    if key:
        comps.append({"type": "LocalizeHelper", "Key": key, "Category": "localize"})
    return comps


def title():
    q = {"type": "QuestionText", "text": "", "fontSize": 40, "alignment": 4}
    return node("Title", (0, 520), (660, 180), [image(color="#FFF4E0F0")], [
        node("Question", (-40, -20), (540, 150), [q]),
        node("QuestionDrag", (-40, -20), (540, 150), [dict(q)]),
    ])


def level_root(n, controller, children):
    base = {"titleQuestion": {"ref": "Title/Question"},
            "titleQuestionDrag": {"ref": "Title/QuestionDrag"}}
    base.update(controller)
    ctrl = dict(type=controller["type"], **{k: v for k, v in base.items() if k != "type"})
    return {"name": f"Level{n}",
            "components": [{"type": "Canvas", "referenceResolution": [720, 1280],
                            "sortingOrder": 5}, ctrl],
            "children": list(children) + [title()]}


def button(name, pos, size, label, comps):
    return node(name, pos, size, [image(color=ORANGE + "FF", ray=True)] + list(comps), [
        node("Label", (0, 0), size, text(label, 48, "#FFFFFFFF")),
    ])


def number_buttons(y, bind):
    """The minus / plus / clear / accept row with a digits box in the middle; `bind` gives each
    button's binding components from its action."""
    return node("NumberEntry", (0, y), (660, 260), [image(color="#FFF4E0F0")], [
        node("Field", (0, 60), (240, 100), [image(color="#FFFFFFFF")], [
            node("Digits", (0, 0), (240, 100), text("0", 56)),
        ]),
        button("Minus", (-240, 60), (110, 100), "-", bind("Decrease")),
        button("Plus", (240, 60), (110, 100), "+", bind("Increase")),
        button("Clear", (-130, -65), (220, 100), "C", bind("Delete")),
        button("Accept", (130, -65), (220, 100), "OK", bind("Accept")),
    ])


def number_entry(y):
    """The frame's number entry: a field the buttons of the entry change."""
    entry = number_buttons(y, lambda a: [{"type": "Button"},
                                         {"type": "UIHandleNumberButton", "action": a}])
    entry["components"].append({"type": "UIHandleNumber",
                                "ifTextNumber": {"ref": "NumberEntry/Field"}})
    field = entry["children"][0]
    field["components"][1]["raycastTarget"] = True
    field["components"].append({"type": "InputField",
                                "textComponent": {"ref": "NumberEntry/Field/Digits"},
                                "contentType": 1, "characterLimit": 3})
    return entry


def state(name, duration, loop=True, **tracks):
    s = {"name": name, "duration": duration, "loop": loop}
    s.update(tracks)
    return s


def animator(states, default=None):
    a = {"type": "Animator", "states": states}
    if default:
        a["defaultState"] = default
    return a


def swing(amount, period, phase=0):
    """A limb swinging about its pivot, starting `phase` of the way into its period."""
    a = -amount if phase == 0 else amount
    return [[0, a], [period / 2, -a], [period, a]]


def save_template(n, tree):
    write(f"Prefabs/Levels/Level{n}.json", json.dumps(tree, indent=2, ensure_ascii=False) + "\n")


def eyes(cx, cy, gap, r=5, color=COCOA, closed=False):
    if closed:
        return "".join(
            f'  <path d="M{x - r - 1} {cy} Q{x} {cy + r + 2} {x + r + 1} {cy}" stroke="{color}" '
            f'stroke-width="3" fill="none" stroke-linecap="round"/>\n'
            for x in (cx - gap / 2, cx + gap / 2))
    return "".join(
        f'  <circle cx="{x}" cy="{cy}" r="{r}" fill="{color}"/>\n'
        f'  <circle cx="{x + r * 0.35}" cy="{cy - r * 0.4}" r="{r * 0.35}" fill="{PAPER}"/>\n'
        for x in (cx - gap / 2, cx + gap / 2))


def limb(w, h, color, end_color, end="shoe"):
    """An arm or a leg hanging from the top middle, with a hand or a shoe."""
    body = (f'  <rect x="{w * 0.2}" y="2" width="{w * 0.6}" height="{h - w * 0.55}" '
            f'rx="{w * 0.3}" fill="{color}" stroke="{COCOA}" stroke-width="2.5"/>\n')
    if end == "shoe":
        body += (f'  <ellipse cx="{w * 0.62}" cy="{h - w * 0.3}" rx="{w * 0.42}" ry="{w * 0.26}" '
                 f'fill="{end_color}" stroke="{COCOA}" stroke-width="2.5"/>\n')
    else:
        body += (f'  <circle cx="{w / 2}" cy="{h - w * 0.35}" r="{w * 0.32}" fill="{end_color}" '
                 f'stroke="{COCOA}" stroke-width="2.5"/>\n')
    return body


# ---------------------------------------------------------------- puzzle 9: the giant

def level109():
    L = 109
    bg = art(L, "gym", 720, 1280, f"""  <rect width="720" height="1280" fill="{CREAM}"/>
  <rect y="0" width="720" height="130" fill="{SAND}"/>
  <rect x="70" y="250" width="220" height="170" rx="14" fill="{SKY}" stroke="{BROWN}" stroke-width="8"/>
  <path d="M180 250 V420 M70 335 H290" stroke="{BROWN}" stroke-width="6"/>
  <rect x="430" y="240" width="200" height="120" rx="10" fill="{PAPER}" stroke="{BROWN}" stroke-width="5"/>
  <path d="M470 300 H590 M470 300 m0 -22 v44 M590 300 m0 -22 v44" stroke="{DEEP_ORANGE}" stroke-width="12" stroke-linecap="round"/>
  <rect y="820" width="720" height="460" fill="{SAND}"/>
  <path d="M0 820 H720" stroke="{BROWN}" stroke-width="6"/>
  <path d="M0 960 H720 M0 1110 H720 M120 820 L60 1280 M360 820 V1280 M600 820 L660 1280" stroke="{GREY}" stroke-width="3"/>
""")
    # The giant's parts: green, big, calm.
    torso = art(L, "giant_torso", 170, 190, f"""  <path d="M20 30 Q85 -6 150 30 L160 150 Q85 170 10 150 Z" fill="{SAGE}" stroke="{COCOA}" stroke-width="4"/>
  <path d="M50 70 Q85 90 120 70 M60 112 Q85 122 110 112" stroke="{LEAF}" stroke-width="5" fill="none" stroke-linecap="round"/>
  <path d="M10 142 Q85 164 160 142 L162 186 L8 186 Z" fill="{NAVY}" stroke="{COCOA}" stroke-width="4"/>
""")
    head = art(L, "giant_head", 120, 120, f"""  <path d="M18 52 Q14 8 60 8 Q106 8 102 52 L100 92 Q60 118 20 92 Z" fill="{SAGE}" stroke="{COCOA}" stroke-width="4"/>
  <path d="M22 30 Q40 4 60 10 Q84 2 98 30 Q78 22 60 24 Q40 20 22 30 Z" fill="{COCOA}"/>
  <path d="M34 48 H54 M66 48 H86" stroke="{COCOA}" stroke-width="5" stroke-linecap="round"/>
{eyes(60, 60, 32, 5)}  <path d="M44 86 Q60 94 76 86" stroke="{COCOA}" stroke-width="4" fill="none" stroke-linecap="round"/>
""")
    arm = art(L, "giant_arm", 60, 170, limb(60, 170, SAGE, SAGE, end="hand"))
    leg = art(L, "giant_leg", 64, 150, limb(64, 150, NAVY, COCOA))
    strongman = art(L, "strongman", 230, 330, f"""  <rect x="88" y="220" width="22" height="96" rx="10" fill="{BROWN}" stroke="{COCOA}" stroke-width="3"/>
  <rect x="122" y="220" width="22" height="96" rx="10" fill="{BROWN}" stroke="{COCOA}" stroke-width="3"/>
  <ellipse cx="100" cy="318" rx="20" ry="9" fill="{COCOA}"/>
  <ellipse cx="136" cy="318" rx="20" ry="9" fill="{COCOA}"/>
  <path d="M70 110 Q116 86 162 110 L154 226 Q116 236 78 226 Z" fill="{BLUSH}" stroke="{COCOA}" stroke-width="4"/>
  <path d="M78 196 H154 V232 H78 Z" fill="{ROSE}" stroke="{COCOA}" stroke-width="3"/>
  <path d="M72 118 Q30 120 28 70" stroke="{BLUSH}" stroke-width="26" fill="none" stroke-linecap="round"/>
  <path d="M160 118 Q202 120 204 70" stroke="{BLUSH}" stroke-width="26" fill="none" stroke-linecap="round"/>
  <rect x="6" y="40" width="46" height="16" rx="6" fill="{STONE}"/><rect x="6" y="28" width="14" height="40" rx="4" fill="{NAVY}"/><rect x="38" y="28" width="14" height="40" rx="4" fill="{NAVY}"/>
  <rect x="180" y="40" width="46" height="16" rx="6" fill="{STONE}"/><rect x="180" y="28" width="14" height="40" rx="4" fill="{NAVY}"/><rect x="212" y="28" width="14" height="40" rx="4" fill="{NAVY}"/>
  <circle cx="116" cy="62" r="40" fill="{BLUSH}" stroke="{COCOA}" stroke-width="4"/>
  <path d="M80 50 Q116 14 152 50 Q130 36 116 40 Q100 36 80 50 Z" fill="{RUST}"/>
{eyes(116, 62, 26, 5)}  <path d="M100 84 Q116 78 132 84" stroke="{COCOA}" stroke-width="4" fill="none" stroke-linecap="round"/>
  <path d="M158 40 q6 12 0 18 q-6 -6 0 -18 Z" fill="{SKY}"/>
""")
    kid = art(L, "kid", 140, 220, f"""  <rect x="44" y="150" width="20" height="60" rx="8" fill="{NAVY}"/><rect x="76" y="150" width="20" height="60" rx="8" fill="{NAVY}"/>
  <ellipse cx="54" cy="212" rx="16" ry="7" fill="{COCOA}"/><ellipse cx="86" cy="212" rx="16" ry="7" fill="{COCOA}"/>
  <path d="M36 96 Q70 80 104 96 L100 158 H40 Z" fill="{BUTTER}" stroke="{COCOA}" stroke-width="3"/>
  <path d="M38 100 Q18 120 24 146 M102 100 Q122 120 116 146" stroke="{CREAM}" stroke-width="14" fill="none" stroke-linecap="round"/>
  <circle cx="70" cy="56" r="36" fill="{CREAM}" stroke="{COCOA}" stroke-width="3.5"/>
  <path d="M36 48 Q50 14 90 22 Q108 30 106 50 Q88 36 70 40 Q52 36 36 48 Z" fill="{BROWN}"/>
{eyes(70, 60, 24, 4.5)}  <ellipse cx="70" cy="80" rx="7" ry="5" fill="{ROSE}"/>
""")
    cat = art(L, "cat", 170, 140, f"""  <path d="M140 70 Q172 40 150 14" stroke="{ORANGE}" stroke-width="14" fill="none" stroke-linecap="round"/>
  <ellipse cx="98" cy="92" rx="52" ry="36" fill="{ORANGE}" stroke="{COCOA}" stroke-width="3.5"/>
  <path d="M80 64 Q96 58 112 66 M76 84 Q96 78 116 86" stroke="{DEEP_ORANGE}" stroke-width="5" fill="none" stroke-linecap="round"/>
  <rect x="62" y="112" width="16" height="24" rx="7" fill="{ORANGE}" stroke="{COCOA}" stroke-width="3"/>
  <rect x="116" y="112" width="16" height="24" rx="7" fill="{ORANGE}" stroke="{COCOA}" stroke-width="3"/>
  <path d="M18 34 L26 6 L44 26 Z M56 26 L74 6 L80 34 Z" fill="{ORANGE}" stroke="{COCOA}" stroke-width="3" stroke-linejoin="round"/>
  <circle cx="48" cy="52" r="32" fill="{ORANGE}" stroke="{COCOA}" stroke-width="3.5"/>
{eyes(48, 50, 22, 4)}  <path d="M44 62 L52 62 L48 67 Z" fill="{ROSE}"/>
""")
    box = art(L, "box", 220, 180, f"""  <rect x="6" y="20" width="208" height="154" rx="8" fill="{BROWN}" stroke="{COCOA}" stroke-width="5"/>
  <path d="M6 20 L214 174 M214 20 L6 174" stroke="{COCOA}" stroke-width="8"/>
  <rect x="6" y="20" width="208" height="22" fill="{COCOA}"/>
  <rect x="6" y="152" width="208" height="22" fill="{COCOA}"/>
  <circle cx="110" cy="97" r="36" fill="{STONE}" stroke="{NAVY}" stroke-width="5"/>
  <path d="M94 72 Q110 46 126 72" stroke="{NAVY}" stroke-width="8" fill="none"/>
  <path d="M96 108 H124 M100 96 H120" stroke="{PAPER}" stroke-width="6" stroke-linecap="round"/>
""")
    run = 0.5
    giant = node("Giant", (150, -170), (230, 420), [
        image(color="#FFFFFF00", ray=True), tap("ClickHulk", False),
        {"type": "UIPuppet", "animationName": "Idle"}], [
        picture("LegBack", (-34, -58), (64, 150), leg, pivot=(0.5, 1), comps=[animator([
            state("Idle", 2, rotation=[[0, 0]]),
            state("Run", run, rotation=swing(30, run, 1))])]),
        picture("ArmBack", (-78, 100), (60, 170), arm, pivot=(0.5, 0.92), comps=[animator([
            state("Idle", 2, rotation=[[0, -6], [1, -2], [2, -6]]),
            state("Run", run, rotation=swing(40, run, 0))])]),
        picture("Torso", (0, 22), (170, 190), torso, comps=[animator([
            state("Idle", 2, position=[[0, 0, 0], [1, 0, 4], [2, 0, 0]]),
            state("Run", run, position=[[0, 0, 0], [run / 2, 0, 8], [run, 0, 0]])])]),
        picture("Head", (0, 160), (120, 120), head, comps=[animator([
            state("Idle", 2, position=[[0, 0, 0], [1, 0, 5], [2, 0, 0]]),
            state("Run", run, position=[[0, 0, 0], [run / 2, 0, 10], [run, 0, 0]])])]),
        picture("LegFront", (34, -58), (64, 150), leg, pivot=(0.5, 1), comps=[animator([
            state("Idle", 2, rotation=[[0, 0]]),
            state("Run", run, rotation=swing(30, run, 0))])]),
        picture("ArmFront", (78, 100), (60, 170), arm, pivot=(0.5, 0.92), comps=[animator([
            state("Idle", 2, rotation=[[0, 6], [1, 2], [2, 6]]),
            state("Run", run, rotation=swing(40, run, 1))])]),
    ], pivot=(0.5, 0))
    stage = node("Stage", (0, 0), (720, 1280), [], [
        giant,
        picture("Strongman", (-170, -120), (230, 330), strongman, ray=True,
                comps=[tap("ClickFail")]),
        picture("Kid", (60, -250), (140, 220), kid, ray=True, comps=[tap("ClickFail")]),
        picture("Kitty", (230, -290), (170, 140), cat, ray=True, comps=[tap("ClickFail")]),
        picture("HeavyBox", (-60, -340), (220, 180), box, ray=True, comps=[tap("ClickFail")]),
    ])
    tree = level_root(L, {"type": "Level11Controller_", "hulk": {"ref": "Stage/Giant"},
                          "timeSetLastSibling": 0.5},
                      [picture("Backdrop", (0, 0), (720, 1280), bg), stage])
    save_template(L, tree)


# ---------------------------------------------------------------- puzzle 10: the fish tank

def fish_svg(body, fin, flip=False):
    g = f'<g transform="translate(120 0) scale(-1 1)">' if flip else "<g>"
    return f"""  {g}
  <path d="M88 40 L118 16 L114 40 L118 64 Z" fill="{fin}" stroke="{COCOA}" stroke-width="3" stroke-linejoin="round"/>
  <ellipse cx="54" cy="40" rx="42" ry="28" fill="{body}" stroke="{COCOA}" stroke-width="3.5"/>
  <path d="M50 14 Q62 4 74 16" fill="{fin}" stroke="{COCOA}" stroke-width="3"/>
  <path d="M66 22 Q74 40 66 58" stroke="{fin}" stroke-width="4" fill="none"/>
  <circle cx="30" cy="34" r="6" fill="{PAPER}" stroke="{COCOA}" stroke-width="2"/>
  <circle cx="29" cy="34" r="3" fill="{COCOA}"/>
  <path d="M14 46 Q20 50 26 48" stroke="{COCOA}" stroke-width="2.5" fill="none" stroke-linecap="round"/>
  </g>
"""


def level110():
    L = 110
    bg = art(L, "room", 720, 1280, f"""  <rect width="720" height="1280" fill="{CREAM}"/>
  <rect y="1080" width="720" height="200" fill="{SAND}"/>
  <rect x="20" y="252" width="680" height="656" rx="26" fill="{BROWN}"/>
""")
    tank = art(L, "tank", 640, 660, f"""  <rect x="4" y="4" width="632" height="652" rx="20" fill="{SKY}" stroke="{NAVY}" stroke-width="8"/>
  <rect x="4" y="4" width="632" height="60" rx="20" fill="{PAPER}" opacity="0.5"/>
  <path d="M8 560 Q120 520 240 556 T480 550 T632 548 V650 H8 Z" fill="{SAND}"/>
  <path d="M60 560 Q40 470 70 400 Q90 470 76 560 Z M90 560 Q100 480 130 440 Q120 500 104 560 Z" fill="{LEAF}"/>
  <path d="M540 556 Q520 440 560 360 Q580 450 556 556 Z M570 556 Q590 470 612 430 Q604 500 584 556 Z" fill="{SAGE}"/>
  <circle cx="300" cy="570" r="22" fill="{STONE}"/><circle cx="330" cy="586" r="14" fill="{GREY}"/>
  <circle cx="200" cy="200" r="8" fill="none" stroke="{PAPER}" stroke-width="3"/>
  <circle cx="214" cy="160" r="5" fill="none" stroke="{PAPER}" stroke-width="3"/>
  <circle cx="480" cy="260" r="7" fill="none" stroke="{PAPER}" stroke-width="3"/>
""")
    glass = art(L, "glass", 640, 660, f"""  <path d="M40 90 L90 40 M40 150 L150 40" stroke="{PAPER}" stroke-width="10" opacity="0.55" stroke-linecap="round"/>
""")
    fishes = [fish_svg(ORANGE, DEEP_ORANGE), fish_svg(BUTTER, ORANGE, True),
              fish_svg(ROSE, BLUSH), fish_svg(DEEP_SKY, NAVY, True)]
    fish = [art(L, f"fish_{i}", 120, 80, f) for i, f in enumerate(fishes)]
    suit = art(L, "diving_suit", 220, 320, f"""  <rect x="60" y="222" width="38" height="84" rx="14" fill="{ORANGE}" stroke="{COCOA}" stroke-width="3.5"/>
  <rect x="122" y="222" width="38" height="84" rx="14" fill="{ORANGE}" stroke="{COCOA}" stroke-width="3.5"/>
  <ellipse cx="76" cy="306" rx="28" ry="12" fill="{NAVY}"/><ellipse cx="144" cy="306" rx="28" ry="12" fill="{NAVY}"/>
  <path d="M40 126 Q110 100 180 126 L172 236 Q110 250 48 236 Z" fill="{ORANGE}" stroke="{COCOA}" stroke-width="4"/>
  <path d="M44 134 Q10 170 26 220 M176 134 Q210 170 194 220" stroke="{ORANGE}" stroke-width="30" fill="none" stroke-linecap="round"/>
  <circle cx="26" cy="222" r="18" fill="{STONE}" stroke="{COCOA}" stroke-width="3"/><circle cx="194" cy="222" r="18" fill="{STONE}" stroke="{COCOA}" stroke-width="3"/>
  <rect x="70" y="168" width="80" height="16" rx="6" fill="{RUST}"/>
  <circle cx="110" cy="72" r="66" fill="{BUTTER}" stroke="{COCOA}" stroke-width="5"/>
  <circle cx="110" cy="76" r="40" fill="{DEEP_SKY}" stroke="{COCOA}" stroke-width="5"/>
  <path d="M90 60 Q100 50 112 52" stroke="{PAPER}" stroke-width="6" fill="none" stroke-linecap="round"/>
  <circle cx="54" cy="76" r="9" fill="{STONE}"/><circle cx="166" cy="76" r="9" fill="{STONE}"/>
  <rect x="96" y="0" width="28" height="14" rx="4" fill="{STONE}" stroke="{COCOA}" stroke-width="3"/>
""")
    tube = art(L, "air_tube", 70, 200, f"""  <rect x="4" y="0" width="62" height="36" rx="8" fill="{STONE}" stroke="{COCOA}" stroke-width="4"/>
  <path d="M35 34 Q20 90 40 130 Q54 160 35 196" stroke="{NAVY}" stroke-width="12" fill="none" stroke-linecap="round"/>
  <path d="M35 34 Q20 90 40 130 Q54 160 35 196" stroke="{DEEP_SKY}" stroke-width="5" fill="none" stroke-linecap="round" stroke-dasharray="6 8"/>
""")
    # Five fish in plain sight, three behind the suit: eight in all.
    spots = [(-220, 250, 0), (-60, 210, 1), (-210, 40, 2), (-120, -150, 3), (200, -200, 1),
             (120, 120, 2), (150, 20, 0), (110, -80, 3)]
    swim = [state("Swim", 3, position=[[0, 0, 0], [1.5, 14, 6], [3, 0, 0]])]
    fish_nodes = [picture(f"Fish{i}", (x, y), (120, 80), fish[k], comps=[animator(swim, "Swim")])
                  for i, (x, y, k) in enumerate(spots)]
    # The tank and the entry sit as high as the question allows, so the entry's buttons stay
    # clear of the HUD's buttons under them.
    tank_node = picture("Tank", (0, 130), (640, 600), tank, children=fish_nodes + [
        picture("Tube", (130, 230), (70, 200), tube),
        picture("Suit", (130, -20), (220, 320), suit, ray=True,
                comps=[{"type": "VLFreeDragObject"}, {"type": "HoldObject"}]),
        picture("Glass", (0, 0), (640, 600), glass),
    ])
    entry = number_buttons(-300, lambda a: [tap("Click" + a, False)])
    tree = level_root(L, {"type": "Level16Controller_", "deltaDistance": 300,
                          "textNumber": {"ref": "NumberEntry/Field/Digits"},
                          "suit": {"ref": "Tank/Suit"}, "tube": {"ref": "Tank/Tube"},
                          "offset": [0, 40, 0], "time": 1.6},
                      [picture("Backdrop", (0, 0), (720, 1280), bg), tank_node, entry])
    save_template(L, tree)


# ---------------------------------------------------------------- puzzle 11: the capybara

def capybara(closed, color):
    return f"""  <ellipse cx="120" cy="110" rx="98" ry="62" fill="{color}" stroke="{COCOA}" stroke-width="4"/>
  <rect x="52" y="150" width="26" height="34" rx="10" fill="{color}" stroke="{COCOA}" stroke-width="3"/>
  <rect x="160" y="150" width="26" height="34" rx="10" fill="{color}" stroke="{COCOA}" stroke-width="3"/>
  <path d="M28 84 Q20 40 62 34 Q96 30 100 70 L96 120 Q50 130 28 110 Z" fill="{color}" stroke="{COCOA}" stroke-width="4"/>
  <ellipse cx="60" cy="34" rx="12" ry="9" fill="{color}" stroke="{COCOA}" stroke-width="3"/>
  <rect x="18" y="78" width="40" height="36" rx="16" fill="{BROWN}" stroke="{COCOA}" stroke-width="3"/>
  <ellipse cx="28" cy="90" rx="4" ry="3" fill="{COCOA}"/><ellipse cx="44" cy="90" rx="4" ry="3" fill="{COCOA}"/>
{eyes(72, 66, 1, 5, closed=closed) if closed else eyes(72, 64, 1, 6)}"""


def level111():
    L = 111
    bg = art(L, "snowy_sky", 720, 1280, f"""  <rect width="720" height="1280" fill="{SKY}"/>
  <path d="M0 860 Q180 800 360 840 T720 820 V1280 H0 Z" fill="{PAPER}"/>
  <path d="M0 960 Q200 920 400 950 T720 940" stroke="{SAND}" stroke-width="6" fill="none"/>
  <path d="M80 860 L130 720 L180 860 Z M560 840 L620 690 L680 840 Z" fill="{LEAF}"/>
  <path d="M106 790 L130 720 L154 790 Q130 780 106 790 Z M590 760 L620 690 L650 760 Q620 750 590 760 Z" fill="{PAPER}"/>
""")
    sun = art(L, "sun", 220, 220, f"""  <circle cx="110" cy="110" r="80" fill="{BUTTER}" stroke="{DEEP_ORANGE}" stroke-width="6"/>
  <path d="M110 6 V22 M110 198 V214 M6 110 H22 M198 110 H214 M36 36 L48 48 M172 172 L184 184 M36 184 L48 172 M172 48 L184 36" stroke="{ORANGE}" stroke-width="10" stroke-linecap="round"/>
{eyes(110, 100, 40, 6)}  <path d="M90 128 Q110 144 130 128" stroke="{COCOA}" stroke-width="5" fill="none" stroke-linecap="round"/>
""")
    light = art(L, "sunlight", 700, 1300, f"""  <path d="M350 650 L40 1300 H660 Z" fill="{BUTTER}" opacity="0.35"/>
  <circle cx="350" cy="650" r="150" fill="{BUTTER}" opacity="0.4"/>
""")
    cloud = art(L, "cloud", 280, 160, f"""  <path d="M40 130 Q4 126 10 94 Q16 62 54 70 Q60 24 108 28 Q140 4 176 30 Q226 20 232 66 Q276 70 270 108 Q266 136 230 132 Z" fill="{PAPER}" stroke="{GREY}" stroke-width="5" stroke-linejoin="round"/>
  <path d="M70 100 Q110 110 150 98" stroke="{CREAM}" stroke-width="8" fill="none" stroke-linecap="round"/>
""")
    ice = art(L, "ice", 320, 260, f"""  <path d="M20 40 L70 8 L250 14 L304 52 L296 228 L240 254 L60 250 L14 214 Z" fill="{SKY}" opacity="0.72" stroke="{DEEP_SKY}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M60 40 L110 30 M240 60 L280 90 M50 200 L80 230" stroke="{PAPER}" stroke-width="8" stroke-linecap="round"/>
""")
    puddle = art(L, "puddle", 360, 80, f"""  <ellipse cx="180" cy="40" rx="174" ry="34" fill="{DEEP_SKY}" opacity="0.8"/>
  <ellipse cx="140" cy="32" rx="60" ry="8" fill="{PAPER}" opacity="0.6"/>
""")
    sleep = art(L, "capybara_sleep", 240, 190, capybara(True, GREY))
    awake = art(L, "capybara_awake", 240, 190, capybara(False, BROWN) + f"""  <path d="M44 112 Q60 124 78 114" stroke="{COCOA}" stroke-width="4" fill="none" stroke-linecap="round"/>
""")
    ground_y = -250
    children = [
        picture("Backdrop", (0, 0), (720, 1280), bg),
        picture("Sunbeam", (0, 250), (700, 1300), light, active=False),
        picture("Sun", (0, 250), (220, 220), sun),
        picture("Puddle", (0, ground_y - 90), (360, 80), puddle, scale=(0, 0)),
        picture("CapybaraSleep", (0, ground_y), (240, 190), sleep),
        picture("CapybaraAwake", (0, ground_y), (240, 190), awake, active=False),
        picture("Ice", (0, ground_y + 10), (320, 260), ice),
        picture("Cloud1", (-70, 270), (280, 160), cloud, ray=True,
                comps=[{"type": "VLFreeDragObject"}]),
        picture("Cloud2", (80, 220), (280, 160), cloud, ray=True,
                comps=[{"type": "VLFreeDragObject"}]),
    ]
    tree = level_root(L, {"type": "Level17Controller_", "deltaDistance": 200,
                          "sun": {"ref": "Sun"}, "waterIce": {"ref": "Puddle"},
                          "ice": {"ref": "Ice"}, "capwakeup": {"ref": "CapybaraAwake"},
                          "capsleep": {"ref": "CapybaraSleep"}, "cloud1": {"ref": "Cloud1"},
                          "cloud2": {"ref": "Cloud2"}, "sunlight": {"ref": "Sunbeam"}},
                      children)
    save_template(L, tree)


# ---------------------------------------------------------------- puzzle 12: the cows

def cow(body, spots, face, extra):
    return f"""  <rect x="52" y="150" width="28" height="70" rx="10" fill="{body}" stroke="{COCOA}" stroke-width="3"/>
  <rect x="180" y="150" width="28" height="70" rx="10" fill="{body}" stroke="{COCOA}" stroke-width="3"/>
  <rect x="52" y="206" width="28" height="16" rx="4" fill="{COCOA}"/><rect x="180" y="206" width="28" height="16" rx="4" fill="{COCOA}"/>
  <ellipse cx="140" cy="128" rx="110" ry="62" fill="{body}" stroke="{COCOA}" stroke-width="4"/>
  <path d="M248 120 Q268 150 256 180" stroke="{COCOA}" stroke-width="5" fill="none" stroke-linecap="round"/>
{spots}{extra}  <ellipse cx="44" cy="80" rx="44" ry="50" fill="{body}" stroke="{COCOA}" stroke-width="4"/>
  <ellipse cx="44" cy="112" rx="34" ry="22" fill="{BLUSH}" stroke="{COCOA}" stroke-width="3"/>
  <ellipse cx="32" cy="112" rx="5" ry="4" fill="{COCOA}"/><ellipse cx="56" cy="112" rx="5" ry="4" fill="{COCOA}"/>
  <ellipse cx="2" cy="50" rx="16" ry="9" fill="{body}" stroke="{COCOA}" stroke-width="3"/>
  <ellipse cx="86" cy="50" rx="16" ry="9" fill="{body}" stroke="{COCOA}" stroke-width="3"/>
{face}"""


def happy_face(x, y):
    return eyes(x, y, 28, 5) + (f'  <path d="M{x - 12} {y + 52} Q{x} {y + 60} {x + 12} {y + 52}" '
                                f'stroke="{COCOA}" stroke-width="3" fill="none"/>\n')


def crying_face(x, y):
    return (eyes(x, y, 28, 5, closed=True) +
            f'  <path d="M{x - 16} {y + 6} q-4 14 0 22 q4 -8 0 -22 Z M{x + 16} {y + 6} q-4 14 0 22 '
            f'q4 -8 0 -22 Z" fill="{SKY}"/>\n')


def level112():
    L = 112
    bg = art(L, "farm", 720, 1280, f"""  <rect width="720" height="1280" fill="{SKY}"/>
  <path d="M0 620 Q200 560 380 600 T720 580 V1280 H0 Z" fill="{SAGE}"/>
  <rect x="470" y="380" width="200" height="230" fill="{RUST}" stroke="{COCOA}" stroke-width="6"/>
  <path d="M450 390 L570 300 L690 390 Z" fill="{DEEP_ORANGE}" stroke="{COCOA}" stroke-width="6" stroke-linejoin="round"/>
  <rect x="535" y="480" width="70" height="130" fill="{PAPER}" stroke="{COCOA}" stroke-width="5"/>
  <path d="M535 480 L605 610 M605 480 L535 610" stroke="{COCOA}" stroke-width="4"/>
  <path d="M0 700 H720 M0 740 H720" stroke="{BROWN}" stroke-width="8"/>
  <path d="M40 680 V760 M200 680 V760 M360 680 V760 M520 680 V760 M680 680 V760" stroke="{BROWN}" stroke-width="10"/>
""")
    bull_spots = f'  <path d="M150 80 Q190 70 196 110 Q170 130 146 112 Z" fill="{COCOA}"/>\n'
    horns = (f'  <path d="M14 40 Q0 10 16 0 Q18 20 30 34 Z M74 40 Q88 10 72 0 Q70 20 58 34 Z" '
             f'fill="{CREAM}" stroke="{COCOA}" stroke-width="3"/>\n')
    ring = f'  <circle cx="44" cy="130" r="9" fill="none" stroke="{BUTTER}" stroke-width="4"/>\n'
    bull_happy = art(L, "bull_happy", 280, 230,
                     cow(BROWN, bull_spots, horns + happy_face(44, 72) + ring, ""))
    bull_cry = art(L, "bull_cry", 280, 230,
                   cow(BROWN, bull_spots, horns + crying_face(44, 72) + ring, ""))
    cow_spots = (f'  <path d="M120 80 Q160 70 170 104 Q140 126 116 108 Z" fill="{COCOA}"/>\n'
                 f'  <ellipse cx="206" cy="136" rx="20" ry="16" fill="{COCOA}"/>\n')
    udder = (f'  <ellipse cx="150" cy="186" rx="30" ry="16" fill="{BLUSH}" stroke="{COCOA}" '
             f'stroke-width="3"/>\n')
    bell = f'  <path d="M34 136 H54 L58 156 H30 Z" fill="{BUTTER}" stroke="{COCOA}" stroke-width="3"/>\n'
    cow_sad = art(L, "cow_sad", 280, 230, cow(CREAM, cow_spots, crying_face(44, 72) + bell, udder))
    cow_happy = art(L, "cow_happy", 280, 230, cow(CREAM, cow_spots, happy_face(44, 72) + bell, udder))
    calf = art(L, "calf", 160, 130, f"""  <rect x="34" y="80" width="16" height="44" rx="6" fill="{CREAM}" stroke="{COCOA}" stroke-width="3"/>
  <rect x="110" y="80" width="16" height="44" rx="6" fill="{CREAM}" stroke="{COCOA}" stroke-width="3"/>
  <ellipse cx="86" cy="74" rx="62" ry="34" fill="{CREAM}" stroke="{COCOA}" stroke-width="3.5"/>
  <ellipse cx="100" cy="64" rx="18" ry="12" fill="{COCOA}"/>
  <ellipse cx="30" cy="50" rx="28" ry="30" fill="{CREAM}" stroke="{COCOA}" stroke-width="3.5"/>
  <ellipse cx="26" cy="68" rx="20" ry="12" fill="{BLUSH}"/>
{eyes(30, 42, 18, 3.5)}""")
    milk = art(L, "milk", 100, 160, f"""  <rect x="30" y="2" width="40" height="22" rx="6" fill="{DEEP_SKY}" stroke="{COCOA}" stroke-width="3"/>
  <path d="M32 24 H68 L86 58 V148 Q86 156 78 156 H22 Q14 156 14 148 V58 Z" fill="{PAPER}" stroke="{COCOA}" stroke-width="4" stroke-linejoin="round"/>
  <rect x="14" y="84" width="72" height="40" fill="{SKY}"/>
  <path d="M40 104 Q50 92 60 104" stroke="{PAPER}" stroke-width="5" fill="none" stroke-linecap="round"/>
""")
    drink = [state("Drink", 0.6, rotation=[[0, 0], [0.3, -6], [0.6, 0]],
                   position=[[0, 0, 0], [0.3, 0, 6], [0.6, 0, 0]])]
    children = [
        picture("Backdrop", (0, 0), (720, 1280), bg),
        node("Bull", (-170, -30), (280, 230), [], [
            picture("BullHappy", (0, 0), (280, 230), bull_happy),
            picture("BullCry", (0, 0), (280, 230), bull_cry, active=False),
        ]),
        node("Cow", (170, -130), (280, 230), [], [
            picture("CowSad", (0, 0), (280, 230), cow_sad),
            picture("CowHappy", (0, 0), (280, 230), cow_happy, active=False),
        ]),
        picture("Calf1", (90, -330), (160, 130), calf, comps=[animator(drink, "Drink")]),
        picture("Calf2", (250, -320), (160, 130), calf, comps=[animator(drink, "Drink")]),
        picture("Milk", (-40, 240), (100, 160), milk, ray=True, comps=[{"type": "VLDragObject"}]),
    ]
    tree = level_root(L, {"type": "Level21Controller", "deltaDistance": 130,
                          "milk": {"ref": "Milk"}, "target": {"ref": "Cow"},
                          "cowMaleCry": {"ref": "Bull/BullCry"},
                          "cowMaleHappy": {"ref": "Bull/BullHappy"},
                          "cowFemaleCry": {"ref": "Cow/CowSad"},
                          "cowFemaleHappy": {"ref": "Cow/CowHappy"},
                          "cowChild": [{"ref": "Calf1"}, {"ref": "Calf2"}]},
                      children)
    save_template(L, tree)


# ---------------------------------------------------------------- puzzle 13: the race

def runner_parts(L, who, skin, shirt, pants, hair_svg, extra=""):
    head = art(L, f"{who}_head", 90, 90, f"""  <circle cx="45" cy="48" r="34" fill="{skin}" stroke="{COCOA}" stroke-width="3.5"/>
{hair_svg}{eyes(52, 48, 22, 4)}  <path d="M44 66 Q52 72 60 66" stroke="{COCOA}" stroke-width="3" fill="none" stroke-linecap="round"/>
  <ellipse cx="68" cy="60" rx="6" ry="4" fill="{BLUSH}"/>
{extra}""")
    torso = art(L, f"{who}_torso", 80, 90, f"""  <path d="M14 10 Q40 0 66 10 L70 84 H10 Z" fill="{shirt}" stroke="{COCOA}" stroke-width="3.5" stroke-linejoin="round"/>
  <path d="M10 70 H70 V88 H10 Z" fill="{pants}" stroke="{COCOA}" stroke-width="3"/>
""")
    arm = art(L, f"{who}_arm", 26, 70, limb(26, 70, shirt, skin, end="hand"))
    leg = art(L, f"{who}_leg", 30, 80, limb(30, 80, pants, COCOA))
    return head, torso, arm, leg


def runner(name, pos, parts, period):
    head, torso, arm, leg = parts

    def run(amount, phase):
        return [state("Run", period, rotation=swing(amount, period, phase))]

    bob = [state("Run", period, position=[[0, 0, 0], [period / 2, 0, 6], [period, 0, 0]])]
    return node(name, pos, (130, 210), [
        image(color="#FFFFFF00", ray=True), {"type": "HoldObject"},
        {"type": "UIPuppet", "animationName": "Run"}], [
        picture("LegBack", (-12, -40), (30, 80), leg, pivot=(0.5, 1), comps=[animator(run(32, 1))]),
        picture("ArmBack", (-4, 26), (26, 70), arm, pivot=(0.5, 0.9), comps=[animator(run(40, 0))]),
        picture("Torso", (0, -6), (80, 90), torso, comps=[animator(bob)]),
        picture("Head", (6, 66), (90, 90), head, comps=[animator(bob)]),
        picture("LegFront", (12, -40), (30, 80), leg, pivot=(0.5, 1), comps=[animator(run(32, 0))]),
        picture("ArmFront", (4, 26), (26, 70), arm, pivot=(0.5, 0.9), comps=[animator(run(40, 1))]),
    ])


def level113():
    L = 113
    lanes = {"Boy": 200, "Girl": 0, "Granny": -200}
    start_x, finish_x = -250, 250
    bg = art(L, "track", 720, 1280, f"""  <rect width="720" height="1280" fill="{SAGE}"/>
  <rect x="0" y="300" width="720" height="640" fill="{RUST}"/>
  <path d="M0 300 H720 M0 513 H720 M0 726 H720 M0 940 H720" stroke="{PAPER}" stroke-width="8"/>
  <path d="M{360 + start_x - 40} 300 V940" stroke="{PAPER}" stroke-width="6" stroke-dasharray="20 14"/>
  <g fill="{PAPER}">{"".join(f'<rect x="{360 + finish_x + 30 + (i % 2) * 18}" y="{300 + i * 18}" width="18" height="18"/>' for i in range(36))}</g>
  <g fill="{NAVY}">{"".join(f'<rect x="{360 + finish_x + 30 + ((i + 1) % 2) * 18}" y="{300 + i * 18}" width="18" height="18"/>' for i in range(36))}</g>
  <rect x="0" y="960" width="720" height="320" fill="{LEAF}"/>
""")
    boy = runner_parts(L, "boy", CREAM, DEEP_SKY, NAVY, f"""  <path d="M12 40 Q18 8 52 10 Q78 12 80 36 Q60 26 44 30 Q26 26 12 40 Z" fill="{BROWN}"/>
""")
    girl = runner_parts(L, "girl", CREAM, ROSE, DEEP_ORANGE, f"""  <path d="M10 46 Q12 8 50 10 Q80 12 80 40 Q60 24 42 28 Q24 28 10 46 Z" fill="{RUST}"/>
  <path d="M14 30 Q-6 44 4 70 Q14 54 20 40 Z" fill="{RUST}"/>
""")
    granny = runner_parts(L, "granny", CREAM, SAGE, BROWN, f"""  <path d="M12 44 Q14 12 48 12 Q78 12 80 40 Q62 28 44 30 Q26 30 12 44 Z" fill="{GREY}"/>
  <circle cx="22" cy="18" r="14" fill="{GREY}" stroke="{STONE}" stroke-width="3"/>
""", extra=f"""  <circle cx="41" cy="48" r="9" fill="none" stroke="{NAVY}" stroke-width="3"/>
  <circle cx="63" cy="48" r="9" fill="none" stroke="{NAVY}" stroke-width="3"/>
  <path d="M50 48 H54" stroke="{NAVY}" stroke-width="3"/>
""")
    track = node("Track", (0, 0), (720, 640), [], [
        runner("Boy", (start_x, lanes["Boy"]), boy, 0.32),
        runner("Girl", (start_x, lanes["Girl"]), girl, 0.36),
        runner("Granny", (start_x, lanes["Granny"]), granny, 0.6),
        node("FinishBoy", (finish_x, lanes["Boy"]), (130, 210)),
        node("FinishGirl", (finish_x, lanes["Girl"]), (130, 210)),
        node("FinishGranny", (finish_x, lanes["Granny"]), (130, 210)),
    ])
    start = node("ButtonRun", (0, -380), (300, 100), [image(color=ORANGE + "FF", ray=True),
                                                     tap("StartRun", False)], [
        node("Label", (0, 0), (300, 100), text("vl_start_race", 52, "#FFFFFFFF", "vl_start_race")),
    ])
    tree = level_root(L, {"type": "Level20Controller_", "deltaDistance": 6,
                          "boy": {"ref": "Track/Boy"}, "girl": {"ref": "Track/Girl"},
                          "granny": {"ref": "Track/Granny"},
                          "speedBoy": 100, "speedGirl": 90, "speedGranny": 65,
                          "buttonRun": {"ref": "ButtonRun"}, "road": {"ref": "Track"},
                          "destinationBoy": {"ref": "Track/FinishBoy"},
                          "destinationGirl": {"ref": "Track/FinishGirl"},
                          "destinationGranny": {"ref": "Track/FinishGranny"},
                          "rootBoy": {"ref": "Track/Boy"}, "rootGirl": {"ref": "Track/Girl"},
                          "rootGranny": {"ref": "Track/Granny"},
                          "boyHold": {"ref": "Track/Boy"}, "girlHold": {"ref": "Track/Girl"}},
                      [picture("Backdrop", (0, 0), (720, 1280), bg), track, start])
    save_template(L, tree)


# ---------------------------------------------------------------- puzzle 14: the night sky

# All clear of the number entry under them, on every phone shape.
STARS = [(-2.6, 3.0), (-0.9, 2.3), (1.7, 3.3), (2.7, 1.2), (-2.2, 0.4), (0.6, -0.4),
         (-0.9, -1.0)]


def level114():
    L = 114
    sky = art(L, "night_sky", 720, 1280, f"""  <rect width="720" height="1280" fill="{NAVY}"/>
  <path d="M0 1000 Q160 900 330 960 T720 930 V1280 H0 Z" fill="{LEAF}"/>
  <path d="M0 1080 Q220 1010 420 1060 T720 1050 V1280 H0 Z" fill="{SAGE}"/>
  <rect x="520" y="900" width="90" height="80" fill="{BROWN}"/>
  <path d="M505 905 L565 850 L625 905 Z" fill="{RUST}"/>
  <rect x="552" y="930" width="26" height="26" fill="{BUTTER}"/>
""")
    star = art(L, "star", 100, 100, f"""  <path d="M50 4 L62 36 L96 38 L70 60 L78 94 L50 76 L22 94 L30 60 L4 38 L38 36 Z" fill="{BUTTER}" stroke="{DEEP_ORANGE}" stroke-width="4" stroke-linejoin="round"/>
""")
    moon = art(L, "moon", 120, 120, f"""  <path d="M84 10 A52 52 0 1 0 110 92 A42 42 0 1 1 84 10 Z" fill="{CREAM}" stroke="{SAND}" stroke-width="4"/>
""")
    sky_prefab = {"name": "NightSky", "children": [
        {"name": "Sky", "components": [
            {"type": "SpriteRenderer", "sprite": sky, "size": [7.2, 12.8], "sortingOrder": 40}]},
        {"name": "Moon", "position": [-1.2, 1.2, 0], "components": [
            {"type": "SpriteRenderer", "sprite": moon, "size": [1.0, 1.0], "sortingOrder": 41}]},
    ] + [{"name": f"Star{i}", "position": [x, y, 0], "components": [
        {"type": "SpriteRenderer", "sprite": star, "size": [0.7, 0.7], "sortingOrder": 41}]}
        for i, (x, y) in enumerate(STARS)] + [
        {"name": "Darkness", "components": [
            {"type": "LightOverlay2D", "ambient": "#06070D", "cellPixels": 8,
             "sortingOrder": 50}]},
    ]}
    write("Prefabs/Levels/Tricks/Level114Sky.json", json.dumps(sky_prefab, indent=2) + "\n")
    light = {"name": "Flashlight", "components": [
        {"type": "Light2D", "radius": 1.3, "softness": 0.45, "castShadows": False,
         "color": "#FFFBF3", "intensity": 1}]}
    write("Prefabs/Levels/Tricks/Level114Light.json", json.dumps(light, indent=2) + "\n")
    tree = level_root(L, {"type": "Level23Controller_",
                          "uiHandleNumber": {"ref": "NumberEntry"}, "result": len(STARS),
                          "attach": "Prefabs/Levels/Tricks/Level114Sky",
                          "bomb": "Prefabs/Levels/Tricks/Level114Light"},
                      [sky_press_area(), title_band(), number_entry(-290)])
    save_template(L, tree)


def title_band():
    # Above the puzzle's screen, where tall phones show the house's wall behind the HUD's level
    # title: the night would leave that dark title on black.
    return node("TitleBand", (0, 720), (720, 160), [image(color=SAND + "FF")])


def sky_press_area():
    # Clear, and tall enough for the tallest phones: the flashlight is a finger put down here,
    # so a press on the HUD above the puzzle lights nothing.
    return node("Backdrop", (0, 0), (720, 1600), [image(color="#00000000", ray=True)])


if __name__ == "__main__":
    level109()
    level110()
    level111()
    level112()
    level113()
    level114()
