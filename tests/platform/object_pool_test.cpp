/*
 * Spawns and despawns objects through ObjectPool and checks that a returned instance comes back
 * reset rather than being built anew. Templates are either a prefab file, written by the fixture
 * before each test, or a live object built from JSON. Despawn puts an instance to sleep in its
 * template's pool, Spawn takes a kept one or builds another, and KeptCount tells how many are
 * waiting. PoolProbe counts its wake-ups, which tells reuse from construction.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/object_pool.h"
#include "platform/prefab_fields.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempAssets;
using testing_support::TestWorld;

namespace {
// Awake runs once in an instance's life and OnEnable on each activation, so the two counts
// together show how often one instance was taken from the pool.
struct PoolProbe : Component {
    int awakes = 0, enables = 0;
    float fuse = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};

// Registration lets prefab JSON name this type and fill in fuse. The counters are not registered.
WH_REGISTER_COMPONENT(PoolProbe, f) { f.Field("fuse", &PoolProbe::fuse); }

const char* kBomb = R"({"name": "Bomb", "scale": 0.5, "components": [{"type": "PoolProbe", "fuse": 2}]})";

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override { assets.Write("Prefabs/Bomb.json", kBomb); }
    // Declared before the world and so destroyed after it, since members go in reverse order.
    TempAssets assets;
    TestWorld t;
    PrefabRef bomb{"Prefabs/Bomb"};
};
}  // namespace

TEST_F(ObjectPoolTest, AGivenBackInstanceIsReusedAsIfNew) {
    GameObject* first = ObjectPool::Spawn(bomb, Vector3{1, 2, 0});
    ASSERT_NE(first, nullptr);
    auto* probe = first->GetComponent<PoolProbe>();
    EXPECT_EQ(probe->fuse, 2);
    EXPECT_EQ(first->transform()->position(), (Vector3{1, 2, 0}));
    // The prefab sets a scale of 0.5, so a leftover 3 after the next Spawn would betray an
    // instance that was not reset.
    first->transform()->localScale = {3, 3, 3};  // what the game did with it

    ObjectPool::Despawn(first);
    EXPECT_FALSE(first->activeInHierarchy());
    EXPECT_EQ(ObjectPool::KeptCount(bomb), 1);
    ObjectPool::Despawn(first);  // twice: still kept once
    EXPECT_EQ(ObjectPool::KeptCount(bomb), 1);

    GameObject* parent = GameObject::Create("Level");
    GameObject* again = ObjectPool::Spawn(bomb, Vector3{-4, 0, 0}, parent->transform());
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform()->parent(), parent->transform());
    EXPECT_EQ(again->transform()->position(), (Vector3{-4, 0, 0}));
    EXPECT_EQ(again->transform()->localScale, (Vector3{0.5f, 0.5f, 0.5f}));
    // The probe pointer from the first Spawn is still good because the same object came back.
    EXPECT_EQ(probe->awakes, 1);  // woken once, enabled on every take
    EXPECT_EQ(probe->enables, 2);
    EXPECT_EQ(ObjectPool::KeptCount(bomb), 0);

    GameObject* second = ObjectPool::Spawn(bomb);  // one is out: a new one is built
    EXPECT_NE(second, first);
}

TEST_F(ObjectPoolTest, PrewarmedInstancesWaitAsleep) {
    ObjectPool::Prewarm(bomb, 3);
    EXPECT_EQ(ObjectPool::KeptCount(bomb), 3);
    GameObject* taken = ObjectPool::Spawn(bomb);
    EXPECT_EQ(ObjectPool::KeptCount(bomb), 2);
    EXPECT_EQ(taken->GetComponent<PoolProbe>()->awakes, 1);
    // Two are kept at this point, so one more is built. The instance already taken does not count
    // towards the three.
    ObjectPool::Prewarm(bomb, 3);  // tops up to three kept
    EXPECT_EQ(ObjectPool::KeptCount(bomb), 3);
}

TEST_F(ObjectPoolTest, LiveTemplatesBuiltFromContentArePooledToo) {
    GameObject* coin = InstantiateNode(nlohmann::json::parse(
        R"({"name": "Coin", "position": [9, 9], "components": [{"type": "PoolProbe"}]})"), "coins");
    ASSERT_NE(coin, nullptr);
    // Clones must come out active even though their template is inactive.
    coin->SetActive(false);  // the template itself stays hidden
    GameObject* a = ObjectPool::Spawn(coin, Vector3{1, 0, 0});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "Coin(Clone)");
    EXPECT_TRUE(a->activeInHierarchy());
    ObjectPool::Despawn(a);
    EXPECT_EQ(ObjectPool::Spawn(coin), a);
    EXPECT_EQ(ObjectPool::KeptCount(bomb), 0);  // pools are per template
}

TEST_F(ObjectPoolTest, DestroyedKeptInstancesAndStrangersAreHandled) {
    GameObject* a = ObjectPool::Spawn(bomb);
    ObjectPool::Despawn(a);
    // Destroying a kept instance takes effect during Step. The pool must then forget it, or the
    // next Spawn would hand out a dead object.
    Destroy(a);
    t.Step();
    EXPECT_EQ(ObjectPool::KeptCount(bomb), 0);
    GameObject* fresh = ObjectPool::Spawn(bomb);
    EXPECT_NE(fresh, nullptr);

    LogCapture log;
    // A Ref can be tested after its object is gone, which a raw pointer cannot. Despawn destroys
    // an object no pool knows instead of keeping it, and logs a message.
    Ref<GameObject> stranger = GameObject::Create("Stranger");
    ObjectPool::Despawn(stranger.Get());
    t.Step();
    EXPECT_FALSE(stranger);
    EXPECT_TRUE(log.Contains("was not spawned from a pool"));

    // A missing prefab yields null and at least one logged error, so callers have to check the
    // result of Spawn.
    EXPECT_EQ(ObjectPool::Spawn(PrefabRef{"Prefabs/Missing"}), nullptr);
    EXPECT_GE(log.Errors(), 1);
}
