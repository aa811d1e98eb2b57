/*
 * Drives the loader singleton against a temporary asset folder inside a fresh test world and
 * checks what it remembers. A request turns a folder and a name into one cache key without a file
 * extension, and the outcome, loaded or not, stays under that key. Later requests are answered
 * from that entry, even when the file has changed meanwhile. The memory lasts as long as the
 * loader, which is replaced when the scene changes.
 */
#include "data/load_resources_controller.h"

#include <gtest/gtest.h>

#include "data/level_design.h"
#include "data/sound_data.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

namespace {

using testing_support::LogCapture;
using testing_support::TempAssets;
using testing_support::TestWorld;

const char* kTable =
    "level,level_id_origin,start_question,mid_question,end_question,text_congratulation\n"
    "1,1,,,,c\n";

TEST(LoadResourcesController, LoadsOnceByFullName) {
    TestWorld w;
    TempAssets assets;
    assets.Write("Configuration/LevelDesign0.csv", kTable);
    auto* loader = LoadResourcesController::Instance();
    auto first = loader->LoadLevelDesignDataBySegment(0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(loader->resourceCache.count("Configuration/LevelDesign0"));

    // A second request is served from the cache, even though the file has gone.
    std::filesystem::remove(assets.root() / "Configuration/LevelDesign0.csv");
    EXPECT_EQ(loader->LoadLevelDesignDataBySegment(0), first);
    // Folder and name join to the key "Configuration/LevelDesign0", so this direct call hits the
    // entry that the segment call made.
    EXPECT_EQ((loader->Load<LevelDesignData>("Configuration/", "LevelDesign0")), first);
}

TEST(LoadResourcesController, AFailedLoadIsCachedAsNone) {
    TestWorld w;
    TempAssets assets;
    LogCapture log;
    auto* loader = LoadResourcesController::Instance();
    EXPECT_FALSE(loader->LoadLevelDesignDataBySegment(3));
    EXPECT_TRUE(log.Contains("no level design table 'Configuration/LevelDesign3'"));

    // The file appearing later changes nothing: the name is not tried again.
    assets.Write("Configuration/LevelDesign3.csv", kTable);
    // Emptied so that the check below proves the second request logged nothing at all.
    log.lines.clear();
    EXPECT_FALSE(loader->LoadLevelDesignDataBySegment(3));
    EXPECT_TRUE(log.lines.empty());
    // An entry with no resource means "tried and failed"; a missing entry means "not tried yet".
    ASSERT_TRUE(loader->resourceCache.count("Configuration/LevelDesign3"));
    EXPECT_FALSE(loader->resourceCache.at("Configuration/LevelDesign3").resource);
}

TEST(LoadResourcesController, ANameFirstLoadedAsAnotherTypeGivesNone) {
    TestWorld w;
    TempAssets assets;
    assets.Write("Configuration/LevelDesign0.csv", kTable);
    auto* loader = LoadResourcesController::Instance();
    ASSERT_TRUE(loader->LoadLevelDesignDataBySegment(0));
    // The key holds no type, so this finds the level table's entry and must give none instead of a
    // wrongly typed object.
    EXPECT_FALSE((loader->Load<SoundData>("Configuration/", "LevelDesign0")));
    EXPECT_TRUE(loader->LoadLevelDesignDataBySegment(0));  // the cached table is still there
}

TEST(LoadResourcesController, NamesOfTheThreeLoaders) {
    TestWorld w;
    TempAssets assets;
    assets.Write("Prefabs/Levels/Level12.json", R"({"name": "Twelve"})");
    assets.Write("Configuration/SoundData.json", R"({"soundElements": []})");
    auto* loader = LoadResourcesController::Instance();
    auto level = loader->LoadLevel(12);
    ASSERT_TRUE(level);
    // The number goes in unpadded, and the path leaves out ".json".
    EXPECT_EQ(level->path(), "Prefabs/Levels/Level12");
    EXPECT_TRUE(loader->LoadSoundData());
    EXPECT_TRUE(loader->resourceCache.count("Configuration/SoundData"));
    EXPECT_TRUE(loader->resourceCache.count("Prefabs/Levels/Level12"));
}

TEST(LoadResourcesController, TheCacheDiesWithItsScene) {
    TestWorld w;
    TempAssets assets;
    auto* loader = LoadResourcesController::Instance();
    EXPECT_FALSE(loader->LoadLevelDesignDataBySegment(0));
    engine::SceneManager::LoadScene("Next");
    // The scene change needs frames to take effect before Instance() is asked again.
    w.Step(2);
    assets.Write("Configuration/LevelDesign0.csv", kTable);
    // A new scene has a new loader that tries again.
    EXPECT_TRUE(LoadResourcesController::Instance()->LoadLevelDesignDataBySegment(0));
}

}  // namespace
