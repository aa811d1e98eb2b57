#include "app/autoplay/shots.h"

#include <filesystem>

#include "app/autoplay/screen.h"
#include "app/headless_host.h"
#include "core/game_manager.h"
#include "house/level_manager.h"
#include "platform/ad_network_card.h"
#include "platform/destructible.h"
#include "platform/log.h"
#include "platform/screenshot.h"
#include "story/init_gameplay.h"

namespace app {

namespace {

// The chapter's puzzle on screen: a host with a built board, or a stain still to scrub.
bool PuzzleShown(HeadlessHost& host) {
    for (InitGameplay* game : autoplay::FindAllActive<InitGameplay>(host))
        for (auto& child : game->gameObject()->children())
            if (child->activeInHierarchy()) return true;
    return !autoplay::FindAllActive<engine::DestructibleSprite>(host).empty();
}

}  // namespace

void Shots::AfterFrame(HeadlessHost& host) {
    LevelManager* lm = LevelManager::Existing();
    GameManager* gm = autoplay::FindActive<GameManager>(host);
    std::string now;
    if (lm && gm) {
        int level = gm->dataCreatePlayer.currentLevel;
        if (!lm->StoryFinished() && lm->isGameplaying && PuzzleShown(host))
            now = "chapter" + std::to_string(level) + ".png";
        else if (lm->StoryFinished() && !lm->isGameplaying &&
                 !autoplay::FindActive<engine::TestAdCard>(host))
            now = "free_house.png";
    }
    double t = host.clock().RealSeconds();
    if (now != seen_) {
        seen_ = now;
        seenSince_ = t;
        drawnHouse_ = 0;
    }
    if (seen_.empty() || saved_.count(seen_)) return;
    if (seen_ != "free_house.png") {
        if (t - seenSince_ >= SETTLE_SECONDS) Save(host, seen_);
        return;
    }
    // The bot may leave the house for the TV before the hint hand shows: the picture is drawn
    // again every half second, so the last one is the house as it was just before.
    double shown = t - seenSince_;
    if (shown >= HOUSE_SECONDS || shown >= 0.5 * (drawnHouse_ + 1)) {
        ++drawnHouse_;
        Save(host, seen_);
        if (shown < HOUSE_SECONDS) saved_.erase(seen_);
    }
}

void Shots::Save(HeadlessHost& host, const std::string& name) {
    saved_.insert(name);
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::string path = (std::filesystem::path(folder_) / name).string();
    if (!engine::Screenshot::SavePng(host.world(), path, width_, height_))
        engine::Debug::LogError("shots: could not write " + path);
}

}  // namespace app
