/*
 * Turns a sound name into a table entry and hands it to the audio device, as music or as an effect
 * by its audioType. The current music entry is remembered in music_ with the scene load count at
 * its start; PlaySound, Update and StopMusic share it to replace, end and fade the music. Awake
 * loads the volumes from the preferences, and the setters write each change to both the
 * preferences and the device.
 */
#include "services/sound_manager.h"

#include <algorithm>

#include "data/load_resources_controller.h"
#include "data/sound_data.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"

void SoundManager::Awake() {
    // The volumes are read once, when the player starts.
    musicVolume_ = engine::PlayerPrefs::GetFloat(VOLUME_MUSIC, 1.0f);
    // With nothing stored, both volumes start at 1, full volume.
    soundFxVolume_ = engine::PlayerPrefs::GetFloat(VOLUME_SOUND_FX, 1.0f);
    engine::Audio::Device().SetMusicVolume(musicVolume_);
    engine::Audio::Device().SetEffectsVolume(soundFxVolume_);
}

std::optional<SoundManager::Entry> SoundManager::FindEntry(SoundName name) {
    auto it = cache_.find(name);
    // The value may be an empty optional, which spares a missing name a second table search and a
    // second error.
    if (it != cache_.end()) return it->second;
    std::optional<Entry> entry;
    auto table = LoadResourcesController::Instance()->LoadSoundData();
    if (const SoundElement* row = table ? table->Find(name) : nullptr) {
        entry = Entry{row->soundName, int(row->audioType), row->clip,          row->volume,
                      row->loop,      row->persist,        row->fadeInSeconds, row->fadeOutSeconds};
    } else {
        engine::Debug::LogError("sound: no row for " + std::string(SoundNameText(name)) +
                                " in Configuration/SoundData");
    }
    cache_[name] = entry;  // a missing row is remembered too
    return entry;
}

void SoundManager::PlaySound(SoundName name) {
    auto entry = FindEntry(name);
    if (!entry) return;
    auto& device = engine::Audio::Device();
    switch (entry->audioType) {
        case 0:
            // Both checks must agree: if the device reports another clip, the same name starts its
            // music again.
            if (music_ && music_->soundName == name && device.currentMusic() == entry->clip) return;
            // The old music leaves with its own fade-out time, and the new one enters with its own
            // fade-in.
            if (music_) device.StopMusic(music_->fadeOutSeconds);
            device.PlayMusic(entry->clip, entry->volume, entry->loop, entry->fadeInSeconds);
            music_ = entry;
            // Update compares against this count: music started at 4 that does not persist is
            // stopped once the count reads 5.
            musicScene_ = engine::World::Current().sceneLoadCount();
            break;
        case 1:
            device.PlayEffect(entry->clip, entry->volume, entry->loop);
            break;
        default:
            break;  // interface sounds have no sound of their own
    }
}

void SoundManager::Update() {
    // Music that does not persist ends with the scene it started in.
    if (music_ && !music_->persist && engine::World::Current().sceneLoadCount() != musicScene_) {
        engine::Audio::Device().StopMusic(music_->fadeOutSeconds);
        // Cleared so that the stop is sent once and not repeated every frame.
        music_.reset();
    }
}

void SoundManager::StopAllSounds() {
    engine::Audio::Device().StopAllEffects();
}
void SoundManager::PauseAllSounds() {
    engine::Audio::Device().PauseAllEffects();
}
void SoundManager::ResumeAllSounds() {
    engine::Audio::Device().ResumeAllEffects();
}

void SoundManager::StopMusic() {
    if (!music_) return;
    engine::Audio::Device().StopMusic(music_->fadeOutSeconds);
    music_.reset();
}

void SoundManager::SetMusicVolume(float volume) {
    // Clamped first, so the member, the preference and the device get the same value; 1.4 becomes
    // 1.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    engine::PlayerPrefs::SetFloat(VOLUME_MUSIC, musicVolume_);
    engine::Audio::Device().SetMusicVolume(musicVolume_);
}

void SoundManager::SetSoundFxVolume(float volume) {
    soundFxVolume_ = std::clamp(volume, 0.0f, 1.0f);
    engine::PlayerPrefs::SetFloat(VOLUME_SOUND_FX, soundFxVolume_);
    engine::Audio::Device().SetEffectsVolume(soundFxVolume_);
}
