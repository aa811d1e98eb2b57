/*
 * Checks the sound table in two ways: the shipped one is loaded through LoadResourcesController
 * and held against the SoundName values and the clips on disk, and SoundData::FromJson is fed
 * small JSON texts. Bad rows are to be logged and skipped while the rest are kept, but a text of
 * the wrong overall shape gives no table. LogCapture is created before the parsing so that it sees
 * the messages.
 */
#include "data/sound_data.h"

#include <gtest/gtest.h>

#include <set>

#include "data/load_resources_controller.h"
#include "platform/resources.h"
#include "support/test_world.h"

namespace {

using testing_support::LogCapture;
using testing_support::TestWorld;

TEST(ShippedSoundData, EveryNamedSoundHasARowAndAClip) {
    TestWorld w;
    auto table = LoadResourcesController::Instance()->LoadSoundData();
    ASSERT_TRUE(table);
    // Walks the values from 0 to Walk, so a name added after Walk goes unchecked until this bound
    // moves.
    for (int i = 0; i <= int(SoundName::Walk); ++i) {
        const SoundElement* row = table->Find(SoundName(i));
        ASSERT_TRUE(row) << SoundNameText(SoundName(i));
        EXPECT_TRUE(engine::Resources::Locate(row->clip, {".wav"})) << row->clip;
        EXPECT_GT(row->volume, 0) << row->clip;
    }
    const SoundElement* music = table->Find(SoundName::Background);
    EXPECT_EQ(music->audioType, AudioType::Music);
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(table->Find(SoundName::Coin)->audioType, AudioType::Sound);
}

TEST(SoundData, ReadsRowsAndSkipsBadOnes) {
    LogCapture log;
    // Names and types may be text or numbers: row 1 means Background and Music. Rows 2 to 5 have
    // one fault each, and row 6 repeats Coin.
    auto table = SoundData::FromJson(R"({"soundElements": [
        {"soundName": "Coin", "audioType": "Sound", "clip": "Sounds/coin", "volume": 0.5},
        {"soundName": 1, "audioType": 0, "clip": "Sounds/background", "loop": true,
         "persist": true, "fadeInSeconds": 1.5, "fadeOutSeconds": 2},
        {"soundName": "Meow", "audioType": "Sound"},
        {"soundName": "Win", "audioType": "Loud"},
        {"soundName": "Lose", "audioType": "Sound", "volume": "high"},
        "not a row",
        {"soundName": "Coin", "audioType": "UISound", "clip": "Sounds/other"}]})",
                                     "SoundData.json");
    ASSERT_TRUE(table);
    // Seven rows less four bad ones; the repeated Coin stays in the list, although Find returns
    // the earlier one.
    ASSERT_EQ(table->soundElements.size(), 3u);
    const SoundElement* coin = table->Find(SoundName::Coin);
    EXPECT_EQ(coin->clip, "Sounds/coin");  // the first row of a name
    EXPECT_FLOAT_EQ(coin->volume, 0.5f);
    EXPECT_FALSE(coin->loop);
    const SoundElement* music = table->Find(SoundName::Background);
    EXPECT_EQ(music->audioType, AudioType::Music);
    EXPECT_TRUE(music->persist);
    EXPECT_FLOAT_EQ(music->fadeInSeconds, 1.5f);
    EXPECT_FLOAT_EQ(music->volume, 1.0f);  // the default
    // The index in a message counts rows of the source array, skipped ones included.
    EXPECT_TRUE(log.Contains("SoundData.json: /soundElements/2/soundName: not a sound name"));
    EXPECT_TRUE(log.Contains("/soundElements/3/audioType"));
    EXPECT_TRUE(log.Contains("/soundElements/4/volume: expected a number"));
    EXPECT_TRUE(log.Contains("/soundElements/5: expected an object"));
}

TEST(SoundData, TextThatIsNoTableGivesNone) {
    LogCapture log;
    // Valid JSON that is an array, then an object cut off before its closing brace.
    EXPECT_FALSE(SoundData::FromJson("[1, 2]", "x.json"));
    EXPECT_FALSE(SoundData::FromJson("{\"soundElements\": 3", "y.json"));
    EXPECT_TRUE(log.Contains("y.json: /: expected {\"soundElements\": [...]}"));
}

}  // namespace
