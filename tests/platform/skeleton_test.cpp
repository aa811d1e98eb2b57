/*
 * Tests skeletal animation from the JSON file to the finished pixels. SkeletonData::Load supplies
 * parsed data that is shared by path, and a SkeletonAnimation component pairs a skeleton, which
 * holds the pose and the worn skin, with a state, which holds the playing tracks. TestWorld::Step
 * runs frames of 1/60 s that advance the tracks and pose the bones, and CollectDrawables then
 * turns the slots into placed images. Many frame counts stop one frame short of an event or one
 * past it, so rounding in the summed time cannot decide a result.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/prefab.h"
#include "platform/render.h"
#include "platform/screenshot.h"
#include "platform/skeleton_animation.h"
#include "platform/world.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempAssets;
using testing_support::TestWorld;

namespace {
constexpr const char* kSample = "Skeletons/Sample/sample";

// Gives each test a fresh world with one cat looping Idle. The world is a member, so it exists
// before SetUp creates the cat in it.
struct SkeletonFixture : ::testing::Test {
    TestWorld tw;
    SkeletonAnimation* anim = nullptr;

    void SetUp() override { anim = Make("Idle", true); }

    SkeletonAnimation* Make(const std::string& animation, bool loop,
                            const std::string& skin = "Cat") {
        auto* go = GameObject::Create("Cat");
        auto* a = go->AddComponent<SkeletonAnimation>();
        a->skeletonData = kSample;
        a->initialSkinName = skin;
        a->animationName = animation;
        a->loop = loop;
        a->Initialize(true);  // the fields were set after Awake
        return a;
    }
    // Gives the bone's own rotation, setup value included and parents left out. The lookup is not
    // checked, so the bone must exist.
    float BoneRotation(const char* bone) { return anim->skeleton().FindBone(bone)->rotation; }
    // Looks the slot up, then asks the skeleton which attachment the worn skin gives it. An empty
    // result means that the slot shows nothing; the slot itself must exist.
    std::string Shown(const char* slot) {
        const Slot* s = anim->skeleton().FindSlot(slot);
        const AttachmentData* a = anim->skeleton().ShownAttachment(*s);
        return a ? a->image.path : "";
    }
};
}  // namespace

TEST(SkeletonDataTest, SampleIsParsedOnceWithParentsFirst) {
    auto data = SkeletonData::Load(kSample);
    ASSERT_FALSE(data->empty()) << data->error();
    // The same handle must come back, which shows that the second call did not parse the file
    // again.
    EXPECT_EQ(data, SkeletonData::Load(kSample));
    ASSERT_EQ(data->bones().size(), 4u);
    // With parents first, a parent's transform can be worked out before its children's. A bone at
    // index 0 passes only with a negative parent, which marks it as having none.
    for (const BoneData& b : data->bones()) EXPECT_LT(b.parent, b.index) << b.name;
    EXPECT_EQ(data->FindSlot("eyes")->bone, data->FindBone("head")->index);
    ASSERT_NE(data->FindSkin("Emotions/Happy"), nullptr);
    const AnimationData* jump = data->FindAnimation("Jump One Place");
    ASSERT_NE(jump, nullptr);
    EXPECT_FLOAT_EQ(jump->duration, 0.6f);
    EXPECT_EQ(
        data->FindSkin("Cat")->GetAttachment(data->FindSlot("body")->index, "body")->image.path,
        "Skeletons/Sample/parts/body");
}

TEST(SkeletonDataTest, BadContentNamesTheFileAndPointerAndGivesAnEmptySkeleton) {
    // A valid list of bones without the outer braces, so that a case can append one faulty section
    // and close the object itself.
    const std::string bones = R"("bones": [{"name": "root"}, {"name": "head", "parent": "root"}])";
    struct Case {
        std::string text;
        // A part of the expected error, with a JSON pointer to the faulty spot. A slash inside a
        // key is written ~1 there, so the skin Emotions/Smile appears as Emotions~1Smile. List
        // entries count from 0, so the second bone is /bones/1.
        std::string message;
    } cases[] = {
        {R"({"bones": [)", "Skeletons/Bad/bad.json: /: bad JSON at byte"},
        {R"([1, 2])", "Skeletons/Bad/bad.json: /: not a JSON object"},
        {R"({"slots": []})", "Skeletons/Bad/bad.json: /bones: expected a list of bones"},
        {R"({"bones": [{"name": "root"}, {"name": "tail", "parent": "hed"}]})",
         "/bones/1/parent: unknown bone 'hed' (parents come first)"},
        {R"({"bones": [{"name": "root", "rotation": "ten"}]})",
         "/bones/0/rotation: expected a number"},
        {"{" + bones + R"(, "slots": [{"name": "eyes", "bone": "face"}]})",
         "/slots/0/bone: unknown bone 'face'"},
        {"{" + bones + R"(, "skins": {"Emotions/Smile": {"nose": {}}}})",
         "/skins/Emotions~1Smile/nose: unknown slot 'nose'"},
        {"{" + bones + R"(, "slots": [{"name": "s", "bone": "head"}],
           "skins": {"default": {"s": {"a": {"image": "../../Secrets/key"}}}}})",
         "/skins/default/s/a/image: the image must lie under the skeleton's folder"},
        {"{" + bones + R"(, "animations": {"Idle": {"bones": {"head": {"rotate":
           [{"time": 0.5, "angle": 1}, {"time": 0.2, "angle": 2}]}}}}})",
         "/animations/Idle/bones/head/rotate/1/time: keys must be in order of time"},
        {"{" + bones + R"(, "animations": {"Idle": {"bones": {"head": {"rotate":
           [{"time": 0, "curve": "bouncy"}]}}}}})",
         "/animations/Idle/bones/head/rotate/0/curve: expected \"linear\" or \"stepped\""},
        {"{" + bones + R"(, "animations": {"Idle": {"bones": {"head": {"wobble": []}}}}})",
         "/animations/Idle/bones/head/wobble: expected rotate, translate or scale"},
        {"{" + bones + R"(, "animations": {"Idle": {"duration": -1}}})",
         "/animations/Idle/duration: expected a duration in seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every lap writes different text under the same path, so data cached in the lap before
        // must not be served again; the check on the message would expose it.
        TempAssets assets;
        assets.Write("Skeletons/Bad/bad.json", c.text);
        LogCapture log;
        auto data = SkeletonData::Load("Skeletons/Bad/bad");
        EXPECT_TRUE(data->empty());
        EXPECT_TRUE(data->SkinNames().empty());
        EXPECT_NE(data->error().find(c.message), std::string::npos) << data->error();
        // Must stop the test on failure, because the next line reads the first captured entry.
        ASSERT_EQ(log.Errors(), 1);
        EXPECT_EQ(log.lines[0].text, data->error());
        SkeletonData::Load("Skeletons/Bad/bad");  // cached: the fault is told once
        EXPECT_EQ(log.Errors(), 1);
    }
}

TEST(SkeletonDataTest, ComponentOnABrokenOrMissingSkeletonRunsAndDrawsNothing) {
    TempAssets assets;
    assets.Write("Skeletons/Bad/bad.json", R"({"bones": 3})");
    TestWorld tw;
    LogCapture log;
    // Two ways to fail: a file that is valid JSON but has a number where the bones belong, and a
    // path with no file at all.
    for (const char* path : {"Skeletons/Bad/bad", "Skeletons/Nowhere/none"}) {
        auto* a = GameObject::Create("Broken")->AddComponent<SkeletonAnimation>();
        a->skeletonData = path;
        a->animationName = "Idle";
        a->Initialize(true);
        EXPECT_FALSE(a->valid());
        // With no usable data the state answers null, so callers have to check the entry before
        // they set a callback or a speed on it.
        EXPECT_EQ(a->state().SetAnimation(0, "Idle", true), nullptr);
        EXPECT_FALSE(a->skeleton().SetSkin("Cat"));
        tw.Step(3);
        EXPECT_TRUE(a->CollectDrawables().empty());
        // The name comes from what is playing, not from the animationName field, which still says
        // Idle.
        EXPECT_EQ(a->AnimationName(), "");
    }
    EXPECT_TRUE(log.Contains("Skeletons/Nowhere/none.json: /: no such skeleton file"));
}

TEST_F(SkeletonFixture, BoneRotationFollowsTheKeysOverTime) {
    // Idle turns the head 0 -> 8 -> 0 degrees over one looping second; Walk steps the tail
    // (setup rotation 20) between -10 and +10.
    struct Case {
        const char* animation;
        const char* bone;
        // Idle peaks at 30 frames, so 15 frames give half of 8 degrees, and 75 frames wrap round
        // to 15 and give 4 again. For Walk the tail jumps from 10 to 30 between frames 14 and 16
        // and back between 29 and 31, with no values in between.
        int frames;  // of 1/60 s
        float degrees;
    } cases[] = {
        {"Idle", "head", 0, 0},   {"Idle", "head", 15, 4},  {"Idle", "head", 30, 8},
        {"Idle", "head", 45, 4},  {"Idle", "head", 75, 4},  {"Idle", "head", 120, 0},
        {"Walk", "tail", 6, 10},  {"Walk", "tail", 14, 10}, {"Walk", "tail", 16, 30},
        {"Walk", "tail", 29, 30}, {"Walk", "tail", 31, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " after " + std::to_string(c.frames) + " frames");
        // Setting the animation again starts it from time 0, so the rows don't add up on the
        // shared cat. ApplyPose then poses the skeleton without a frame passing, for the row with
        // 0 frames.
        anim->state().SetAnimation(0, c.animation, true);
        anim->ApplyPose();
        tw.Step(c.frames);
        EXPECT_NEAR(BoneRotation(c.bone), c.degrees, 1e-3f);
    }
}

TEST_F(SkeletonFixture, ChildBonesAndImagesFollowTheirParents) {
    tw.Step(30);  // Idle at 0.5 s: head turned 8 degrees
    // The object moves after the last step, so CollectDrawables has to use the transform as it
    // stands at the call.
    anim->transform()->localPosition = {2, -1, 0};
    auto drawables = anim->CollectDrawables();
    ASSERT_EQ(drawables.size(), 5u);  // no bow in these skins
    const char* order[] = {"shadow", "tail", "body", "head", "eyes"};
    for (size_t i = 0; i < drawables.size(); ++i) {
        EXPECT_EQ(drawables[i].slot->name, order[i]);
        // Drawing order must rise strictly, otherwise overlapping parts such as head and eyes
        // could swap.
        if (i) EXPECT_GT(drawables[i].drawOrder, drawables[i - 1].drawOrder);
    }
    // The eyes sit 0.22 above the head bone (0.42 + 0.62 above the root), turned with it.
    float r = 8 * kDeg2Rad;
    // Turning the offset (0, 0.22) by 8 degrees gives about (-0.031, 0.218). With the object at
    // (2, -1) and the head bone 1.04 above it, the eyes land near (1.969, 0.258).
    Vector3 eyes = drawables[4].Center();
    EXPECT_NEAR(eyes.x, 2 - 0.22f * std::sin(r), 1e-4f);
    EXPECT_NEAR(eyes.y, -1 + 1.04f + 0.22f * std::cos(r), 1e-4f);
    // Its unit square spans the eyes' own size (64 x 22 pixels at 100 per unit).
    EXPECT_NEAR(Vector2(drawables[4].world.MultiplyVector({1, 0, 0})).Length(), 0.64f, 1e-4f);
    // The length of a transformed unit axis is the image's size along that axis, whatever the
    // rotation.
    EXPECT_NEAR(Vector2(drawables[4].world.MultiplyVector({0, 1, 0})).Length(), 0.22f, 1e-4f);

    // Facing left mirrors the placement about the object's origin.
    anim->transform()->localEulerAngles = {0, 180, 0};
    // The half turn about y flips the sign of the sideways offset only, so x goes from about 1.969
    // to 2.031.
    Vector3 mirrored = anim->CollectDrawables()[4].Center();
    EXPECT_NEAR(mirrored.x, 2 + 0.22f * std::sin(r), 1e-4f);
    Matrix4 m = anim->CollectDrawables()[4].world;
    // Seen in the x-y plane, the image's axes have changed handedness, which makes their cross
    // product negative. Center alone would not show that the picture itself is mirrored.
    EXPECT_LT(Vector2::Cross(m.MultiplyVector({1, 0, 0}), m.MultiplyVector({0, 1, 0})), 0);
}

TEST_F(SkeletonFixture, CombinedSkinsLetLaterSkinsWin) {
    auto& data = anim->skeleton().data();
    struct Case {
        // Laid over the default skin in this order. Cat then Cat_1 gives the grey body, and the
        // reverse order gives the plain one.
        std::vector<std::string> parts;
        // Empty for Emotions/Happy alone, since neither that skin nor the default one has an image
        // for the body.
        const char* body;
        const char* eyes;
    } cases[] = {
        {{"Cat", "Cat_1"}, "Skeletons/Sample/parts/body_grey", "Skeletons/Sample/parts/eyes"},
        {{"Cat_1", "Cat"}, "Skeletons/Sample/parts/body", "Skeletons/Sample/parts/eyes"},
        {{"Cat", "Emotions/Happy", ""},
         "Skeletons/Sample/parts/body",
         "Skeletons/Sample/parts/eyes_happy"},
        {{"Emotions/Happy"}, "", "Skeletons/Sample/parts/eyes_happy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts.front() + " first");
        LogCapture log;
        anim->skeleton().SetSkin(data.CombineSkins("default", c.parts));
        anim->skeleton().SetSlotsToSetupPose();
        EXPECT_EQ(Shown("body"), c.body);
        EXPECT_EQ(Shown("eyes"), c.eyes);  // the default skin fills in what a skin lacks
        EXPECT_EQ(log.lines.size(), 0u);   // empty names are skipped quietly
    }

    LogCapture log;
    // A missing name costs a log message but does not spoil the rest: the grey body and the bow
    // around it in the list still arrive.
    auto withMissing = data.CombineSkins("default", {"Cat_1", "Clothes/Nope", "Accessories/Bow"});
    EXPECT_TRUE(log.Contains("no skin named 'Clothes/Nope'"));
    // No call resets the slots from here on, so the images must follow a change of skin at once.
    anim->skeleton().SetSkin(withMissing);
    EXPECT_EQ(Shown("bow"), "Skeletons/Sample/parts/bow");
    EXPECT_EQ(Shown("body"), "Skeletons/Sample/parts/body_grey");

    // Dropping a part from the combination takes its images away.
    anim->skeleton().SetSkin(data.CombineSkins("default", {"Cat_1"}));
    EXPECT_EQ(Shown("bow"), "");

    // An unknown skin name leaves the worn skin on.
    EXPECT_FALSE(anim->skeleton().SetSkin("Cat_99"));
    EXPECT_TRUE(log.Contains("no skin named 'Cat_99'"));
    EXPECT_EQ(Shown("body"), "Skeletons/Sample/parts/body_grey");
    EXPECT_TRUE(anim->skeleton().SetSkin("Cat"));
    EXPECT_EQ(Shown("body"), "Skeletons/Sample/parts/body");
}

TEST_F(SkeletonFixture, CompletionIsNoticedAtEachLoopEndAndOnceAtTheEnd) {
    struct Case {
        const char* animation;  // Idle lasts 1 s, Blink 0.4 s
        bool loop;
        int frames;
        // Idle needs 60 frames and Blink 24, so 59 and 23 frames give none and 61 and 25 give one.
        // Idle over 210 frames lasts 3.5 loops and counts 3; Blink looped over 100 frames lasts
        // about 4.2 and counts 4.
        int completions;
        // Multiplies the entry's time. At 60 a frame covers a whole second, so two frames of
        // looped Blink pass the ends at 0.4, 0.8, 1.2, 1.6 and 2.0 s: two in the first frame and
        // three in the second.
        float speed = 1;
    } cases[] = {
        {"Idle", true, 59, 0},   {"Idle", true, 61, 1},     {"Idle", true, 210, 3},
        {"Blink", false, 23, 0}, {"Blink", false, 25, 1},   {"Blink", false, 240, 1},
        {"Blink", true, 100, 4}, {"Blink", true, 2, 5, 60},  // a second per frame: each loop end is
                                                             // told
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + (c.loop ? " looped, " : " once, ") +
                     std::to_string(c.frames) + " frames");
        int called = 0;
        auto entry = anim->state().SetAnimation(0, c.animation, c.loop);
        ASSERT_NE(entry, nullptr);
        entry->timeScale = c.speed;
        // The callback refers to locals of this lap, so its entry must not play on beyond it. The
        // next lap's SetAnimation on track 0 replaces the entry, and no step follows the last lap.
        entry->onComplete = [&](TrackEntry& e) {
            ++called;
            EXPECT_EQ(&e, entry.get());
        };
        tw.Step(c.frames);
        EXPECT_EQ(called, c.completions);
        EXPECT_EQ(entry->completeCount(), c.completions);
        EXPECT_EQ(anim->AnimationName(), c.animation);  // a finished animation holds its end
    }
}

TEST_F(SkeletonFixture, ACompletionCallbackMayStartTheNextAnimation) {
    std::vector<std::string> log;
    auto blink = anim->state().SetAnimation(0, "Blink", false);
    // Runs while the state is advancing its tracks, and replaces the very entry that is reporting
    // its end. The state has to cope with track 0 changing under it.
    blink->onComplete = [&](TrackEntry&) {
        log.push_back("blink done");
        anim->state().SetAnimation(0, "Idle", true)->onComplete = [&](TrackEntry&) {
            log.push_back("idle loop");
        };
    };
    // 25 frames are just past Blink's 0.4 s, so Idle has begun but is nowhere near its first loop
    // end.
    tw.Step(25);
    EXPECT_EQ(log, std::vector<std::string>{"blink done"});
    EXPECT_EQ(anim->AnimationName(), "Idle");
    // The test's handle to the old entry stays readable after the track has moved on.
    EXPECT_FALSE(blink->active());
    // 61 more frames carry Idle past 1 s once, which adds exactly one line to the log.
    tw.Step(61);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SkeletonFixture, QueuedAnimationsStartWhenThePreviousOneCompletes) {
    anim->state().SetAnimation(0, "Blink", false);
    auto idle = anim->state().AddAnimation(0, "Idle", true);
    ASSERT_NE(idle, nullptr);
    // No delay was given, so it is taken from the length of the animation in front, 0.4 s for
    // Blink.
    EXPECT_FLOAT_EQ(idle->delay, 0.4f);
    tw.Step(23);
    EXPECT_EQ(anim->AnimationName(), "Blink");
    tw.Step(2 + 15);  // Idle has then played the time past 0.4 s
    EXPECT_EQ(anim->AnimationName(), "Idle");
    // 40 frames have passed since Blink began, about 0.667 s, so Idle stands at about 0.267 s. The
    // part of a frame left over at the switch is carried into Idle and not lost.
    EXPECT_NEAR(idle->trackTime(), 25.0 / 60 + 15.0 / 60 - 0.4, 1e-4);

    // Queued after a looping animation, it waits for the end of the current loop.
    auto walk = anim->state().AddAnimation(0, "Walk", true);
    // The delay counts from the start of the entry in front, not from now. Idle is about 0.267 s
    // in and its loop ends at 1.0, so Walk begins about 0.733 s from here, within the 60 frames
    // below.
    EXPECT_FLOAT_EQ(walk->delay, 1.0f);
    tw.Step(60);
    EXPECT_EQ(anim->AnimationName(), "Walk");
}

TEST_F(SkeletonFixture, HalfSpeedHalvesProgressWhicheverKnobSetsIt) {
    struct Case {
        const char* knob;
        // Called once the entry exists, because one of the knobs sits on the entry itself.
        std::function<void(SkeletonAnimation&, TrackEntry&)> set;
    } cases[] = {
        {"component", [](SkeletonAnimation& a, TrackEntry&) { a.timeScale = 0.5f; }},
        {"state", [](SkeletonAnimation& a, TrackEntry&) { a.state().timeScale = 0.5f; }},
        {"entry", [](SkeletonAnimation&, TrackEntry& e) { e.timeScale = 0.5f; }},
        {"game time", [](SkeletonAnimation&, TrackEntry&) { Time::SetTimeScale(0.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knob);
        // A new cat for each knob, so that a speed set in one lap does not slow the next one as
        // well.
        SkeletonAnimation* a = Make("Idle", true);
        int completions = 0;
        auto entry = a->state().SetAnimation(0, "Idle", true);
        entry->onComplete = [&](TrackEntry&) { ++completions; };
        c.set(*a, *entry);
        tw.Step(30);  // half a second plays a quarter of Idle
        EXPECT_NEAR(entry->trackTime(), 0.25, 1e-4);
        EXPECT_NEAR(a->skeleton().FindBone("head")->rotation, 4, 1e-3f);
        // 119 frames at half speed make about 0.992 s, just short of the loop end; the two after
        // them bring it to about 1.008 s.
        tw.Step(89);
        EXPECT_EQ(completions, 0);
        tw.Step(2);  // two seconds for the one-second loop
        EXPECT_EQ(completions, 1);
        // Game time is shared by the whole process, so it goes back to 1 before the next knob is
        // tried, or two halvings would multiply.
        Time::SetTimeScale(1);
        Destroy(a->gameObject());  // its callback counts into this case's counter
        tw.Step(1);
    }

    // Speed 0 holds the pose.
    anim->timeScale = 0;
    float before = BoneRotation("head");
    tw.Step(20);
    // Exact equality holds because the track time has not moved at all, so the same pose results.
    EXPECT_EQ(BoneRotation("head"), before);
}

TEST_F(SkeletonFixture, SetupPoseResetsBonesAndSlots) {
    anim->state().SetAnimation(0, "Jump One Place", true);
    // The tracks work together: track 0 lifts the root bone while track 1 swaps the image of the
    // eyes.
    anim->state().SetAnimation(1, "Blink", false);
    tw.Step(12);  // 0.2 s: in the air, eyes shut
    // Read again near the end of the test, so the pointer has to outlast the skin change and the
    // resets in between.
    Bone* root = anim->skeleton().FindBone("root");
    EXPECT_GT(root->y, 0.3f);
    EXPECT_EQ(anim->skeleton().FindSlot("eyes")->attachmentName(), "eyes_closed");

    // A slot set by code rests there after its animation is gone...
    ASSERT_TRUE(anim->skeleton().SetAttachment("bow", "bow"));
    // The bow was accepted above although the worn skin has no image for it. The slot holds only a
    // name, and the picture appears once a skin that supplies it is put on.
    anim->skeleton().SetSkin(
        anim->skeleton().data().CombineSkins("default", {"Cat", "Accessories/Bow"}));
    anim->state().ClearTracks();
    tw.Step(1);
    EXPECT_EQ(Shown("bow"), "Skeletons/Sample/parts/bow");
    // The closed eyes were set by an animation, so they do go back to the setup image when the
    // tracks are cleared.
    EXPECT_EQ(anim->skeleton().FindSlot("eyes")->attachmentName(), "eyes");
    // ...and bones fall back to their setup pose with no track playing.
    for (const Bone& b : anim->skeleton().bones()) {
        // Compared exactly, because with nothing playing the bones must hold the setup values
        // themselves.
        EXPECT_EQ(b.x, b.data().x);
        EXPECT_EQ(b.y, b.data().y);
        EXPECT_EQ(b.rotation, b.data().rotation);
        EXPECT_EQ(b.scaleX, b.data().scaleX);
    }
    EXPECT_NEAR(anim->skeleton().FindBone("head")->world.y, 1.04f, 1e-5f);

    anim->skeleton().SetAttachment("eyes", "eyes_closed");
    // Unlike clearing the tracks, this also undoes what code has put in a slot.
    anim->skeleton().SetSlotsToSetupPose();
    EXPECT_EQ(anim->skeleton().FindSlot("eyes")->attachmentName(), "eyes");
    EXPECT_EQ(Shown("bow"), "Skeletons/Sample/parts/bow");  // the setup name, found in the skin

    // SetToSetupPose on a posed skeleton puts the bones back at once.
    anim->state().SetAnimation(0, "Jump One Place", true);
    tw.Step(12);
    anim->skeleton().SetToSetupPose();
    // Works the world transforms out again from the local values. No frame runs between the reset
    // and the checks, so this has to be called by hand before the head's world position is read.
    anim->skeleton().UpdateWorldTransform();
    EXPECT_EQ(root->y, 0);
    EXPECT_NEAR(anim->skeleton().FindBone("head")->world.y, 1.04f, 1e-5f);
}

TEST_F(SkeletonFixture, UnknownAnimationNamesAreLoggedAndIgnored) {
    tw.Step(10);
    auto idle = anim->state().GetCurrent(0);
    LogCapture log;
    EXPECT_EQ(anim->state().SetAnimation(0, "Backflip", false), nullptr);
    EXPECT_EQ(anim->state().AddAnimation(0, "Backflip", false), nullptr);
    EXPECT_TRUE(log.Contains("Skeletons/Sample/sample.json: no animation named 'Backflip'"));
    EXPECT_EQ(anim->state().GetCurrent(0), idle);
    tw.Step(10);
    // 20 frames on the same entry show that the failed calls neither stopped nor restarted it.
    EXPECT_NEAR(idle->trackTime(), 20.0 / 60, 1e-4);
}

TEST(SkeletonAnimationTest, BuiltFromAPrefabAndDrawnByTheRenderer) {
    TestWorld tw;
    // The JSON library takes a brace list of pairs that start with a string as an object. The
    // additional brace around the component makes it a list with one element.
    nlohmann::json node = {{"name", "Cat"},
                           {"components",
                            {{{"type", "SkeletonAnimation"},
                              {"skeletonData", kSample},
                              {"initialSkinName", "Cat_1"},
                              {"animationName", "Walk"},
                              {"loop", true},
                              {"timeScale", 2},
                              {"sortingOrder", 11},
                              {"color", "#FFFFFF80"}}}}};
    GameObject* go = InstantiateNode(node, "test cat");
    ASSERT_NE(go, nullptr);
    auto* a = go->GetComponent<SkeletonAnimation>();
    ASSERT_NE(a, nullptr);
    // Nothing here calls Initialize, so the component must have become ready from the node's
    // fields alone.
    EXPECT_TRUE(a->valid());
    EXPECT_EQ(a->AnimationName(), "Walk");
    EXPECT_EQ(a->RenderSortingOrder(), 11);
    tw.Step(15);
    // 15 frames are 0.25 s, doubled by the timeScale of 2 in the node.
    EXPECT_NEAR(a->state().GetCurrent(0)->trackTime(), 0.5, 1e-4);  // double speed
    EXPECT_NEAR(a->GetAlpha(), 128.0f / 255, 1e-6f);
    // Index 2 is the body, after shadow and tail. The component's alpha, hex 80 or 128 of 255,
    // must reach the single parts.
    EXPECT_NEAR(a->CollectDrawables()[2].color.a, 128.0f / 255, 1e-6f);

    // The frame shows the grey head where the head bone is. The default view puts the world
    // origin at the middle of a 7.2 x 12.8 unit frame.
    a->SetAlpha(1);
    // Back to the setup pose, so that the head stands still at a known height for the pixel
    // checks.
    a->state().ClearTracks();
    tw.Step(1);
    auto pixelAt = [&](SDL_Surface* s, Vector3 world) {
        // World y points up and rows count down, hence the minus. In a 360 x 640 frame the point
        // (0, 1.30) falls in column 180, near row 255.
        int x = int(s->w / 2 + world.x * s->w / 7.2f), y = int(s->h / 2 - world.y * s->h / 12.8f);
        // The pitch is in bytes and a pixel takes 4, so dividing by 4 turns it into an index. The
        // mask below drops the alpha byte and leaves the colour.
        uint32_t p = static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
        return p & 0xFFFFFF;
    };
    Vector3 cheekless{0.0f, 1.30f, 0};  // between the eyes: plain fur
    // The caller owns the returned surface and has to free it.
    SDL_Surface* grey = Screenshot::RenderToSurface(tw.world, 360, 640);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(pixelAt(grey, cheekless), 0xC9B8A6u);
    SDL_FreeSurface(grey);
    a->skeleton().SetSkin("Cat");
    // No step runs after the change of skin, so rendering must pick it up by itself.
    SDL_Surface* orange = Screenshot::RenderToSurface(tw.world, 360, 640);
    ASSERT_NE(orange, nullptr);
    EXPECT_EQ(pixelAt(orange, cheekless), 0xF4A259u);
    SDL_FreeSurface(orange);
}

TEST_F(SkeletonFixture, ThePartsOfANewSkeletonAreMadeOnTheWorkersTogetherNotOneByOneAsDrawn) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    // Draws into the surface's memory, so no window is needed; the surface has to outlive the
    // renderer.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    auto& rs = tw.world.GetSubsystem<RenderSystem>();
    rs.SetRasterWorkers(2);
    rs.SetTarget(renderer, 360, 640);
    TextureCache& cache = *rs.textures();
    rs.DrawFrame();
    size_t parts = 0;
    for (const SkeletonDrawable& d : anim->CollectDrawables())
        if (d.attachment->image.Get() && d.color.a > 0) ++parts;
    ASSERT_GE(parts, 3u);
    EXPECT_EQ(cache.costs().rasters, 0) << "none made as drawn";
    // One texture made ahead for each visible part, neither more nor fewer.
    EXPECT_EQ(size_t(cache.costs().ahead), parts);

    // A second cat walking in later: the same, in the frame it shows.
    SkeletonAnimation* second = Make("Walk", true, "Cat_1");
    second->transform()->localPosition = {1, 0, 0};
    tw.Step(1);
    rs.DrawFrame();
    EXPECT_EQ(cache.costs().rasters, 0);
    // Only a lower bound, since the second cat can share images with the first, such as the eyes;
    // its grey body is new.
    EXPECT_GT(size_t(cache.costs().ahead), parts);
    // The render system lets go of the renderer before it is destroyed, since SDL destroys a
    // renderer's textures along with it. The surface goes last because the renderer draws into it.
    rs.SetTarget(nullptr, 360, 640);
    rs.SetRasterWorkers(0);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
