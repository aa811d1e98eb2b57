// Small steps every story chapter's script uses.
#pragma once

#include <functional>
#include <string_view>

#include "house/house_types.h"
#include "platform/game_object.h"

class MCCatController;
class LivingRoomController;

namespace chapter {

// The chapter's cat (cat 0 of the level manager), or nullptr.
MCCatController* StoryCat();
LivingRoomController* LivingRoom();
// World position of an anchor of the chapter's content; the origin when it is missing.
engine::Vector3 At(const engine::Ref<engine::Transform>& anchor);
void SetShown(engine::GameObject* object, bool shown);
// Shows a speech bubble, then `next` once it is closed; without bubbles the line is skipped.
void Bubble(BubbleType type, std::string_view text, std::function<void()> next);

}  // namespace chapter
