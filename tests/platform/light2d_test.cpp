#include "platform/light2d.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/collider2d.h"
#include "platform/screenshot.h"
#include "platform/sprite.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TempAssets;
using testing_support::TestWorld;

namespace {

Light2D* MakeLight(Vector3 at, float radius, float fov = 360, float degrees = 0) {
    GameObject* o = GameObject::Create("Light");
    o->transform()->localPosition = at;
    o->transform()->localEulerAngles = {0, 0, degrees};
    auto* l = o->AddComponent<Light2D>();
    l->radius = radius;
    l->fieldOfView = fov;
    return l;
}

GameObject* MakeBox(const char* name, Vector3 at, Vector2 size, bool occludes = false) {
    GameObject* o = GameObject::Create(name);
    o->transform()->localPosition = at;
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = size;
    box->isTrigger = true;
    if (occludes) o->AddComponent<LightOccluder2D>();
    return o;
}

// Notes every notice its light sends to its own object.
struct LightLog : Component, ILightHandler2D {
    std::vector<std::string> lines;
    void OnLightEnter2D(Light2D*, GameObject* o) override { lines.push_back("enter:" + o->name); }
    void OnLightExit2D(Light2D*, GameObject* o) override { lines.push_back("exit:" + o->name); }
};

TEST(Light2DField, RadiusConeAndRotationDecideWhatIsLit) {
    TestWorld world;
    Light2D* round = MakeLight({0, 0, 0}, 3);
    EXPECT_TRUE(round->IsLit({2.9f, 0}));
    EXPECT_TRUE(round->IsLit({-2, -2}));
    EXPECT_FALSE(round->IsLit({3.1f, 0}));

    // A 60 degree cone along +x, then turned to look up.
    Light2D* cone = MakeLight({10, 0, 0}, 3, 60);
    struct Case {
        Vector2 point;
        bool lit;
    };
    for (Case c : {Case{{12, 0}, true},
                   {{12, 1.1f}, true},
                   {{12, 1.2f}, false},
                   {{8, 0}, false},
                   {{10, 2}, false}}) {
        EXPECT_EQ(cone->IsLit(c.point), c.lit) << c.point.x << "," << c.point.y;
    }
    cone->transform()->localEulerAngles = {0, 0, 90};
    EXPECT_TRUE(cone->IsLit({10, 2}));
    EXPECT_FALSE(cone->IsLit({12, 0}));
    // A half turn about y mirrors the cone, as flipped characters are.
    cone->transform()->localEulerAngles = {0, 180, 0};
    EXPECT_TRUE(cone->IsLit({8, 0}));
}

TEST(Light2DField, OccludersCastShadowsOverWhatLiesBehindThem) {
    TestWorld world;
    Light2D* light = MakeLight({0, 0, 0}, 10, 90);
    MakeBox("Cover", {3, 0, 0}, {1, 2}, true);
    EXPECT_TRUE(light->IsLit({2, 0}));   // in front
    EXPECT_FALSE(light->IsLit({5, 0}));  // behind
    EXPECT_TRUE(light->IsLit({5, 3}));   // past its top
    light->castShadows = false;
    EXPECT_TRUE(light->IsLit({5, 0}));
    light->castShadows = true;

    // A thing is seen when any part of it is lit.
    GameObject* hidden = MakeBox("Hidden", {5, 0, 0}, {1, 1});
    GameObject* peeking = MakeBox("Peeking", {5, 2.6f, 0}, {1, 1.6f});
    GameObject* inside = MakeBox("Inside", {3, 0, 0}, {0.5f, 0.5f});  // behind the cover's face
    EXPECT_FALSE(light->Sees(*hidden->GetComponent<Collider2D>()));
    EXPECT_TRUE(light->Sees(*peeking->GetComponent<Collider2D>()));
    EXPECT_FALSE(light->Sees(*inside->GetComponent<Collider2D>()));
    // A collider that is not an occluder throws no shadow.
    MakeBox("Glass", {2, 1.4f, 0}, {0.3f, 0.6f});  // across the ray to its top corner
    EXPECT_TRUE(light->Sees(*peeking->GetComponent<Collider2D>()));
}

TEST(Light2DEvents, ObjectsAreReportedAsTheyEnterAndLeaveTheLitField) {
    TestWorld world;
    Light2D* light = MakeLight({0, 0, 0}, 0.1f, 90);
    auto* log = light->gameObject()->AddComponent<LightLog>();
    std::vector<std::string> heard;
    light->AddEnterListener(nullptr, [&](GameObject* o) { heard.push_back(o->name); });
    GameObject* cat = MakeBox("Cat", {3, 0, 0}, {1, 1});
    MakeBox("Far", {20, 0, 0}, {1, 1});
    world.Step(3);
    EXPECT_TRUE(heard.empty());

    // The radius grows over the cat: one notice, however long it stays.
    light->radius = 4;
    world.Step(5);
    EXPECT_EQ(heard, (std::vector<std::string>{"Cat"}));
    // Out of the field and back in again.
    cat->transform()->localPosition = {3, 5, 0};
    world.Step();
    cat->transform()->localPosition = {3, 0, 0};
    world.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"Cat", "Cat"}));
    EXPECT_EQ(log->lines, (std::vector<std::string>{"enter:Cat", "exit:Cat", "enter:Cat"}));

    // Polling reports it on every frame it stays lit.
    light->pollEveryFrame = true;
    world.Step(3);
    EXPECT_EQ(heard.size(), 5u);
    light->pollEveryFrame = false;

    // Nothing is evaluated while game time stands still.
    Time::SetTimeScale(0);
    cat->transform()->localPosition = {3, 5, 0};
    world.Step();
    cat->transform()->localPosition = {3, 0, 0};
    world.Step();
    Time::SetTimeScale(1);
    world.Step();
    EXPECT_EQ(heard.size(), 5u);

    // Switched off and on, a light reports afresh what it sees.
    light->gameObject()->SetActive(false);
    world.Step();
    light->gameObject()->SetActive(true);
    world.Step();
    EXPECT_EQ(heard.size(), 6u);
}

TEST(Light2DEvents, ListenersGoWithTheirOwners) {
    TestWorld world;
    Light2D* light = MakeLight({0, 0, 0}, 4);
    GameObject* owner = GameObject::Create("Owner");
    int calls = 0;
    light->AddEnterListener(owner->transform(), [&](GameObject*) { ++calls; });
    Destroy(owner);
    world.Step();
    MakeBox("Cat", {1, 0, 0}, {1, 1});
    world.Step(2);
    EXPECT_EQ(calls, 0);

    // A listener may switch the light off; the other objects of that frame are not reported.
    int seen = 0;
    light->AddEnterListener(nullptr, [&](GameObject*) {
        ++seen;
        light->gameObject()->SetActive(false);
    });
    MakeBox("Dog", {-1, 0, 0}, {1, 1});
    light->gameObject()->SetActive(false);
    light->gameObject()->SetActive(true);
    world.Step();
    EXPECT_EQ(seen, 1);
}

TEST(Light2DOverlay, DarkensTheWorldExceptWhereLightFalls) {
    TestWorld world;
    TempAssets assets;
    Sprite::ClearCache();
    assets.Write("Textures/white.svg",
                 "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                 "<rect width='100' height='100' fill='#FFFFFF'/></svg>");
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform()->localPosition = {0, 0, -10};
    auto* floor = GameObject::Create("Floor")->AddComponent<SpriteRenderer>();
    floor->sprite = "Textures/white";
    floor->size = {8, 14};
    auto* overlay = GameObject::Create("Lighting")->AddComponent<LightOverlay2D>();
    overlay->ambient = {0.4f, 0.4f, 0.5f, 1};
    Light2D* light = MakeLight({-2, 0, 0}, 4, 90);
    light->color = Color::White();
    MakeBox("Cover", {0, 0, 0}, {0.5f, 1.2f}, true);
    world.Step();

    EXPECT_EQ(overlay->LightAt({0, 5}), overlay->ambient);  // out of reach
    Color near = overlay->LightAt({-1.5f, 0});
    EXPECT_GT(near.r, 0.95f);
    Color shadowed = overlay->LightAt({1.2f, 0});
    EXPECT_NEAR(shadowed.r, overlay->ambient.r, 0.01f);
    Color beside = overlay->LightAt({1.2f, 1.2f});  // past the cover, still in the cone
    EXPECT_GT(beside.r, shadowed.r + 0.1f);

    SDL_Surface* shot = Screenshot::RenderToSurface(world.world, 720, 1280);
    ASSERT_NE(shot, nullptr);
    auto red = [&](Vector2 w) {
        Vector3 s = cam->WorldToScreenPoint({w.x, w.y, 0});
        int x = int(s.x), y = 1280 - 1 - int(s.y);
        Uint32 v =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch)[x];
        Uint8 r, g, b;
        SDL_GetRGB(v, shot->format, &r, &g, &b);
        return int(r);
    };
    EXPECT_GT(red({-1.5f, 0}), 240);
    EXPECT_NEAR(red({0, 5}), 102, 6);
    EXPECT_NEAR(red({1.2f, 0}), 102, 12);
    SDL_FreeSurface(shot);
}

}  // namespace
