/*
 * Turns play and stop requests into sound through SDL_mixer, or into a list of recorded events on
 * the silent device. One device is current at a time, reached through Audio::Device(). Both kinds
 * pass a clip through ResolveClip(), which finds and checks the file and caches the answer. The
 * mixer device keeps what it loads until it is destroyed and derives pausing from two flags in
 * ApplyPause(). If its output does not open, open_ stays false and its calls make no sound.
 */
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/resources.h"

namespace engine {

namespace Audio {

namespace {
std::unique_ptr<AudioDevice>& Current() {
    static std::unique_ptr<AudioDevice> device = std::make_unique<SilentAudioDevice>();
    return device;
}

std::map<std::string, std::string>& Resolved() {
    static std::map<std::string, std::string> resolved;
    return resolved;
}

// A readable WAV or OGG Vorbis file; WAVs are decoded once to be sure.
bool LooksPlayable(const std::filesystem::path& file) {
    // Twelve bytes reach the end of the WAVE tag at 8-11. An OGG passes on its first four bytes
    // alone; its contents are not decoded here.
    auto bytes = ReadFile(file);
    if (!bytes || bytes->size() < 12) return false;
    if (bytes->compare(0, 4, "OggS") == 0) return true;
    if (bytes->compare(0, 4, "RIFF") != 0 || bytes->compare(8, 4, "WAVE") != 0) return false;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The stream borrows `bytes`. Passing 1 makes SDL_LoadWAV_RW close it, on failure too, so only
    // the decoded buffer is left to free.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) return false;
    SDL_FreeWAV(buffer);
    return length > 0;
}
}  // namespace

AudioDevice& Device() {
    return *Current();
}

// The old device is destroyed here, so a reference kept from Device() dangles afterwards. Null
// installs a fresh silent device.
void SetDevice(std::unique_ptr<AudioDevice> device) {
    Current() = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
}

SilentAudioDevice* Silent() {
    return dynamic_cast<SilentAudioDevice*>(Current().get());
}

// Each failure leaves `result` empty, so callers test only for that. Failures are cached too: a
// file added after a failed lookup is not seen under the same root.
std::string ResolveClip(const std::string& clip) {
    auto& cache = Resolved();
    std::string key = Resources::Root().string() + '|' + clip;  // tests and tools switch folders
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string result;
    if (clip.empty()) {
        Debug::LogError("sound: an entry names no clip");
    } else if (auto file = Resources::Locate(clip, {".wav", ".ogg"})) {
        if (LooksPlayable(*file))
            result = file->string();
        else
            Debug::LogError("sound " + file->string() + ": not a playable WAV or OGG file");
    } else {
        Debug::LogError("sound " + clip + ": no .wav or .ogg under " + Resources::Root().string());
    }
    cache[key] = result;  // a bad clip is reported once
    return result;
}

}  // namespace Audio

// ---- SilentAudioDevice ----

void SilentAudioDevice::PlayMusic(const std::string& clip, float volume, bool loop, float fadeIn) {
    // A clip that does not resolve changes nothing, so earlier music still counts as playing. A
    // replaced song gets no StopMusic event.
    if (Audio::ResolveClip(clip).empty()) return;
    music_ = clip;
    events_.push_back({AudioEvent::Music, clip, volume, loop, fadeIn});
}

void SilentAudioDevice::StopMusic(float fadeOut) {
    if (music_.empty()) return;
    events_.push_back({AudioEvent::StopMusic, music_, 1, false, fadeOut});
    music_.clear();
}

bool SilentAudioDevice::PlayEffect(const std::string& clip, float volume, bool loop) {
    if (Audio::ResolveClip(clip).empty()) return false;
    events_.push_back({AudioEvent::Effect, clip, volume, loop, 0});
    return true;
}

void SilentAudioDevice::StopAllEffects() {
    events_.push_back({AudioEvent::StopEffects, "", 1, false, 0});
}

void SilentAudioDevice::PauseAllEffects() {
    effectsPaused_ = true;
    events_.push_back({AudioEvent::PauseEffects, "", 1, false, 0});
}

void SilentAudioDevice::ResumeAllEffects() {
    effectsPaused_ = false;
    events_.push_back({AudioEvent::ResumeEffects, "", 1, false, 0});
}

// ---- MixerAudioDevice ----

struct MixerAudioDevice::Chunk {
    // Null marks a clip that failed to load.
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

struct MixerAudioDevice::Song {
    Mix_Music* music = nullptr;
    ~Song() {
        if (music) Mix_FreeMusic(music);
    }
};

namespace {
// Maps 0..1 onto SDL_mixer's 0..128: 0.4 gives 51.2, so 51. The clamp matters because a negative
// volume makes SDL_mixer report the level instead of setting it.
int MixVolume(float v) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

MixerAudioDevice::MixerAudioDevice() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("sound: no audio output (") + SDL_GetError() +
                          "); playing silently");
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Debug::LogWarning(std::string("sound: cannot open the audio output (") + Mix_GetError() +
                          "); playing silently");
        return;
    }
    // Sixteen effects can sound at once; a seventeenth is refused by PlayEffect().
    Mix_AllocateChannels(16);
    open_ = true;
}

MixerAudioDevice::~MixerAudioDevice() {
    if (!open_) return;
    // Playback stops first, then samples and songs are freed, then the output closes. The maps are
    // cleared by hand because members are destroyed after this body, when the mixer would already
    // be closed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    chunks_.clear();
    songs_.clear();
    Mix_CloseAudio();
    Mix_Quit();
}

// Loads on first use. A failure is stored as an entry without a sample, so it is not tried or
// logged again. Entries stay until the device is destroyed, so a playing channel keeps its sample.
MixerAudioDevice::Chunk* MixerAudioDevice::LoadChunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it == chunks_.end()) {
        auto c = std::make_unique<Chunk>();
        std::string file = Audio::ResolveClip(clip);
        if (!file.empty()) {
            c->chunk = Mix_LoadWAV(file.c_str());
            if (!c->chunk) Debug::LogError("sound " + file + ": " + Mix_GetError());
        }
        it = chunks_.emplace(clip, std::move(c)).first;
    }
    return it->second->chunk ? it->second.get() : nullptr;
}

MixerAudioDevice::Song* MixerAudioDevice::LoadSong(const std::string& clip) {
    auto it = songs_.find(clip);
    if (it == songs_.end()) {
        auto s = std::make_unique<Song>();
        std::string file = Audio::ResolveClip(clip);
        if (!file.empty()) {
            s->music = Mix_LoadMUS(file.c_str());
            if (!s->music) Debug::LogError("sound " + file + ": " + Mix_GetError());
        }
        it = songs_.emplace(clip, std::move(s)).first;
    }
    return it->second->music ? it->second.get() : nullptr;
}

void MixerAudioDevice::PlayMusic(const std::string& clip, float volume, bool loop, float fadeIn) {
    if (!open_) return;
    Song* song = LoadSong(clip);
    if (!song) return;
    // Kept so SetMusicVolume() can recompute the product: 0.5 under a music volume of 0.5 plays at
    // 0.25, or 32 of 128.
    songVolume_ = volume;
    Mix_VolumeMusic(MixVolume(songVolume_ * musicVolume_));
    int loops = loop ? -1 : 1;
    int ms = int(std::max(0.0f, fadeIn) * 1000);
    // SDL_mixer would hold the calling thread until a fade-out still running has ended (in a
    // browser whose sound is not unlocked yet, for ever): the old song stops here instead.
    if (Mix_FadingMusic() == MIX_FADING_OUT) Mix_HaltMusic();
    if ((ms > 0 ? Mix_FadeInMusic(song->music, loops, ms) : Mix_PlayMusic(song->music, loops)) !=
        0) {
        Debug::LogError("sound " + clip + ": " + Mix_GetError());
        return;
    }
    music_ = clip;
    // A song started while the app is paused must be held too.
    ApplyPause();
}

void MixerAudioDevice::StopMusic(float fadeOut) {
    if (!open_) return;
    int ms = int(std::max(0.0f, fadeOut) * 1000);
    if (ms > 0 && Mix_PlayingMusic())
        Mix_FadeOutMusic(ms);
    else
        Mix_HaltMusic();
    music_.clear();
}

// music_ is not cleared when a song ends by itself, so the mixer is asked as well. A song fading
// out already counts as stopped.
std::string MixerAudioDevice::currentMusic() const {
    return open_ && Mix_PlayingMusic() && Mix_FadingMusic() != MIX_FADING_OUT ? music_
                                                                              : std::string();
}

bool MixerAudioDevice::PlayEffect(const std::string& clip, float volume, bool loop) {
    // While the app is paused an effect is dropped, not queued.
    if (!open_ || appPaused_) return false;
    Chunk* chunk = LoadChunk(clip);
    if (!chunk) return false;
    int channel = Mix_PlayChannel(-1, chunk->chunk, loop ? -1 : 0);
    if (channel < 0) return false;  // every channel busy
    channelVolumes_[channel] = volume;
    Mix_Volume(channel, MixVolume(volume * effectsVolume_));
    // PauseAllEffects() held only the channels playing at that moment, so a new one is held here.
    if (effectsPaused_) Mix_Pause(channel);
    return true;
}

void MixerAudioDevice::StopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void MixerAudioDevice::PauseAllEffects() {
    effectsPaused_ = true;
    ApplyPause();
}

void MixerAudioDevice::ResumeAllEffects() {
    effectsPaused_ = false;
    ApplyPause();
}

void MixerAudioDevice::SetMusicVolume(float volume) {
    musicVolume_ = volume;
    if (open_) Mix_VolumeMusic(MixVolume(songVolume_ * musicVolume_));
}

void MixerAudioDevice::SetEffectsVolume(float volume) {
    effectsVolume_ = volume;
    if (!open_) return;
    // Scaling from each effect's own volume keeps repeated changes from compounding. An entry may
    // outlive its effect; the next one on that channel overwrites it.
    for (auto [channel, own] : channelVolumes_)
        Mix_Volume(channel, MixVolume(own * effectsVolume_));
}

void MixerAudioDevice::SetAppPaused(bool paused) {
    appPaused_ = paused;
    ApplyPause();
}

// Works out the state from both flags afresh. If the game paused the effects and the app then
// leaves and returns, effectsPaused_ still holds the channels while the music resumes.
void MixerAudioDevice::ApplyPause() {
    if (!open_) return;
    if (effectsPaused_ || appPaused_)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
    if (appPaused_)
        Mix_PauseMusic();
    else
        Mix_ResumeMusic();
}

}  // namespace engine
