/*
 * Runs the SDL mixer device against small sound files written for the test, and checks what plays,
 * what is refused and what is logged.
 */
#include "platform/audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_assets.h"
#include "support/test_world.h"

using namespace engine;

namespace {
// Builds a mono 16-bit PCM file at 22050 Hz. The 2000 zero bytes are 1000 samples, about 45 ms of
// silence. The RIFF size counts what follows it, 36 + 2000 = 2036, and the byte rate is 22050 x 2
// = 44100.
std::string Wav() {
    // WAV numbers are stored low byte first, whatever the byte order of the machine.
    auto le32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string data(2000, '\0');
    return "RIFF" + le32(uint32_t(36 + data.size())) + "WAVE" + "fmt " + le32(16) + le16(1) +
           le16(1) + le32(22050) + le32(44100) + le16(2) + le16(16) + "data" +
           le32(uint32_t(data.size())) + data;
}
}  // namespace

// The real mixer on SDL's dummy output: plays what exists, refuses the rest, never crashes.
TEST(MixerAudio, PlaysThroughSdlMixerOnTheDummyOutput) {
    // Has to be set before the device opens, as SDL picks its audio driver then.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempAssets assets;
    testing_support::LogCapture log;
    assets.Write("Sounds/coin.wav", Wav());
    assets.Write("Sounds/bad.ogg", "OggS but nothing after");
    {
        // The inner scope destroys the device before the audio subsystem is shut down below it.
        MixerAudioDevice device;
        ASSERT_TRUE(device.open());
        EXPECT_TRUE(device.PlayEffect("Sounds/coin", 0.5f, false));
        EXPECT_FALSE(device.PlayEffect("Sounds/nothing", 1, false));
        EXPECT_TRUE(log.Contains("Sounds/nothing"));
        device.PlayMusic("Sounds/coin", 1, true, 0.2f);
        EXPECT_EQ(device.currentMusic(), "Sounds/coin");
        device.PlayMusic("Sounds/bad", 1, true, 0);  // a broken file: logged, nothing changes
        EXPECT_TRUE(log.Contains("bad.ogg"));
        device.PauseAllEffects();
        device.SetAppPaused(true);
        EXPECT_FALSE(device.PlayEffect("Sounds/coin", 1, false))
            << "nothing starts while the app is away";
        device.SetAppPaused(false);
        device.ResumeAllEffects();
        device.SetEffectsVolume(0.2f);
        device.StopAllEffects();
        device.StopMusic(0);
        EXPECT_EQ(device.currentMusic(), "");
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
