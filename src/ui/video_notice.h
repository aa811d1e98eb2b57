// "No video right now, try again soon": said for a few seconds when a button that costs a video
// is pressed and no video is ready, so that the press is never met with silence. Lives across
// scene loads, over the game's screens; takes no taps.
#pragma once

#include <string>

#include "core/singleton.h"
#include "platform/object.h"

namespace engine {
class Text;
}  // namespace engine

class VideoNotice : public Singleton<VideoNotice> {
public:
    static constexpr float SHOW_SECONDS = 2.5f;  // real seconds; windows may stop game time
    static constexpr const char* TEXT_KEY = "no_video";

    // Shows the notice, in the game language, for SHOW_SECONDS from now.
    void Say();
    bool Showing() const;
    std::string ShownText() const;

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::GameObject> banner_;
    engine::Ref<engine::Text> text_;
    float left_ = 0;
};
