/*
 * Checks the order of component lifecycle calls, deferred destruction, transform arithmetic, the
 * hierarchy and the clock by stepping a test world frame by frame. Recorder components write each
 * call into a journal, and the tests compare that journal after every stage. Awake and OnEnable
 * come as soon as a component is on an active object; Start and the updates wait for a step. The
 * journal is declared before the world so that it is still alive during teardown.
 */
#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/world.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
// Records its lifecycle calls into a shared journal.
struct Recorder : Component {
    Recorder(std::vector<std::string>* j, std::string t) : journal(j), tag(std::move(t)) {}
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    // A recorder without a journal stays silent.
    void Log(const char* what) { if (journal) journal->push_back(tag + ":" + what); }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

// The journal is kept by pointer, so it must outlive the recorder.
Recorder* AddRecorder(GameObject* go, std::vector<std::string>& journal, std::string tag) {
    return go->AddComponent<Recorder>(&journal, std::move(tag));
}
}  // namespace

TEST(WorldLifecycle, RunsInOrderAndDefersDestruction) {
    std::vector<std::string> j;  // outlives the world, whose teardown still reports
    TestWorld t;
    GameObject* go = GameObject::Create("A");
    AddRecorder(go, j, "a");
    t.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update",
                                          "a:LateUpdate"}));
    j.clear();
    // Unlike the raw pointer, the handle turns empty when the object is gone, so it can be tested
    // after the step.
    Ref<GameObject> handle = go;
    Destroy(go);
    EXPECT_TRUE(handle);  // still there until the frame ends
    EXPECT_TRUE(go->IsPendingDestroy());
    t.Step();
    EXPECT_FALSE(handle);
    // The object gets no Update or LateUpdate in the frame that removes it.
    EXPECT_EQ(j, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

TEST(WorldLifecycle, InactiveObjectsWakeWhenActivated) {
    std::vector<std::string> j;  // outlives the world, whose teardown still reports
    TestWorld t;
    GameObject* parent = GameObject::Create("P");
    // The parent is switched off before the child exists, so the recorder is added to an inactive
    // hierarchy and even its Awake is held back.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent->transform());
    AddRecorder(child, j, "c");
    t.Step();
    EXPECT_TRUE(j.empty());
    parent->SetActive(true);
    // Activation wakes the child inside the call, with no step; Start is still to come.
    EXPECT_EQ(j, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(j.back(), "c:OnDisable");
    // The child's own flag stays set while its parent is off, which is why it comes back when the
    // parent does.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

TEST(WorldLifecycle, DestroyingAParentDestroysChildrenAndHandlesGoEmpty) {
    std::vector<std::string> j;  // outlives the world, whose teardown still reports
    TestWorld t;
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C", p->transform());
    Ref<Recorder> rc = AddRecorder(c, j, "c");
    Destroy(p);
    Destroy(c);  // twice through the parent: harmless
    t.Step();
    EXPECT_FALSE(rc);
    // Destroying both parent and child must still report the child's end just once.
    EXPECT_EQ(std::count(j.begin(), j.end(), "c:OnDestroy"), 1);
    EXPECT_TRUE(World::Current().activeScene()->roots().empty());
}

TEST(WorldLifecycle, ObjectsCreatedDuringUpdateStartNextFrame) {
    std::vector<std::string> j;  // outlives the world, whose teardown still reports
    TestWorld t;
    // Creates one object from inside its own Update. The done flag stops a second spawn on the
    // next step, and the journal pointer is set after AddComponent but before the first step, in
    // time for Update.
    struct Spawner : Component {
        std::vector<std::string>* j;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            AddRecorder(GameObject::Create("N"), *j, "n");
        }
    };
    GameObject::Create("S")->AddComponent<Spawner>()->j = &j;
    t.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"n:Awake", "n:OnEnable"}));
    t.Step();
    // Entries 0 and 1 are the Awake and OnEnable of the first step, so the next one must be Start.
    EXPECT_EQ(j[2], "n:Start");
}

TEST(Transform, WorldPositionRotationScaleAndReparenting) {
    TestWorld t;
    GameObject* p = GameObject::Create("P");
    p->transform()->localPosition = {10, 0, 0};
    p->transform()->localEulerAngles = {0, 0, 90};
    p->transform()->localScale = {2, 2, 1};
    GameObject* c = GameObject::Create("C", p->transform());
    c->transform()->localPosition = {1, 0, 0};
    // Scale comes first, then the turn, then the move: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2), and shifts to (10, 2).
    Vector3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    EXPECT_NEAR(c->transform()->eulerAngles().z, 90, 1e-3);

    c->transform()->SetParent(nullptr, true);  // keeps its place in the world
    EXPECT_NEAR(c->transform()->localPosition.x, 10, 1e-4);
    EXPECT_NEAR(c->transform()->localPosition.y, 2, 1e-4);
    // Without the parent, its scale of 2 has to move into the child's own scale for the size to
    // stay the same.
    EXPECT_NEAR(c->transform()->localScale.x, 2, 1e-4);
    EXPECT_EQ(p->transform()->childCount(), 0);

    c->transform()->SetParent(p->transform(), false);  // keeps its local values
    EXPECT_NEAR(c->transform()->localPosition.x, 10, 1e-4);
    // A flip about y mirrors x, the usual way to turn a 2D character round.
    GameObject* f = GameObject::Create("F");
    f->transform()->localEulerAngles = {0, 180, 0};
    EXPECT_NEAR(f->transform()->TransformPoint({1, 0, 0}).x, -1, 1e-5);
    EXPECT_NEAR(f->transform()->InverseTransformPoint({-1, 0, 0}).x, 1, 1e-5);
}

TEST(Transform, SiblingOrderAndFind) {
    TestWorld t;
    GameObject* p = GameObject::Create("P");
    GameObject* a = GameObject::Create("A", p->transform());
    GameObject* b = GameObject::Create("B", p->transform());
    GameObject::Create("Deep", b->transform());
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    b->transform()->SetAsFirstSibling();
    // Moving B to the front pushes A from index 0 to 1.
    EXPECT_EQ(p->transform()->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    // Find follows a path of names separated by slashes, starting below this transform, and gives
    // null when a part is not there.
    ASSERT_NE(p->transform()->Find("B/Deep"), nullptr);
    EXPECT_EQ(p->transform()->Find("A/Deep"), nullptr);
    // A parent can't become its own child.
    testing_support::LogCapture log;
    // B is already a child of P, so this would close a loop. The call changes nothing and logs one
    // error.
    p->transform()->SetParent(b->transform());
    EXPECT_EQ(p->transform()->parent(), nullptr);
    EXPECT_EQ(log.Errors(), 1);
}

TEST(Time, ScaleFreezesGameTimeButNotRealTime) {
    TestWorld t;
    // Sixty steps make one second, so a step is 1/60 s.
    t.Step(60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-9);
    Time::SetTimeScale(0);
    t.Step(60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-9);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-9);
    EXPECT_EQ(Time::deltaTime(), 0);
    Time::SetTimeScale(-1);  // refused
    EXPECT_EQ(Time::timeScale(), 0);
    // Frames are counted while time is frozen too: 60 + 60.
    EXPECT_EQ(Time::frameCount(), 120);
}
