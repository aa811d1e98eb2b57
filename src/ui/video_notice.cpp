#include "ui/video_notice.h"

#include "data/localization.h"
#include "data/localization_keys.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "services/ads_manager.h"
#include "ui/notice_banner.h"

namespace {

constexpr int kNoticeSortingOrder = 14000;  // over the game's windows, under the save notice

// Every rewarded video asked for with none ready ends here, whoever asked.
const bool kHooked = [] {
    AdsManager::noVideo = [] {
        if (VideoNotice* n = VideoNotice::Instance()) n->Say();
    };
    return true;
}();

}  // namespace

void VideoNotice::Awake() {
    auto* canvas = gameObject()->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kNoticeSortingOrder;

    NoticeBanner made = MakeNoticeBanner(transform(), "Video Notice", 26);
    // Above the level's buttons at the bottom, clear of the question and the coin box.
    made.frame->anchorMin = made.frame->anchorMax = {0.5f, 0};
    made.frame->pivot = {0.5f, 0};
    made.frame->anchoredPosition = {0, 240};
    made.frame->sizeDelta = {600, 112};
    text_ = made.text;
    banner_ = made.banner;
}

void VideoNotice::Say() {
    left_ = SHOW_SECONDS;
    if (engine::Text* t = text_.Get())
        t->text = Kelvo::Localization::Localization::Current().Get(LocalizationKeys::CATEGORY,
                                                                   TEXT_KEY);
    if (engine::GameObject* b = banner_.Get()) b->SetActive(true);
}

void VideoNotice::Update() {
    if (left_ <= 0) return;
    left_ -= engine::Time::unscaledDeltaTime();
    if (left_ <= 0)
        if (engine::GameObject* b = banner_.Get()) b->SetActive(false);
}

bool VideoNotice::Showing() const {
    engine::GameObject* b = banner_.Get();
    return b && b->activeSelf();
}

std::string VideoNotice::ShownText() const {
    engine::Text* t = text_.Get();
    return Showing() && t ? t->text : "";
}
