#!/usr/bin/env python3
"""Draws the house characters and their skeletons: the MC (clothes, faces, shoes, glasses) and the
twelve cats, plus the speech bubbles, the result marks and the move hint. Run from the repository
root; it rewrites assets/Skeletons/MC, assets/Skeletons/Cat, assets/Textures/Bubbles and
assets/Textures/House."""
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


# ---------------------------------------------------------------- the MC

def mc_parts():
    p = {}
    # Head: round face with ears, drawn facing right (three-quarter view).
    p["head"] = svg(80, 84, f"""  <ellipse cx="12" cy="48" rx="8" ry="10" fill="{CREAM}" stroke="{COCOA}" stroke-width="3"/>
  <ellipse cx="42" cy="44" rx="34" ry="37" fill="{CREAM}" stroke="{COCOA}" stroke-width="3.5"/>
  <ellipse cx="60" cy="56" rx="7" ry="4.5" fill="{BLUSH}"/>
  <ellipse cx="30" cy="58" rx="6" ry="4" fill="{BLUSH}"/>
""")
    p["hair"] = svg(92, 70, f"""  <path d="M8 52 C2 20 30 2 54 4 C78 6 92 24 86 44 C78 30 64 26 52 30 C44 22 30 22 22 30 C18 38 14 46 8 52 Z" fill="{COCOA}"/>
  <path d="M8 52 C6 60 10 66 14 66 L18 40 Z" fill="{COCOA}"/>
  <path d="M58 10 C66 12 74 18 78 26" stroke="{BROWN}" stroke-width="4" fill="none" stroke-linecap="round"/>
""")
    faces = {
        "face_default": f"""  <ellipse cx="16" cy="16" rx="5" ry="6.5" fill="{COCOA}"/>
  <ellipse cx="40" cy="16" rx="5" ry="6.5" fill="{COCOA}"/>
  <circle cx="17.5" cy="14" r="1.8" fill="{PAPER}"/>
  <circle cx="41.5" cy="14" r="1.8" fill="{PAPER}"/>
  <path d="M22 32 Q29 36 36 32" stroke="{COCOA}" stroke-width="3" fill="none" stroke-linecap="round"/>
""",
        "face_smile": f"""  <path d="M10 18 Q16 9 22 18" stroke="{COCOA}" stroke-width="3.5" fill="none" stroke-linecap="round"/>
  <path d="M34 18 Q40 9 46 18" stroke="{COCOA}" stroke-width="3.5" fill="none" stroke-linecap="round"/>
  <path d="M18 28 Q29 44 40 28 Z" fill="{ROSE}" stroke="{COCOA}" stroke-width="3" stroke-linejoin="round"/>
""",
        "face_angry": f"""  <path d="M9 8 L22 13" stroke="{COCOA}" stroke-width="3.5" stroke-linecap="round"/>
  <path d="M47 8 L34 13" stroke="{COCOA}" stroke-width="3.5" stroke-linecap="round"/>
  <ellipse cx="16" cy="19" rx="4.5" ry="5" fill="{COCOA}"/>
  <ellipse cx="40" cy="19" rx="4.5" ry="5" fill="{COCOA}"/>
  <path d="M20 36 Q29 29 38 36" stroke="{COCOA}" stroke-width="3.5" fill="none" stroke-linecap="round"/>
""",
    }
    for name, body in faces.items():
        p[name] = svg(56, 44, body)
    # Clothes: a striped sky-blue shirt and navy trousers.
    p["shirt"] = svg(72, 96, f"""  <path d="M10 14 Q36 2 62 14 L66 88 Q36 96 6 88 Z" fill="{SKY}" stroke="{NAVY}" stroke-width="3.5" stroke-linejoin="round"/>
  <path d="M8 40 L64 40 M7 62 L65 62" stroke="{PAPER}" stroke-width="6"/>
  <path d="M26 8 Q36 20 46 8" fill="{PAPER}" stroke="{NAVY}" stroke-width="3"/>
  <circle cx="36" cy="30" r="2.5" fill="{NAVY}"/>
""")
    p["sleeve"] = svg(24, 80, f"""  <rect x="3" y="2" width="18" height="46" rx="9" fill="{SKY}" stroke="{NAVY}" stroke-width="3"/>
  <rect x="5" y="44" width="14" height="26" rx="7" fill="{CREAM}" stroke="{COCOA}" stroke-width="3"/>
  <circle cx="12" cy="70" r="8" fill="{CREAM}" stroke="{COCOA}" stroke-width="3"/>
""")
    p["leg"] = svg(28, 90, f"""  <rect x="3" y="2" width="22" height="86" rx="8" fill="{NAVY}"/>
  <path d="M14 10 L14 80" stroke="{DEEP_SKY}" stroke-width="2" stroke-dasharray="6 5"/>
""")
    # Shoes: soft house slippers at rest, orange trainers for walking.
    p["shoe_idle"] = svg(46, 22, f"""  <path d="M3 18 Q2 4 18 4 L30 4 Q44 6 44 16 L44 19 L3 19 Z" fill="{BROWN}" stroke="{COCOA}" stroke-width="2.5"/>
  <ellipse cx="28" cy="9" rx="8" ry="4" fill="{SAND}"/>
""")
    p["shoe_walk"] = svg(46, 22, f"""  <path d="M3 16 Q2 3 18 3 L28 3 Q44 5 44 14 L44 16 Z" fill="{ORANGE}" stroke="{RUST}" stroke-width="2.5"/>
  <rect x="2" y="15" width="43" height="5" rx="2.5" fill="{PAPER}" stroke="{RUST}" stroke-width="2"/>
  <path d="M16 6 L22 12 M22 5 L28 11" stroke="{PAPER}" stroke-width="2.5" stroke-linecap="round"/>
""")
    p["glasses"] = svg(60, 24, f"""  <circle cx="16" cy="12" r="9" fill="{SKY}" fill-opacity="0.35" stroke="{NAVY}" stroke-width="3"/>
  <circle cx="42" cy="12" r="9" fill="{SKY}" fill-opacity="0.35" stroke="{NAVY}" stroke-width="3"/>
  <path d="M25 11 Q29 8 33 11 M51 10 L58 7" stroke="{NAVY}" stroke-width="3" fill="none" stroke-linecap="round"/>
""")
    p["shadow"] = svg(110, 24, f"""  <ellipse cx="55" cy="12" rx="52" ry="10" fill="{COCOA}" fill-opacity="0.22"/>
""")
    return p


def rot(*keys):
    return [{"time": t, "angle": a} for t, a in keys]


def tr(*keys):
    return [{"time": t, "x": x, "y": y} for t, x, y in keys]


def sc(*keys):
    return [{"time": t, "x": x, "y": y} for t, x, y in keys]


def mc_skeleton():
    def att(image, size, pivot, offset=(0, 0), rotation=0):
        a = {"image": "parts/" + image, "size": list(size), "pivot": list(pivot), "offset": list(offset)}
        if rotation:
            a["rotation"] = rotation
        return a

    bones = [
        {"name": "root"},
        {"name": "hip", "parent": "root", "y": 1.02},
        {"name": "legBack", "parent": "hip", "x": -0.1, "y": 0.02},
        {"name": "footBack", "parent": "legBack", "y": -0.86},
        {"name": "legFront", "parent": "hip", "x": 0.1, "y": 0.02},
        {"name": "footFront", "parent": "legFront", "y": -0.86},
        {"name": "torso", "parent": "hip"},
        {"name": "armBack", "parent": "torso", "x": -0.2, "y": 0.82},
        {"name": "armFront", "parent": "torso", "x": 0.22, "y": 0.82},
        {"name": "head", "parent": "torso", "y": 0.92},
    ]
    slots = [
        {"name": "shadow", "bone": "root", "attachment": "shadow"},
        {"name": "armBack", "bone": "armBack", "attachment": "arm"},
        {"name": "legBack", "bone": "legBack", "attachment": "leg"},
        {"name": "footBack", "bone": "footBack", "attachment": "shoe"},
        {"name": "torso", "bone": "torso", "attachment": "shirt"},
        {"name": "legFront", "bone": "legFront", "attachment": "leg"},
        {"name": "footFront", "bone": "footFront", "attachment": "shoe"},
        {"name": "head", "bone": "head", "attachment": "head"},
        {"name": "face", "bone": "head", "attachment": "face"},
        {"name": "hair", "bone": "head", "attachment": "hair"},
        {"name": "glasses", "bone": "head", "attachment": "glasses"},
        {"name": "armFront", "bone": "armFront", "attachment": "arm"},
    ]
    face = lambda img: {"face": {"face": att(img, (0.5, 0.39), (0.5, 0.5), (0.1, 0.4))}}
    shoes = lambda img: {
        "footBack": {"shoe": att(img, (0.44, 0.21), (0.3, 0.2))},
        "footFront": {"shoe": att(img, (0.44, 0.21), (0.3, 0.2))},
    }
    skins = {
        "default": {
            "shadow": {"shadow": att("shadow", (1.1, 0.24), (0.5, 0.5), (0, 0.02))},
            "head": {"head": att("head", (0.8, 0.84), (0.5, 0.05))},
            "hair": {"hair": att("hair", (0.92, 0.7), (0.5, 0.5), (0.02, 0.66))},
            # The resting face and slippers, for a skeleton shown without the MC's controller.
            **face("face_default"),
            **shoes("shoe_idle"),
        },
        "Clothes/Skin _Default": {
            "torso": {"shirt": att("shirt", (0.72, 0.96), (0.5, 0.0), (0, -0.06))},
            "armBack": {"arm": att("sleeve", (0.22, 0.76), (0.5, 0.96))},
            "armFront": {"arm": att("sleeve", (0.22, 0.76), (0.5, 0.96))},
            "legBack": {"leg": att("leg", (0.27, 0.9), (0.5, 0.98))},
            "legFront": {"leg": att("leg", (0.27, 0.9), (0.5, 0.98))},
        },
        "Emotions/Default_Emotion": face("face_default"),
        "Emotions/Smile": face("face_smile"),
        "Emotions/Angry": face("face_angry"),
        "Shoes/Shoes_Default_Idle": shoes("shoe_idle"),
        "Shoes/Shoes_Default_Walk": shoes("shoe_walk"),
        "Glasses/Glasses_Round": {"glasses": {"glasses": att("glasses", (0.6, 0.24), (0.5, 0.5), (0.14, 0.46))}},
    }
    anims = {
        "Idle": {"duration": 2, "bones": {
            "torso": {"scale": sc((0, 1, 1), (1, 1.02, 1.03), (2, 1, 1))},
            "head": {"rotate": rot((0, 0), (1, 3), (2, 0))},
            "armFront": {"rotate": rot((0, 4), (1, 8), (2, 4))},
            "armBack": {"rotate": rot((0, -4), (1, -8), (2, -4))},
        }},
        "Walk": {"duration": 0.6, "bones": {
            "legFront": {"rotate": rot((0, 28), (0.3, -28), (0.6, 28))},
            "legBack": {"rotate": rot((0, -28), (0.3, 28), (0.6, -28))},
            "footFront": {"rotate": rot((0, -8), (0.3, 12), (0.6, -8))},
            "footBack": {"rotate": rot((0, 12), (0.3, -8), (0.6, 12))},
            "armFront": {"rotate": rot((0, -30), (0.3, 30), (0.6, -30))},
            "armBack": {"rotate": rot((0, 30), (0.3, -30), (0.6, 30))},
            "hip": {"translate": tr((0, 0, 0), (0.15, 0, 0.07), (0.3, 0, 0), (0.45, 0, 0.07), (0.6, 0, 0))},
            "head": {"rotate": rot((0, -2), (0.3, 2), (0.6, -2))},
        }},
        "Happy Dance": {"duration": 0.833, "bones": {
            "hip": {"translate": tr((0, 0, 0), (0.208, 0, 0.18), (0.416, 0, 0), (0.625, 0, 0.18), (0.833, 0, 0))},
            "torso": {"rotate": rot((0, -8), (0.416, 8), (0.833, -8))},
            "armFront": {"rotate": rot((0, 150), (0.208, 175), (0.416, 150), (0.625, 175), (0.833, 150))},
            "armBack": {"rotate": rot((0, -150), (0.208, -175), (0.416, -150), (0.625, -175), (0.833, -150))},
            "head": {"rotate": rot((0, 6), (0.416, -6), (0.833, 6))},
            "legFront": {"rotate": rot((0, 0), (0.208, 15), (0.416, 0), (0.833, 0))},
            "legBack": {"rotate": rot((0, 0), (0.416, 0), (0.625, -15), (0.833, 0))},
        }},
        "Thinking": {"duration": 2, "bones": {
            "armFront": {"rotate": rot((0, 162), (1, 166), (2, 162))},
            "head": {"rotate": rot((0, 10), (1, 14), (2, 10))},
            "torso": {"rotate": rot((0, 2), (2, 2))},
        }},
        "Bend_Down": {"duration": 1, "bones": {
            "torso": {"rotate": rot((0, 0), (0.4, -45), (1, -45))},
            "head": {"rotate": rot((0, 0), (0.4, -10), (1, -10))},
            "armFront": {"rotate": rot((0, 0), (0.4, 40), (1, 40))},
            "armBack": {"rotate": rot((0, 0), (0.4, 30), (1, 30))},
            "hip": {"translate": tr((0, 0, 0), (0.4, -0.06, -0.08), (1, -0.06, -0.08))},
        }},
        "Sit Down": {"duration": 0.8, "bones": {
            "hip": {"translate": tr((0, 0, 0), (0.5, -0.05, -0.42), (0.8, -0.05, -0.42))},
            "legFront": {"rotate": rot((0, 0), (0.5, 80), (0.8, 80))},
            "legBack": {"rotate": rot((0, 0), (0.5, 75), (0.8, 75))},
            "footFront": {"rotate": rot((0, 0), (0.5, -80), (0.8, -80))},
            "footBack": {"rotate": rot((0, 0), (0.5, -75), (0.8, -75))},
            "armFront": {"rotate": rot((0, 0), (0.5, 25), (0.8, 25))},
        }},
        # Hide and seek: a look along the course with a hand at the brow, the shrug of finding
        # nothing, the half-hidden wait, and the jump of catching the cat.
        "Scan": {"duration": 3, "bones": {
            "armFront": {"rotate": rot((0, 0), (0.3, 150), (2.7, 150), (3, 0))},
            "head": {"rotate": rot((0, 0), (0.6, 12), (1.4, -10), (2.2, 12), (3, 0))},
            "torso": {"rotate": rot((0, 0), (0.6, 4), (1.4, -4), (2.2, 4), (3, 0))},
        }},
        "Sad": {"duration": 1.2, "bones": {
            "head": {"rotate": rot((0, 0), (0.4, -16), (1.2, -16))},
            "torso": {"rotate": rot((0, 0), (0.4, -6), (1.2, -6)),
                      "scale": sc((0, 1, 1), (0.4, 1, 0.97), (1.2, 1, 0.97))},
            "armFront": {"rotate": rot((0, 0), (0.3, 30), (0.6, 4), (1.2, 4))},
            "armBack": {"rotate": rot((0, 0), (0.3, -30), (0.6, -4), (1.2, -4))},
            "hip": {"translate": tr((0, 0, 0), (0.4, 0, -0.04), (1.2, 0, -0.04))},
        }},
        "Wait": {"duration": 2, "bones": {
            "torso": {"scale": sc((0, 1, 1), (1, 1.02, 1.02), (2, 1, 1))},
            "head": {"rotate": rot((0, 4), (1, -4), (2, 4))},
            "armFront": {"rotate": rot((0, -20), (1, -24), (2, -20))},
            "armBack": {"rotate": rot((0, 20), (1, 24), (2, 20))},
            "footFront": {"rotate": rot((0, 0), (0.25, -14), (0.5, 0), (2, 0))},
        }},
        "Detect": {"duration": 1, "bones": {
            "hip": {"translate": tr((0, 0, 0), (0.2, 0, 0.22), (0.4, 0, 0), (1, 0, 0))},
            "armFront": {"rotate": rot((0, 0), (0.2, 110), (1, 110))},
            "armBack": {"rotate": rot((0, 0), (0.2, -150), (0.4, -170), (1, -150))},
            "head": {"rotate": rot((0, 0), (0.2, 10), (1, 6))},
            "legFront": {"rotate": rot((0, 0), (0.2, 20), (0.4, 0), (1, 0))},
        }},
    }
    return {"bones": bones, "slots": slots, "skins": skins, "animations": anims}


# ---------------------------------------------------------------- the cats

# fur, dark (stripes, ears, paws), belly, eye colour, pattern
CATS = [
    ("Cat", ORANGE, DEEP_ORANGE, CREAM, LEAF, "tabby"),
    ("Cat_1", GREY, STONE, PAPER, DEEP_SKY, "tabby"),
    ("Cat_2", COCOA, "#3E2619", SAND, BUTTER, "plain"),
    ("Cat_3", PAPER, SAND, PAPER, SKY, "plain"),
    ("Cat_4", NAVY, "#1E2740", SKY, BUTTER, "tuxedo"),
    ("Cat_5", BUTTER, DEEP_ORANGE, CREAM, LEAF, "tabby"),
    ("Cat_6", CREAM, COCOA, PAPER, DEEP_SKY, "siamese"),
    ("Cat_7", ORANGE, COCOA, PAPER, LEAF, "calico"),
    ("Cat_8", STONE, COCOA, SAND, BUTTER, "spots"),
    ("Cat_9", DEEP_SKY, NAVY, SKY, BUTTER, "plain"),
    ("Cat_10", ROSE, RUST, BLUSH, LEAF, "tabby"),
    ("Cat_11", SAGE, LEAF, CREAM, BUTTER, "spots"),
]


def cat_parts(key, fur, dark, belly, eye, pattern):
    parts = {}
    marks = ""
    if pattern == "tabby":
        marks = "".join(f'  <path d="M{x} 6 Q{x + 4} 16 {x} 24" stroke="{dark}" stroke-width="5" fill="none" stroke-linecap="round"/>\n' for x in (26, 42, 58))
    elif pattern == "spots":
        marks = f'  <ellipse cx="30" cy="16" rx="8" ry="6" fill="{dark}"/>\n  <ellipse cx="58" cy="22" rx="6" ry="5" fill="{dark}"/>\n'
    elif pattern == "calico":
        marks = f'  <path d="M14 12 Q28 2 40 12 Q34 24 18 22 Z" fill="{COCOA}"/>\n  <path d="M52 8 Q66 4 74 14 Q66 22 56 18 Z" fill="{PAPER}"/>\n'
    elif pattern == "tuxedo":
        marks = f'  <path d="M64 14 Q80 18 82 34 L60 40 Z" fill="{PAPER}"/>\n'
    elif pattern == "siamese":
        marks = f'  <ellipse cx="16" cy="24" rx="10" ry="12" fill="{SAND}"/>\n'
    parts["body"] = svg(90, 50, f"""  <ellipse cx="45" cy="26" rx="42" ry="22" fill="{fur}" stroke="{COCOA}" stroke-width="3"/>
  <ellipse cx="52" cy="34" rx="22" ry="11" fill="{belly}"/>
{marks}""")
    face_marks = ""
    if pattern == "tabby":
        face_marks = f'  <path d="M30 14 L33 24 M40 12 L40 23 M50 14 L47 24" stroke="{dark}" stroke-width="3.5" stroke-linecap="round"/>\n'
    elif pattern == "siamese":
        face_marks = f'  <ellipse cx="44" cy="42" rx="20" ry="14" fill="{COCOA}" fill-opacity="0.55"/>\n'
    elif pattern == "tuxedo":
        face_marks = f'  <path d="M30 60 Q44 30 58 60 Z" fill="{PAPER}"/>\n'
    elif pattern == "calico":
        face_marks = f'  <path d="M14 22 Q24 10 38 16 Q34 30 16 32 Z" fill="{COCOA}"/>\n'
    ear_in = BLUSH if fur not in (ROSE, BLUSH) else CREAM
    parts["head"] = svg(84, 72, f"""  <path d="M12 30 L16 2 L36 18 Z" fill="{fur}" stroke="{COCOA}" stroke-width="3" stroke-linejoin="round"/>
  <path d="M72 30 L68 2 L48 18 Z" fill="{fur}" stroke="{COCOA}" stroke-width="3" stroke-linejoin="round"/>
  <path d="M18 24 L20 10 L30 19 Z" fill="{ear_in}"/>
  <path d="M66 24 L64 10 L54 19 Z" fill="{ear_in}"/>
  <ellipse cx="42" cy="42" rx="36" ry="27" fill="{fur}" stroke="{COCOA}" stroke-width="3"/>
{face_marks}  <ellipse cx="29" cy="40" rx="6" ry="7.5" fill="{eye}" stroke="{COCOA}" stroke-width="2"/>
  <ellipse cx="55" cy="40" rx="6" ry="7.5" fill="{eye}" stroke="{COCOA}" stroke-width="2"/>
  <ellipse cx="29" cy="41" rx="2.5" ry="5" fill="{COCOA}"/>
  <ellipse cx="55" cy="41" rx="2.5" ry="5" fill="{COCOA}"/>
  <circle cx="30.5" cy="37.5" r="1.6" fill="{PAPER}"/>
  <circle cx="56.5" cy="37.5" r="1.6" fill="{PAPER}"/>
  <path d="M38 50 L46 50 L42 55 Z" fill="{ROSE}"/>
  <path d="M42 55 Q38 60 34 57 M42 55 Q46 60 50 57" stroke="{COCOA}" stroke-width="2" fill="none" stroke-linecap="round"/>
  <path d="M8 48 L22 50 M8 56 L22 54 M76 48 L62 50 M76 56 L62 54" stroke="{COCOA}" stroke-width="1.6" stroke-linecap="round"/>
""")
    tip = PAPER if pattern in ("calico", "tuxedo") else dark
    # Drawn already raised, so the skeleton never has to turn it: unturned parts draw fastest.
    parts["tail"] = svg(40, 60, f"""  <path d="M34 56 Q20 52 14 36 Q8 18 14 6" stroke="{COCOA}" stroke-width="13" fill="none" stroke-linecap="round"/>
  <path d="M34 56 Q20 52 14 36 Q8 18 14 6" stroke="{fur}" stroke-width="8" fill="none" stroke-linecap="round"/>
  <path d="M11 16 Q10 10 14 6" stroke="{tip}" stroke-width="8" fill="none" stroke-linecap="round"/>
""")
    paw = PAPER if pattern in ("tuxedo", "calico") else belly
    parts["leg"] = svg(20, 36, f"""  <rect x="3" y="1" width="14" height="32" rx="7" fill="{fur}" stroke="{COCOA}" stroke-width="2.5"/>
  <ellipse cx="10" cy="29" rx="7" ry="4.5" fill="{paw}" stroke="{COCOA}" stroke-width="2"/>
""")
    parts["leg_far"] = svg(20, 36, f"""  <rect x="3" y="1" width="14" height="32" rx="7" fill="{dark}" stroke="{COCOA}" stroke-width="2.5"/>
  <ellipse cx="10" cy="29" rx="7" ry="4.5" fill="{dark}" stroke="{COCOA}" stroke-width="2"/>
""")
    return parts


def cat_skeleton():
    def att(image, size, pivot, offset=(0, 0)):
        return {"image": "parts/" + image, "size": list(size), "pivot": list(pivot), "offset": list(offset)}

    bones = [
        {"name": "root"},
        {"name": "body", "parent": "root", "y": 0.3},
        {"name": "legFrontFar", "parent": "body", "x": 0.22, "y": -0.08},
        {"name": "legBackFar", "parent": "body", "x": -0.2, "y": -0.08},
        {"name": "legFrontNear", "parent": "body", "x": 0.17, "y": -0.1},
        {"name": "legBackNear", "parent": "body", "x": -0.25, "y": -0.1},
        {"name": "tail", "parent": "body", "x": -0.36, "y": 0.02},
        {"name": "head", "parent": "body", "x": 0.34, "y": 0.16},
    ]
    slots = [
        {"name": "shadow", "bone": "root", "attachment": "shadow"},
        {"name": "tail", "bone": "tail", "attachment": "tail"},
        {"name": "legBackFar", "bone": "legBackFar", "attachment": "legFar"},
        {"name": "legFrontFar", "bone": "legFrontFar", "attachment": "legFar"},
        {"name": "body", "bone": "body", "attachment": "body"},
        {"name": "legBackNear", "bone": "legBackNear", "attachment": "leg"},
        {"name": "legFrontNear", "bone": "legFrontNear", "attachment": "leg"},
        {"name": "head", "bone": "head", "attachment": "head"},
    ]
    skins = {"default": {"shadow": {"shadow": att("shadow", (0.9, 0.16), (0.5, 0.5), (0.02, 0.01))}}}
    for key, *_ in CATS:
        folder = key.lower()
        skins[key] = {
            "body": {"body": att(f"{folder}/body", (0.9, 0.5), (0.5, 0.5))},
            "head": {"head": att(f"{folder}/head", (0.58, 0.5), (0.4, 0.25))},
            "tail": {"tail": att(f"{folder}/tail", (0.27, 0.4), (0.85, 0.05))},
            "legFrontNear": {"leg": att(f"{folder}/leg", (0.13, 0.24), (0.5, 0.95))},
            "legBackNear": {"leg": att(f"{folder}/leg", (0.13, 0.24), (0.5, 0.95))},
            "legFrontFar": {"legFar": att(f"{folder}/leg_far", (0.12, 0.22), (0.5, 0.95))},
            "legBackFar": {"legFar": att(f"{folder}/leg_far", (0.12, 0.22), (0.5, 0.95))},
        }
    # The house cats are on screen all the time, a dozen at once: their everyday moves (idle,
    # walk, run) slide and lift parts instead of turning them, which draws far cheaper.
    def legs(a, lift, dur):
        h = dur / 2
        fwd = tr((0, a, 0), (h / 2, 0, lift), (h, -a, 0), (dur, a, 0))
        back = tr((0, -a, 0), (h, a, 0), (h * 1.5, 0, lift), (dur, -a, 0))
        return {"legFrontNear": {"translate": fwd}, "legBackFar": {"translate": fwd},
                "legFrontFar": {"translate": back}, "legBackNear": {"translate": back}}

    anims = {
        "Idle": {"duration": 2, "bones": {
            "tail": {"translate": tr((0, 0, 0), (1, -0.03, 0.02), (2, 0, 0))},
            "head": {"translate": tr((0, 0, 0), (0.8, 0.005, -0.02), (1.6, 0, 0), (2, 0, 0))},
            "body": {"translate": tr((0, 0, 0), (1, 0, 0.015), (2, 0, 0))},
        }},
        "Walk": {"duration": 0.8, "bones": dict(legs(0.07, 0.04, 0.8), **{
            "tail": {"translate": tr((0, 0, 0), (0.4, -0.03, 0.02), (0.8, 0, 0))},
            "body": {"translate": tr((0, 0, 0), (0.2, 0, 0.02), (0.4, 0, 0), (0.6, 0, 0.02), (0.8, 0, 0))},
            "head": {"translate": tr((0, 0, 0), (0.2, 0, 0.015), (0.4, 0, 0), (0.6, 0, 0.015), (0.8, 0, 0))},
        })},
        # Played at half speed: one stride in 0.4 s of animation time looks brisk at 0.8 s.
        "Run": {"duration": 0.4, "bones": dict(legs(0.12, 0.07, 0.4), **{
            "body": {"translate": tr((0, 0, 0), (0.1, 0, 0.06), (0.2, 0, 0), (0.3, 0, 0.06), (0.4, 0, 0))},
            "tail": {"translate": tr((0, 0, 0), (0.1, -0.06, 0.03), (0.2, 0, 0), (0.3, -0.06, 0.03), (0.4, 0, 0))},
            "head": {"translate": tr((0, 0.02, 0), (0.1, 0.03, 0.05), (0.2, 0.02, 0), (0.3, 0.03, 0.05), (0.4, 0.02, 0))},
        })},
        "Eat": {"duration": 1.2, "bones": {
            "head": {"rotate": rot((0, 0), (0.3, -40), (0.6, -32), (0.9, -40), (1.2, 0)),
                     "translate": tr((0, 0, 0), (0.3, 0.04, -0.14), (0.9, 0.04, -0.14), (1.2, 0, 0))},
            "tail": {"rotate": rot((0, 0), (0.6, 20), (1.2, 0))},
        }},
        "Jump": {"duration": 0.9, "bones": {
            "root": {"translate": tr((0, 0, 0), (0.2, 0, 0), (0.45, 0.25, 0.7), (0.7, 0.5, 0), (0.9, 0.5, 0)),
                     "scale": sc((0, 1, 1), (0.2, 1.1, 0.85), (0.45, 0.95, 1.08), (0.7, 1.1, 0.9), (0.9, 1, 1))},
            "legFrontNear": {"rotate": rot((0, 0), (0.45, -40), (0.7, 0))},
            "legBackNear": {"rotate": rot((0, 0), (0.45, 40), (0.7, 0))},
            "tail": {"rotate": rot((0, 0), (0.45, -30), (0.9, 0))},
        }},
        "Jump One Place": {"duration": 0.6, "bones": {
            "root": {"translate": tr((0, 0, 0), (0.3, 0, 0.45), (0.6, 0, 0)),
                     "scale": sc((0, 1.1, 0.9), (0.15, 1, 1), (0.5, 1, 1), (0.6, 1.1, 0.9))},
            "tail": {"rotate": rot((0, 0), (0.3, -25), (0.6, 0))},
        }},
        "Scratch": {"duration": 0.8, "bones": {
            "body": {"rotate": rot((0, 35), (0.8, 35))},
            "legFrontNear": {"rotate": rot((0, 60), (0.2, 100), (0.4, 60), (0.6, 100), (0.8, 60))},
            "legFrontFar": {"rotate": rot((0, 100), (0.2, 60), (0.4, 100), (0.6, 60), (0.8, 100))},
            "legBackNear": {"rotate": rot((0, -35), (0.8, -35))},
            "legBackFar": {"rotate": rot((0, -35), (0.8, -35))},
            "head": {"rotate": rot((0, -20), (0.8, -20))},
        }},
        "Finish": {"duration": 1, "bones": {
            "root": {"translate": tr((0, 0, 0), (0.25, 0, 0.3), (0.5, 0, 0), (0.75, 0, 0.3), (1, 0, 0))},
            "tail": {"rotate": rot((0, -30), (0.25, 30), (0.5, -30), (0.75, 30), (1, -30))},
            "head": {"rotate": rot((0, 10), (0.5, -10), (1, 10))},
        }},
        # Hide and seek: the run slowing into a stop at the finish, and the start of being caught.
        "Run_Finish": {"duration": 0.6, "bones": {
            "legFrontNear": {"translate": tr((0, 0.12, 0), (0.15, 0, 0.05), (0.3, -0.06, 0), (0.6, 0, 0))},
            "legBackFar": {"translate": tr((0, 0.12, 0), (0.15, 0, 0.05), (0.3, -0.06, 0), (0.6, 0, 0))},
            "legFrontFar": {"translate": tr((0, -0.12, 0), (0.15, 0.06, 0), (0.3, 0, 0.03), (0.6, 0, 0))},
            "legBackNear": {"translate": tr((0, -0.12, 0), (0.15, 0.06, 0), (0.3, 0, 0.03), (0.6, 0, 0))},
            "body": {"rotate": rot((0, 0), (0.2, -8), (0.45, 3), (0.6, 0))},
            "tail": {"rotate": rot((0, 0), (0.2, 25), (0.6, 0))},
        }},
        "Fear": {"duration": 0.8, "bones": {
            "root": {"translate": tr((0, 0, 0), (0.1, -0.03, 0), (0.2, 0.03, 0), (0.3, -0.03, 0),
                                     (0.4, 0.03, 0), (0.5, 0, 0), (0.8, 0, 0))},
            "body": {"translate": tr((0, 0, 0), (0.15, 0, -0.06), (0.8, 0, -0.06))},
            "tail": {"rotate": rot((0, 0), (0.15, -45), (0.8, -45))},
            "head": {"translate": tr((0, 0, 0), (0.15, -0.04, -0.03), (0.8, -0.04, -0.03))},
        }},
    }
    return scaled({"bones": bones, "slots": slots, "skins": skins, "animations": anims}, CAT_SCALE)


# Cats are worn at scale 2 in the house; this keeps one knee-high to the MC.
CAT_SCALE = 0.6


def scaled(skel, k):
    for b in skel["bones"]:
        for f in ("x", "y"):
            if f in b:
                b[f] = round(b[f] * k, 4)
    for skin in skel["skins"].values():
        for slot in skin.values():
            for a in slot.values():
                a["size"] = [round(v * k, 4) for v in a["size"]]
                a["offset"] = [round(v * k, 4) for v in a["offset"]]
    for anim in skel["animations"].values():
        for tl in anim.get("bones", {}).values():
            for key in tl.get("translate", []):
                key["x"] = round(key["x"] * k, 4)
                key["y"] = round(key["y"] * k, 4)
    return skel


# ---------------------------------------------------------------- bubbles, marks, hint

def bubble(fill, stroke, tail_left, extra=""):
    tail = ("M70 176 L40 226 L118 180" if tail_left else "M370 176 L400 226 L322 180")
    return svg(440, 232, f"""  <path d="{tail}" fill="{fill}" stroke="{stroke}" stroke-width="6" stroke-linejoin="round"/>
  <rect x="6" y="6" width="428" height="176" rx="48" fill="{fill}" stroke="{stroke}" stroke-width="6"/>
  <path d="{tail}" fill="{fill}" stroke="none" transform="translate(0,-8)"/>
{extra}""")


def small_art():
    out = {}
    out["Textures/Bubbles/bubble_mc"] = bubble(PAPER, NAVY, True)
    paw = "".join(f'  <circle cx="{x}" cy="{y}" r="{r}" fill="{BLUSH}"/>\n' for x, y, r in
                  ((404, 34, 9), (388, 20, 5), (404, 14, 5), (420, 20, 5)))
    out["Textures/Bubbles/bubble_cat"] = bubble(CREAM, DEEP_ORANGE, False, paw)
    lens = (f'  <circle cx="396" cy="40" r="18" fill="{SKY}" stroke="{NAVY}" stroke-width="5"/>\n'
            f'  <path d="M409 53 L424 68" stroke="{NAVY}" stroke-width="7" stroke-linecap="round"/>\n')
    out["Textures/Bubbles/bubble_findcat"] = bubble(PAPER, LEAF, True, lens)
    out["Textures/Bubbles/arrow"] = svg(48, 40, f"""  <path d="M6 8 L24 32 L42 8 Z" fill="{DEEP_ORANGE}" stroke="{RUST}" stroke-width="4" stroke-linejoin="round"/>
""")
    out["Textures/Bubbles/find_cat_button"] = svg(260, 88, f"""  <rect x="4" y="10" width="252" height="74" rx="37" fill="{RUST}"/>
  <rect x="4" y="4" width="252" height="72" rx="36" fill="{ORANGE}"/>
  <circle cx="46" cy="38" r="16" fill="{SKY}" stroke="{PAPER}" stroke-width="5"/>
  <path d="M57 50 L70 62" stroke="{PAPER}" stroke-width="7" stroke-linecap="round"/>
""")
    out["Textures/House/win_mark"] = svg(160, 160, f"""  <circle cx="80" cy="80" r="70" fill="{SAGE}" stroke="{LEAF}" stroke-width="8"/>
  <path d="M46 82 L70 106 L116 56" stroke="{PAPER}" stroke-width="16" fill="none" stroke-linecap="round" stroke-linejoin="round"/>
  <path d="M136 18 L140 30 L152 34 L140 38 L136 50 L132 38 L120 34 L132 30 Z" fill="{BUTTER}"/>
  <path d="M22 120 L25 128 L33 131 L25 134 L22 142 L19 134 L11 131 L19 128 Z" fill="{BUTTER}"/>
""")
    out["Textures/House/lose_mark"] = svg(160, 160, f"""  <circle cx="80" cy="80" r="70" fill="{ROSE}" stroke="{RUST}" stroke-width="8"/>
  <path d="M54 54 L106 106 M106 54 L54 106" stroke="{PAPER}" stroke-width="16" stroke-linecap="round"/>
""")
    out["Textures/House/move_tutorial"] = svg(140, 170, f"""  <ellipse cx="52" cy="138" rx="44" ry="16" fill="none" stroke="{PAPER}" stroke-width="6" opacity="0.9"/>
  <ellipse cx="52" cy="138" rx="24" ry="8" fill="{PAPER}" opacity="0.8"/>
  <path d="M44 132 L44 48 Q44 34 56 34 Q68 34 68 48 L68 86 Q80 78 90 86 Q100 80 108 90 Q120 86 124 100 L124 124 Q124 160 92 164 L70 164 Q52 162 44 132 Z" fill="{CREAM}" stroke="{COCOA}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M90 88 L90 110 M108 92 L108 112" stroke="{COCOA}" stroke-width="4" stroke-linecap="round"/>
""")
    return out


def main():
    for name, text in mc_parts().items():
        write(f"Skeletons/MC/parts/{name}.svg", text)
    write("Skeletons/MC/mc.json", json.dumps(mc_skeleton(), indent=1) + "\n")
    for key, fur, dark, belly, eye, pattern in CATS:
        for name, text in cat_parts(key, fur, dark, belly, eye, pattern).items():
            write(f"Skeletons/Cat/parts/{key.lower()}/{name}.svg", text)
    write("Skeletons/Cat/parts/shadow.svg", svg(90, 16, f"""  <ellipse cx="45" cy="8" rx="43" ry="7" fill="{COCOA}" fill-opacity="0.22"/>\n"""))
    write("Skeletons/Cat/cat.json", json.dumps(cat_skeleton(), indent=1) + "\n")
    for path, text in small_art().items():
        write(path + ".svg", text)


if __name__ == "__main__":
    main()
