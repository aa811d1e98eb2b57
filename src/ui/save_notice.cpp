/*
 * Polls the preference store once a frame and shows, rewords or hides one banner to match its
 * trouble. While a trouble lasts, the same update counts down to the next attempt at reading or
 * writing, so the banner goes away by itself once the store reports none.
 */
#include "ui/save_notice.h"

#include "data/localization.h"
#include "platform/world.h"
#include "platform/ui.h"
#include "ui/notice_banner.h"

namespace {

using Trouble = engine::PrefStore::Trouble;

constexpr int kNoticeSortingOrder = 15000;  // above the game's screens, below an ad card

}  // namespace

std::string_view SaveNotice::TextKey(Trouble trouble) {
    switch (trouble) {
        case Trouble::None: return "";
        case Trouble::DiskFull: return "save_notice_disk_full";
        case Trouble::ReadOnly: return "save_notice_read_only";
        case Trouble::CannotWrite: return "save_notice_cannot_write";
        case Trouble::Unreadable: return "save_notice_unreadable";
    }
    return "";
}

void SaveNotice::Awake() {
    auto* canvas = gameObject()->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kNoticeSortingOrder;

    NoticeBanner made = MakeNoticeBanner(transform(), "Save Notice", 22);
    frame_ = made.frame;
    text_ = made.text;
    banner_ = made.banner;
}

void SaveNotice::Show(Trouble trouble) {
    shown_ = trouble;
    engine::GameObject* banner = banner_.Get();
    if (!banner) return;
    banner->SetActive(trouble != Trouble::None);
    if (trouble == Trouble::None) return;
    // The one banner serves both layouts, so opacity, anchors, pivot and size are all set again on
    // each showing; a value left out would carry over from the other layout.
    if (engine::Image* back = banner->GetComponent<engine::Image>())
        back->color.a = trouble == Trouble::Unreadable ? 1.0f : 0.96f;
    if (engine::RectTransform* rt = frame_.Get()) {
        if (trouble == Trouble::Unreadable) {
            // Nothing can be played: a card in the middle of the loading screen.
            rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
            rt->pivot = {0.5f, 0.5f};
            rt->anchoredPosition = {0, -40};
            rt->sizeDelta = {600, 260};
        } else {
            // A strip along the bottom edge, clear of the speech bubbles and the top buttons.
            rt->anchorMin = rt->anchorMax = {0.5f, 0};
            rt->pivot = {0.5f, 0};
            rt->anchoredPosition = {0, 28};
            rt->sizeDelta = {620, 136};
        }
    }
    Kelvo::Localization::Localization& localization = Kelvo::Localization::Localization::Current();
    // Kept so that Update can tell when the language changes under a showing notice and fetch the
    // text again.
    shownCulture_ = localization.cultureInfo().Name();
    if (engine::Text* t = text_.Get()) t->text = localization.Get("localize", TextKey(trouble));
}

void SaveNotice::Update() {
    engine::PrefStore& store = engine::PlayerPrefs::Store();
    Trouble trouble = store.trouble();
    if (trouble != shown_ ||
        (trouble != Trouble::None &&
         Kelvo::Localization::Localization::Current().cultureInfo().Name() != shownCulture_))
        Show(trouble);
    if (trouble == Trouble::None) {
        // Held at the full wait while all is well, so the first retry comes 3 seconds after a
        // trouble appears.
        untilRetry_ = RETRY_SECONDS;
        return;
    }
    // Unscaled time keeps the retries going while the game's time scale is 0.
    untilRetry_ -= engine::Time::unscaledDeltaTime();
    if (untilRetry_ > 0) return;
    untilRetry_ = RETRY_SECONDS;
    // A save that could not be read is only read again here, not flushed. For the other troubles a
    // flush is tried only when changes are waiting.
    if (trouble == Trouble::Unreadable)
        store.RetryRead();
    else if (store.HasPendingChanges())
        store.Flush();
}

bool SaveNotice::Showing() const {
    engine::GameObject* banner = banner_.Get();
    return banner && banner->activeSelf();
}

std::string SaveNotice::ShownText() const {
    engine::Text* t = text_.Get();
    return Showing() && t ? t->text : "";
}
