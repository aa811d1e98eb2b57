#include "services/sound_manager.h"

#include <nlohmann/json.hpp>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace {

constexpr const char* kSoundTable = "Configuration/SoundData";

const char* const kSoundNames[] = {"SoundButton", "Background", "StartHnS", "ScanHnS",
                                   "Scan_DetectHnS", "Scan_NothingHnS", "Coin", "Win",
                                   "Lose", "BonusReward", "Walk"};
const char* const kAudioTypes[] = {"Music", "Sound", "UISound"};

// An enumeration written as its number or its name.
template <size_t N>
bool ReadEnum(const nlohmann::json& j, const char* const (&names)[N], int& out) {
    if (j.is_number_integer()) {
        out = j.get<int>();
        return out >= 0 && out < int(N);
    }
    if (!j.is_string()) return false;
    for (size_t i = 0; i < N; ++i)
        if (j.get<std::string>() == names[i]) {
            out = int(i);
            return true;
        }
    return false;
}

// Reads the sound table straight from its JSON file ({"soundElements": [rows]}). Stands in until
// the content tables' own loader serves SoundData; a bad row is logged and skipped.
std::map<SoundName, SoundManager::Entry> LoadSoundTable() {
    std::map<SoundName, SoundManager::Entry> rows;
    auto text = engine::Resources::LoadText(kSoundTable);
    if (!text) {
        engine::Debug::LogError(std::string("sound: no table ") + kSoundTable);
        return rows;
    }
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("soundElements") ||
        !json["soundElements"].is_array()) {
        engine::Debug::LogError(std::string("sound: ") + kSoundTable + ": expected {\"soundElements\": [...]}");
        return rows;
    }
    const auto& list = json["soundElements"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& row = list[i];
        std::string where = std::string(kSoundTable) + ": /soundElements/" + std::to_string(i);
        if (!row.is_object()) {
            engine::Debug::LogError(where + ": expected an object");
            continue;
        }
        SoundManager::Entry e;
        int name = 0;
        if (!row.contains("soundName") || !ReadEnum(row["soundName"], kSoundNames, name)) {
            engine::Debug::LogError(where + "/soundName: not a sound name");
            continue;
        }
        e.soundName = SoundName(name);
        if (!row.contains("audioType") || !ReadEnum(row["audioType"], kAudioTypes, e.audioType)) {
            engine::Debug::LogError(where + "/audioType: expected Music, Sound or UISound");
            continue;
        }
        e.clip = row.value("clip", std::string());
        auto number = [&](const char* key, float fallback) {
            auto it = row.find(key);
            return it != row.end() && it->is_number() ? it->get<float>() : fallback;
        };
        auto flag = [&](const char* key) {
            auto it = row.find(key);
            return it != row.end() && it->is_boolean() && it->get<bool>();
        };
        e.volume = number("volume", 1);
        e.loop = flag("loop");
        e.persist = flag("persist");
        e.fadeInSeconds = number("fadeInSeconds", 0);
        e.fadeOutSeconds = number("fadeOutSeconds", 0);
        rows.emplace(e.soundName, e);  // the first row of a name wins
    }
    return rows;
}

const char* NameOf(SoundName name) {
    int i = int(name);
    return i >= 0 && i < int(std::size(kSoundNames)) ? kSoundNames[i] : "?";
}

}  // namespace

void SoundManager::Awake() {
    // The volumes are read once, when the player starts.
    musicVolume_ = engine::PlayerPrefs::GetFloat(VOLUME_MUSIC, 1.0f);
    soundFxVolume_ = engine::PlayerPrefs::GetFloat(VOLUME_SOUND_FX, 1.0f);
    engine::Audio::Device().SetMusicVolume(musicVolume_);
    engine::Audio::Device().SetEffectsVolume(soundFxVolume_);
}

std::optional<SoundManager::Entry> SoundManager::FindEntry(SoundName name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    auto table = LoadSoundTable();
    std::optional<Entry> entry;
    if (auto row = table.find(name); row != table.end()) entry = row->second;
    else engine::Debug::LogError(std::string("sound: no row for ") + NameOf(name) + " in " + kSoundTable);
    cache_[name] = entry;  // a missing row is remembered too
    return entry;
}

void SoundManager::PlaySound(SoundName name) {
    auto entry = FindEntry(name);
    if (!entry) return;
    auto& device = engine::Audio::Device();
    switch (entry->audioType) {
        case 0:
            if (music_ && music_->soundName == name && device.currentMusic() == entry->clip) return;
            if (music_) device.StopMusic(music_->fadeOutSeconds);
            device.PlayMusic(entry->clip, entry->volume, entry->loop, entry->fadeInSeconds);
            music_ = entry;
            musicScene_ = engine::World::Current().sceneLoadCount();
            break;
        case 1: device.PlayEffect(entry->clip, entry->volume, entry->loop); break;
        default: break;  // interface sounds have no sound of their own
    }
}

void SoundManager::Update() {
    // Music that does not persist ends with the scene it started in.
    if (music_ && !music_->persist && engine::World::Current().sceneLoadCount() != musicScene_) {
        engine::Audio::Device().StopMusic(music_->fadeOutSeconds);
        music_.reset();
    }
}

void SoundManager::StopAllSounds() { engine::Audio::Device().StopAllEffects(); }
void SoundManager::PauseAllSounds() { engine::Audio::Device().PauseAllEffects(); }
void SoundManager::ResumeAllSounds() { engine::Audio::Device().ResumeAllEffects(); }

void SoundManager::StopMusic() {
    if (!music_) return;
    engine::Audio::Device().StopMusic(music_->fadeOutSeconds);
    music_.reset();
}

void SoundManager::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    engine::PlayerPrefs::SetFloat(VOLUME_MUSIC, musicVolume_);
    engine::Audio::Device().SetMusicVolume(musicVolume_);
}

void SoundManager::SetSoundFxVolume(float volume) {
    soundFxVolume_ = std::clamp(volume, 0.0f, 1.0f);
    engine::PlayerPrefs::SetFloat(VOLUME_SOUND_FX, soundFxVolume_);
    engine::Audio::Device().SetEffectsVolume(soundFxVolume_);
}
