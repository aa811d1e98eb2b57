// The banner the game's notices share: the notice card with its sign at the left and a cream
// text beside it. It takes no taps, so the game goes on under it.
#pragma once

#include <string>

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

struct NoticeBanner {
    engine::GameObject* banner = nullptr;
    engine::RectTransform* frame = nullptr;  // placed by the notice
    engine::Text* text = nullptr;
};

// A hidden banner named `name` under `parent`, its text at `fontSize`.
NoticeBanner MakeNoticeBanner(engine::Transform* parent, const std::string& name, int fontSize);
