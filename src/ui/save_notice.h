// The notice that the player's progress is not being saved, or that the save cannot be read,
// in the game language. It lives across scene loads, follows the preference store's trouble
// every frame, and keeps trying: a write that failed is retried every few seconds (everything
// since is written once it works), and a save that could not be read is read again until it
// reads. The banner takes no taps: the game goes on under it.
#pragma once

#include <string_view>

#include "core/singleton.h"
#include "platform/object.h"
#include "platform/prefs.h"

namespace engine {
class Text;
class Image;
class RectTransform;
}  // namespace engine

class SaveNotice : public Singleton<SaveNotice> {
public:
    // Seconds of real time between two retries.
    static constexpr float RETRY_SECONDS = 3.0f;

    void Awake() override;
    void Update() override;

    // The localization key of the notice for a trouble; empty for none.
    static std::string_view TextKey(engine::PrefStore::Trouble trouble);
    // Whether the notice is showing, and its text (for tests).
    bool Showing() const;
    std::string ShownText() const;

private:
    void Show(engine::PrefStore::Trouble trouble);

    engine::Ref<engine::GameObject> banner_;
    engine::Ref<engine::RectTransform> frame_;
    engine::Ref<engine::Text> text_;
    engine::PrefStore::Trouble shown_ = engine::PrefStore::Trouble::None;
    std::string shownCulture_;
    float untilRetry_ = RETRY_SECONDS;
};
