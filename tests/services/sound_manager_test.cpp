/*
 * Plays named sounds through SoundManager and checks what reached the silent audio device. The
 * fixture writes clips, a scene and a sound table into a temporary asset folder; a test then takes
 * the manager's instance and calls it. The silent device records events in order and keeps the
 * current music, volumes and pause state, and the checks read these. Order matters: the recorder
 * is installed, and stored volumes are written, before the instance is first asked for. The last
 * test does without the fixture and its table to see the default volumes.
 */
#include "services/sound_manager.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "support/temp_assets.h"
#include "support/temp_data_dir.h"
#include "support/test_world.h"

using engine::AudioEvent;
using testing_support::LogCapture;
using testing_support::TempAssets;
using testing_support::TempDataDir;
using testing_support::TestWorld;

namespace {

// A short, valid mono 16-bit WAV.
std::string Wav() {
    // About 9 milliseconds of silence: 200 samples of 2 zero bytes, 400 bytes in all.
    const int samples = 200, rate = 22050;
    std::string data(samples * 2, '\0');
    // Writes the low byte first by shifting, so the file comes out the same whatever the byte
    // order of the machine.
    auto le32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // PCM, one channel, 22050 samples and 44100 bytes a second, 2 bytes a sample frame, 16 bits.
    // These fields add up to 16 bytes, the chunk length written below; a field added here changes
    // that length too.
    std::string fmt = le16(1) + le16(1) + le32(rate) + le32(rate * 2) + le16(2) + le16(16);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, and with the 400 data bytes 436.
    return "RIFF" + le32(uint32_t(36 + data.size())) + "WAVE" + "fmt " + le32(16) + fmt + "data" +
           le32(uint32_t(data.size())) + data;
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Audio::SetDevice(nullptr);  // the silent recorder
        assets.Write("Sounds/tune.wav", Wav());
        assets.Write("Sounds/other.wav", Wav());
        assets.Write("Sounds/coin.wav", Wav());
        // The markers sit where a real header has them, so a look at the first 12 bytes is not
        // enough to reject the file; what follows is no chunk.
        assets.Write("Sounds/broken.wav", "RIFF....WAVEnot really");
        assets.Write("Scenes/Next.json", R"({"objects": []})");
        // The rows cover the cases of the tests. Win gives its type as the number 0 and is
        // expected to act as music, like the named "Music". Lose points to a clip that is not
        // written, BonusReward to the broken one, and Walk has no row. The two fades of Background
        // differ, so mixing them up would show.
        assets.Write("Configuration/SoundData.json", R"({"soundElements": [
            {"soundName": "Background", "audioType": "Music", "clip": "Sounds/tune", "volume": 0.6,
             "loop": true, "persist": false, "fadeInSeconds": 1.5, "fadeOutSeconds": 0.5},
            {"soundName": "Win", "audioType": 0, "clip": "Sounds/other", "persist": true},
            {"soundName": "Coin", "audioType": "Sound", "clip": "Sounds/coin", "volume": 0.8},
            {"soundName": "SoundButton", "audioType": "UISound", "clip": "Sounds/coin"},
            {"soundName": "Lose", "audioType": "Sound", "clip": "Sounds/missing"},
            {"soundName": "BonusReward", "audioType": "Sound", "clip": "Sounds/broken"}]})");
    }
    engine::SilentAudioDevice& device() { return *engine::Audio::Silent(); }

    // The folders are declared before the world, so they exist when it starts and are removed
    // after it is gone.
    TempAssets assets;
    TempDataDir data;
    TestWorld tw;
};

}  // namespace

TEST_F(SoundManagerTest, PlaysEntriesAsTheirAudioTypeSays) {
    auto* sm = SoundManager::Instance();
    ASSERT_NE(sm, nullptr);
    sm->PlaySound(SoundName::Background);
    sm->PlaySound(SoundName::Coin);
    sm->PlaySound(SoundName::SoundButton);  // interface sounds play nothing
    const auto& events = device().events();
    // Three calls but two events: SoundButton adds none, although its clip exists and Coin plays
    // the same one.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, AudioEvent::Music);
    EXPECT_EQ(events[0].clip, "Sounds/tune");
    EXPECT_FLOAT_EQ(events[0].volume, 0.6f);
    EXPECT_TRUE(events[0].loop);
    EXPECT_FLOAT_EQ(events[0].fadeSeconds, 1.5f);
    EXPECT_EQ(events[1].kind, AudioEvent::Effect);
    EXPECT_EQ(events[1].clip, "Sounds/coin");
    EXPECT_FLOAT_EQ(events[1].volume, 0.8f);

    sm->PlaySound(SoundName::Background);  // already playing: it goes on
    EXPECT_EQ(device().events().size(), 2u);
    sm->PlaySound(SoundName::Win);  // another music replaces it with the old one's fade out
    // The list grows from 2 to 4: first the stop, with the 0.5 seconds from Background's row, then
    // the start of Win.
    ASSERT_EQ(device().events().size(), 4u);
    EXPECT_EQ(device().events()[2].kind, AudioEvent::StopMusic);
    EXPECT_FLOAT_EQ(device().events()[2].fadeSeconds, 0.5f);
    EXPECT_EQ(device().currentMusic(), "Sounds/other");
}

TEST_F(SoundManagerTest, StopPauseAndResumeTheEffects) {
    auto* sm = SoundManager::Instance();
    sm->PauseAllSounds();
    EXPECT_TRUE(device().effectsPaused());
    sm->ResumeAllSounds();
    EXPECT_FALSE(device().effectsPaused());
    sm->StopAllSounds();
    // One event for each call, in call order, although no sound was playing.
    ASSERT_EQ(device().events().size(), 3u);
    EXPECT_EQ(device().events()[0].kind, AudioEvent::PauseEffects);
    EXPECT_EQ(device().events()[1].kind, AudioEvent::ResumeEffects);
    EXPECT_EQ(device().events()[2].kind, AudioEvent::StopEffects);
}

TEST_F(SoundManagerTest, MissingRowsAndBadClipsAreLoggedOnceAndPlayNothing) {
    LogCapture log;
    auto* sm = SoundManager::Instance();
    sm->PlaySound(SoundName::Walk);         // no row
    sm->PlaySound(SoundName::Lose);         // no file
    sm->PlaySound(SoundName::BonusReward);  // not a WAV inside
    EXPECT_TRUE(device().events().empty());
    EXPECT_TRUE(log.Contains("no row for Walk"));
    EXPECT_TRUE(log.Contains("Sounds/missing"));
    EXPECT_TRUE(log.Contains("broken.wav"));
    // The count after the first attempts is the baseline: asking for Walk and Lose again must not
    // raise it.
    int errors = log.Errors();
    sm->PlaySound(SoundName::Walk);
    sm->PlaySound(SoundName::Lose);
    EXPECT_EQ(log.Errors(), errors);
    sm->PlaySound(SoundName::Coin);
    EXPECT_EQ(device().events().size(), 1u) << "the game goes on";
}

TEST_F(SoundManagerTest, MusicThatDoesNotPersistEndsWithItsScene) {
    auto* sm = SoundManager::Instance();
    sm->PlaySound(SoundName::Background);
    engine::SceneManager::LoadScene("Next");
    tw.Step(2);
    EXPECT_EQ(device().currentMusic(), "");
    ASSERT_EQ(device().events().back().kind, AudioEvent::StopMusic);
    // The scene change uses the row's own fadeOutSeconds, as a replacement by other music does.
    EXPECT_FLOAT_EQ(device().events().back().fadeSeconds, 0.5f);

    sm->PlaySound(SoundName::Win);  // persists
    engine::SceneManager::LoadScene("Next");
    tw.Step(2);
    EXPECT_EQ(device().currentMusic(), "Sounds/other");
}

TEST_F(SoundManagerTest, VolumesComeFromThePreferenceStoreWhenThePlayerStarts) {
    // Stored before Instance() is first called, because the volumes are read when the player
    // starts.
    engine::PlayerPrefs::SetFloat("VolumeMusic", 0.25f);
    engine::PlayerPrefs::SetFloat("VolumeSoundFx", 0.5f);
    auto* sm = SoundManager::Instance();
    EXPECT_FLOAT_EQ(sm->GetMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(device().musicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(device().effectsVolume(), 0.5f);
    // The 2 becomes 1, and the clamped value goes both to the store and to the device, replacing
    // the 0.5.
    sm->SetSoundFxVolume(2);  // clamped
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("VolumeSoundFx"), 1.0f);
    EXPECT_FLOAT_EQ(device().effectsVolume(), 1.0f);
}

TEST(SoundManagerDefaults, VolumesDefaultToFull) {
    // A fresh data folder holds no stored volumes, so what is read below is the fallback.
    TempDataDir data;
    TestWorld tw;
    engine::Audio::SetDevice(nullptr);
    auto* sm = SoundManager::Instance();
    EXPECT_FLOAT_EQ(sm->GetMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sm->GetSoundFxVolume(), 1.0f);
}
