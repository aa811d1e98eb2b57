/*
 * Gives chapter scripts the cat, the living room, anchor positions and speech bubbles, with a
 * fallback for whatever is absent, so a script's chain of callbacks keeps moving.
 */
#include "story/chapter_helpers.h"

#include <string>

#include "house/bubble_controller.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/rooms/living_room_controller.h"
#include "platform/log.h"

namespace chapter {

MCCatController* StoryCat() {
    LevelManager* lm = LevelManager::Existing();
    if (!lm) return nullptr;
    // The lookup uses find, so asking for cat 0 does not add an entry.
    auto it = lm->mcCatsDic.find(0);
    return it == lm->mcCatsDic.end() ? nullptr : it->second.Get();
}

LivingRoomController* LivingRoom() {
    LevelManager* lm = LevelManager::Existing();
    return lm ? lm->livingRoomObj.Get() : nullptr;
}

engine::Vector3 At(const engine::Ref<engine::Transform>& anchor) {
    return anchor ? anchor->position() : engine::Vector3{};
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void Bubble(BubbleType type, std::string_view text, std::function<void()> next) {
    // Here `next` runs before Bubble returns, so a caller sets up whatever `next` relies on
    // beforehand.
    if (BubbleController::IsNull()) {
        engine::Debug::LogWarning("chapter: no speech bubbles; the line is skipped");
        if (next) next();
        return;
    }
    BubbleController::Instance()->ShowBubble(type, std::string(text), std::move(next));
}

}  // namespace chapter
