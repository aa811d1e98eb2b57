// The game's sound player: SoundManager.PlaySound(SoundName) looks the name up in the sound table
// ("Configuration/SoundData"), caches the entry, and plays it as music or as an effect through
// the engine's audio device. Lives across scene loads.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/singleton.h"

// The sounds the game asks for.
enum class SoundName {
    SoundButton = 0,
    Background = 1,
    StartHnS = 2,
    ScanHnS = 3,
    Scan_DetectHnS = 4,
    Scan_NothingHnS = 5,
    Coin = 6,
    Win = 7,
    Lose = 8,
    BonusReward = 9,
    Walk = 10,
};

class SoundManager : public Singleton<SoundManager> {
public:
    // One row of the sound table as the player uses it.
    struct Entry {
        SoundName soundName = SoundName::SoundButton;
        int audioType = 0;  // Music 0, Sound 1, UISound 2
        std::string clip;   // resource path, "Sounds/coin"
        float volume = 1;
        bool loop = false;
        bool persist = false;
        float fadeInSeconds = 0;
        float fadeOutSeconds = 0;
    };

    static constexpr const char* VOLUME_MUSIC = "VolumeMusic";
    static constexpr const char* VOLUME_SOUND_FX = "VolumeSoundFx";

    // Music entries replace the music (the same music already playing goes on); Sound entries
    // start an effect; UISound entries play nothing. A name without a row is logged.
    void PlaySound(SoundName name);
    // Effects only; the music is left alone.
    void StopAllSounds();
    void PauseAllSounds();
    void ResumeAllSounds();
    void StopMusic();

    float GetMusicVolume() const { return musicVolume_; }
    float GetSoundFxVolume() const { return soundFxVolume_; }
    // Stored under "VolumeMusic" / "VolumeSoundFx" (written now, flushed with the next save).
    void SetMusicVolume(float volume);
    void SetSoundFxVolume(float volume);

    // The cached entry of a name, if the table has one.
    std::optional<Entry> FindEntry(SoundName name);

    void Awake() override;
    void Update() override;

private:
    std::map<SoundName, std::optional<Entry>> cache_;
    std::optional<Entry> music_;  // the entry whose music is playing
    uint64_t musicScene_ = 0;     // scene load count when it started
    float musicVolume_ = 1, soundFxVolume_ = 1;
};
