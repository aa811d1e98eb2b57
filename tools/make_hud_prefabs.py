#!/usr/bin/env python3
"""Writes the HUD, end-of-level window, coin shop and rating popup prefabs and their fixture
scenes. Run from the repository root; the output is plain JSON that reviews well in a diff."""
import json
import os

CENTER, MIDDLE_LEFT, MIDDLE_RIGHT = 4, 3, 5
NAVY, COCOA, PAPER, BROWN, CREAM = "#2E3A59", "#5A3825", "#FFFBF3", "#8B5A3C", "#FFF4E0"


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor),
            "anchorMax": list(anchor_max or anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def node(name, comps=(), children=(), active=True):
    n = {"name": name, "components": list(comps)}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


def image(name, sprite, pos, size, anchor=(0.5, 0.5), color=None, raycast=False, active=True,
          children=()):
    img = {"type": "Image", "sprite": "Textures/UI/" + sprite, "raycastTarget": raycast}
    if color:
        img["color"] = color
    return node(name, [rect(pos, size, anchor), img], children, active)


def text(name, value, pos, size, font=32, color=NAVY, align=CENTER, bold=True, key=None,
         anchor=(0.5, 0.5), active=True):
    comps = [rect(pos, size, anchor),
             {"type": "Text", "text": value, "fontSize": font, "alignment": align,
              "color": color, "wrap": False, "fontStyle": 1 if bold else 0}]
    if key:
        # Words from the language tables run long in some languages: the label shrinks to fit.
        comps += [{"type": "LocalizeHelper", "Key": key}, {"type": "TextFit"}]
    return node(name, comps, active=active)


def button(name, sprite, pos, size, children=(), anchor=(0.5, 0.5), active=True):
    return node(name, [rect(pos, size, anchor),
                       {"type": "Image", "sprite": "Textures/UI/" + sprite},
                       {"type": "Button"}], children, active)


def dim(name="Dim"):
    return node(name, [stretch(), {"type": "Image", "color": "#2E3A59CC", "raycastTarget": True}])


def ref(path):
    return {"ref": path}


# ---- the end-of-level window ----

def end_game_window():
    win = "EndGameWindow/Window/"
    # Tall enough that the lowest button sits inside the frame, not on its edge.
    window = image("Window", "window", (0, 0), (600, 900), children=[
        node("TitleWin", [rect((0, 370), (560, 130))], [
            image("Ribbon", "ribbon_win", (0, 0), (560, 130)),
            text("Label", "Well done!", (0, 12), (440, 70), 44, PAPER, key="endgame_win_title"),
            image("Cat", "cat_happy", (0, -125), (170, 144)),
            image("StarLeft", "star", (-150, -120), (70, 70)),
            image("StarRight", "star", (150, -120), (70, 70)),
        ]),
        node("TitleLose", [rect((0, 370), (560, 130))], [
            image("Ribbon", "ribbon_lose", (0, 0), (560, 130)),
            text("Label", "Oh no!", (0, 12), (440, 70), 44, PAPER, key="endgame_lose_title"),
            image("Cat", "cat_sad", (0, -125), (170, 144)),
        ], active=False),
        node("Balance", [rect((0, 130), (240, 72))], [
            image("Box", "coin_box", (0, 0), (240, 72)),
            image("Coin", "coin", (-84, 3), (56, 56)),
            text("Value", "0", (20, 3), (150, 60), 34, PAPER),
        ]),
        node("Bonus", [rect((0, -30), (400, 210))], [
            image("Bar", "multiplier_bar", (0, 0), (400, 210)),
            node("Arrow", [rect((0, -96), (34, 170), pivot=(0.5, 0.06)),
                           {"type": "Image", "sprite": "Textures/UI/arrow", "raycastTarget": False}]),
        ]),
        node("Reward", [rect((0, -172), (300, 60))], [
            image("Coin", "coin", (-50, 0), (52, 52)),
            text("Value", "+50", (42, 0), (140, 56), 40, COCOA, MIDDLE_LEFT),
        ]),
        button("ClaimButton", "button_green", (0, -262), (330, 96), [
            image("Icon", "icon_video", (-115, 4), (60, 60)),
            text("Label", "Claim", (-20, 4), (140, 56), 32, PAPER, key="endgame_claim"),
            image("Coin", "coin", (62, 4), (44, 44)),
            text("Bonus", "200", (130, 4), (80, 56), 32, PAPER, MIDDLE_LEFT),
        ]),
        button("NextButton", "button_orange", (0, -358), (260, 86), [
            text("Label", "Next", (-20, 4), (150, 56), 34, PAPER, key="next"),
            image("Icon", "icon_next", (80, 4), (44, 44)),
        ]),
        button("RetryButton", "button_orange", (0, -262), (330, 96), [
            image("Icon", "icon_retry", (-100, 4), (56, 56)),
            text("Label", "Retry", (10, 4), (180, 56), 34, COCOA, key="retry"),
        ], active=False),
        button("SkipButton", "button_blue", (0, -358), (330, 86), [
            image("Icon", "icon_video", (-100, 4), (56, 56)),
            text("Label", "Skip", (10, 4), (180, 56), 34, NAVY, key="skip"),
        ], active=False),
    ])
    return node("EndGameWindow", [stretch(), {
        "type": "EndGameWindow",
        "textPoint": ref(win + "Balance/Value"),
        "titleWin": ref(win + "TitleWin"), "titleLose": ref(win + "TitleLose"),
        "buttonNext": ref(win + "NextButton"),
        "arrow": ref(win + "Bonus/Arrow"),
        "coinTextBonus": ref(win + "ClaimButton/Bonus"),
        "coinTextNormal": ref(win + "Reward/Value"),
        "claimButton": ref(win + "ClaimButton"), "skipButton": ref(win + "SkipButton"),
        "retryButton": ref(win + "RetryButton"),
        "winOnly": [ref(win + "Bonus"), ref(win + "ClaimButton")],
        "loseOnly": [ref(win + "RetryButton"), ref(win + "SkipButton")],
    }], [dim(), window], active=False)


def rate_window(name="RateObject", rate="RateButton", later="LaterButton", active=False):
    return node(name, [stretch()], [
        dim(),
        image("Window", "window", (0, 0), (600, 640), children=[
            image("Heart", "heart", (0, 230), (120, 110)),
            text("Title", "Do you like Whisker House?", (0, 130), (540, 60), 36, COCOA,
                 key="rate_title"),
            text("Message", "Your rating helps us make the game even better!", (0, 70),
                 (540, 50), 24, BROWN, bold=False, key="rate_message"),
            node("Stars", [rect((0, -20), (500, 100))], [
                image("Star%d" % i, "star", (-180 + 90 * i, 0), (84, 84)) for i in range(5)]),
            button(rate, "button_orange", (0, -140), (320, 96), [
                text("Label", "Rate now", (0, 4), (280, 56), 34, PAPER, key="rate_now")]),
            button(later, "button_blue", (0, -245), (260, 80), [
                text("Label", "Later", (0, 4), (220, 50), 30, NAVY, key="rate_later")]),
        ]),
    ], active=active)


def cheat_popup():
    def field(name, y, placeholder):
        return node(name, [rect((-70, y), (300, 72)),
                           {"type": "Image", "sprite": "Textures/UI/field"},
                           {"type": "InputField", "textComponent": ref("CheatPopup/Window/%s/Value" % name),
                            "placeholder": ref("CheatPopup/Window/%s/Placeholder" % name),
                            "contentType": 1, "characterLimit": 7}], [
            text("Value", "", (0, 0), (270, 60), 30, COCOA, MIDDLE_LEFT, False),
            text("Placeholder", placeholder, (0, 0), (270, 60), 26, "#A8978A", MIDDLE_LEFT, False),
        ])

    def go(name, y, label):
        return button(name, "button_green", (170, y), (160, 72),
                      [text("Label", label, (0, 3), (140, 50), 28, PAPER)])

    # Developer-only texts: never shown to players, so not localised.
    return node("CheatPopup", [stretch()], [
        dim(),
        image("Window", "window", (0, 0), (600, 640), children=[
            text("Title", "Developer", (0, 250), (500, 60), 36, COCOA),
            text("Segment", "Current segment: ", (0, 190), (520, 44), 26, BROWN, bold=False),
            field("GoldField", 100, "coins"), go("GoldButton", 100, "Add"),
            field("LevelField", 0, "level 2-20"), go("LevelButton", 0, "Go"),
            field("SegmentField", -100, "segment 0-6"), go("SegmentButton", -100, "Set"),
            button("CloseButton", "close", (250, 270), (80, 80)),
        ]),
    ], active=False)


def hud_panel():
    top = (0.5, 1)
    coin_box = node("CoinBox", [rect((24, -24), (240, 72), (0, 1), pivot=(0, 1))], [
        image("Box", "coin_box", (0, 0), (240, 72)),
        image("Coin", "coin", (-86, 3), (60, 60)),
        text("Value", "0", (6, 3), (120, 60), 34, PAPER),
        # The "+" pays 50 coins for a video: it carries the video badge like every such button.
        button("PlusButton", "plus", (100, 3), (56, 56),
               [image("Video", "icon_video", (20, -22), (30, 30))]),
    ])
    # Left of the settings gear, which sits in the top-right corner over every screen.
    shop = button("ShopButton", "button_round", (-136, -18), (112, 112), [
        image("Icon", "icon_shop", (0, 6), (66, 66)),
        image("Noti", "noti", (38, 38), (34, 34), active=False),
    ], anchor=(1, 1))
    shop["components"][0]["pivot"] = [1, 1]
    actions = node("ButtonAction", [rect((0, 80), (600, 130), (0.5, 0), pivot=(0.5, 0))], [
        button("HintButton", "button_round", (-190, 0), (112, 112),
               [image("Icon", "icon_hint", (0, 6), (64, 64)),
                image("Video", "icon_video", (36, -36), (40, 40))]),
        button("SkipButton", "button_round", (0, 0), (112, 112),
               [image("Icon", "icon_skip", (0, 6), (60, 60)),
                image("Video", "icon_video", (36, -36), (40, 40))]),
        button("RetryButton", "button_round", (190, 0), (112, 112),
               [image("Icon", "icon_retry", (0, 6), (60, 60))]),
    ], active=False)
    hint = node("Hint", [rect((0, 250), (620, 200), (0.5, 0))], [
        image("Panel", "hint_panel", (0, 0), (620, 200), raycast=True),
        image("Bulb", "icon_hint", (-250, 30), (64, 64)),
        node("Text", [rect((30, 0), (480, 160)),
                      {"type": "Text", "text": "", "fontSize": 28, "alignment": CENTER,
                       "color": COCOA, "wrap": True}]),
        button("CloseButton", "close", (290, 80), (64, 64)),
    ], active=False)
    level_text = text("TextLevel", "Level 1", (0, -60), (400, 70), 40, COCOA, anchor=top,
                      active=False)
    cheat_btn = button("CheatButton", "button_round", (-24, 24), (64, 64), anchor=(1, 0),
                       active=False)
    fade = node("FadeScreen", [stretch(), {"type": "Image", "color": "#00000000",
                                           "raycastTarget": True}], active=False)
    return {
        "name": "HUDPanel",
        "components": [
            {"type": "Canvas", "referenceResolution": [720, 1280], "sortingOrder": 10},
            {"type": "HUDPanelController",
             "_endGameWindow": ref("EndGameWindow"),
             "textLevel": ref("TextLevel"),
             "hint": ref("Hint"), "textHint": ref("Hint/Text"),
             "closeHintButton": ref("Hint/CloseButton"),
             "buttonAction": ref("ButtonAction"),
             "buttonParent": ref("ButtonAction"),
             "hintButton": ref("ButtonAction/HintButton"),
             "skipButton": ref("ButtonAction/SkipButton"),
             "retryButton": ref("ButtonAction/RetryButton"),
             "cheatBtn": ref("CheatButton"), "cheatPopup": ref("CheatPopup"),
             "goldField": ref("CheatPopup/Window/GoldField"),
             "levelField": ref("CheatPopup/Window/LevelField"),
             "segmentField": ref("CheatPopup/Window/SegmentField"),
             "segmentText": ref("CheatPopup/Window/Segment"),
             "cheatCloseButton": ref("CheatPopup/Window/CloseButton"),
             "cheatGoldButton": ref("CheatPopup/Window/GoldButton"),
             "cheatLevelButton": ref("CheatPopup/Window/LevelButton"),
             "cheatSegmentButton": ref("CheatPopup/Window/SegmentButton"),
             "rateObject": ref("RateObject"),
             "rateBtn": ref("RateObject/Window/RateButton"),
             "laterBtn": ref("RateObject/Window/LaterButton"),
             "fadeScreen": ref("FadeScreen"),
             "coinBox": ref("CoinBox"), "coinText": ref("CoinBox/Value"),
             "coinButton": ref("CoinBox/PlusButton"),
             "catShopButton": ref("ShopButton"), "catShopNoti": ref("ShopButton/Noti"),
             "catShopWindow": ref("CatShop"), "shopWindow": ref("DecorShop")},
        ],
        "children": [level_text, coin_box, shop, actions, hint, cheat_btn, end_game_window(),
                     {"prefab": "Prefabs/Screens/CatShop"}, {"prefab": "Prefabs/Screens/DecorShop"},
                     rate_window(), cheat_popup(), fade],
    }


def coin_shop():
    return {
        "name": "CoinShop",
        "components": [
            {"type": "Canvas", "referenceResolution": [720, 1280], "sortingOrder": 20},
            {"type": "ShopWindowController", "watchButton": ref("Window/WatchButton"),
             "closeButton": ref("Window/CloseButton"), "coinText": ref("Window/Balance/Value")},
        ],
        "children": [dim(), image("Window", "window", (0, 0), (600, 620), children=[
            text("Title", "Free coins", (0, 230), (500, 64), 42, COCOA, key="coin_shop_title"),
            node("Balance", [rect((0, 150), (240, 72))], [
                image("Box", "coin_box", (0, 0), (240, 72)),
                image("Coin", "coin", (-84, 3), (56, 56)),
                text("Value", "0", (20, 3), (150, 60), 34, PAPER)]),
            image("Pile", "coin", (-60, 10), (130, 130)),
            image("Pile2", "coin", (50, -10), (110, 110)),
            text("Amount", "+50", (0, -95), (300, 64), 48, COCOA),
            button("WatchButton", "button_green", (0, -200), (360, 96), [
                image("Icon", "icon_video", (-135, 4), (60, 60)),
                text("Label", "Watch video", (30, 4), (260, 56), 32, PAPER,
                     key="endgame_watch_video")]),
            button("CloseButton", "close", (255, 265), (80, 80)),
        ])],
    }


def rate_popup():
    r = rate_window("Popup", "RateButton", "NopeButton", active=True)
    return {
        "name": "RatePopup",
        "components": [
            {"type": "Canvas", "referenceResolution": [720, 1280], "sortingOrder": 20},
            {"type": "RatePopup", "rateBtn": ref("Popup/Window/RateButton"),
             "nopeBtn": ref("Popup/Window/NopeButton")},
        ],
        "children": [r],
    }


def fixture_scene(prefab):
    return {"objects": [
        {"name": "Main Camera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 6.4,
                         "backgroundColor": "#8EC5E8"}]},
        {"name": "Floor", "position": [0, -4.5, 0],
         "components": [{"type": "SpriteRenderer", "sprite": "Textures/Fixture/rug",
                         "size": [7.2, 3.6], "sortingOrder": 0}]},
        {"prefab": prefab},
    ]}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


write("assets/Prefabs/Screens/HUDPanel.json", hud_panel())
write("assets/Prefabs/Screens/CoinShop.json", coin_shop())
write("assets/Prefabs/Screens/RatePopup.json", rate_popup())
write("assets/Scenes/FixtureHud.json", fixture_scene("Prefabs/Screens/HUDPanel"))
write("assets/Scenes/FixtureRatePopup.json", fixture_scene("Prefabs/Screens/RatePopup"))
write("assets/Scenes/FixtureCoinShop.json", fixture_scene("Prefabs/Screens/CoinShop"))


def end_window_fixture(win):
    """The HUD tree with its end-of-level window open in one form, laid out as SetDialogType
    leaves it; the window is not the controller's, so nothing hides it on the first frame."""
    hud = hud_panel()
    del hud["components"][1]["_endGameWindow"]
    window = next(c for c in hud["children"] if c["name"] == "EndGameWindow")
    window.pop("active")
    panel = next(c for c in window["children"] if c["name"] == "Window")
    for c in panel["children"]:
        shown = {"TitleWin": win, "TitleLose": not win, "Bonus": win, "ClaimButton": win,
                 "NextButton": win, "RetryButton": not win, "SkipButton": not win}.get(c["name"])
        if shown is None:
            continue
        c.pop("active", None)
        if not shown:
            c["active"] = False
    if not win:
        reward = next(c for c in panel["children"] if c["name"] == "Reward")
        reward["children"][1]["components"][1]["text"] = "+10"
    scene = fixture_scene("Prefabs/Screens/HUDPanel")
    scene["objects"][-1] = hud
    return scene


write("assets/Scenes/FixtureEndWin.json", end_window_fixture(True))
write("assets/Scenes/FixtureEndLose.json", end_window_fixture(False))
