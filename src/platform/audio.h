// The engine's audio device: one music stream and any number of sound effects. The desktop plays
// through SDL_mixer; headless runs use a silent device that records what would have played, so
// tests can check it. Clips are resource paths ("Sounds/coin" -> assets/Sounds/coin.wav or .ogg);
// a missing or broken clip is logged with its path once and plays as nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One request the device was given, as the silent device records it.
struct AudioEvent {
    enum Kind { Music, StopMusic, Effect, StopEffects, PauseEffects, ResumeEffects };
    Kind kind;
    std::string clip;  // resource path
    float volume = 1;  // the request's own volume, before the music or effects volume
    bool loop = false;
    float fadeSeconds = 0;  // fade in for Music, fade out for StopMusic
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Replaces the music. `volume` is multiplied by the music volume.
    virtual void PlayMusic(const std::string& clip, float volume, bool loop,
                           float fadeInSeconds) = 0;
    virtual void StopMusic(float fadeOutSeconds) = 0;
    // The clip of the music playing (or fading in), "" when none.
    virtual std::string currentMusic() const = 0;
    // Starts an effect; false when it cannot play (missing clip, no free channel).
    virtual bool PlayEffect(const std::string& clip, float volume, bool loop) = 0;
    virtual void StopAllEffects() = 0;
    virtual void PauseAllEffects() = 0;
    virtual void ResumeAllEffects() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetEffectsVolume(float volume) = 0;
    // The app went to the background or came back: everything holds, then goes on as it was.
    virtual void SetAppPaused(bool paused) = 0;
};

// Records every request; plays nothing. Music is "playing" from PlayMusic until StopMusic.
class SilentAudioDevice final : public AudioDevice {
public:
    void PlayMusic(const std::string& clip, float volume, bool loop, float fadeInSeconds) override;
    void StopMusic(float fadeOutSeconds) override;
    std::string currentMusic() const override { return music_; }
    bool PlayEffect(const std::string& clip, float volume, bool loop) override;
    void StopAllEffects() override;
    void PauseAllEffects() override;
    void ResumeAllEffects() override;
    void SetMusicVolume(float volume) override { musicVolume_ = volume; }
    void SetEffectsVolume(float volume) override { effectsVolume_ = volume; }
    void SetAppPaused(bool paused) override { appPaused_ = paused; }

    const std::vector<AudioEvent>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    bool effectsPaused() const { return effectsPaused_; }
    bool appPaused() const { return appPaused_; }
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }

private:
    std::vector<AudioEvent> events_;
    std::string music_;
    bool effectsPaused_ = false, appPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

// Plays through SDL_mixer on the default output. If the output cannot be opened it says so once
// and stays silent.
class MixerAudioDevice final : public AudioDevice {
public:
    MixerAudioDevice();
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;
    bool open() const { return open_; }

    void PlayMusic(const std::string& clip, float volume, bool loop, float fadeInSeconds) override;
    void StopMusic(float fadeOutSeconds) override;
    std::string currentMusic() const override;
    bool PlayEffect(const std::string& clip, float volume, bool loop) override;
    void StopAllEffects() override;
    void PauseAllEffects() override;
    void ResumeAllEffects() override;
    void SetMusicVolume(float volume) override;
    void SetEffectsVolume(float volume) override;
    void SetAppPaused(bool paused) override;

private:
    struct Chunk;
    struct Song;
    Chunk* LoadChunk(const std::string& clip);
    Song* LoadSong(const std::string& clip);
    void ApplyPause();

    bool open_ = false;
    bool effectsPaused_ = false, appPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1, songVolume_ = 1;
    std::string music_;
    std::map<std::string, std::unique_ptr<Chunk>> chunks_;
    std::map<std::string, std::unique_ptr<Song>> songs_;
    std::map<int, float> channelVolumes_;  // channel -> the effect's own volume
};

namespace Audio {
// The device in use; a silent one until the host installs another.
AudioDevice& Device();
void SetDevice(std::unique_ptr<AudioDevice> device);
// The device if it is the silent one (tests), else nullptr.
SilentAudioDevice* Silent();
// The file for a clip path, or "" (logged once per path) when it is missing or not a WAV/OGG.
std::string ResolveClip(const std::string& clip);
}  // namespace Audio

}  // namespace engine
