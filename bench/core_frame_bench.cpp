// One frame of the engine core over a busy scene: 1,000 objects, 300 looping tweens, 100
// routines, an Update on half the objects, 200 colliders under a dragging finger. Reports the
// time per frame and its share of the 16.7 ms budget of a 60 Hz phone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/camera.h"
#include "platform/collider2d.h"
#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/routine.h"
#include "platform/sprite.h"
#include "platform/tween.h"
#include "platform/world.h"

using namespace engine;

namespace {

// Builds the scene, its tweens and its routines in a fresh World on a simulated clock, then times
// frames that each inject a pointer move, advance the clock by one budget and step the world. The
// objects vector links the setup steps: BuildScene fills it, StartTweens takes the first 300
// entries and StartRoutines the next 100, so BuildScene has to run first. Tweens and routines
// repeat without end, which lets the closing check treat a changed count as a failed run.
constexpr int kObjects = 1000;
constexpr int kTweens = 300;
constexpr int kRoutines = 100;
// Serves both as the simulated time of one step and as the divisor of budget_ratio, so the two
// agree.
constexpr double kBudgetSeconds = 1.0 / 60.0;

// Per-frame work the way game components do it: read time, touch the transform.
struct Bobber : Component {
    float phase = 0;
    void Update() override {
        phase += Time::deltaTime();
        transform()->localPosition.z = 0.01f * phase;
    }
};

struct Ticker : Component {
    long long ticks = 0;
};

// The loop never ends, so the routine stays in routineCount() for the whole run. Without the
// co_await it would never hand control back. The frame keeps a raw pointer, so the Ticker must
// live as long as the routine.
Routine EveryFrame(Ticker* t) {
    for (;;) {
        ++t->ticks;
        co_await NextFrame{};
    }
}

// Waits 0.05 s, about three steps of 1/60 s, so most frames only check the timer, while EveryFrame
// resumes on each one.
Routine ShortWaits(Ticker* t) {
    for (;;) {
        ++t->ticks;
        co_await WaitForSeconds{0.05f};
    }
}

struct DragSink : Component, IDragHandler {
    int drags = 0;
    void OnDrag(const PointerEventData&) override { ++drags; }
};

// Fills objects with exactly kObjects entries and returns the sink on the last one, whose count
// the benchmark reads. Each root brings 1 + 49 * (1 + 9) = 491 objects, 982 for both, and 18
// "Extra" roots make up the rest.
DragSink* BuildScene(std::vector<GameObject*>& objects) {
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    // A shallow tree like a room: groups of ten under fifty parents under two roots.
    for (int r = 0; r < 2; ++r) {
        GameObject* root = GameObject::Create(r == 0 ? "Room" : "Props");
        objects.push_back(root);
        for (int p = 0; p < 49; ++p) {
            GameObject* group = GameObject::Create("Group", root->transform());
            objects.push_back(group);
            for (int c = 0; c < 9; ++c)
                objects.push_back(GameObject::Create("Item", group->transform()));
        }
    }
    while (int(objects.size()) < kObjects) objects.push_back(GameObject::Create("Extra"));
    // What the finger holds: a root at the origin, clear of the tweened objects.
    GameObject* handle = objects.back();
    handle->AddComponent<BoxCollider2D>()->size = {2, 2};
    auto* held = handle->AddComponent<DragSink>();
    // Stops before the last object so that the handle keeps its place at the origin, where the
    // finger presses.
    for (int i = 0; i < kObjects - 1; ++i) {
        GameObject* o = objects[i];
        // Lays out rows of 40. Object 85 is column 5, row 2, so x = 5 * 0.2 - 4 = -3 and y = 2 *
        // 0.4 - 5 = -4.2. These are local values, so a child's place also depends on its parents.
        o->transform()->localPosition = {float(i % 40) * 0.2f - 4, float(i / 40) * 0.4f - 5, 0};
        if (i % 2 == 0) o->AddComponent<Bobber>();
        if (i % 5 == 0) {
            o->AddComponent<BoxCollider2D>();
            o->AddComponent<DragSink>();
        }
    }
    return held;
}

// Needs the positions set by BuildScene, since the move targets are worked out from them.
void StartTweens(const std::vector<GameObject*>& objects) {
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = objects[i]->transform();
        Vector3 p = t->localPosition;
        // Durations run from 0.5 to 0.99 s, so the loops don't all turn round in the same frame.
        float d = 0.5f + 0.01f * float(i % 50);
        // Each kind of tween gets 300 / 6 = 50 objects.
        switch (i % 6) {
            case 0:
                Tween::LocalMoveX(t, p.x + 1, d).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tween::Scale(t, 1.2f, d).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
                break;
            case 2:
                // A relative full turn at constant speed ends where it began, so the restart shows
                // no jump.
                Tween::LocalRotate(t, {0, 0, 360}, d)
                    .SetRelative()
                    .SetEase(Ease::Linear)
                    .SetLoops(-1);
                break;
            case 3:
                Tween::Fade(objects[i]->AddComponent<SpriteRenderer>(), 0, d)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            case 4:
                Tween::LocalPath(t, {p + Vector3{0.5f, 1, 0}, p + Vector3{1, 0.5f, 0}}, d,
                                 PathType::CatmullRom)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            case 5: {
                auto s = Sequence::Create();
                // Up, a pause, then back to p.y, so that the next loop starts from the same
                // height. The closing check expects the whole sequence to count as one active
                // tween.
                s.Append(Tween::LocalMoveY(t, p.y + 0.5f, d))
                    .AppendInterval(0.1f)
                    .Append(Tween::LocalMoveY(t, p.y, d))
                    .SetLoops(-1);
                break;
            }
        }
    }
}

void StartRoutines(const std::vector<GameObject*>& objects) {
    for (int i = 0; i < kRoutines; ++i) {
        // Takes objects 300 to 399, past the tweened ones, so kTweens + kRoutines must not exceed
        // kObjects.
        auto* ticker = objects[kTweens + i]->AddComponent<Ticker>();
        if (i % 2 == 0)
            ticker->StartCoroutine(EveryFrame(ticker));
        else
            ticker->StartCoroutine(ShortWaits(ticker));
    }
}

void BM_CoreFrame(benchmark::State& state) {
    World world(std::make_unique<SimulatedClock>());
    // The cast holds because the world was given a SimulatedClock on the line above.
    auto& clock = static_cast<SimulatedClock&>(world.clock());
    std::vector<GameObject*> objects;
    DragSink* held = BuildScene(objects);
    StartTweens(objects);
    StartRoutines(objects);

    // A finger held down on the scene and dragged a little every frame.
    Vector2 press = Camera::main()->WorldToScreenPoint({0, 0, 0});
    Input::InjectPointer(PointerPhase::Down, press);
    auto step = [&] {
        clock.Advance(kBudgetSeconds);
        world.Step();
    };
    for (int i = 0; i < 10; ++i) step();  // starts, first tween values, drag begun

    long long frame = 0;
    int dragsBefore = held->drags;
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Cycles through 0, 3, ... 57 and back to 0, so two successive moves never land on the
        // same point.
        float wiggle = float(frame++ % 20) * 3;
        Input::InjectPointer(PointerPhase::Move, press + Vector2{40 + wiggle, wiggle});
        step();
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // The max keeps the division valid if no frame ran.
    double perFrame = seconds / double(std::max<long long>(1, frame));

    auto& tweens = world.GetSubsystem<TweenSystem>();
    state.counters["budget_ratio"] = perFrame / kBudgetSeconds;
    state.counters["tweens"] = double(tweens.activeCount());
    state.counters["routines"] = double(world.routineCount());
    state.counters["drags_per_frame"] =
        double(held->drags - dragsBefore) / double(std::max<long long>(1, frame));
    if (tweens.activeCount() != size_t(kTweens) || world.routineCount() != size_t(kRoutines))
        state.SkipWithError("the scene lost tweens or routines while running");
}

}  // namespace

// Real time makes the library's figure comparable with the steady_clock one behind budget_ratio.
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
