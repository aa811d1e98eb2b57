#include "ui/video_notice.h"

#include "data/localization.h"
#include "data/localization_keys.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "services/ads_manager.h"

namespace {

constexpr int kNoticeSortingOrder = 14000;  // over the game's windows, under the save notice
const engine::Color kInk{1.0f, 0.957f, 0.878f, 1};  // cream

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

    engine::GameObject* banner = engine::GameObject::Create("Video Notice", transform());
    auto* rt = banner->AddComponent<engine::RectTransform>();
    // Above the level's buttons at the bottom, clear of the question and the coin box.
    rt->anchorMin = rt->anchorMax = {0.5f, 0};
    rt->pivot = {0.5f, 0};
    rt->anchoredPosition = {0, 240};
    rt->sizeDelta = {600, 112};
    auto* back = banner->AddComponent<engine::Image>();
    back->sprite = "Textures/UI/notice";
    back->color = engine::Color{1, 1, 1, 1};
    back->raycastTarget = false;

    engine::GameObject* label = engine::GameObject::Create("Text", banner->transform());
    auto* lrt = label->AddComponent<engine::RectTransform>();
    lrt->Stretch();
    lrt->anchoredPosition = {16, 0};  // clear of the sign at the left
    lrt->sizeDelta = {-84, -16};
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 26;
    text->alignment = int(engine::TextAnchor::MiddleCenter);
    text->wrap = true;
    text->color = kInk;
    text_ = text;

    banner_ = banner;
    banner->SetActive(false);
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
