// Every shipped picture and sound, damaged three ways (cut in half, bytes scrambled in the
// middle, emptied), goes through the same decoders the game draws and plays with: each either
// decodes or is refused, never crashes (the sanitizer build runs this too). The intact files
// all decode.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/sprite.h"
#include "support/test_world.h"

using engine::Sprite;
using engine::TextureCache;

namespace {

std::filesystem::path AssetsRoot() {
    return std::filesystem::path(WH_SOURCE_DIR) / "assets";
}

std::vector<std::filesystem::path> FilesWith(const std::string& extension) {
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::recursive_directory_iterator(AssetsRoot()))
        if (e.is_regular_file() && e.path().extension() == extension) files.push_back(e.path());
    return files;
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::pair<const char*, std::string>> Damaged(const std::string& bytes) {
    std::string scrambled = bytes;
    for (size_t i = scrambled.size() / 3; i < scrambled.size() * 2 / 3; ++i)
        scrambled[i] = char(scrambled[i] * 31 + 17);
    return {{"cut in half", bytes.substr(0, bytes.size() / 2)},
            {"scrambled", scrambled},
            {"empty", ""}};
}

// A software renderer, as headless drawing and screenshots use.
struct SoftwareRenderer {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~SoftwareRenderer() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

}  // namespace

TEST(CorruptMedia, EveryPictureDecodesOrIsRefusedWhenDamaged) {
    testing_support::LogCapture quiet;
    SoftwareRenderer sw;
    ASSERT_NE(sw.renderer, nullptr);
    TextureCache cache(sw.renderer);
    int pictures = 0;
    for (const char* ext : {".svg", ".png"}) {
        bool svg = std::string(ext) == ".svg";
        for (const auto& file : FilesWith(ext)) {
            ++pictures;
            std::string bytes = Read(file);
            auto intact = Sprite::FromBytes(file.string(), bytes, svg);
            ASSERT_NE(intact, nullptr) << file;
            EXPECT_NE(cache.Get(*intact, 48, 48), nullptr) << file;
            for (auto& [how, damaged] : Damaged(bytes)) {
                auto sprite = Sprite::FromBytes(file.string() + " " + how, damaged, svg);
                if (sprite) cache.Get(*sprite, 48, 48);  // may draw as something, or nothing
            }
            cache.Clear();
        }
    }
    EXPECT_GT(pictures, 100);
}

TEST(CorruptMedia, EverySoundDecodesOrIsRefusedWhenDamaged) {
    ASSERT_EQ(SDL_setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    int sounds = 0;
    for (const auto& file : FilesWith(".wav")) {
        ++sounds;
        std::string bytes = Read(file);
        Mix_Chunk* intact = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        EXPECT_NE(intact, nullptr) << file;
        Mix_FreeChunk(intact);
        for (auto& [how, damaged] : Damaged(bytes)) {
            Mix_Chunk* c =
                Mix_LoadWAV_RW(SDL_RWFromConstMem(damaged.data(), int(damaged.size())), 1);
            Mix_FreeChunk(c);  // refused (nullptr) or a shorter sound
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_GT(sounds, 5);
}
