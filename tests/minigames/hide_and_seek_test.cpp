/*
 * Checks the hide-and-seek minigame at two levels. The first tests build single components by hand
 * in a TestWorld, step it frame by frame and read back what callbacks, colliders and the light
 * did. The HnSScenario tests drive complete boards in a HeadlessHost, where HnSRun counts wins and
 * losses through the game's callbacks and works out from the board's colliders and covers when to
 * press. A scenario lets the board run a few frames, wraps it in an HnSRun and taps the play
 * button before it expects the course to scroll. The time scale is global, so the scenarios that
 * pause also check that it comes back to 1.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "app/headless_host.h"
#include "minigames/hide_and_seek/eye_check.h"
#include "minigames/hide_and_seek/golden.h"
#include "minigames/hide_and_seek/hns_cat_controller.h"
#include "minigames/hide_and_seek/hns_gameplay.h"
#include "minigames/hide_and_seek/prop_back.h"
#include "minigames/hide_and_seek/shiba_time_scan.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/collider2d.h"
#include "platform/object_pool.h"
#include "platform/prefab.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Builds a root object, so its local position is also its world position. The tests below rely on
// this when they copy one object's localPosition to another.
GameObject* Box(const char* name, Vector3 at, Vector2 size = {1, 1}, bool trigger = true) {
    GameObject* o = GameObject::Create(name);
    o->transform()->localPosition = at;
    auto* c = o->AddComponent<BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
}

// ---- the cat's triggers ----

struct CatTriggers : ::testing::Test {
    void SetUp() override {
        // The cat is itself a 1x1 trigger box at the origin, so it covers -0.5 to 0.5 on both axes
        // until a test moves it.
        cat = Box("Cat", {0, 0, 0})->AddComponent<HnSCatController>();
        cat->SetFinishCallback([this] { log.push_back("finish"); });
        // The delay is logged in whole tenths to keep the entry an exact string: 1.5 seconds
        // becomes "scan 15".
        cat->SetScanCallback(
            [this](float d) { log.push_back("scan " + std::to_string(int(d * 10))); });
        cat->SetSpeedCallback([this](bool inc) { log.push_back(inc ? "faster" : "slower"); });
        cat->SetTutorialCallback([this] { log.push_back("tutorial"); });
    }
    // Puts the cat on `o` for a frame and takes it off again.
    void Touch(GameObject* o) {
        cat->transform()->localPosition = o->transform()->localPosition;
        world.Step();
        // The parking spot at y = 50 is clear of the pads laid out along y = 0. The step after it
        // lets the cat register that it has left; without it the cat would still count as touching
        // and ignore the next pad.
        cat->transform()->localPosition = {0, 50, 0};
        world.Step();
    }
    TestWorld world;
    HnSCatController* cat = nullptr;
    std::vector<std::string> log;
};

// Each case gets its own pad and an emptied log, so an entry can only come from the pad just
// touched. Names the cat does not know, and "Cover", must leave the log empty.
TEST_F(CatTriggers, TheNameOfWhatItTouchesDecides) {
    GameObject* scan = Box("ScanTrigger", {10, 0, 0});
    scan->AddComponent<ShibaTimeScan>()->delayToScan = 1.5f;
    struct Case {
        const char* name;
        std::vector<std::string> heard;
    };
    const Case cases[] = {{"Finish", {"finish"}},   {"IncSpeed", {"faster"}},
                          {"RedSpeed", {"slower"}}, {"BoxTutorial", {"tutorial"}},
                          {"SomethingElse", {}},    {"Cover", {}}};
    float x = 20;
    for (const Case& c : cases) {
        log.clear();
        // x grows before it is used, so the pads stand at 30, 40 and so on up to 80. The scan
        // trigger waits at 10, and no two of these one-unit boxes overlap.
        Touch(Box(c.name, {x += 10, 0, 0}));
        EXPECT_EQ(log, c.heard) << c.name;
    }
    log.clear();
    Touch(scan);
    Touch(scan);  // each scan trigger fires once
    EXPECT_EQ(log, (std::vector<std::string>{"scan 15"}));
    // Firing switches the trigger's own collider off, which is why the second touch adds nothing.
    // HnSRun counts fired scans by the same sign.
    EXPECT_FALSE(scan->GetComponent<Collider2D>()->enabled());
}

TEST_F(CatTriggers, ASecondTriggerIsIgnoredUntilTheCatLeavesOne) {
    Box("IncSpeed", {0, 0, 0}, {3, 1});
    world.Step();
    ASSERT_EQ(log, (std::vector<std::string>{"faster"}));
    EXPECT_TRUE(cat->collising);
    // Still on the pad, the cat reaches a slow pad too: ignored.
    Box("RedSpeed", {1, 0, 0});
    world.Step();
    EXPECT_EQ(log.size(), 1u);
    // Off both; the next one counts again.
    cat->transform()->localPosition = {0, 50, 0};
    world.Step();
    EXPECT_FALSE(cat->collising);
    // Six units high around y = 52, this box reaches from 49 to 55 and so takes in the cat, which
    // is still parked at y = 50.
    Box("Finish", {0, 52, 0}, {1, 6});
    world.Step();
    EXPECT_EQ(log.back(), "finish");
}

// The coin bobs and flies relative to a holder, so the collider, Golden and Animator sit on the
// child "Gold", with the shadow as its sibling.
TEST_F(CatTriggers, ACoinIsTakenOnceWithAFlightAndItsTakeAnimation) {
    GameObject* holder = GameObject::Create("Coin");
    holder->transform()->localPosition = {5, 0, 0};
    GameObject* gold = GameObject::Create("Gold", holder->transform());
    gold->AddComponent<CircleCollider2D>()->isTrigger = true;
    auto* coin = gold->AddComponent<Golden>();
    auto* animator = gold->AddComponent<Animator>();
    AnimatorState take;
    take.name = Golden::ANIM_TAKE_GOLD;
    take.duration = 0.3f;
    // The state is made by hand and must carry this event: it is how the end of the animation
    // reaches Golden, which then hides the coin.
    take.event = Golden::END_EVENT;
    animator->states.push_back(take);
    coin->_animator = animator;
    GameObject* shadow = GameObject::Create("Shadow", holder->transform());
    coin->shadow = shadow;

    // Bobbing: half a unit up and down about the holder.
    world.Step(20);
    // Uses the clock as it stands after the last step, the same time the coin's latest update saw.
    // posInArray shifts the phase, so coins with different values bob out of step.
    float expected = 0.5f * std::sin((float(Time::time()) + coin->posInArray) * coin->speed);
    EXPECT_NEAR(gold->transform()->localPosition.y, expected, 1e-4);

    cat->transform()->localPosition = gold->transform()->position();
    world.Step();
    EXPECT_TRUE(coin->isTaken);
    EXPECT_FALSE(shadow->activeSelf());
    Vector3 from = gold->transform()->position();
    // Sampled while the coin is still active: by 0.55 s the flight has carried it 1 to the right
    // and 1.5 up from where it was taken, and the take animation is playing. Half a second later
    // it must be hidden.
    world.StepSeconds(0.55);
    Vector3 at = gold->transform()->position();
    EXPECT_EQ(animator->currentState(), Golden::ANIM_TAKE_GOLD);
    coin->UpdateCoin();  // touched again on its way: nothing new
    world.StepSeconds(0.5);
    EXPECT_FALSE(gold->activeSelf());  // the take animation's end hides it
    EXPECT_NEAR(at.x, from.x + 1, 0.05);
    EXPECT_NEAR(at.y, from.y + 1.5f, 0.05);
}

TEST(HnSPropBack, WearsARandomSpriteAndGoesBackToItsPoolAtTheFinish) {
    TestWorld world;
    // The node is parsed as inactive so that it serves only as the template. The copies that
    // ObjectPool hands out are the ones that meet the finish.
    GameObject* prefab = InstantiateNode(nlohmann::json::parse(R"({"name": "Prop", "active": false,
        "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D", "isTrigger": true},
            {"type": "PropBack", "sprites": ["Textures/MiniGames/HideAndSeek/strip_garden_a",
                                             "Textures/MiniGames/HideAndSeek/strip_garden_b"]}]})"),
                                         "test");
    ASSERT_NE(prefab, nullptr);
    GameObject* spawned = ObjectPool::Spawn(prefab, Vector3{0, 0, 0});
    ASSERT_NE(spawned, nullptr);
    auto* prop = spawned->GetComponent<PropBack>();
    SpriteRef shown = spawned->GetComponent<SpriteRenderer>()->sprite;
    EXPECT_TRUE(shown == prop->sprites[0] || shown == prop->sprites[1]);
    world.Step();
    // The tag is set before the next step, so it is already in place when the overlap is first
    // noticed.
    Box("Finish", {0, 0, 0})->tag = "Finish";
    world.Step(2);
    EXPECT_FALSE(spawned->activeSelf());
    // Going back to the pool means inactive and kept for reuse, not destroyed, hence a count of
    // one for this prefab.
    EXPECT_EQ(ObjectPool::KeptCount(prefab), 1);
    // Only the tag counts, not the name.
    GameObject* again = ObjectPool::Spawn(prefab, Vector3{20, 0, 0});
    world.Step();
    Box("Finish", {20, 0, 0});
    world.Step(2);
    EXPECT_TRUE(again->activeSelf());
}

// ---- the search light ----

TEST(HnSEyeCheck, AScanGrowsTheLightSweepsAndGoesOut) {
    TestWorld world;
    GameObject* o = GameObject::Create("Eye");
    // Starts 50 degrees away from 180, so the later check for an angle between 180 and 225 proves
    // that the sweep has moved but not yet arrived.
    o->transform()->localEulerAngles = {0, 0, 230};
    auto* light = o->AddComponent<Light2D>();
    light->fieldOfView = 40;
    auto* eye = o->AddComponent<EyeCheck>();
    eye->targetSize = 6;
    eye->timeDelayHalfScan = 0;
    // The eye is switched off, and the radius and polling flag are given wrong values, so the
    // checks right after ScanEye show that the call itself resets all three.
    o->SetActive(false);
    light->radius = 5;  // whatever it was, a switched-on eye starts from a glint
    light->pollEveryFrame = true;

    eye->ScanEye(3, 0, true);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(eye->EyeState_(), EyeState::Scan);
    EXPECT_FLOAT_EQ(light->radius, EyeCheck::START_RADIUS);
    EXPECT_FALSE(light->pollEveryFrame);
    world.StepSeconds(0.45);
    EXPECT_FLOAT_EQ(light->radius, EyeCheck::START_RADIUS);
    world.StepSeconds(0.8);  // 1.25 s: halfway through the growth
    // The light grows from 0.1 to the target size of 6, a span of 5.9, so halfway is 0.1 + 2.95 =
    // 3.05. The tolerance allows for the frame the step ends on.
    EXPECT_NEAR(light->radius, 0.1f + 5.9f * 0.5f, 0.15f);
    world.StepSeconds(1.05);  // 2.3 s: grown; the sweep towards 180 degrees has begun
    EXPECT_GT(light->radius, 5.8f);
    float z = o->transform()->localEulerAngles.z;
    EXPECT_LT(z, 225.0f);
    EXPECT_GT(z, 180.0f);
    // This brings the total to 3.1 s, by which time the scan is over and the eye has switched its
    // own object off.
    world.StepSeconds(0.8);
    EXPECT_FALSE(o->activeSelf());
}

// ---- the whole game in the headless host ----

class HnSRun {
public:
    // The callbacks capture this object, so it has to outlive any win or loss the game can still
    // report. Triggers and covers are gathered once here; a board loaded later needs an HnSRun of
    // its own.
    explicit HnSRun(app::HeadlessHost& host, HnSGameplay* game) : host_(host), game_(game) {
        game_->SetCallback([this] { ++wins; }, [this] { ++loses; });
        for (auto* t : Collect<ShibaTimeScan>()) scans_.push_back(t->GetComponent<Collider2D>());
        for (auto* o : Collect<LightOccluder2D>()) covers_.push_back(o->gameObject());
    }

    float CatX() const { return game_->catAnim->transform()->position().x; }
    // A scan trigger disables its collider when it fires, so the disabled ones are the scans
    // started so far. Nothing has to be hooked into the game for this.
    int ScansFired() const {
        return int(std::count_if(scans_.begin(), scans_.end(),
                                 [](Collider2D* c) { return !c->enabled(); }));
    }
    // Covers are the objects that carry a light occluder. Only x is compared, and the cat must be
    // within 0.3 units of a cover's centre, not merely somewhere behind its edge.
    bool CoverOverCat() const {
        for (GameObject* c : covers_)
            if (std::fabs(c->transform()->position().x - CatX()) < 0.3f) return true;
        return false;
    }
    // A failed ASSERT returns from this helper only; the calling test goes on, with the failure
    // recorded.
    void TapPlay() { ASSERT_TRUE(host_.TapObject("PlayButton")); }
    bool Over() const { return wins + loses > 0; }

    // Plays as a careful player: once the seeker is coming, stop behind the next cover and
    // stay there until the scan is over; a shown tutorial is answered the same way.
    void PlayCarefully(double maxSeconds) {
        // Scans that fired before this call count as dealt with, so a test may play the first part
        // by hand and then hand over. With handled at 0, the first trigger makes the count 1, one
        // hold follows behind the next cover, and handled becomes 1 until another trigger fires.
        int handled = ScansFired();
        double end = host_.clock().RealSeconds() + maxSeconds;
        while (!Over() && host_.clock().RealSeconds() < end) {
            // A board may come without a tutorial, so the reference is tested before it is used.
            bool tutorial = game_->tutorial && game_->tutorial->activeSelf();
            if (tutorial || (ScansFired() > handled && game_->canScan && CoverOverCat())) {
                // Five seconds outlasts a scan, so the release comes when the seeker is no longer
                // looking. The loop then starts again without an extra step, because Hold has
                // already run the frames.
                host_.Hold(nullptr, {360, 1000}, 5.0);
                handled = ScansFired();
                ++holds;
                continue;
            }
            host_.StepFrame();
        }
    }

    int wins = 0, loses = 0, holds = 0;

private:
    template <class T>
    std::vector<T*> Collect() {
        std::vector<T*> out;
        // The argument true asks for inactive objects too, so triggers and covers that are
        // switched off at the start are still counted.
        for (T* t : game_->gameObject()->template GetComponentsInChildren<T>(true))
            out.push_back(t);
        return out;
    }
    app::HeadlessHost& host_;
    HnSGameplay* game_;
    std::vector<Collider2D*> scans_;
    std::vector<GameObject*> covers_;
};

std::string Playing(SkeletonAnimation* anim) { return anim->state().CurrentAnimationName(0); }

// Every animation the chase asks of the MC and the cat is in their skeletons: a missing one
// would only log and leave the character frozen.
void ExpectEveryAnimationFound(const LogCapture& log) {
    for (auto& line : log.lines)
        EXPECT_EQ(line.text.find("no animation named"), std::string::npos) << line.text;
}

// Swaps the fixture's board for a shipped one under the same "Host" object. The frame after
// Destroy lets the old board go before the new one is created, and the two frames after that let
// the new one start. Returns null if the host object, the prefab or its HnSGameplay is absent, so
// callers check before use.
HnSGameplay* LoadCourse(app::HeadlessHost& host, int chapter) {
    GameObject* parent = host.Find("Host");
    if (!parent) return nullptr;
    for (auto& child : parent->children()) Destroy(child.get());
    host.StepFrame();
    GameObject* board =
        Instantiate(PrefabRef{"Prefabs/MiniGames/HideAndSeek/Level" + std::to_string(chapter)},
                    parent->transform());
    host.StepFrames(2);
    return board ? board->GetComponent<HnSGameplay>() : nullptr;
}

app::Options Fixture() {
    app::Options o;
    o.scene = "FixtureHideAndSeek";
    return o;
}

// Nothing is pressed after play, so the cat runs on into the first scan that sees it.
TEST(HnSScenario, RunningStraightIntoAScanIsCaughtOnce) {
    // Declared ahead of the host so that messages from loading the scene are captured as well.
    LogCapture log;
    app::HeadlessHost host(Fixture());
    host.StepFrames(2);
    auto* game = host.Find("Host")->GetComponentInChildren<HnSGameplay>();
    ASSERT_NE(game, nullptr);
    HnSRun run(host, game);
    run.TapPlay();
    EXPECT_TRUE(game->start);
    EXPECT_FALSE(game->playBtn->activeSelf());
    ASSERT_TRUE(host.StepUntil([&] { return run.Over(); }, 30));
    EXPECT_EQ(run.loses, 1);
    EXPECT_EQ(run.wins, 0);
    EXPECT_GE(run.ScansFired(), 1);
    EXPECT_EQ(Playing(game->mcAnim.Get()), "Detect");
    EXPECT_EQ(Playing(game->catAnim.Get()), "Fear");
    ExpectEveryAnimationFound(log);
    EXPECT_FALSE(game->start);
    EXPECT_FALSE(game->moving);
    // The lights may go on seeing the cat: nothing more happens, input is ignored.
    float x = game->moveObj->transform()->position().x;
    host.Tap(nullptr, {360, 1000});
    host.StepSeconds(4);
    EXPECT_EQ(run.loses, 1);
    // moveObj carries the scrolling course, so an unchanged x means that neither the tap nor the
    // four seconds set the chase going again.
    EXPECT_EQ(game->moveObj->transform()->position().x, x);
}

TEST(HnSScenario, StandingStillInTheOpenIsNoHidingPlace) {
    app::HeadlessHost host(Fixture());
    host.StepFrames(2);
    auto* game = host.Find("Host")->GetComponentInChildren<HnSGameplay>();
    HnSRun run(host, game);
    run.TapPlay();
    // Stops on the very frame the first trigger fires, when no cover is near the cat. The hold
    // then lasts through the scan, so the loss shows that standing still is not enough without
    // cover.
    ASSERT_TRUE(host.StepUntil([&] { return run.ScansFired() == 1; }, 20));
    EXPECT_FALSE(run.CoverOverCat());
    host.Hold(nullptr, {360, 1000}, 5.0);
    EXPECT_EQ(run.loses, 1);
    EXPECT_EQ(run.wins, 0);
}

TEST(HnSScenario, EveryShippedCourseIsWonByHoldingBehindCover) {
    LogCapture log;
    app::HeadlessHost host(Fixture());
    host.StepFrames(2);
    for (int chapter : {6, 9, 3}) {
        HnSGameplay* game = LoadCourse(host, chapter);
        ASSERT_NE(game, nullptr) << chapter;
        HnSRun run(host, game);
        run.TapPlay();
        run.PlayCarefully(120);
        EXPECT_EQ(run.wins, 1) << "chapter " << chapter;
        EXPECT_EQ(run.loses, 0) << "chapter " << chapter;
        // Tutorial answers and ordinary stops both add to holds, so equality means one press per
        // scan: none was missed and none needed a second.
        EXPECT_EQ(run.holds, run.ScansFired()) << "chapter " << chapter;
        EXPECT_TRUE(game->winEff->activeSelf());
        // The win is reported while the cat is still running in; the closing poses are only
        // reached within the three seconds stepped below, which must not report a second win.
        EXPECT_EQ(Playing(game->catAnim.Get()), "Run_Finish");
        host.StepSeconds(3);
        EXPECT_EQ(run.wins, 1) << "chapter " << chapter;
        EXPECT_EQ(Playing(game->catAnim.Get()), "Finish");
        EXPECT_EQ(Playing(game->mcAnim.Get()), "Wait");
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    }
    ExpectEveryAnimationFound(log);
}

TEST(HnSScenario, TheCourseScrollsBySpeedEachFrameAndPadsChangeItForTwoSeconds) {
    app::HeadlessHost host(Fixture());
    host.StepFrames(2);
    auto* game = host.Find("Host")->GetComponentInChildren<HnSGameplay>();
    HnSRun run(host, game);
    // Before the chase a release off the play button sets nothing going.
    host.Tap(nullptr, {360, 1000});
    host.StepFrames(10);
    EXPECT_EQ(game->moveObj->transform()->localPosition.x, 0);
    run.TapPlay();
    float catPace = game->catAnim->timeScale;
    float x0 = game->moveObj->transform()->localPosition.x;
    host.StepFrames(10);
    // Movement is counted per frame, not per second: ten frames shift the course left by exactly
    // ten times originSpeed.
    EXPECT_NEAR(game->moveObj->transform()->localPosition.x, x0 - 10 * game->originSpeed, 1e-3);
    // A held finger stops the cat: only the frame of the press still scrolls.
    float x1 = game->moveObj->transform()->localPosition.x;
    float back = game->backProp->transform()->localPosition.x;
    host.Hold(nullptr, {360, 1000}, 0.5);
    EXPECT_TRUE(game->moving);  // running again after the release
    EXPECT_NEAR(game->moveObj->transform()->localPosition.x, x1 - game->originSpeed, 1e-4);
    // The back layer moves at originSpeed times its own mulSpeed, so with a factor of 0.5 it would
    // shift half as far as the course in that single frame.
    EXPECT_NEAR(game->backProp->transform()->localPosition.x,
                back - game->originSpeed * game->backProp->mulSpeed, 1e-4);

    // Past the first scan behind its cover, then on to the fast pad.
    ASSERT_TRUE(host.StepUntil([&] { return run.ScansFired() == 1 && run.CoverOverCat(); }, 20));
    host.Hold(nullptr, {360, 1000}, 5.0);
    ASSERT_TRUE(host.StepUntil([&] { return game->Speed() > game->originSpeed; }, 20));
    // The pad doubles the scroll speed and the cat's animation rate together, keeping the legs in
    // step with the ground; both must fall back together as well.
    EXPECT_FLOAT_EQ(game->Speed(), game->originSpeed * 2);
    EXPECT_FLOAT_EQ(game->catAnim->timeScale, catPace * 2);
    double since = host.clock().RealSeconds();
    ASSERT_TRUE(host.StepUntil([&] { return game->Speed() == game->originSpeed; }, 5));
    EXPECT_NEAR(host.clock().RealSeconds() - since, 2.0, 0.05);
    EXPECT_FLOAT_EQ(game->catAnim->timeScale, catPace);
}

// On this board scanning stays off until the tutorial opens, and it opens with the cat already
// behind a cover, so a player who simply presses is hidden.
TEST(HnSScenario, TheTutorialPausesAndTheCatCannotBeLetGoDuringAScan) {
    app::HeadlessHost host(Fixture());
    host.StepFrames(2);
    HnSGameplay* game = LoadCourse(host, 3);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->tutorial);
    HnSRun run(host, game);
    EXPECT_FALSE(game->canScan);
    run.TapPlay();
    ASSERT_TRUE(host.StepUntil([&] { return game->tutorial->activeSelf(); }, 20));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(game->canScan);
    EXPECT_TRUE(run.CoverOverCat());
    EXPECT_FALSE(game->isScan);  // the seeker waited for the tutorial
    float x = game->moveObj->transform()->localPosition.x;
    host.StepSeconds(2);  // paused: nothing moves
    EXPECT_EQ(game->moveObj->transform()->localPosition.x, x);

    // A press goes on; letting go while the seeker scans brings the tutorial back.
    host.Hold(nullptr, {360, 1000}, 1.5);
    EXPECT_TRUE(game->isScan);
    EXPECT_TRUE(game->tutorial->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(run.loses, 0);
    // Hold through the scan, then run on to the finish.
    host.Hold(nullptr, {360, 1000}, 4.0);
    EXPECT_FALSE(game->isScan);
    EXPECT_EQ(Time::timeScale(), 1);
    run.PlayCarefully(60);
    EXPECT_EQ(run.wins, 1);
    EXPECT_EQ(run.loses, 0);
}

// A paused board has set the global time scale to 0. If it went away without restoring it,
// whatever came next would stay frozen.
TEST(HnSScenario, ABoardGoneWhileItHoldsTheGamePausedGivesTimeBack) {
    app::HeadlessHost host(Fixture());
    host.StepFrames(2);
    HnSGameplay* game = LoadCourse(host, 3);
    ASSERT_NE(game, nullptr);
    HnSRun run(host, game);
    run.TapPlay();
    ASSERT_TRUE(host.StepUntil([&] { return game->tutorial->activeSelf(); }, 20));
    ASSERT_EQ(Time::timeScale(), 0);
    Destroy(game->gameObject());
    host.StepFrame();
    EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
