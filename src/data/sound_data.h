// The sound table: one row per named sound, the clip to play and how. Authored as JSON at
// "Configuration/SoundData": {"soundElements": [{"soundName": "Coin", "audioType": "Sound",
// "clip": "Sounds/coin", "volume": 0.8, "loop": false, "persist": false, "fadeInSeconds": 0,
// "fadeOutSeconds": 0}, ...]}. Names and audio types may also be written as their numbers.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/sound_manager.h"

enum class AudioType { Music = 0, Sound = 1, UISound = 2 };

struct SoundElement {
    SoundName soundName = SoundName::SoundButton;
    AudioType audioType = AudioType::Sound;
    std::string clip;  // resource path of the audio, "Sounds/coin"
    float volume = 1;
    bool loop = false;
    bool persist = false;  // keeps playing across scene loads
    float fadeInSeconds = 0;
    float fadeOutSeconds = 0;
};

class SoundData {
public:
    std::vector<SoundElement> soundElements;

    // The first row of a name, or nullptr.
    const SoundElement* Find(SoundName name) const;

    // A table from its JSON text; `source` names it in messages. Rows that do not read are
    // logged and skipped; nullptr (logged) when the text is not a sound table at all.
    static std::shared_ptr<SoundData> FromJson(std::string_view text, std::string_view source);
    // The table at a resource name ("Configuration/SoundData"); nullptr (logged) when missing.
    static std::shared_ptr<const SoundData> LoadResource(const std::string& name);
};

std::string_view SoundNameText(SoundName name);
