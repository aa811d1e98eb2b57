#include <gtest/gtest.h>

#include "app/headless_host.h"
#include "platform/event_system.h"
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
