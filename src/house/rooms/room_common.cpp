/*
 * Does the work the room controllers hand over: turns a slot's saved unlock and used values into
 * active objects, and shows cats, doors and the hint hand. The functions keep no state of their
 * own; they work on the player's save, the game manager and the level manager, and the caller owns
 * the hand's timer id.
 */
#include "house/rooms/room_common.h"

#include <string>

#include "core/game_manager.h"
#include "core/time_helper.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "platform/log.h"

namespace rooms {

namespace {
void LogContent(std::string_view room, std::string_view label, const std::string& what) {
    engine::Debug::LogWarning(std::string(room) + " " + std::string(label) + ": " + what);
}
}  // namespace

bool RefreshItem(std::string_view room, const RoomItem& item, bool selecting) {
    engine::GameObject* root = item.root ? item.root->Get() : nullptr;
    if (!root) {
        LogContent(room, item.label, "no root object");
        return false;
    }
    if (!PlayerDataPrefabs::IsUnlocked(item.slot)) {
        root->SetActive(false);
        return false;
    }
    root->SetActive(true);
    int used = PlayerDataPrefabs::Used(item.slot);
    const ObjectList& ops = *item.ops;
    for (size_t i = 0; i < ops.size(); ++i) {
        engine::GameObject* op = ops[i].Get();
        if (!op) {
            LogContent(room, item.label, "variant " + std::to_string(i) + " has no object");
            continue;
        }
        // With used value 1 and three variants, only index 1 ends up active; while selecting, none
        // does.
        op->SetActive(!selecting && int(i) == used);
    }
    // Used value 3 with three variants leaves them all hidden, but the slot still counts as
    // unlocked, so the result stays true.
    if (!selecting && (used < 0 || used >= int(ops.size())))
        LogContent(room, item.label, "no variant object for used value " + std::to_string(used));
    return true;
}

int CurrentLevel() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->dataCreatePlayer.currentLevel : 1;
}

bool StoryFinished() {
    return CurrentLevel() > LevelManager::TOTAL_STORY_LEVEL;
}

void SetCurrentHousePosition(HousePosition room) {
    LevelManager::currentHousePosition = room;
}

void ActivePathFinder(HousePosition room) {
    if (LevelManager* manager = LevelManager::Existing()) manager->ActivePathFinder(room);
}

void ShowRoomCats(HousePosition room, bool storyFinished) {
    LevelManager* manager = LevelManager::Existing();
    if (!manager) return;
    for (auto& [catId, cat] : manager->mcCatsDic) {
        // Before the story is finished cat 0 is skipped, not hidden, so whatever the chapter set
        // for it stays.
        if (!cat || (catId == 0 && !storyFinished)) continue;
        cat->gameObject()->SetActive(cat->catPosition == room);
    }
}

void ShowDoors(std::initializer_list<ObjectRef> doors, bool show) {
    for (const ObjectRef& door : doors)
        if (engine::GameObject* d = door.Get()) d->SetActive(show);
}

void SetTimerHand(const ObjectRef& hand, int& timeHandId) {
    KillTimeHand(timeHandId);
    // Copied because the timer fires after this call has returned, when the reference parameter
    // may no longer be valid.
    ObjectRef target = hand;
    timeHandId = TimeHelper::SetTimer(
        [target] {
            if (engine::GameObject* h = target.Get()) h->SetActive(true);
        },
        LevelManager::waitTimeShowHand);
}

void KillTimeHand(int& timeHandId) {
    // A negative id means no timer, so a second kill in a row does nothing.
    if (timeHandId < 0) return;
    TimeHelper::KillTimer(timeHandId);
    timeHandId = -1;
}

}  // namespace rooms
