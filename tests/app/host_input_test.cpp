#include <gtest/gtest.h>

#include "app/headless_host.h"
#include "platform/camera.h"
#include "platform/event_system.h"
#include "platform/finger.h"
#include "platform/screen.h"
#include "platform/prefab_fields.h"
#include "platform/ui.h"
#include "support/temp_assets.h"

using app::HeadlessHost;
using app::Options;

namespace {
// Counts the pointer gestures that reach its collider.
struct TapProbe : engine::Component,
                  engine::IPointerClickHandler,
                  engine::IBeginDragHandler,
                  engine::IEndDragHandler {
    int clicks = 0, drags = 0;
    void OnPointerClick(const engine::PointerEventData&) override { ++clicks; }
    void OnBeginDrag(const engine::PointerEventData&) override { ++drags; }
    void OnEndDrag(const engine::PointerEventData&) override {}
};
}  // namespace

// Registration lets the scene JSON below create the probe by its type name. The body is empty
// because the probe reads no fields from the scene.
WH_REGISTER_COMPONENT(TapProbe, f) {}

TEST(HeadlessHostInput, TapsReachButtonsOnlyWhenInteractable) {
    Options o;
    o.scene = "FixtureWidgets";
    HeadlessHost host(o);
    host.StepFrames(2);
    ASSERT_NE(host.Find("TapButton"), nullptr);
    auto* counter = host.Find("TapButton")->GetComponent<engine::ButtonClickCounter>();
    ASSERT_NE(counter, nullptr);
    ASSERT_TRUE(host.TapObject("TapButton"));
    ASSERT_TRUE(host.TapObject("TapButton"));
    EXPECT_EQ(counter->count, 2);
    // The result says that the object was found, not that a click was handled: it is true here
    // although the counter stays at 2, and false only for the unknown name below.
    ASSERT_TRUE(host.TapObject("ClosedButton"));  // there, but not interactable
    EXPECT_EQ(counter->count, 2);
    EXPECT_FALSE(host.TapObject("NoSuchButton"));
}

TEST(HeadlessHostInput, TapsAndDragsReachCollidersThroughTheCamera) {
    testing_support::TempAssets assets;
    assets.Write("Scenes/Probe.json", R"({"objects": [
        {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "Ball", "position": [2, 3], "components": [
            {"type": "CircleCollider2D", "radius": 0.5}, {"type": "TapProbe"}]}]})");
    Options o;
    o.scene = "Probe";
    o.assetsDir = assets.root().string();
    HeadlessHost host(o);
    host.StepFrame();
    ASSERT_NE(host.Find("Ball"), nullptr);
    auto* probe = host.Find("Ball")->GetComponent<TapProbe>();
    ASSERT_NE(probe, nullptr);
    auto point = HeadlessHost::ScreenPointOf(host.Find("Ball"));
    ASSERT_TRUE(point);
    EXPECT_GT(point->x, 360);  // right of centre, above it
    EXPECT_GT(point->y, 640);
    ASSERT_TRUE(host.TapObject("Ball"));
    EXPECT_EQ(probe->clicks, 1);
    EXPECT_TRUE(host.Tap(nullptr, {10, 10}));  // empty screen corner
    EXPECT_EQ(probe->clicks, 1);
    ASSERT_TRUE(host.DragObject("Ball", {100, 100}, 0.25));
    EXPECT_EQ(probe->drags, 1);
    EXPECT_EQ(probe->clicks, 1);  // a drag is no click
}

namespace {
// A button on the screen and, over it, a window with a dimmed backdrop, as the game's windows are.
struct CoveredButton {
    engine::GameObject* button = nullptr;
    engine::GameObject* window = nullptr;
    int clicks = 0;
    explicit CoveredButton(HeadlessHost& host) {
        auto* hud = engine::GameObject::Create("Hud");
        hud->AddComponent<engine::Canvas>();
        button = engine::GameObject::Create("Button", hud->transform());
        auto* rect = button->AddComponent<engine::RectTransform>();
        rect->sizeDelta = {200, 100};
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
        window = engine::GameObject::Create("Window");
        window->AddComponent<engine::Canvas>()->sortingOrder = 10;
        auto* dim = engine::GameObject::Create("Dim", window->transform());
        auto* dimRect = dim->AddComponent<engine::RectTransform>();
        dimRect->anchorMin = {0, 0};
        dimRect->anchorMax = {1, 1};
        dim->AddComponent<engine::Image>();
        host.StepFrame();
    }
};
}  // namespace

TEST(HeadlessHostFinger, RefusesPressesUnderAWindowAndOffTheScreen) {
    testing_support::TempAssets assets;
    assets.Write("Scenes/Probe.json", R"({"objects": [
        {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]}]})");
    Options o;
    o.scene = "Probe";
    o.assetsDir = assets.root().string();
    HeadlessHost host(o);
    host.StepFrame();
    CoveredButton ui(host);
    auto middle = HeadlessHost::ScreenPointOf(ui.button);
    ASSERT_TRUE(middle);

    // Under the open window the button is refused, and the refusal names what covers it.
    EXPECT_FALSE(host.Tap(ui.button, *middle));
    EXPECT_FALSE(host.TapObject("Button"));
    EXPECT_EQ(ui.clicks, 0);
    ASSERT_EQ(host.refusals().size(), 2u);
    EXPECT_NE(host.refusals()[0].find("'Hud/Button'"), std::string::npos) << host.refusals()[0];
    EXPECT_NE(host.refusals()[0].find("covered by 'Window/Dim'"), std::string::npos)
        << host.refusals()[0];
    // The press a person would make there lands on the window.
    EXPECT_TRUE(host.Tap(host.Find("Dim"), *middle));
    EXPECT_EQ(ui.clicks, 0);

    // Once the window is closed the same press reaches the button.
    ui.window->SetActive(false);
    host.StepFrame();
    EXPECT_TRUE(host.Tap(ui.button, *middle));
    EXPECT_EQ(ui.clicks, 1);

    // Off the screen nothing is pressed, whatever is meant, and a drag never leaves the screen.
    size_t before = host.refusals().size();
    double time = host.clock().RealSeconds();
    struct Case {
        const char* what;
        engine::Vector2 at;
    } offScreen[] = {{"left", {-1, 640}}, {"right", {720, 640}}, {"below", {360, -5}},
                     {"above", {360, 1280}}};
    for (const Case& c : offScreen) {
        EXPECT_FALSE(host.Tap(ui.button, c.at)) << c.what;
        EXPECT_FALSE(host.Tap(nullptr, c.at)) << c.what;
        EXPECT_FALSE(host.Drag(ui.button, *middle, c.at, 0.2)) << c.what;
    }
    EXPECT_EQ(ui.clicks, 1);
    EXPECT_EQ(host.refusals().size(), before + 12);
    EXPECT_NE(host.refusals()[before].find("off the 720x1280 screen"), std::string::npos)
        << host.refusals()[before];
    EXPECT_EQ(host.clock().RealSeconds(), time) << "a refused gesture steps no frame";
}

TEST(HeadlessHostScreen, TheScreenIsTheSizeAskedForAndTheViewFitsItsShape) {
    testing_support::TempAssets assets;
    assets.Write("Scenes/Probe.json", R"({"objects": [
        {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]}]})");
    // World units of the view: 7.2 wide at 9:16; taller phones keep the width and see more
    // height, a tablet keeps the height and sees more width.
    struct Case {
        int width, height;
        float viewWidth, viewHeight;
    } shapes[] = {{720, 1280, 7.2f, 12.8f},
                  {1080, 2340, 7.2f, 15.6f},
                  {720, 1680, 7.2f, 16.8f},
                  {768, 1024, 9.6f, 12.8f}};
    for (const Case& c : shapes) {
        Options o;
        o.scene = "Probe";
        o.assetsDir = assets.root().string();
        o.width = c.width;
        o.height = c.height;
        HeadlessHost host(o);
        host.StepFrame();
        EXPECT_EQ(engine::Screen::width(), c.width);
        EXPECT_EQ(engine::Screen::height(), c.height);
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        EXPECT_NEAR(camera->VisibleSize().x, c.viewWidth, 1e-3) << c.width << "x" << c.height;
        EXPECT_NEAR(camera->VisibleSize().y, c.viewHeight, 1e-3) << c.width << "x" << c.height;
        // The finger's screen is that screen: its last pixel column is on it, the next is not.
        EXPECT_TRUE(engine::Finger::OnScreen({float(c.width - 1), 0}));
        EXPECT_FALSE(engine::Finger::OnScreen({float(c.width), 0}));
    }
}
