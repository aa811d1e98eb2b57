/*
 * Checks canvas scaling, rect layout, hit testing, widget behaviour and prefab loading against
 * positions worked out by hand for a 720 x 1280 screen. The widget tests build a world and a
 * canvas through Ui, place graphics with Widget, then read Corners or send taps. Pointer events
 * are injected first and take effect in the world step that follows, while layout, hit tests and
 * typed text are checked straight after the call. Screen y grows upwards, so the centre of the
 * screen is (360, 640).
 */
#include "platform/ui.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/event_system.h"
#include "platform/input.h"
#include "platform/prefab.h"
#include "platform/screen.h"
#include "platform/screenshot.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempAssets;
using testing_support::TestWorld;

namespace {

// The world is a member, so it exists before the constructor body runs and the canvas is created
// inside it.
struct Ui {
    TestWorld tw;
    Canvas* canvas;
    Ui() { canvas = GameObject::Create("Canvas")->AddComponent<Canvas>(); }

    // Sets the whole layout before the graphic G is added. A null parent means the canvas itself,
    // and a new widget comes after its older siblings, so it lies on top of them.
    template <class G = Image>
    G* Widget(const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size,
              Transform* parent = nullptr, Vector2 pivot = {0.5f, 0.5f}) {
        auto* go = GameObject::Create(name, parent ? parent : canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        rt->pivot = pivot;
        return go->AddComponent<G>();
    }

    // Canvas-space corners of a widget's rect: bottom-left and top-right.
    std::pair<Vector2, Vector2> Corners(Component* c) {
        // The rect is in the widget's own space, and toCanvas carries its position, turn and scale
        // over to the canvas. Once a widget is turned, the two points need not be its lowest and
        // highest corners.
        UiFrame f;
        EXPECT_TRUE(canvas->FrameOf(c->transform(), f));
        return {f.toCanvas.Apply({f.rect.x, f.rect.y}),
                f.toCanvas.Apply({f.rect.x + f.rect.width, f.rect.y + f.rect.height})};
    }

    // Press and release get a step each, so they fall in separate frames, and the click has been
    // delivered by the time this returns.
    void Tap(Vector2 screen) {
        Input::InjectPointer(PointerPhase::Down, screen);
        tw.Step();
        Input::InjectPointer(PointerPhase::Up, screen);
        tw.Step();
    }
};

void ExpectNear(Vector2 a, Vector2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

}  // namespace

TEST(CanvasScale, FollowsTheScreenByMode) {
    struct Case {
        int mode;
        float match;
        int w, h;
        float scale;
    };
    // The expected scales come from w / 720 and h / 1280. For 1080 x 2340 these are 1.5 and
    // 1.828125: Expand takes the smaller and Shrink the larger, while a match of 0 takes the
    // width's ratio and 1 the height's.
    const Case cases[] = {
        {Canvas::Expand, 0, 720, 1280, 1},
        {Canvas::Expand, 0, 360, 640, 0.5f},
        {Canvas::Expand, 0, 1080, 2340, 1.5f},      // a tall phone: the width decides
        {Canvas::Expand, 0, 1920, 1080, 0.84375f},  // a wide window: the height decides
        {Canvas::Shrink, 0, 1080, 2340, 1.828125f},
        {Canvas::MatchWidthOrHeight, 0, 1080, 2340, 1.5f},
        {Canvas::MatchWidthOrHeight, 1, 1080, 2340, 1.828125f},
        {Canvas::MatchWidthOrHeight, 0.5f, 1440, 640, 1},  // geometric mean of 2 and 0.5
    };
    TestWorld tw;
    auto* c = GameObject::Create("Canvas")->AddComponent<Canvas>();
    for (const Case& k : cases) {
        c->screenMatchMode = k.mode;
        c->matchWidthOrHeight = k.match;
        EXPECT_NEAR(c->ScaleFactor(k.w, k.h), k.scale, 1e-4f) << k.mode << " " << k.w << "x" << k.h;
    }
}

TEST(RectTransformLayout, AnchorsPivotsStretchAndParentScale) {
    Ui ui;  // 720 x 1280 screen: canvas units are pixels
    // The anchor is the screen corner (720, 1280), and the offset puts the pivot at (710, 1270).
    // With the pivot at the widget's own top-right, its 100 x 50 size extends left and down from
    // there.
    auto* corner = ui.Widget("Corner", {1, 1}, {1, 1}, {-10, -10}, {100, 50}, nullptr, {1, 1});
    auto [bl, tr] = ui.Corners(corner);
    ExpectNear(tr, {710, 1270}, "top-right anchored, pivot at its top-right");
    ExpectNear(bl, {610, 1220}, "its other corner");

    // With its anchors apart, sizeDelta is added to the distance between them: the width is 720 -
    // 40 = 680 and the height 0 + 80. Centred on (360, 40), that gives x from 20 to 700 and y from
    // 0 to 80.
    auto* bar = ui.Widget("Bar", {0, 0}, {1, 0}, {0, 40}, {-40, 80});
    std::tie(bl, tr) = ui.Corners(bar);
    ExpectNear(bl, {20, 0}, "stretched across the bottom with 20 of margin");
    ExpectNear(tr, {700, 80}, "stretched bar's top-right");

    auto* panel = ui.Widget("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    // The scale acts about the panel's centre pivot, so its 400 x 200 covers 800 x 400 around
    // (360, 640) and its bottom-left is (-40, 440). The child's 20 units become 40 on the canvas.
    panel->transform()->localScale = {2, 2, 1};
    auto* child = ui.Widget("Child", {0, 0}, {0, 0}, {0, 0}, {20, 20}, panel->transform(), {0, 0});
    std::tie(bl, tr) = ui.Corners(child);
    ExpectNear(bl, {360 - 400, 640 - 200}, "a child at its parent's bottom-left, scaled with it");
    ExpectNear(tr, {360 - 360, 640 - 160}, "and twice its size");

    // A screen of another shape: the canvas keeps 720 wide, grows taller, anchors follow.
    Screen::SetSize(1080, 2340);
    // No step is needed after the resize. The scale is now 1080 / 720 = 1.5, so the canvas is 2340
    // / 1.5 = 1560 units tall.
    std::tie(bl, tr) = ui.Corners(corner);
    ExpectNear(tr, {710, 1560 - 10}, "top-right on a tall phone");
    EXPECT_NEAR(ui.canvas->Scale(), 1.5f, 1e-5f);
}

TEST(GraphicHitTest, FollowsTurnScaleAndOrder) {
    Ui ui;
    auto* back = ui.Widget("Back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* front = ui.Widget("Front", {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {100, 100});
    // Back spans x from 260 to 460, so 270 is inside and 250 is outside.
    EXPECT_TRUE(back->HitTest({360 - 90, 640}));
    EXPECT_FALSE(back->HitTest({360 - 110, 640}));
    EXPECT_GT(front->Depth(), back->Depth()) << "later in the hierarchy is on top";
    back->transform()->SetAsLastSibling();
    EXPECT_GT(back->Depth(), front->Depth());

    // The turn is about the centre, so Back now spans x from 310 to 410 and y from 540 to 740: x =
    // 270 falls outside and y = 730 inside.
    back->transform()->localEulerAngles.z = 90;  // now 100 wide, 200 tall
    EXPECT_FALSE(back->HitTest({360 - 90, 640}));
    EXPECT_TRUE(back->HitTest({360, 640 + 90}));
    // Without raycastTarget even the centre of the widget misses.
    back->raycastTarget = false;
    EXPECT_FALSE(back->HitTest({360, 640}));

    // Other is created later, so hierarchy order alone would put it on top; the raised
    // sortingOrder has to outweigh that.
    ui.canvas->sortingOrder = 2;
    auto* other = GameObject::Create("Other")->AddComponent<Canvas>();
    auto* over = GameObject::Create("Over", other->transform())->AddComponent<Image>();
    EXPECT_LT(over->Depth(), front->Depth()) << "a canvas of lower order lies beneath";
}

TEST(ButtonWidget, ClicksOnlyWhenInteractableAndSwapsItsLook) {
    Ui ui;
    auto* image = ui.Widget("Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {240, 88});
    auto* button = image->gameObject()->AddComponent<Button>();
    button->normalSprite = "Textures/n";
    button->pressedSprite = "Textures/p";
    button->disabledSprite = "Textures/d";
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The button applies its normal sprite during a step, not when the field is assigned.
    ui.tw.Step();
    EXPECT_EQ(image->sprite.path, "Textures/n");

    // The widget sits 300 below the centre, at (360, 340), and covers y from 296 to 384.
    Vector2 at{360, 340};
    Input::InjectPointer(PointerPhase::Down, at);
    ui.tw.Step();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image->sprite.path, "Textures/p");
    Input::InjectPointer(PointerPhase::Up, at);
    ui.tw.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->sprite.path, "Textures/n");

    ui.Tap({360, 600});  // beside the button
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    // SetInteractable changes the sprite at once, without a step.
    EXPECT_EQ(image->sprite.path, "Textures/d");
    ui.Tap(at);
    EXPECT_EQ(clicks, 1);

    // A panel laid over the button takes the taps.
    button->SetInteractable(true);
    // Anchors at opposite corners with a zero sizeDelta make the cover exactly as large as the
    // canvas. It is the later sibling, so it is hit before the button.
    ui.Widget<Panel>("Cover", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    ui.Tap(at);
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonWidget, TintsWithoutSprites) {
    Ui ui;
    auto* image = ui.Widget("Tinted", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    image->color = {1, 0.5f, 0, 1};
    auto* button = image->gameObject()->AddComponent<Button>();
    ui.tw.Step();
    // An interactable button leaves the image's colour as it is, so the tint below can be measured
    // against it.
    EXPECT_EQ(image->EffectiveColor(), image->color);
    button->SetInteractable(false);
    Color c = image->EffectiveColor();
    // The tint multiplies channel by channel: alpha is 1 times the button's disabled alpha, which
    // this line fixes at 0.5, and green is the image's 0.5 times the disabled green.
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
    EXPECT_NEAR(c.g, 0.5f * button->disabledColor.g, 1e-5f);
}

TEST(InputFieldWidget, TakesNumbersTheContentTypeAllows) {
    Ui ui;
    auto* back = ui.Widget("Field", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 80});
    auto* text = GameObject::Create("Value", back->transform())->AddComponent<Text>();
    auto* field = back->gameObject()->AddComponent<InputField>();
    field->textComponent = text;
    std::vector<std::string> ended;
    int changes = 0;
    field->onValueChanged.AddListener([&](const std::string&) { ++changes; });
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

    UiKeyboard::InjectText("12");
    EXPECT_EQ(field->text, "") << "not focused yet";
    ui.Tap({360, 640});
    ASSERT_TRUE(field->isFocused());

    struct Case {
        int type;
        const char* typed;
        int limit;
        const char* result;
    };
    // A minus counts only at the start, so "5-5" gives "55". In a decimal a comma turns into a
    // point and a second separator is dropped: "3,14.15" gives "3.1415". A limit of 0 means no
    // limit.
    const Case cases[] = {
        {InputField::IntegerNumber, "-12a3.4", 0, "-1234"},
        {InputField::IntegerNumber, "5-5", 0, "55"},
        {InputField::DecimalNumber, "3,14.15", 0, "3.1415"},
        {InputField::IntegerNumber, "1234567", 4, "1234"},
        {InputField::Standard, "chat été", 0, "chat été"},
    };
    for (const Case& c : cases) {
        // Focus stays on the field through all the cases, so each starts by clearing what the last
        // one typed. Clearing this way keeps the changes counter to typed input.
        field->SetTextWithoutNotify("");
        field->contentType = c.type;
        field->characterLimit = c.limit;
        UiKeyboard::InjectText(c.typed);
        EXPECT_EQ(field->text, c.result) << c.typed;
    }
    // The field still holds the last case's text. Its final letter takes two bytes in UTF-8, and
    // removing just one would leave a broken character.
    UiKeyboard::InjectKey(UiKeyboard::Key::Backspace);
    EXPECT_EQ(field->text, "chat ét") << "backspace takes a whole character";
    EXPECT_GT(changes, 0);
    ui.tw.Step();
    // Finding the value at position 0 is a prefix test, because a focused field may show a caret
    // after it.
    EXPECT_EQ(text->text.rfind("chat ét", 0), 0u) << "the text widget shows the value";

    // Return gives up the focus and reports the end of the edit once, with the final text.
    UiKeyboard::InjectKey(UiKeyboard::Key::Return);
    EXPECT_FALSE(field->isFocused());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "chat ét");
    ui.tw.Step();
    EXPECT_EQ(text->text, "chat ét") << "no caret once the edit ends";
}

TEST(TextWidget, DrawsInsideItsRectAtTheAlignedSide) {
    TempAssets assets;  // no images needed; fonts come from the system
    Ui ui;
    auto* text = ui.Widget<Text>("Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100});
    text->text = "Hello cat";
    text->fontSize = 40;
    text->color = {0, 0, 0, 1};
    // Renders the world with the given alignment and returns the first and last columns that hold
    // dark pixels, or -1 for both when nothing is drawn.
    auto inkColumns = [&](int alignment) {
        text->alignment = alignment;
        SDL_Surface* s = Screenshot::RenderToSurface(ui.tw.world, 720, 1280);
        int first = -1, last = -1;
        SDL_LockSurface(s);
        // The label is 100 tall around y = 640, so only rows 590 to 689 are searched. The screen's
        // middle is the same row counted from the top or the bottom.
        for (int x = 0; x < s->w; ++x)
            for (int y = 590; y < 690; ++y) {
                // The pitch is in bytes, so the row offset is added to a byte pointer before the
                // cast to 32-bit pixels.
                Uint32 v =
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
                Uint8 r, g, b;
                SDL_GetRGB(v, s->format, &r, &g, &b);
                if (r < 100) {
                    if (first < 0) first = x;
                    last = x;
                    // One dark pixel settles the column; the outer loop goes on to the next.
                    break;
                }
            }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        return std::pair{first, last};
    };
    // The 600-wide rect is centred on 360 and so runs from 60 to 660. The slack of 15 leaves room
    // for the blank margin beside a glyph.
    auto [l0, l1] = inkColumns(int(TextAnchor::MiddleLeft));
    EXPECT_GE(l0, 60);
    EXPECT_LT(l0, 75) << "starts at the rect's left edge (60)";
    auto [r0, r1] = inkColumns(int(TextAnchor::MiddleRight));
    EXPECT_LE(r1, 660);
    EXPECT_GT(r1, 645) << "ends at the rect's right edge (660)";
    auto [c0, c1] = inkColumns(int(TextAnchor::MiddleCenter));
    EXPECT_NEAR((c0 + c1) / 2, 360, 4);
    EXPECT_NEAR(c1 - c0, l1 - l0, 2) << "the same width wherever it sits";
}

TEST(WidgetPrefabs, BadFieldsNameTheFileAndTheField) {
    TempAssets assets;
    TestWorld tw;
    LogCapture log;
    assets.Write(
        "Prefabs/BadText.json",
        R"({"name": "T", "components": [{"type": "RectTransform"}, {"type": "Text", "fontSize": "big"}]})");
    EXPECT_EQ(Instantiate(Resources::LoadPrefab("Prefabs/BadText")), nullptr);
    EXPECT_TRUE(log.Contains("Prefabs/BadText"));
    // The path counts components from 0, so 1 is the Text after the RectTransform.
    EXPECT_TRUE(log.Contains("/components/1/fontSize"));

    assets.Write("Prefabs/Good.json", R"({"name": "B", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 90]},
        {"type": "Image", "sprite": "Textures/b", "color": "#F4A259"},
        {"type": "Button", "interactable": false, "normalSprite": "Textures/b"}]})");
    GameObject* b = Instantiate(Resources::LoadPrefab("Prefabs/Good"));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->GetComponent<Button>()->interactable);
    EXPECT_EQ(b->GetComponent<RectTransform>()->anchorMax, (Vector2{1, 0}));
    // The prefab names no target graphic, so the button has to find the Image on its own object.
    EXPECT_EQ(b->GetComponent<Button>()->targetGraphic.Get(), b->GetComponent<Image>());
}
