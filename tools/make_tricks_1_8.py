#!/usr/bin/env python3
"""Draws trick puzzles 1 to 8 part by part: the four cats and the striped tail, the figures with
and without shadows, the figure with the hidden extra leg, the dog and the bone, the two cats and
the bird whose legs are counted, the clock at midnight and Cinderella, the two quarrelling kids and
the leap-year calendar. Their templates keep every node, rect, binding and threshold; this only
gives each drawn part its picture (and the few parts whose drawing needs it a wider rect). Run from
anywhere; it rewrites assets/Textures/Tricks/Level101..108 and the sprites in
assets/Prefabs/Levels/Level101..108.json. The output is the same on every run."""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

CREAM, PAPER, SAND = "#FFF4E0", "#FFFBF3", "#EED9B7"
BROWN, COCOA = "#8B5A3C", "#5A3825"
ORANGE, DEEP_ORANGE, ROSE, BLUSH = "#F4A259", "#E07A3F", "#E8828F", "#F6C1C7"
SAGE, LEAF, SKY, NAVY, BUTTER = "#9CB88A", "#6E9460", "#8EC5E8", "#2E3A59", "#F7D774"
DEEP_SKY, RUST, GREY, STONE = "#6E9CC4", "#C4612E", "#C9B8A6", "#A8978A"

def line(width=3):
    return f'stroke="{COCOA}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"'


LINE = line()


def f(v):
    """Numbers written short and the same on every run."""
    v = round(v, 1)
    return str(int(v)) if v == int(v) else str(v)


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(w)}" height="{f(h)}" '
            f'viewBox="0 0 {f(w)} {f(h)}">\n{body}</svg>\n')


class Level:
    """One puzzle's template and the pictures given to its parts."""

    def __init__(self, n):
        self.n = n
        self.path = os.path.join(ROOT, "Prefabs", "Levels", f"Level{n}.json")
        with open(self.path) as fh:
            self.tree = json.load(fh)
        self.written = {}

    def find(self, path):
        node = self.tree
        for name in path.split("/"):
            node = next(c for c in node.get("children", []) if c["name"] == name)
        return node

    @staticmethod
    def size(node):
        rt = next(c for c in node["components"] if c["type"] == "RectTransform")
        return rt["sizeDelta"]

    def resize(self, path, w, h):
        rt = next(c for c in self.find(path)["components"] if c["type"] == "RectTransform")
        rt["sizeDelta"] = [w, h]

    def draw(self, path, name, body_of_size):
        """Gives the part at `path` the picture `name`, drawn by `body_of_size(w, h)` to fit."""
        node = self.find(path)
        w, h = self.size(node)
        sprite = f"Textures/Tricks/Level{self.n}/{name}"
        text = svg(w, h, body_of_size(w, h))
        if self.written.get(name, text) != text:
            raise SystemExit(f"{sprite} drawn twice at different sizes")
        self.written[name] = text
        img = next(c for c in node["components"] if c["type"] == "Image")
        img["sprite"] = sprite
        img["color"] = "#FFFFFFFF"

    def save(self):
        folder = os.path.join(ROOT, "Textures", "Tricks", f"Level{self.n}")
        os.makedirs(folder, exist_ok=True)
        for name in os.listdir(folder):
            if name.endswith(".svg") and name[:-4] not in self.written:
                os.remove(os.path.join(folder, name))
        for name, text in sorted(self.written.items()):
            with open(os.path.join(folder, name + ".svg"), "w") as fh:
                fh.write(text)
        with open(self.path, "w") as fh:
            fh.write(json.dumps(self.tree, indent=2, ensure_ascii=False) + "\n")


# ---------------------------------------------------------------- shared pieces

def eye(w, h):
    r = min(w, h) / 2 - 0.5
    return (f'  <circle cx="{f(w / 2)}" cy="{f(h / 2)}" r="{f(r)}" fill="{COCOA}"/>\n'
            f'  <circle cx="{f(w / 2 + r * 0.35)}" cy="{f(h / 2 - r * 0.35)}" r="{f(r * 0.38)}" '
            f'fill="{PAPER}"/>\n')


def cat_body(fill, belly, sitting=True):
    def body(w, h):
        if sitting:
            shape = (f'M{f(w * 0.3)} 4 Q{f(w * 0.5)} -2 {f(w * 0.7)} 4 '
                     f'C{f(w * 0.98)} {f(h * 0.35)} {f(w - 2)} {f(h * 0.8)} {f(w * 0.9)} {f(h - 3)} '
                     f'L{f(w * 0.1)} {f(h - 3)} C2 {f(h * 0.8)} {f(w * 0.02)} {f(h * 0.35)} '
                     f'{f(w * 0.3)} 4 Z')
            paws = "".join(
                f'  <ellipse cx="{f(x)}" cy="{f(h - 10)}" rx="{f(w * 0.12)}" ry="8" fill="{fill}" '
                f'{LINE}/>\n' for x in (w * 0.36, w * 0.64))
            return (f'  <path d="{shape}" fill="{fill}" {LINE}/>\n'
                    f'  <ellipse cx="{f(w / 2)}" cy="{f(h * 0.55)}" rx="{f(w * 0.22)}" '
                    f'ry="{f(h * 0.3)}" fill="{belly}"/>\n' + paws)
        # standing: a long loaf seen from the side
        return (f'  <rect x="2" y="2" width="{f(w - 4)}" height="{f(h - 4)}" rx="{f(h * 0.45)}" '
                f'fill="{fill}" {LINE}/>\n'
                f'  <ellipse cx="{f(w * 0.45)}" cy="{f(h * 0.72)}" rx="{f(w * 0.3)}" '
                f'ry="{f(h * 0.16)}" fill="{belly}"/>\n'
                f'  <path d="M{f(w * 0.55)} {f(h * 0.18)} q8 10 0 20 M{f(w * 0.7)} {f(h * 0.16)} '
                f'q8 10 0 20" stroke="{DEEP_ORANGE if fill == ORANGE else STONE}" stroke-width="5" '
                f'fill="none" stroke-linecap="round"/>\n')
    return body


def cat_head(fill, muzzle, eye_y):
    """A round cat head; eyes are their own parts, the nose and mouth sit under them."""
    def body(w, h):
        ny = eye_y + h * 0.16
        cx = w / 2
        return (f'  <ellipse cx="{f(cx)}" cy="{f(h / 2)}" rx="{f(w / 2 - 2)}" ry="{f(h / 2 - 2)}" '
                f'fill="{fill}" {LINE}/>\n'
                f'  <ellipse cx="{f(cx)}" cy="{f(ny + 4)}" rx="{f(w * 0.2)}" ry="{f(h * 0.12)}" '
                f'fill="{muzzle}"/>\n'
                f'  <circle cx="{f(w * 0.2)}" cy="{f(ny + 2)}" r="{f(w * 0.07)}" fill="{BLUSH}"/>\n'
                f'  <circle cx="{f(w * 0.8)}" cy="{f(ny + 2)}" r="{f(w * 0.07)}" fill="{BLUSH}"/>\n'
                f'  <path d="M{f(cx - 5)} {f(ny - 2)} h10 l-5 5 z" fill="{ROSE}" {line(1.5)}/>\n'
                f'  <path d="M{f(cx - 9)} {f(ny + 6)} q4.5 5 9 0 q4.5 5 9 0" fill="none" {line(2)}/>\n'
                f'  <path d="M{f(w * 0.14)} {f(ny + 1)} l-9 -3 M{f(w * 0.14)} {f(ny + 5)} l-9 2 '
                f'M{f(w * 0.86)} {f(ny + 1)} l9 -3 M{f(w * 0.86)} {f(ny + 5)} l9 2" {line(1.5)}/>\n')
    return body


def cat_ear(fill, left):
    def body(w, h):
        if left:
            d = f'M2 {f(h - 1)} L{f(w * 0.25)} 2 L{f(w - 2)} {f(h - 1)} Z'
            inner = f'M{f(w * 0.25)} {f(h * 0.8)} L{f(w * 0.3)} {f(h * 0.35)} L{f(w * 0.7)} {f(h * 0.85)} Z'
        else:
            d = f'M2 {f(h - 1)} L{f(w * 0.75)} 2 L{f(w - 2)} {f(h - 1)} Z'
            inner = f'M{f(w * 0.3)} {f(h * 0.85)} L{f(w * 0.7)} {f(h * 0.35)} L{f(w * 0.75)} {f(h * 0.8)} Z'
        return (f'  <path d="{d}" fill="{fill}" {LINE}/>\n'
                f'  <path d="{inner}" fill="{BLUSH}"/>\n')
    return body


def tail_up(fill, from_left=0.0):
    """A tail rising from its bottom, curling at the tip; `from_left` of the width it starts
    further left so it joins the body beside it."""
    def body(w, h):
        cx = w / 2
        d = (f'M{f(w * from_left + 6)} {f(h - 8)} Q{f(cx)} {f(h - 8)} {f(cx)} {f(h - 30)} '
             f'L{f(cx)} 34 Q{f(cx)} 14 {f(cx + 6)} 12')
        return (f'  <path d="{d}" fill="none" stroke="{COCOA}" stroke-width="19" '
                f'stroke-linecap="round" stroke-linejoin="round"/>\n'
                f'  <path d="{d}" fill="none" stroke="{fill}" stroke-width="13" '
                f'stroke-linecap="round" stroke-linejoin="round"/>\n')
    return body


def stripe(w, h):
    # a band across the tail: the tail is 13 wide in the middle of the stripe's rect
    x0, x1 = w / 2 - 7, w / 2 + 7
    return (f'  <path d="M{f(x0)} 1.5 Q{f(w / 2)} 4.5 {f(x1)} 1.5 L{f(x1)} 8.5 Q{f(w / 2)} 11.5 '
            f'{f(x0)} 8.5 Z" fill="{COCOA}"/>\n')


def leg(fill, shoe, open_top=True, tucked=0):
    """A leg under a coat; a `tucked` leg stands that much further back, half hidden."""
    def body(w, h):
        top = -2 if open_top else 2
        end = h - tucked
        return (f'  <path d="M3 {f(top)} L3 {f(end - 10)} L{f(w - 3)} {f(end - 10)} L{f(w - 3)} {f(top)}" '
                f'fill="{fill}" {LINE}/>\n'
                f'  <rect x="1.5" y="{f(end - 14)}" width="{f(w - 3)}" height="12.5" rx="6" '
                f'fill="{shoe}" {LINE}/>\n')
    return body


def paw_leg(fill):
    def body(w, h):
        return (f'  <path d="M2.5 -2 L2.5 {f(h - w / 2)} A{f(w / 2 - 2.5)} {f(w / 2 - 2.5)} 0 0 0 '
                f'{f(w - 2.5)} {f(h - w / 2)} L{f(w - 2.5)} -2" fill="{fill}" {LINE}/>\n'
                f'  <path d="M{f(w * 0.38)} {f(h - 6)} v-4 M{f(w * 0.62)} {f(h - 6)} v-4" '
                f'{line(1.5)}/>\n')
    return body


def shadow(w, h):
    return (f'  <ellipse cx="{f(w / 2)}" cy="{f(h / 2)}" rx="{f(w / 2 - 1)}" ry="{f(h / 2 - 1)}" '
            f'fill="{NAVY}" opacity="0.35"/>\n')


def room(w, h, wall, floor_y, floor, extra=""):
    return (f'  <rect width="{w}" height="{h}" fill="{wall}"/>\n'
            f'  <rect y="0" width="{w}" height="130" fill="{SAND}"/>\n'
            f'  <rect y="{floor_y}" width="{w}" height="{h - floor_y}" fill="{floor}"/>\n'
            f'  <path d="M0 {floor_y} H{w}" stroke="{BROWN}" stroke-width="6"/>\n' + extra)


# ---------------------------------------------------------------- puzzle 1: the odd cat

def level101():
    L = Level(101)
    shelf = "".join(
        f'  <rect x="30" y="{y}" width="660" height="22" rx="6" fill="{BROWN}" stroke="{COCOA}" '
        f'stroke-width="4"/>\n'
        f'  <path d="M90 {y + 22} l20 40 M630 {y + 22} l-20 40" stroke="{COCOA}" stroke-width="8" '
        f'stroke-linecap="round"/>\n' for y in (565, 945))
    frames = (f'  <rect x="250" y="250" width="90" height="70" rx="6" fill="{SKY}" stroke="{BROWN}" '
              f'stroke-width="6"/>\n'
              f'  <path d="M262 310 l22 -26 l16 16 l12 -10 l16 20 z" fill="{SAGE}"/>\n'
              f'  <circle cx="316" cy="270" r="8" fill="{BUTTER}"/>\n'
              f'  <rect x="380" y="250" width="90" height="70" rx="6" fill="{PAPER}" '
              f'stroke="{BROWN}" stroke-width="6"/>\n'
              f'  <path d="M425 300 c-20 -14 -12 -32 0 -20 c12 -12 20 6 0 20 z" fill="{ROSE}"/>\n')
    L.draw("Backdrop", "room", lambda w, h: room(w, h, CREAM, 1100, SAND, shelf + frames))
    for cat in ("CatA", "CatB", "CatC", "CatD"):
        L.draw(f"{cat}/Body", "body", cat_body(ORANGE, CREAM))
        L.draw(f"{cat}/Head", "head", cat_head(ORANGE, CREAM, 40))
        L.draw(f"{cat}/EarL", "ear_left", cat_ear(ORANGE, True))
        L.draw(f"{cat}/EarR", "ear_right", cat_ear(ORANGE, False))
        L.draw(f"{cat}/EyeL", "eye", eye)
        L.draw(f"{cat}/EyeR", "eye", eye)
        # wider than the old block so the tail can reach back to the body
        L.resize(f"{cat}/Tail", 50, 150)
        L.draw(f"{cat}/Tail", "tail", tail_up(ORANGE))
    for i in range(4):
        L.draw(f"CatC/Tail/Stripe{i}", "stripe", stripe)
    L.save()


# ---------------------------------------------------------------- puzzles 2 and 3: the figures

def lawn(w, h):
    rays = "".join(
        f'  <path d="M{f(110 + 62 * math.cos(a))} {f(300 + 62 * math.sin(a))} '
        f'L{f(110 + 82 * math.cos(a))} {f(300 + 82 * math.sin(a))}" stroke="{BUTTER}" '
        f'stroke-width="8" stroke-linecap="round"/>\n'
        for a in (i * math.pi / 4 for i in range(8)))
    tufts = "".join(
        f'  <path d="M{x} {y} l6 -16 l6 16 l6 -12 l4 12" fill="none" stroke="{LEAF}" '
        f'stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>\n'
        for x, y in ((40, 470), (650, 455), (300, 440), (180, 490)))
    return (f'  <rect width="{w}" height="{h}" fill="{SKY}"/>\n'
            f'  <circle cx="110" cy="300" r="48" fill="{BUTTER}"/>\n' + rays +
            f'  <path d="M470 300 q10 -34 46 -26 q20 -26 50 -4 q36 -2 34 30 z" fill="{PAPER}"/>\n'
            f'  <path d="M0 430 Q180 380 360 420 T720 400 V{h} H0 Z" fill="{SAGE}"/>\n'
            f'  <path d="M0 430 Q180 380 360 420 T720 400" fill="none" stroke="{LEAF}" '
            f'stroke-width="6"/>\n'
            f'  <path d="M0 520 Q360 470 720 520 V{h} H0 Z" fill="{SAND}"/>\n'
            f'  <path d="M0 520 Q360 470 720 520" fill="none" stroke="{BROWN}" stroke-width="5"/>\n'
            + tufts)


def figure_body(fill):
    def body(w, h):
        return (f'  <path d="M{f(w * 0.12)} {f(h - 4)} L{f(w * 0.1)} {f(h * 0.42)} '
                f'C{f(w * 0.1)} 0 {f(w * 0.9)} 0 {f(w * 0.9)} {f(h * 0.42)} L{f(w * 0.88)} {f(h - 4)} '
                f'Q{f(w / 2)} {f(h + 4)} {f(w * 0.12)} {f(h - 4)} Z" fill="{fill}" {LINE}/>\n'
                f'  <rect x="{f(w * 0.02)}" y="{f(h * 0.4)}" width="{f(w * 0.12)}" '
                f'height="{f(h * 0.36)}" rx="7" fill="{fill}" {LINE}/>\n'
                f'  <path d="M{f(w * 0.5)} {f(h * 0.62)} V{f(h - 6)}" {line(2)}/>\n'
                f'  <circle cx="{f(w * 0.42)}" cy="{f(h * 0.72)}" r="3" fill="{COCOA}"/>\n'
                f'  <circle cx="{f(w * 0.42)}" cy="{f(h * 0.86)}" r="3" fill="{COCOA}"/>\n')
    return body


def face_window(w, h):
    return (f'  <rect x="2" y="2" width="{f(w - 4)}" height="{f(h - 4)}" rx="{f(h / 2 - 2)}" '
            f'fill="{CREAM}" {LINE}/>\n'
            f'  <circle cx="{f(w * 0.36)}" cy="{f(h * 0.42)}" r="4" fill="{COCOA}"/>\n'
            f'  <circle cx="{f(w * 0.64)}" cy="{f(h * 0.42)}" r="4" fill="{COCOA}"/>\n'
            f'  <circle cx="{f(w * 0.22)}" cy="{f(h * 0.66)}" r="4" fill="{BLUSH}"/>\n'
            f'  <circle cx="{f(w * 0.78)}" cy="{f(h * 0.66)}" r="4" fill="{BLUSH}"/>\n'
            f'  <path d="M{f(w * 0.42)} {f(h * 0.64)} q{f(w * 0.08)} 6 {f(w * 0.16)} 0" '
            f'fill="none" {line(2)}/>\n')


def skeleton(w, h):
    return (f'  <rect x="2" y="2" width="{f(w - 4)}" height="{f(h - 4)}" rx="{f(w * 0.4)}" '
            f'fill="{PAPER}" {LINE}/>\n'
            f'  <circle cx="{f(w * 0.38)}" cy="{f(h * 0.14)}" r="7" fill="{COCOA}"/>\n'
            f'  <circle cx="{f(w * 0.62)}" cy="{f(h * 0.14)}" r="7" fill="{COCOA}"/>\n'
            f'  <path d="M{f(w / 2)} {f(h * 0.2)} V{f(h * 0.92)}" stroke="{NAVY}" stroke-width="8" '
            f'stroke-linecap="round"/>\n')


def rib(w, h):
    return (f'  <path d="M4 {f(h - 3)} Q{f(w / 2)} -4 {f(w - 4)} {f(h - 3)}" fill="none" '
            f'stroke="{NAVY}" stroke-width="6" stroke-linecap="round"/>\n')


FIGURES = {"Blue": DEEP_SKY, "Red": RUST, "Yellow": BUTTER, "Green": SAGE}


def figures(n, legs):
    L = Level(n)
    L.draw("Backdrop", "lawn", lawn)
    for name, colour in FIGURES.items():
        if not any(c["name"] == name for c in L.tree["children"]):
            continue
        node = L.find(name)
        kids = {c["name"] for c in node.get("children", [])}
        if "Shadow" in kids:
            L.draw(f"{name}/Shadow", "shadow", shadow)
        for i in range(legs.get(name, 2)):
            if f"Leg{i}" not in kids:
                continue
            if legs.get(name, 2) == 3 and i == 1:
                # the extra leg peeks out from under the middle of the coat
                L.draw(f"{name}/Leg{i}", f"leg_{name.lower()}_extra", leg(colour, COCOA, tucked=8))
            else:
                L.draw(f"{name}/Leg{i}", f"leg_{name.lower()}", leg(colour, COCOA))
        L.draw(f"{name}/Body", f"body_{name.lower()}", figure_body(colour))
        L.draw(f"{name}/Visor", "face", face_window)
        bones = f"Skeleton{name}"
        if bones in kids:
            L.draw(f"{name}/{bones}", "skeleton", skeleton)
            for i in range(4):
                L.draw(f"{name}/{bones}/Rib{i}", "rib", rib)
    L.save()


def level102():
    figures(102, {})


def level103():
    figures(103, {"Red": 3})


# ---------------------------------------------------------------- puzzle 4: the dog and the bone

DOG, DOG_EAR = "#C9B8A6", "#8B5A3C"


def dog_body(w, h):
    return (f'  <rect x="2" y="2" width="{f(w - 4)}" height="{f(h - 4)}" rx="{f(h * 0.42)}" '
            f'fill="{DOG}" {LINE}/>\n'
            f'  <ellipse cx="{f(w * 0.62)}" cy="{f(h * 0.38)}" rx="{f(w * 0.16)}" ry="{f(h * 0.2)}" '
            f'fill="{BROWN}"/>\n'
            f'  <path d="M{f(w * 0.1)} {f(h * 0.2)} q14 8 26 2" fill="none" stroke="{ROSE}" '
            f'stroke-width="8" stroke-linecap="round"/>\n'
            f'  <circle cx="{f(w * 0.17)}" cy="{f(h * 0.42)}" r="7" fill="{BUTTER}" {line(2)}/>\n')


def dog_head(w, h):
    # looking left; the snout in front of it is drawn by the part ahead of the head
    return (f'  <ellipse cx="{f(w * 0.56)}" cy="{f(h * 0.46)}" rx="{f(w * 0.42)}" ry="{f(h * 0.42)}" '
            f'fill="{DOG}" {LINE}/>\n'
            f'  <circle cx="{f(w * 0.42)}" cy="{f(h * 0.62)}" r="6" fill="{BLUSH}"/>\n')


def dog_snout(w, h):
    # the part in front of the head: the snout, its mouth and tongue (the nose sits on its tip)
    return (f'  <path d="M{f(w - 1)} {f(h * 0.3)} Q{f(w * 0.1)} {f(h * 0.3)} 3 {f(h * 0.62)} '
            f'Q2 {f(h * 0.86)} {f(w - 1)} {f(h * 0.84)}" fill="{CREAM}" {LINE}/>\n'
            f'  <path d="M8 {f(h * 0.8)} Q{f(w * 0.5)} {f(h * 0.84)} {f(w - 2)} {f(h * 0.76)}" '
            f'fill="none" {line(2)}/>\n'
            f'  <path d="M{f(w * 0.45)} {f(h * 0.81)} q2 10 10 3 l-1 -5" fill="{ROSE}" {line(1.5)}/>\n')


def dog_ear(w, h):
    return (f'  <path d="M{f(w * 0.3)} 3 Q{f(w - 2)} 4 {f(w - 3)} {f(h * 0.6)} Q{f(w - 4)} {f(h - 3)} '
            f'{f(w / 2)} {f(h - 3)} Q3 {f(h - 4)} 3 {f(h * 0.6)} Q3 4 {f(w * 0.3)} 3 Z" '
            f'fill="{DOG_EAR}" {LINE}/>\n')


def nose(w, h):
    return (f'  <ellipse cx="{f(w / 2)}" cy="{f(h / 2)}" rx="{f(w / 2 - 1.5)}" ry="{f(h / 2 - 1.5)}" '
            f'fill="{COCOA}"/>\n'
            f'  <ellipse cx="{f(w * 0.38)}" cy="{f(h * 0.34)}" rx="3" ry="2" fill="{PAPER}"/>\n')


def wag_tail(w, h):
    d = f'M4 {f(h - 4)} Q{f(w - 4)} {f(h * 0.6)} {f(w * 0.6)} 8'
    return (f'  <path d="{d}" fill="none" stroke="{COCOA}" stroke-width="14" stroke-linecap="round"/>\n'
            f'  <path d="{d}" fill="none" stroke="{DOG}" stroke-width="8" stroke-linecap="round"/>\n')


def bone_shaft(w, h):
    return (f'  <rect x="-4" y="{f(h * 0.24)}" width="{f(w + 8)}" height="{f(h * 0.52)}" '
            f'fill="{PAPER}" {LINE}/>\n'
            f'  <path d="M{f(w * 0.2)} {f(h * 0.4)} H{f(w * 0.8)}" stroke="{SAND}" stroke-width="4" '
            f'stroke-linecap="round"/>\n')


def bone_knob(w, h):
    return (f'  <circle cx="{f(w / 2)}" cy="{f(h / 2)}" r="{f(w / 2 - 2)}" fill="{PAPER}" {LINE}/>\n')


def level104():
    L = Level(104)
    rug = (f'  <ellipse cx="210" cy="780" rx="230" ry="46" fill="{ROSE}" stroke="{BROWN}" '
           f'stroke-width="5"/>\n'
           f'  <rect x="470" y="300" width="180" height="190" rx="10" fill="{SKY}" stroke="{BROWN}" '
           f'stroke-width="8"/>\n'
           f'  <path d="M560 300 V490 M470 395 H650" stroke="{BROWN}" stroke-width="6"/>\n'
           f'  <ellipse cx="530" cy="928" rx="100" ry="14" fill="{BROWN}" opacity="0.2"/>\n')
    L.draw("Backdrop", "room", lambda w, h: room(w, h, CREAM, 700, SAND, rug))
    L.draw("Dog/Body", "body", dog_body)
    L.draw("Dog/Head", "head", dog_head)
    L.draw("Dog/EarL", "snout", dog_snout)
    L.draw("Dog/EarR", "ear", dog_ear)
    L.draw("Dog/Eye", "eye", eye)
    L.draw("Dog/Nose", "nose", nose)
    L.draw("Dog/Tail", "tail", wag_tail)
    L.draw("Dog/LegF", "leg", paw_leg(DOG))
    L.draw("Dog/LegB", "leg", paw_leg(DOG))
    L.draw("Bone", "bone_shaft", bone_shaft)
    for k in ("KnobL1", "KnobL2", "KnobR1", "KnobR2"):
        L.draw(f"Bone/{k}", "bone_knob", bone_knob)
    L.save()


# ---------------------------------------------------------------- puzzle 5: count the legs

def bird_body(w, h):
    return (f'  <path d="M4 {f(h * 0.3)} Q{f(w * 0.3)} {f(h * 0.55)} {f(w * 0.5)} {f(h * 0.12)} '
            f'Q{f(w - 2)} {f(h * 0.1)} {f(w - 4)} {f(h * 0.55)} Q{f(w * 0.8)} {f(h - 3)} '
            f'{f(w * 0.45)} {f(h - 3)} Q{f(w * 0.1)} {f(h - 6)} 4 {f(h * 0.3)} Z" fill="{SKY}" {LINE}/>\n'
            f'  <path d="M{f(w * 0.3)} {f(h * 0.42)} Q{f(w * 0.55)} {f(h * 0.3)} {f(w * 0.72)} {f(h * 0.5)} '
            f'Q{f(w * 0.55)} {f(h * 0.82)} {f(w * 0.3)} {f(h * 0.42)} Z" fill="{DEEP_SKY}" {line(2)}/>\n'
            f'  <ellipse cx="{f(w * 0.62)}" cy="{f(h * 0.78)}" rx="{f(w * 0.16)}" ry="{f(h * 0.12)}" '
            f'fill="{PAPER}"/>\n')


def bird_head(w, h):
    return (f'  <circle cx="{f(w / 2)}" cy="{f(h / 2)}" r="{f(min(w, h) / 2 - 2)}" fill="{SKY}" {LINE}/>\n'
            f'  <circle cx="{f(w * 0.62)}" cy="{f(h * 0.42)}" r="4" fill="{COCOA}"/>\n'
            f'  <circle cx="{f(w * 0.64)}" cy="{f(h * 0.38)}" r="1.4" fill="{PAPER}"/>\n'
            f'  <circle cx="{f(w * 0.5)}" cy="{f(h * 0.66)}" r="4" fill="{BLUSH}"/>\n'
            f'  <path d="M{f(w * 0.36)} 5 q4 -6 10 -2" fill="none" {line(2)}/>\n')


def beak(w, h):
    return f'  <path d="M2 2 L{f(w - 2)} {f(h / 2)} L2 {f(h - 2)} Z" fill="{BUTTER}" {line(2)}/>\n'


def bird_leg(w, h):
    cx = w / 2
    return (f'  <path d="M{f(cx)} 0 V{f(h - 5)} M{f(cx)} {f(h - 5)} l-7 4 M{f(cx)} {f(h - 5)} l7 4 '
            f'M{f(cx)} {f(h - 5)} v4" fill="none" stroke="{DEEP_ORANGE}" stroke-width="4" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n')


def level105():
    L = Level(105)
    perch = (f'  <rect x="250" y="780" width="220" height="40" rx="12" fill="{BROWN}" stroke="{COCOA}" '
             f'stroke-width="5"/>\n'
             f'  <rect x="262" y="788" width="196" height="12" rx="6" fill="{SAND}"/>\n'
             f'  <rect x="80" y="250" width="170" height="120" rx="10" fill="{SKY}" stroke="{BROWN}" '
             f'stroke-width="8"/>\n'
             f'  <path d="M165 250 V370 M80 310 H250" stroke="{BROWN}" stroke-width="6"/>\n'
             f'  <path d="M520 270 q30 -40 60 0 q-30 40 -60 0 z" fill="{SAGE}" stroke="{LEAF}" '
             f'stroke-width="4"/>\n'
             f'  <rect x="530" y="280" width="40" height="60" rx="6" fill="{RUST}" stroke="{COCOA}" '
             f'stroke-width="4"/>\n')
    L.draw("Backdrop", "room", lambda w, h: room(w, h, CREAM, 560, SAND, perch))
    for cat, fur, muzzle in (("CatLeft", ORANGE, CREAM), ("CatRight", GREY, PAPER)):
        key = "orange" if fur == ORANGE else "grey"
        L.draw(f"{cat}/Body", f"body_{key}", cat_body(fur, muzzle, sitting=False))
        L.draw(f"{cat}/Head", f"head_{key}", cat_head(fur, muzzle, 32))
        L.draw(f"{cat}/EarL", f"ear_left_{key}", cat_ear(fur, True))
        L.draw(f"{cat}/EarR", f"ear_right_{key}", cat_ear(fur, False))
        L.draw(f"{cat}/Eye", "eye", eye)
        L.draw(f"{cat}/Tail", f"tail_{key}", tail_up(fur))
        for i in range(4):
            L.draw(f"{cat}/Leg{i}", f"leg_{key}", paw_leg(fur))
    L.draw("Bird/Body", "bird_body", bird_body)
    L.draw("Bird/Head", "bird_head", bird_head)
    L.draw("Bird/Beak", "beak", beak)
    # wide enough for the toes
    for side in ("LegL", "LegR"):
        L.resize(f"Bird/{side}", 20, 40)
        L.draw(f"Bird/{side}", "bird_leg", bird_leg)
    L.save()


# ---------------------------------------------------------------- puzzle 6: midnight at the ball

def ballroom(w, h):
    windows = ""
    for x in (60, 520):
        windows += (f'  <rect x="{x}" y="250" width="140" height="300" rx="70" fill="{NAVY}" '
                    f'stroke="{BROWN}" stroke-width="8"/>\n'
                    f'  <circle cx="{x + 95}" cy="320" r="22" fill="{BUTTER}"/>\n'
                    f'  <circle cx="{x + 105}" cy="312" r="20" fill="{NAVY}"/>\n'
                    + "".join(f'  <circle cx="{x + dx}" cy="{y}" r="3.5" fill="{PAPER}"/>\n'
                              for dx, y in ((35, 300), (60, 400), (100, 470), (30, 500), (85, 370)))
                    + f'  <path d="M{x - 20} 240 q30 160 0 330 h40 q-20 -170 10 -330 z" fill="{ROSE}" '
                    f'stroke="{COCOA}" stroke-width="3"/>\n'
                    f'  <path d="M{x + 160} 240 q-30 160 0 330 h-40 q20 -170 -10 -330 z" fill="{ROSE}" '
                    f'stroke="{COCOA}" stroke-width="3"/>\n')
    tiles = "".join(
        f'  <rect x="{x}" y="{y}" width="80" height="60" fill="{PAPER}"/>\n'
        for i, y in enumerate(range(700, 1280, 60)) for x in range(((i % 2) * 80) - 80, 720, 160))
    return (f'  <rect width="{w}" height="{h}" fill="{CREAM}"/>\n'
            f'  <rect width="{w}" height="130" fill="{BLUSH}"/>\n' + windows +
            f'  <rect y="700" width="{w}" height="{h - 700}" fill="{SAND}"/>\n' + tiles +
            f'  <path d="M0 700 H{w}" stroke="{BROWN}" stroke-width="6"/>\n')


def clock_case(w, h):
    return (f'  <circle cx="{f(w / 2)}" cy="{f(h / 2)}" r="{f(w / 2 - 2)}" fill="{BROWN}" '
            f'stroke="{COCOA}" stroke-width="4"/>\n'
            f'  <circle cx="{f(w / 2)}" cy="{f(h / 2)}" r="{f(w / 2 - 8)}" fill="none" '
            f'stroke="{BUTTER}" stroke-width="3"/>\n')


def clock_face(w, h):
    cx, cy, r = w / 2, h / 2, w / 2 - 2
    ticks = ""
    for i in range(12):
        a = i * math.pi / 6
        inner = r - (20 if i % 3 == 0 else 11)
        ticks += (f'  <path d="M{f(cx + inner * math.sin(a))} {f(cy - inner * math.cos(a))} '
                  f'L{f(cx + (r - 6) * math.sin(a))} {f(cy - (r - 6) * math.cos(a))}" '
                  f'stroke="{NAVY}" stroke-width="{6 if i % 3 == 0 else 3}" stroke-linecap="round"/>\n')
    return (f'  <circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{CREAM}" {LINE}/>\n' + ticks +
            f'  <circle cx="{f(cx)}" cy="{f(cy)}" r="9" fill="{NAVY}"/>\n')


def hand(w, h):
    # the pivot is the bottom middle, at the clock's centre
    return (f'  <path d="M{f(w / 2)} 1 L{f(w - 1)} {f(h * 0.3)} L{f(w * 0.7)} {f(h - 1)} '
            f'L{f(w * 0.3)} {f(h - 1)} L1 {f(h * 0.3)} Z" fill="{NAVY}"/>\n')


def gown(fill, trim, rags=False):
    def body(w, h):
        hem = (f'L{f(w - 4)} {f(h - 6)} '
               + (f'l-18 -10 l-16 10 l-20 -12 l-18 12 l-20 -10 l-18 10 l-20 -12 l-16 10 L4 {f(h - 6)} '
                  if rags else f'Q{f(w / 2)} {f(h + 6)} 4 {f(h - 6)} '))
        d = f'M{f(w * 0.34)} 3 L{f(w * 0.66)} 3 {hem}Z'
        deco = ""
        if rags:
            deco = (f'  <rect x="{f(w * 0.22)}" y="{f(h * 0.5)}" width="26" height="22" fill="{SAND}" '
                    f'{line(2)} stroke-dasharray="4 3"/>\n'
                    f'  <rect x="{f(w * 0.6)}" y="{f(h * 0.28)}" width="20" height="18" fill="{STONE}" '
                    f'{line(2)} stroke-dasharray="4 3"/>\n')
        else:
            deco = (f'  <path d="M{f(w * 0.12)} {f(h * 0.78)} Q{f(w / 2)} {f(h * 0.9)} '
                    f'{f(w * 0.88)} {f(h * 0.78)}" fill="none" stroke="{trim}" stroke-width="6" '
                    f'stroke-linecap="round"/>\n'
                    + "".join(f'  <circle cx="{f(x)}" cy="{f(y)}" r="3" fill="{PAPER}"/>\n'
                              for x, y in ((w * 0.35, h * 0.4), (w * 0.6, h * 0.55),
                                           (w * 0.45, h * 0.68), (w * 0.7, h * 0.35))))
        return f'  <path d="{d}" fill="{fill}" {LINE}/>\n' + deco
    return body


def bodice(fill, rags=False):
    def body(w, h):
        sleeves = "" if rags else (
            f'  <circle cx="{f(w * 0.14)}" cy="{f(h * 0.3)}" r="{f(w * 0.13)}" fill="{fill}" {LINE}/>\n'
            f'  <circle cx="{f(w * 0.86)}" cy="{f(h * 0.3)}" r="{f(w * 0.13)}" fill="{fill}" {LINE}/>\n')
        return (sleeves +
                f'  <path d="M{f(w * 0.22)} 8 Q{f(w / 2)} 18 {f(w * 0.78)} 8 L{f(w * 0.68)} {f(h - 1)} '
                f'L{f(w * 0.32)} {f(h - 1)} Z" fill="{fill}" {LINE}/>\n'
                f'  <path d="M{f(w * 0.36)} {f(h * 0.72)} H{f(w * 0.64)}" stroke="{PAPER if not rags else STONE}" '
                f'stroke-width="5" stroke-linecap="round"/>\n')
    return body


def face(mood):
    """A kid's face; the eyes are their own parts a little above the middle."""
    def body(w, h):
        cx = w / 2
        mouth = {
            "smile": f'M{f(cx - 9)} {f(h * 0.66)} Q{f(cx)} {f(h * 0.76)} {f(cx + 9)} {f(h * 0.66)}',
            "sad": f'M{f(cx - 8)} {f(h * 0.72)} Q{f(cx)} {f(h * 0.64)} {f(cx + 8)} {f(h * 0.72)}',
            "cross": f'M{f(cx - 10)} {f(h * 0.72)} Q{f(cx)} {f(h * 0.62)} {f(cx + 10)} {f(h * 0.72)}',
        }[mood]
        brows = ""
        if mood == "cross":
            brows = (f'  <path d="M{f(cx - 24)} {f(h * 0.26)} L{f(cx - 8)} {f(h * 0.34)} '
                     f'M{f(cx + 24)} {f(h * 0.26)} L{f(cx + 8)} {f(h * 0.34)}" {LINE}/>\n')
        cheeks = "" if mood == "cross" else (
            f'  <circle cx="{f(w * 0.24)}" cy="{f(h * 0.6)}" r="{f(w * 0.07)}" fill="{BLUSH}"/>\n'
            f'  <circle cx="{f(w * 0.76)}" cy="{f(h * 0.6)}" r="{f(w * 0.07)}" fill="{BLUSH}"/>\n')
        if mood == "cross":
            cheeks = (f'  <circle cx="{f(w * 0.22)}" cy="{f(h * 0.6)}" r="{f(w * 0.09)}" fill="{ROSE}" '
                      f'opacity="0.6"/>\n'
                      f'  <circle cx="{f(w * 0.78)}" cy="{f(h * 0.6)}" r="{f(w * 0.09)}" fill="{ROSE}" '
                      f'opacity="0.6"/>\n')
        return (f'  <circle cx="{f(cx)}" cy="{f(h / 2)}" r="{f(min(w, h) / 2 - 2)}" fill="{CREAM}" {LINE}/>\n'
                + cheeks + brows +
                f'  <path d="{mouth}" fill="none" {LINE}/>\n')
    return body


def hair_top(fill, crown=False, bun=False):
    """Hair over the top of a head: its rect reaches down over the head's crown."""
    def body(w, h):
        out = ""
        if bun:
            out += f'  <circle cx="{f(w * 0.5)}" cy="{f(h * 0.2)}" r="{f(h * 0.18)}" fill="{fill}" {LINE}/>\n'
        out += (f'  <path d="M{f(w * 0.1)} {f(h - 2)} C0 {f(h * 0.1)} {f(w)} {f(h * 0.1)} '
                f'{f(w * 0.9)} {f(h - 2)} Q{f(w * 0.72)} {f(h * 0.62)} {f(w * 0.5)} {f(h * 0.72)} '
                f'Q{f(w * 0.3)} {f(h * 0.6)} {f(w * 0.1)} {f(h - 2)} Z" fill="{fill}" {LINE}/>\n')
        if crown:
            out += (f'  <path d="M{f(w * 0.34)} {f(h * 0.34)} L{f(w * 0.36)} 2 L{f(w * 0.44)} {f(h * 0.18)} '
                    f'L{f(w / 2)} 1 L{f(w * 0.56)} {f(h * 0.18)} L{f(w * 0.64)} 2 L{f(w * 0.66)} {f(h * 0.34)} Z" '
                    f'fill="{BUTTER}" {line(2)}/>\n')
        return out
    return body


def level106():
    L = Level(106)
    L.draw("Backdrop", "ballroom", ballroom)
    L.draw("Clock", "clock_case", clock_case)
    for face_name in ("Face", "FaceMidnight"):
        L.draw(f"Clock/{face_name}", "clock_face", clock_face)
        L.draw(f"Clock/{face_name}/Hour", "hour_hand", hand)
        L.draw(f"Clock/{face_name}/Minute", "minute_hand", hand)
    ladies = {"Princess": (SKY, PAPER, BUTTER, "smile", "crown"),
              "Cinderella": (GREY, STONE, BROWN, "sad", "rags"),
              "Stepsister": (ROSE, BLUSH, COCOA, "smile", "bun"),
              "Stepsister2": (SAGE, LEAF, COCOA, "smile", "bun")}
    for who, (dress, trim, hair, mood, look) in ladies.items():
        key = who.lower()
        rags = look == "rags"
        L.draw(f"{who}/Dress", f"dress_{key}", gown(dress, trim, rags))
        L.draw(f"{who}/Waist", f"bodice_{key}", bodice(dress, rags))
        L.draw(f"{who}/Head", f"face_{mood}", face(mood))
        L.resize(f"{who}/Hair", 96, 56)
        L.draw(f"{who}/Hair", f"hair_{key}", hair_top(hair, crown=look == "crown", bun=look == "bun"))
        L.draw(f"{who}/EyeL", "eye", eye)
        L.draw(f"{who}/EyeR", "eye", eye)
    L.save()


# ---------------------------------------------------------------- puzzle 7: the quarrel

def park(w, h):
    return (f'  <rect width="{w}" height="{h}" fill="{SKY}"/>\n'
            f'  <path d="M80 330 q10 -34 46 -26 q20 -26 50 -4 q36 -2 34 30 z" fill="{PAPER}"/>\n'
            f'  <path d="M470 400 q8 -26 36 -20 q16 -20 40 -3 q28 -2 26 23 z" fill="{PAPER}"/>\n'
            f'  <rect x="560" y="470" width="34" height="260" fill="{BROWN}" stroke="{COCOA}" stroke-width="4"/>\n'
            f'  <circle cx="577" cy="450" r="90" fill="{SAGE}" stroke="{LEAF}" stroke-width="6"/>\n'
            f'  <circle cx="530" cy="420" r="14" fill="{ROSE}"/>\n'
            f'  <circle cx="610" cy="480" r="14" fill="{ROSE}"/>\n'
            f'  <path d="M0 700 Q360 660 720 700 V{h} H0 Z" fill="{SAGE}"/>\n'
            f'  <path d="M0 700 Q360 660 720 700" fill="none" stroke="{LEAF}" stroke-width="6"/>\n'
            f'  <path d="M300 {h} Q360 900 340 690 H380 Q400 900 460 {h} Z" fill="{SAND}"/>\n')


def shirt(fill, crossed):
    def body(w, h):
        out = (f'  <path d="M{f(w * 0.3)} 3 Q{f(w / 2)} 14 {f(w * 0.7)} 3 L{f(w - 3)} {f(h * 0.28)} '
               f'L{f(w * 0.86)} {f(h * 0.44)} L{f(w * 0.8)} {f(h * 0.38)} L{f(w * 0.8)} {f(h - 3)} '
               f'L{f(w * 0.2)} {f(h - 3)} L{f(w * 0.2)} {f(h * 0.38)} L{f(w * 0.14)} {f(h * 0.44)} '
               f'L3 {f(h * 0.28)} Z" fill="{fill}" {LINE}/>\n')
        if crossed:
            out += (f'  <path d="M{f(w * 0.14)} {f(h * 0.46)} L{f(w * 0.78)} {f(h * 0.62)}" '
                    f'stroke="{COCOA}" stroke-width="17" stroke-linecap="round"/>\n'
                    f'  <path d="M{f(w * 0.14)} {f(h * 0.46)} L{f(w * 0.78)} {f(h * 0.62)}" '
                    f'stroke="{CREAM}" stroke-width="11" stroke-linecap="round"/>\n'
                    f'  <path d="M{f(w * 0.86)} {f(h * 0.46)} L{f(w * 0.22)} {f(h * 0.62)}" '
                    f'stroke="{COCOA}" stroke-width="17" stroke-linecap="round"/>\n'
                    f'  <path d="M{f(w * 0.86)} {f(h * 0.46)} L{f(w * 0.22)} {f(h * 0.62)}" '
                    f'stroke="{CREAM}" stroke-width="11" stroke-linecap="round"/>\n')
        else:
            for x0, x1 in ((w * 0.09, w * 0.12), (w * 0.91, w * 0.88)):
                out += (f'  <path d="M{f(x0)} {f(h * 0.4)} L{f(x1)} {f(h * 0.82)}" stroke="{COCOA}" '
                        f'stroke-width="15" stroke-linecap="round"/>\n'
                        f'  <path d="M{f(x0)} {f(h * 0.4)} L{f(x1)} {f(h * 0.82)}" stroke="{CREAM}" '
                        f'stroke-width="9" stroke-linecap="round"/>\n')
        return out
    return body


def trousers(w, h):
    out = ""
    for x in (w * 0.3, w * 0.7):
        out += (f'  <rect x="{f(x - 12)}" y="-2" width="24" height="{f(h - 10)}" fill="{NAVY}" {LINE}/>\n'
                f'  <ellipse cx="{f(x + (-4 if x < w / 2 else 4))}" cy="{f(h - 8)}" rx="15" ry="7" '
                f'fill="{BROWN}" {LINE}/>\n')
    return out


def long_hair(fill):
    def body(w, h):
        return (f'  <path d="M{f(w / 2)} 3 C{f(w - 4)} 3 {f(w - 2)} {f(h * 0.5)} {f(w - 3)} {f(h - 3)} '
                f'L3 {f(h - 3)} C2 {f(h * 0.5)} 4 3 {f(w / 2)} 3 Z" fill="{fill}" {LINE}/>\n')
    return body


def spark(w, h):
    pts = []
    for i in range(16):
        r = (w / 2 - 2) if i % 2 == 0 else w * 0.22
        a = i * math.pi / 8
        pts.append(f"{f(w / 2 + r * math.sin(a))} {f(h / 2 - r * math.cos(a))}")
    return (f'  <path d="M{" L".join(pts)} Z" fill="{BUTTER}" {LINE}/>\n'
            f'  <path d="M{f(w * 0.42)} {f(h * 0.3)} L{f(w * 0.56)} {f(h * 0.48)} L{f(w * 0.44)} '
            f'{f(h * 0.52)} L{f(w * 0.58)} {f(h * 0.72)}" fill="none" stroke="{DEEP_ORANGE}" '
            f'stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>\n')


def heart(w, h):
    return (f'  <path d="M{f(w / 2)} {f(h - 6)} C{f(w * 0.1)} {f(h * 0.66)} 2 {f(h * 0.36)} '
            f'{f(w * 0.2)} {f(h * 0.18)} C{f(w * 0.34)} {f(h * 0.04)} {f(w / 2)} {f(h * 0.14)} '
            f'{f(w / 2)} {f(h * 0.3)} C{f(w / 2)} {f(h * 0.14)} {f(w * 0.66)} {f(h * 0.04)} '
            f'{f(w * 0.8)} {f(h * 0.18)} C{f(w - 2)} {f(h * 0.36)} {f(w * 0.9)} {f(h * 0.66)} '
            f'{f(w / 2)} {f(h - 6)} Z" fill="{ROSE}" {LINE}/>\n'
            f'  <circle cx="{f(w * 0.3)}" cy="{f(h * 0.3)}" r="4" fill="{PAPER}"/>\n')


def level107():
    L = Level(107)
    L.draw("Backdrop", "park", park)
    L.draw("Quarrel/Spark", "spark", spark)
    L.draw("Calm/Heart", "heart", heart)
    for group, girl, boy, cross in (("Quarrel", "Girl", "Boy", True),
                                    ("Calm", "GirlCalm", "BoyCalm", False)):
        mood = "cross" if cross else "smile"
        for kid, top, hair in ((girl, ROSE, BROWN), (boy, DEEP_SKY, COCOA)):
            base = f"{group}/{kid}"
            kind = "girl" if kid.startswith("Girl") else "boy"
            if kind == "girl":
                # long enough to fall past her shoulders, behind the shirt
                L.resize(f"{base}/HairBack", 120, 150)
                L.draw(f"{base}/HairBack", "hair_long", long_hair(hair))
            L.draw(f"{base}/Legs", "legs", trousers)
            L.draw(f"{base}/Shirt", f"shirt_{kind}_{'crossed' if cross else 'calm'}",
                   shirt(top, cross))
            L.draw(f"{base}/Head", f"face_{mood}", face(mood))
            L.resize(f"{base}/Hair", 100, 52)
            L.draw(f"{base}/Hair", f"hair_{kind}", hair_top(hair, bun=kind == "girl"))
            L.draw(f"{base}/EyeL", "eye", eye)
            L.draw(f"{base}/EyeR", "eye", eye)
    L.save()


# ---------------------------------------------------------------- puzzle 8: the leap-year calendar

def study(w, h):
    return (f'  <rect width="{w}" height="{h}" fill="{CREAM}"/>\n'
            f'  <rect width="{w}" height="130" fill="{SAND}"/>\n'
            f'  <rect y="1000" width="{w}" height="{h - 1000}" fill="{BROWN}"/>\n'
            f'  <path d="M0 1000 H{w}" stroke="{COCOA}" stroke-width="6"/>\n'
            + "".join(f'  <path d="M{x} 1000 V{h}" stroke="{COCOA}" stroke-width="3"/>\n'
                      for x in range(90, w, 180)) +
            f'  <circle cx="360" cy="300" r="8" fill="{COCOA}"/>\n'
            f'  <path d="M360 300 L250 340 M360 300 L470 340" stroke="{COCOA}" stroke-width="3"/>\n')


def calendar_sheet(w, h):
    rings = "".join(
        f'  <rect x="{f(x - 7)}" y="-2" width="14" height="30" rx="7" fill="{STONE}" {LINE}/>\n'
        for x in (w * 0.2, w * 0.4, w * 0.6, w * 0.8))
    return (f'  <rect x="8" y="10" width="{f(w - 12)}" height="{f(h - 12)}" rx="18" fill="{SAND}"/>\n'
            f'  <rect x="2" y="4" width="{f(w - 12)}" height="{f(h - 12)}" rx="18" fill="{PAPER}" {LINE}/>\n'
            f'  <path d="M2 96 V22 Q2 4 20 4 H{f(w - 28)} Q{f(w - 10)} 4 {f(w - 10)} 22 V96 Z" '
            f'fill="{ROSE}" {LINE}/>\n' + rings)


def day_cell(w, h):
    return (f'  <rect x="2" y="2" width="{f(w - 4)}" height="{f(h - 4)}" rx="10" fill="{CREAM}" '
            f'stroke="{SAND}" stroke-width="3"/>\n')


def level108():
    L = Level(108)
    L.draw("Backdrop", "study", study)
    L.draw("Calendar", "calendar", calendar_sheet)
    for i in range(1, 30):
        L.draw(f"Calendar/Day{i}", "day", day_cell)
    L.save()


if __name__ == "__main__":
    for make in (level101, level102, level103, level104, level105, level106, level107, level108):
        make()
