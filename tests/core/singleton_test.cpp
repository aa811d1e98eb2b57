/*
 * Checks how three singleton bases make, find and lose their one instance: as a bare object in the
 * scene, from a JSON template under "Managers/", or as a plain object in the persistent scene. A
 * TestWorld plays one run of the app, so closing one and opening another stands for a restart.
 * Destroyed objects are checked after a Step, once the world has had a frame to remove them.
 */
#include <gtest/gtest.h>

#include "core/singleton.h"
#include "platform/prefab_fields.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

using testing_support::LogCapture;
using testing_support::TempAssets;
using testing_support::TestWorld;

namespace {
struct RoomBoss : SingletonMono<RoomBoss> {};
struct KeeperManager : SingletonMonoDontDestroy<KeeperManager> {
    int coins = 0;
};
struct NoTemplateManager : SingletonMonoDontDestroy<NoTemplateManager> {};
struct RemoteThing : Singleton<RemoteThing> {};
}  // namespace

// The template names the type "KeeperManager" and sets "coins" by these strings, so a renamed
// member or type has to stay in line with the JSON below.
WH_REGISTER_COMPONENT(KeeperManager, f) { f.Field("coins", &KeeperManager::coins); }

TEST(Singletons, SceneSingletonIsFoundOrMadeAndTheSecondCopyDestroysItself) {
    TestWorld t;
    RoomBoss* made = RoomBoss::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, "RoomBoss");
    EXPECT_FALSE(RoomBoss::IsNull());
    engine::GameObject* second = engine::GameObject::Create("Second");
    second->AddComponent<RoomBoss>();
    // The Ref turns false when its object is destroyed, while the raw pointer would dangle after
    // the Step.
    engine::Ref<engine::GameObject> secondRef = second;
    t.Step();
    EXPECT_FALSE(secondRef);  // its whole object went
    EXPECT_EQ(RoomBoss::Instance(), made);
    engine::Destroy(made->gameObject());
    t.Step();
    EXPECT_TRUE(RoomBoss::IsNull());
}

TEST(Singletons, DontDestroyComesFromItsManagerTemplateAndSurvivesSceneLoads) {
    // Declared outside the inner block because the second world loads the same manager template
    // again.
    TempAssets assets;
    assets.Write("Managers/KeeperManager.json", R"({"components": [{"type": "KeeperManager", "coins": 7}]})");
    assets.Write("Scenes/Next.json", R"({"objects": []})");
    {
        TestWorld t;
        KeeperManager* m = KeeperManager::Instance();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->coins, 7);
        EXPECT_EQ(m->gameObject()->name, "(singleton) KeeperManager");
        EXPECT_EQ(m->GetClassName(), "KeeperManager");
        engine::SceneManager::LoadScene("Next");
        t.Step();
        EXPECT_EQ(KeeperManager::Instance(), m);
        LogCapture log;
        EXPECT_EQ(NoTemplateManager::Instance(), nullptr);  // no "Managers/" template
        // Once destroyed (here by hand, at app exit in the game) Instance gives none.
        engine::Destroy(m->gameObject());
        t.Step();
        EXPECT_EQ(KeeperManager::Instance(), nullptr);
    }
    // A new run of the app makes it again.
    TestWorld t2;
    EXPECT_NE(KeeperManager::Instance(), nullptr);
}

TEST(Singletons, PlainSingletonWarnsAfterShutdown) {
    {
        TestWorld t;
        RemoteThing* r = RemoteThing::Instance();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->gameObject()->name, "RemoteThing (Singleton)");
        EXPECT_EQ(r->gameObject()->scene(), engine::World::Current().persistentScene());
    }
    TestWorld t;
    RemoteThing* r = RemoteThing::Instance();
    ASSERT_NE(r, nullptr);  // a new run makes it again
    engine::Destroy(r->gameObject());
    t.Step();
    // Capture starts after the destruction, so the warning found can come only from the Instance
    // call that follows.
    LogCapture log;
    EXPECT_EQ(RemoteThing::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("[Singleton] Instance 'RemoteThing' already destroyed. Returning null."));
}
