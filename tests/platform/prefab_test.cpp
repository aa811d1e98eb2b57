/*
 * Checks that JSON prefabs and scenes become live objects with the right values, references and
 * error messages. The tests write their files into a TempAssets folder before loading them through
 * Resources or SceneManager. TestWalker is the probe component: its registered fields take values
 * from the JSON, and its Awake notes what had been set by then. Bad content is judged by the
 * captured log lines and by what the world holds afterwards. Scene changes are requested first and
 * checked after a TestWorld step.
 */
#include <gtest/gtest.h>

#include "platform/prefab.h"
#include "platform/prefab_fields.h"
#include "platform/resources.h"
#include "platform/world.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempAssets;
using testing_support::TestWorld;

namespace {
enum class Mood { Calm = 0, Playful = 1 };

// Holds the field kinds the prefab tests bind, with plain defaults such as speed 1 where kCat has
// 2.5, so an unbound field shows up as a mismatch. awoken and targetSetAtAwake are results, not
// content, and stay unregistered.
struct TestWalker : Component {
    float speed = 1;
    int steps = 0;
    bool sleepy = false;
    std::string label;
    Mood mood = Mood::Calm;
    Vector3 home;
    Color tint;
    Ref<Transform> target;
    Ref<GameObject> buddy;
    std::vector<Ref<Transform>> waypoints;
    std::vector<int> numbers;
    PrefabRef spawn;
    bool awoken = false;
    bool targetSetAtAwake = false;
    void Awake() override {
        awoken = true;
        // Recorded here because a check after Instantiate returns could not tell whether the
        // reference was wired before or after Awake ran.
        targetSetAtAwake = bool(target);
    }
};

// The string is the JSON key, and the member pointer gives the type to convert to. A key outside
// this list, such as speeed in a later test, is reported as an unknown field.
WH_REGISTER_COMPONENT(TestWalker, f) {
    f.Field("speed", &TestWalker::speed)
        .Field("steps", &TestWalker::steps)
        .Field("sleepy", &TestWalker::sleepy)
        .Field("label", &TestWalker::label)
        .Field("mood", &TestWalker::mood)
        .Field("home", &TestWalker::home)
        .Field("tint", &TestWalker::tint)
        .Field("target", &TestWalker::target)
        .Field("buddy", &TestWalker::buddy)
        .Field("waypoints", &TestWalker::waypoints)
        .Field("numbers", &TestWalker::numbers)
        .Field("spawn", &TestWalker::spawn);
}

// Paths in ref start at the object that holds the component, so an empty ref is the cat itself and
// Body/Tail is its grandchild. A single scale number applies to all three axes, and a single
// rotation number becomes the z angle.
const char* kCat = R"({
  "name": "Cat", "position": [1, 2], "rotation": 90, "scale": 2,
  "components": [{"type": "TestWalker", "speed": 2.5, "steps": 3, "sleepy": true, "label": "hi",
                  "mood": 1, "home": [1, 2, 3], "tint": "#FF800080",
                  "target": {"ref": "Body/Tail"}, "buddy": {"ref": ""},
                  "waypoints": [{"ref": "Body"}, {"ref": "Body/Tail"}], "numbers": [4, 5],
                  "spawn": "Prefabs/Toy"}],
  "children": [{"name": "Body", "tag": "Finish", "active": false, "children": [{"name": "Tail"}]}]
})";
}  // namespace

TEST(Prefabs, BindsEveryFieldKindAndWiresReferencesBeforeAwake) {
    TempAssets assets;
    assets.Write("Prefabs/Cat.json", kCat);
    assets.Write("Prefabs/Toy.json", R"({"name": "Toy"})");
    TestWorld t;
    GameObject* cat = Instantiate(Resources::LoadPrefab("Prefabs/Cat"));
    ASSERT_NE(cat, nullptr);
    auto* w = cat->GetComponent<TestWalker>();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->speed, 2.5f);
    EXPECT_EQ(w->steps, 3);
    EXPECT_TRUE(w->sleepy);
    EXPECT_EQ(w->label, "hi");
    EXPECT_EQ(w->mood, Mood::Playful);
    EXPECT_EQ(w->home, (Vector3{1, 2, 3}));
    // Colour text reads as red, green, blue, alpha with two hex digits each, so in #FF800080 green
    // and alpha are both 0x80, which is 128 of 255.
    EXPECT_NEAR(w->tint.g, 128 / 255.0, 1e-6);
    EXPECT_NEAR(w->tint.a, 128 / 255.0, 1e-6);
    EXPECT_EQ(w->target.Get(), cat->transform()->Find("Body/Tail"));
    EXPECT_EQ(w->buddy.Get(), cat);
    ASSERT_EQ(w->waypoints.size(), 2u);
    EXPECT_EQ(w->waypoints[0]->gameObject()->name, "Body");
    EXPECT_EQ(w->numbers, (std::vector<int>{4, 5}));
    EXPECT_TRUE(w->awoken);
    EXPECT_TRUE(w->targetSetAtAwake);
    EXPECT_NEAR(cat->transform()->localEulerAngles.z, 90, 1e-4);
    EXPECT_EQ(cat->transform()->localScale, (Vector3{2, 2, 2}));
    EXPECT_FALSE(cat->transform()->Find("Body")->gameObject()->activeSelf());
    EXPECT_TRUE(cat->transform()->Find("Body")->gameObject()->CompareTag("Finish"));
    EXPECT_EQ(cat->tag, "Untagged");

    GameObject* toy = Instantiate(w->spawn, cat->transform());
    ASSERT_NE(toy, nullptr);
    EXPECT_EQ(toy->name, "Toy");
    // A copy of a live object is built from the same content.
    GameObject* copy = Instantiate(cat);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Cat(Clone)");
    // The copy's target must be the tail inside the copy. A plain copy of the field would still
    // point at the original cat's tail.
    EXPECT_EQ(copy->GetComponent<TestWalker>()->target.Get(), copy->transform()->Find("Body/Tail"));
}

TEST(Prefabs, NestedPrefabsKeepTheirOwnReferences) {
    TempAssets assets;
    assets.Write("Prefabs/Leg.json", R"({"name": "Leg", "components": [{"type": "TestWalker",
        "target": {"ref": "Paw"}}], "children": [{"name": "Paw"}]})");
    assets.Write("Prefabs/Table.json", R"({"name": "Table", "components": [{"type": "TestWalker",
        "target": {"ref": "Front/Paw"}}], "children": [{"prefab": "Prefabs/Leg", "name": "Front"}]})");
    TestWorld t;
    GameObject* table = Instantiate(Resources::LoadPrefab("Prefabs/Table"));
    ASSERT_NE(table, nullptr);
    Transform* front = table->transform()->Find("Front");
    ASSERT_NE(front, nullptr);
    // Both walkers must reach the same Paw by different paths: Leg's own reference starts at the
    // nested object, Table's at the table root. The nested entry also renames Leg to Front, so
    // Front is the name used in Table's path.
    EXPECT_EQ(front->gameObject()->GetComponent<TestWalker>()->target.Get(), front->Find("Paw"));
    EXPECT_EQ(table->GetComponent<TestWalker>()->target.Get(), front->Find("Paw"));
}

TEST(Prefabs, MalformedContentFailsWithOneMessageNamingFileAndField) {
    struct Case {
        const char* text;
        const char* expected;  // part of the one error line
    };
    // The part between the colons is a path into the JSON, with array positions counted from 0.
    // Broken syntax is reported with the .json file name and a byte position: the first text is 14
    // bytes long, so byte 15 is just past its end.
    const Case cases[] = {
        {R"({"name": "X", )", "Prefabs/Bad.json: /: bad JSON at byte 15"},
        {R"({"components": [{"type": "NoSuchThing"}]})",
         "Prefabs/Bad: /components/0/type: unknown component 'NoSuchThing'"},
        {R"({"components": [{"type": "TestWalker", "target": {"ref": "Nope"}}]})",
         "Prefabs/Bad: /components/0/target: missing referenced object 'Nope'"},
        {R"({"components": [{"type": "TestWalker", "speed": "fast"}]})",
         "Prefabs/Bad: /components/0/speed: expected a number"},
        {R"({"components": [{"type": "TestWalker", "numbers": [1, "two"]}]})",
         "Prefabs/Bad: /components/0/numbers/1: expected a number"},
        {R"({"components": [{"type": "TestWalker", "speeed": 1}]})",
         "Prefabs/Bad: /components/0/speeed: unknown field of TestWalker"},
        {R"({"children": [{"name": 3}]})", "Prefabs/Bad: /children/0/name: expected a string"},
        {R"({"children": [{"prefab": "Prefabs/Missing"}]})",
         "Prefabs/Bad: /children/0/prefab: missing prefab 'Prefabs/Missing'"},
    };
    for (const Case& c : cases) {
        TempAssets assets;
        assets.Write("Prefabs/Bad.json", c.text);
        TestWorld t;
        LogCapture log;
        GameObject* go = Instantiate(Resources::LoadPrefab("Prefabs/Bad"));
        EXPECT_EQ(go, nullptr) << c.text;
        int errors = 0;
        bool found = false;
        for (auto& l : log.lines) {
            if (l.level != LogLevel::Error) continue;
            ++errors;
            found |= l.text.find(c.expected) != std::string::npos;
        }
        EXPECT_TRUE(found) << c.text << "\n got: " << (log.lines.empty() ? "" : log.lines[0].text);
        // The missing-prefab load logs its own line as well as the field's.
        EXPECT_LE(errors, 2) << c.text;
        // Nothing half-built is left behind.
        t.Step();
        EXPECT_TRUE(World::Current().activeScene()->roots().empty()) << c.text;
    }
}

TEST(Prefabs, ResourcePathsCannotLeaveTheAssets) {
    TempAssets assets;
    assets.Write("Prefabs/Ok.json", "{}");
    EXPECT_TRUE(Resources::Locate("Prefabs/Ok", {".json"}));
    EXPECT_FALSE(Resources::Locate("../Prefabs/Ok", {".json"}));
    EXPECT_FALSE(Resources::Locate("/etc/passwd", {""}));
    // Going up twice from one folder deep ends above the assets root.
    EXPECT_FALSE(Resources::Locate("Prefabs/../../x", {".json"}));
}

TEST(Scenes, LoadReplacesScenesButKeepsPersistentObjects) {
    TempAssets assets;
    assets.Write("Scenes/A.json", R"({"objects": [{"name": "InA"}]})");
    assets.Write("Scenes/B.json", R"({"objects": [{"name": "InB", "components": [{"type": "TestWalker"}]}]})");
    assets.Write("Scenes/Broken.json", R"({"objects": [{"components": [{"type": "TestWalker", "steps": true}]}]})");
    TestWorld t;
    SceneManager::LoadScene("A");
    t.Step();
    ASSERT_NE(SceneManager::GetActiveScene()->FindRoot("InA"), nullptr);
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    // Taken while A is active, so it can show later whether the old object is still alive: a Ref
    // reads as false once its object is destroyed.
    Ref<GameObject> inA = SceneManager::GetActiveScene()->FindRoot("InA");

    auto op = SceneManager::LoadSceneAsync("B");
    // Set before the first step, since a step would otherwise complete the switch. While held,
    // progress stops at 0.9 and isDone stays false.
    op->allowSceneActivation = false;
    t.Step(3);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_TRUE(inA);  // held back: the old scene stays
    op->allowSceneActivation = true;
    t.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(inA);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
    EXPECT_NE(SceneManager::GetActiveScene()->FindRoot("InB"), nullptr);
    EXPECT_NE(World::Current().persistentScene()->FindRoot("Keeper"), nullptr);

    LogCapture log;
    SceneManager::LoadScene("Broken");
    t.Step();
    // The boolean true is not accepted for an int field. The failed load must also leave the
    // persistent scene alone, so Keeper is looked up again.
    EXPECT_TRUE(log.Contains("Scenes/Broken.json: /objects/0/components/0/steps: expected a number"));
    EXPECT_NE(World::Current().persistentScene()->FindRoot("Keeper"), nullptr);
}
