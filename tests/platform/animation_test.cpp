/*
 * Plays animator states, frame animations and particle effects on a simulated clock and checks
 * values at chosen moments. Play puts the first values in place at once, and each world step then
 * moves the animation on, in game time unless a state machine is set to unscaled time. Ends are
 * reported through listeners and event handlers, which the tests count to catch repeats. Expected
 * values come from simple sums of key times, frame rates and emission rates.
 */
#include "platform/animation.h"

#include <gtest/gtest.h>

#include "platform/particles.h"
#include "platform/prefab.h"
#include "platform/ui.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempAssets;
using testing_support::TestWorld;

namespace {

// Sits on the same object as the Animator and records the event strings sent to it.
struct EventProbe : Component, AnimationEventHandler {
    std::vector<std::string> events;
    void OnAnimationEvent(const std::string& e) override { events.push_back(e); }
};

// The result mark's pop: grows past its size, settles, fades in, then tells its owner.
AnimatorState Appear() {
    AnimatorState s;
    s.name = "Appear";
    // Each key is a time in seconds and a value. The last scale key, at 0.5 s, sets the length of
    // the state; alpha is finished by 0.2 s and then holds.
    s.scale = {{0, {0, 0, 0}}, {0.3f, {1.2f, 0, 0}}, {0.5f, {1, 0, 0}}};
    s.alpha = {{0, {0, 0, 0}}, {0.2f, {1, 0, 0}}};
    s.event = "CompleteAppear";
    return s;
}

}  // namespace

TEST(AnimatorStates, AppearPlaysItsTracksInGameTimeAndTellsWhenItEnds) {
    TestWorld tw;
    auto* go = GameObject::Create("Mark");
    // A starting scale of 2 shows that the track multiplies the object's own scale: the 1.2 peak
    // gives 2.4, and the end gives 2 again.
    go->transform()->localScale = {2, 2, 1};
    auto* sprite = go->AddComponent<SpriteRenderer>();
    auto* probe = go->AddComponent<EventProbe>();
    auto* animator = go->AddComponent<Animator>();
    animator->states = {Appear()};
    std::vector<std::string> completed;
    animator->AddStateCompleteListener([&](const std::string& s) { completed.push_back(s); });

    animator->Play("Appear");
    // Checked before any step, so Play itself must apply the keys at time 0. Otherwise the mark
    // would flash at full size for a frame.
    EXPECT_FLOAT_EQ(go->transform()->localScale.x, 0);
    EXPECT_FLOAT_EQ(sprite->GetAlpha(), 0);
    // Halfway through the 0.2 s fade from 0 to 1, hence 0.5.
    tw.StepSeconds(0.1);
    EXPECT_NEAR(sprite->GetAlpha(), 0.5f, 0.02f);
    tw.StepSeconds(0.2);  // 0.3 s: the peak, on top of the scale it had
    EXPECT_NEAR(go->transform()->localScale.x, 2.4f, 0.02f);
    EXPECT_TRUE(completed.empty());

    Time::SetTimeScale(0);  // a paused game freezes the pop
    tw.StepSeconds(1);
    EXPECT_NEAR(go->transform()->localScale.x, 2.4f, 0.02f);
    Time::SetTimeScale(1);

    // 0.3 s had played before the pause, so this reaches 0.55 s, past the end at 0.5 s.
    tw.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(go->transform()->localScale.x, 2);
    EXPECT_FALSE(animator->isPlaying());
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], "Appear");
    ASSERT_EQ(probe->events.size(), 1u);
    EXPECT_EQ(probe->events[0], "CompleteAppear");
    tw.StepSeconds(1);
    EXPECT_EQ(completed.size(), 1u) << "told once";
}

// Appear takes 0.5 s and hands over to Beat, which loops once a second. The turn counts below
// follow from that.
TEST(AnimatorStates, NextStatesLoopsUnscaledTimeAndUnknownNames) {
    TestWorld tw;
    LogCapture log;
    auto* go = GameObject::Create("Heart");
    auto* animator = go->AddComponent<Animator>();
    AnimatorState beat;
    beat.name = "Beat";
    beat.loop = true;
    beat.rotation = {{0, {0, 0, 0}}, {1, {90, 0, 0}}};
    AnimatorState appear = Appear();
    appear.next = "Beat";
    animator->states = {appear, beat};
    int turns = 0;
    animator->AddStateCompleteListener([&](const std::string& s) { turns += s == "Beat"; });

    animator->Play("Appear");
    tw.StepSeconds(0.55);
    EXPECT_EQ(animator->currentState(), "Beat");
    // 3.05 s in all, less 0.5 s for Appear, makes 2.55 turns of Beat, so two have ended.
    tw.StepSeconds(2.5);
    EXPECT_EQ(turns, 2) << "a loop ends each turn";
    EXPECT_NEAR(go->transform()->localEulerAngles.z, 90 * animator->normalizedTime(), 3);

    animator->unscaledTime = true;
    Time::SetTimeScale(0);
    // Moves Beat from 2.55 to 3.55 turns, although game time stands still.
    tw.StepSeconds(1.0);
    EXPECT_EQ(turns, 3) << "real time goes on while the game is paused";
    Time::SetTimeScale(1);

    // An unknown name is logged and leaves the current state in place.
    animator->Play("Nope");
    EXPECT_TRUE(log.Contains("no state 'Nope'"));
    EXPECT_EQ(animator->currentState(), "Beat");
}

// In the files, a scale key is a pair of time and value. A state made of frames gets its length
// from the frame count and speed: 2 frames at 4 a second last 0.5 s.
TEST(AnimatorStates, ReadFromPrefabsWithErrorsNamingTheField) {
    TempAssets assets;
    TestWorld tw;
    LogCapture log;
    assets.Write("Prefabs/Mark.json", R"({"name": "Mark", "components": [
        {"type": "SpriteRenderer"},
        {"type": "Animator", "defaultState": "Appear", "states": [
            {"name": "Appear", "scale": [[0, 0], [0.5, 1]], "event": "Done"},
            {"name": "Idle", "frames": ["Textures/a", "Textures/b"], "framesPerSecond": 4, "loop": true}]}]})");
    GameObject* mark = Instantiate(Resources::LoadPrefab("Prefabs/Mark"));
    ASSERT_NE(mark, nullptr);
    auto* animator = mark->GetComponent<Animator>();
    ASSERT_EQ(animator->states.size(), 2u);
    EXPECT_FLOAT_EQ(animator->states[0].Length(), 0.5f) << "length from the last key";
    EXPECT_FLOAT_EQ(animator->states[1].Length(), 0.5f) << "length from the frames";
    EXPECT_EQ(animator->currentState(), "Appear") << "the default state plays when enabled";

    animator->Play("Idle");
    // Each frame lasts 0.25 s, so 0.26 s is just inside the second one.
    tw.StepSeconds(0.26);
    EXPECT_EQ(mark->GetComponent<SpriteRenderer>()->sprite.path, "Textures/b");

    // The key times run backwards, from 0.5 to 0.2. One bad field makes the whole prefab fail to
    // load, and the log gives both the prefab and the path to the field.
    assets.Write("Prefabs/Bad.json", R"({"name": "Bad", "components": [
        {"type": "Animator", "states": [{"name": "A", "scale": [[0.5, 1], [0.2, 2]]}]}]})");
    EXPECT_EQ(Instantiate(Resources::LoadPrefab("Prefabs/Bad")), nullptr);
    EXPECT_TRUE(log.Contains("Prefabs/Bad"));
    EXPECT_TRUE(log.Contains("/states/0/scale"));
}

TEST(FrameAnimations, StepThroughFramesAndFinishOnceWhenNotLooping) {
    TestWorld tw;
    auto* go = GameObject::Create("Coin");
    auto* image = go->AddComponent<Image>();
    auto* anim = go->AddComponent<FrameAnimation>();
    anim->playOnAwake = false;
    anim->frames = {"Textures/c0", "Textures/c1", "Textures/c2"};
    // Each frame lasts 0.1 s, so the three frames take 0.3 s.
    anim->framesPerSecond = 10;
    anim->loop = false;
    int done = 0;
    anim->onComplete = [&] { ++done; };
    anim->Play();
    EXPECT_EQ(image->sprite.path, "Textures/c0");
    tw.StepSeconds(0.1);
    EXPECT_EQ(image->sprite.path, "Textures/c1");
    tw.StepSeconds(0.1);
    EXPECT_EQ(image->sprite.path, "Textures/c2");
    tw.StepSeconds(0.5);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(image->sprite.path, "Textures/c2") << "holds the last frame";

    anim->loop = true;
    anim->Play();
    tw.StepSeconds(0.35);
    EXPECT_EQ(anim->currentFrame(), 0) << "3 frames at 10 a second: the fourth step is the first";
    go->SetActive(false);  // an inactive object does not animate
    // If it still ran, 0.45 s would have passed and frame 1 would be showing.
    tw.StepSeconds(0.1);
    EXPECT_EQ(anim->currentFrame(), 0);
}

// Speed variation, spread and gravity are all zero, so a particle's path can be worked out by
// hand.
TEST(Particles, BurstRateLifetimeCapAndStop) {
    TestWorld tw;
    auto* go = GameObject::Create("Sparkles");
    go->transform()->localPosition = {1, 2, 0};
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->burstCount = 5;
    ps->emissionRate = 20;
    ps->startLifetime = 0.5f;
    ps->duration = 10;
    ps->gravity = {0, 0};
    ps->startSpeed = 2;
    ps->speedVariation = 0;
    ps->spreadAngle = 0;  // straight up
    ps->Play();
    // The burst is there as soon as Play returns, before any step.
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_EQ(ps->particles()[0].position, (Vector2{1, 2}));
    // The rate adds 20 x 0.25 = 5 particles to the burst. The first one climbs 2 x 0.25 = 0.5 from
    // its start at y = 2.
    tw.StepSeconds(0.25);
    EXPECT_NEAR(ps->particleCount(), 5 + 5, 1);
    EXPECT_NEAR(ps->particles()[0].position.y, 2.5f, 0.05f) << "flies up at its speed";
    // At 0.75 s the burst is past its 0.5 s lifetime, and the rate alone keeps 20 x 0.5 = 10
    // alive.
    tw.StepSeconds(0.5);
    EXPECT_NEAR(ps->particleCount(), 10, 1)
        << "the burst died, the rate keeps about lifetime x rate alive";

    ps->maxParticles = 3;
    ps->Clear();
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 3);

    ps->maxParticles = 100;
    // Stop ends emission but lets living particles finish. 0.6 s is longer than any of them has
    // left.
    ps->Stop();
    tw.StepSeconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

// Every run gets a world of its own, so only the seed can make a difference. Positions are
// compared exactly, because the same seed must repeat the same arithmetic.
TEST(Particles, TheSameSeedGivesTheSameEffect) {
    auto run = [](uint32_t seed) {
        TestWorld tw;
        auto* ps = GameObject::Create("P")->AddComponent<ParticleSystem>();
        ps->seed = seed;
        ps->burstCount = 4;
        ps->Play();
        tw.StepSeconds(0.3);
        std::vector<float> xs;
        for (auto& p : ps->particles()) xs.push_back(p.position.x);
        return xs;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}
