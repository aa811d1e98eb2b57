// The small steps the interface's buttons share: the button sound, the click report, coins and
// the rewarded video with its two log-only outcomes.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "data/item_inventory.h"
#include "data/resources_util.h"
#include "platform/log.h"
#include "services/ads_manager.h"
#include "services/base_tracking.h"
#include "services/sound_manager.h"
#include "ui/video_notice.h"

namespace ui_actions {

inline void PlayButtonSound() {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySound(SoundName::SoundButton);
}

inline void ReportClick(std::string_view buttonName) {
    if (auto* events = BaseTracking::Events()) events->ButtonClick(buttonName);
}

// Coins paid by the interface: saved, announced through ChangeGold.
inline void AddGold(int64_t amount) {
    if (ResourcesUtil* r = ResourcesUtil::Instance())
        r->AddResource(TypeResources::Resources, int(TypeResourcesValue::Gold), amount, "", false,
                       true);
    else
        engine::Debug::LogError("No resource store: " + std::to_string(amount) + " coins lost");
}

inline int64_t Gold() {
    ResourcesUtil* r = ResourcesUtil::Instance();
    return r ? r->GetResourceGold() : 0;
}

inline bool HaveVideo() {
    AdsManager* ads = AdsManager::Instance();
    return ads && ads->HaveAds();
}

// A video is ready; when none is, the player is told so ("No video right now ...").
inline bool VideoReady() {
    AdsManager* ads = AdsManager::Instance();
    if (ads) return ads->VideoReadyOrSay();
    if (VideoNotice* n = VideoNotice::Instance()) n->Say();
    return false;
}

// An ad is on screen over the game: presses then belong to it.
inline bool AdOnScreen() {
    AdvertisementManager* s = AdvertisementManager::Instance();
    return s && s->IsShowingAd();
}

// A rewarded video whose failed and skipped outcomes only log.
inline void ShowVideo(std::string_view location, std::string_view buttonName,
                      std::function<void()> finished) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    ads->ShowRewardVideo(
        location, buttonName, std::move(finished), [] { engine::Debug::Log("fail video"); },
        [] { engine::Debug::Log("skip video"); });
}

}  // namespace ui_actions
