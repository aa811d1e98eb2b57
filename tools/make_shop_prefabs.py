#!/usr/bin/env python3
"""Writes the cat shop, the décor shop and the décor shop's box prefab, and their fixture scenes."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")
INK, CREAM, BROWN = "#5A3825", "#FFFBF3", "#2E3A59CC"
# Under the HUD (10), whose coin box and shop button stay over an open shop.
SHOP_ORDER = 9


def rt(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rt(size=(0, 0), anchor=(0, 0)) | {"anchorMax": [1, 1]}


def node(name, comps, children=None, active=True):
    n = {"name": name, "components": comps}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def image(sprite=None, color=None, raycast=False, aspect=False):
    c = {"type": "Image", "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if aspect:
        c["preserveAspect"] = True
    return c


def text(t, size=28, color=INK, bold=True, key=None):
    out = [{"type": "Text", "text": t, "fontSize": size, "alignment": 4, "color": color,
            "wrap": False, "fontStyle": 1 if bold else 0}]
    if key:
        out.append({"type": "LocalizeHelper", "Key": key})
    return out


def label(name, t, pos, size, fsize=28, color=INK, key=None, fit=False):
    # A fitted label shrinks its font for names and words that run long in some languages;
    # `fit` is True or the smallest size it may take.
    comps = [rt(pos, size)] + text(t, fsize, color, key=key)
    if fit:
        comps.append({"type": "TextFit"} | ({} if fit is True else {"minSize": fit}))
    return node(name, comps)


def coin_button(name, pos, size, cost_name="txtCost"):
    return node(name, [rt(pos, size), image("Textures/UI/button_green", raycast=True),
                       {"type": "Button"}], [
        node("Coin", [rt((-size[0] / 2 + 22, 2), (30, 30)), image("Textures/UI/coin")]),
        label(cost_name, "0", (14, 2), (size[0] - 44, size[1] - 8), 24, CREAM),
    ])


def bought_popup(icon_field):
    # Tapping anywhere on it puts it away.
    return node("BuySuccess", [stretch(), image(color=BROWN, raycast=True), {"type": "Button"}], [
        node("Window", [rt((0, 0), (420, 380)), image("Textures/UI/window")], [
            label("Title", "Purchased!", (0, 120), (360, 60), 40, key="shop_bought"),
            node(icon_field, [rt((0, -30), (200, 170)), image(aspect=True)]),
        ]),
    ], active=False)


def write(path, obj):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(obj, f, indent=2, ensure_ascii=False)
        f.write("\n")


# --- the cat shop: eleven prepared boxes, three a row ---
CAT_NAMES = ["Dark", "Bumm", "Lmao", "Hub-Hub", "Arabic Cat", "Scottish Fold Cat",
             "British Shorthair Cat", "Egyptian Cat", "Astronaut Cat", "Bat Cat", "Super Cat"]
CELL = (200, 218)
boxes = []
for i in range(11):
    col, row = i % 3, i // 3
    pos = ((col - 1) * CELL[0], 330 - row * CELL[1])
    # The shop tints every text white (grey once owned), so names sit on a dark bar.
    boxes.append(node(f"CatBox{i + 1}", [rt(pos, (188, 206))], [
        node("Bg", [stretch(), image("Textures/Shop/box")]),
        node("CatImg", [rt((0, 34), (126, 108)), image(aspect=True)]),
        node("NameBar", [rt((0, -36), (176, 32)), image("Textures/Shop/name_bar")]),
        label("txt_CatName", CAT_NAMES[i], (0, -36), (168, 30), 19, CREAM, fit=10),
        coin_button("BuyButton", (0, -78), (130, 42)),
        node("txtGot", [rt((0, -78), (140, 42)), image("Textures/Shop/got_badge")], [
            label("Label", "Owned", (0, 0), (130, 38), 24, CREAM, key="shop_owned", fit=True),
        ]),
    ]))
cat_shop = node("CatShop", [
    {"type": "Canvas", "referenceResolution": [720, 1280], "sortingOrder": SHOP_ORDER},
    {"type": "CatShopController", "container": {"ref": "Window/Container"},
     "catSprites": [f"Textures/Shop/Cat_{i}" for i in range(1, 12)],
     "buySuccessObj": {"ref": "BuySuccess"},
     "buySuccessCatIcon": {"ref": "BuySuccess/Window/Icon"}},
], [
    node("Dim", [stretch(), image(color=BROWN, raycast=True)]),
    node("Window", [rt((0, -20), (660, 1020)), image("Textures/UI/window")], [
        label("Title", "Adopt a cat", (0, 460), (500, 64), 42, key="cat_shop_title"),
        node("Container", [rt((0, -30), (620, 900))], boxes),
    ]),
    bought_popup("Icon"),
], active=False)
write("Prefabs/Screens/CatShop.json", cat_shop)

# --- the décor shop's box: six rows of them fit inside the window's frame ---
box = node("ShopItemBox", [
    rt((0, 0), (150, 146), anchor=(0.5, 1)), image("Textures/Shop/item_box", raycast=True),
    {"type": "Button"},
    {"type": "ShopItemBoxUI", "boxBg": {"ref": ""}, "icon": {"ref": "Icon"},
     "itemNameText": {"ref": "Name"}, "costText": {"ref": "BuyButton/Cost"},
     "lockObj": {"ref": "Lock"}, "equipedObj": {"ref": "Equiped"}, "line": {"ref": "Line"},
     "buyBtn": {"ref": "BuyButton"}, "button": {"ref": ""}, "lockedColor": "#9E9EA8"},
], [
    node("Icon", [rt((0, 24), (100, 70)), image(aspect=True)]),
    label("Name", "", (0, -18), (142, 26), 17, fit=True),
    node("Line", [rt((77, 0), (4, 120)), image(color="#C9B8A6")]),
    node("Lock", [rt((0, 24), (52, 58)), image("Textures/Shop/lock")], active=False),
    node("Equiped", [rt((52, 52), (38, 38)), image("Textures/Shop/check")], active=False),
    coin_button("BuyButton", (0, -53), (120, 38), "Cost"),
])
write("Prefabs/Screens/ShopItemBox.json", box)

TABS = [("CatTab", "Cats", "shop_tab_cats"), ("LivingRoomTab", "Living room", "shop_tab_living_room"),
        ("GardenTab", "Garden", "shop_tab_garden"), ("BedRoomTab", "Bedroom", "shop_tab_bedroom")]
tabs = []
for i, (name, t, key) in enumerate(TABS):
    tabs.append(node(name, [rt(((i - 1.5) * 156, 0), (150, 66)), image(color="#FFFFFF00", raycast=True),
                            {"type": "Button"}], [
        node("Normal", [stretch(), image("Textures/Shop/tab")]),
        node("Select", [stretch(), image("Textures/Shop/tab_select")], active=False),
        label("Label", t, (0, 0), (136, 50), 22, key=key, fit=True),
    ]))
decor_shop = node("DecorShop", [
    {"type": "Canvas", "referenceResolution": [720, 1280], "sortingOrder": SHOP_ORDER},
    {"type": "ShopController", "catTabButton": {"ref": "Window/Tabs/CatTab"},
     "livingRoomTabButton": {"ref": "Window/Tabs/LivingRoomTab"},
     "gardenTabButton": {"ref": "Window/Tabs/GardenTab"},
     "bedRoomTabButton": {"ref": "Window/Tabs/BedRoomTab"},
     "container": {"ref": "Window/Container"}, "itemPrefab": "Prefabs/Screens/ShopItemBox",
     "buySuccessObj": {"ref": "BuySuccess"}, "buySuccessIcon": {"ref": "BuySuccess/Window/Icon"},
     "columns": 4, "cellSize": [156, 150]},
], [
    node("Dim", [stretch(), image(color=BROWN, raycast=True)]),
    node("Window", [rt((0, -20), (680, 1140)), image("Textures/UI/window")], [
        label("Title", "Shop", (0, 520), (500, 64), 42, key="shop_title"),
        node("Tabs", [rt((0, 440), (640, 70))], tabs),
        node("Container", [rt((0, -80), (640, 940))]),
    ]),
    bought_popup("Icon"),
], active=False)
write("Prefabs/Screens/DecorShop.json", decor_shop)
