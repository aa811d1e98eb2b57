// What the three room controllers share: refreshing a décor slot from its saved keys, the
// room's cats and doors, and the hint hand's timer.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/game_types.h"
#include "core/singleton.h"
#include "data/player_data_prefabs.h"
#include "platform/game_object.h"

namespace rooms {

using ObjectRef = engine::Ref<engine::GameObject>;
using ObjectList = std::vector<ObjectRef>;

// One slot as a controller wires it; `label` names it in log lines ("sofa").
struct RoomItem {
    std::string_view label;
    DecorSlot slot;
    const ObjectRef* root;
    const ObjectList* ops;
};

// Locked: the root is hidden. Unlocked: the root is shown and exactly the variant of the used
// key is active, none while `selecting`; true when unlocked. A missing root or variant object,
// or a used value with no variant, is logged and skipped.
bool RefreshItem(std::string_view room, const RoomItem& item, bool selecting);

// The record's current story level; 1 when there is no game manager.
int CurrentLevel();
// The story is finished: current level above 20.
bool StoryFinished();

// The first steps of showing a room: it becomes the level manager's current room.
void SetCurrentHousePosition(HousePosition room);
void ActivePathFinder(HousePosition room);
// Each cat is shown exactly when it is in `room`; cat 0 only once the story is finished (during
// the story the chapter places it).
void ShowRoomCats(HousePosition room, bool storyFinished);
void ShowDoors(std::initializer_list<ObjectRef> doors, bool show);

// Starts the hint hand's one-shot timer (the level manager's wait, 3 s); when it fires the hand
// is shown. Any timer still in `timeHandId` is killed first, so only one can fire.
void SetTimerHand(const ObjectRef& hand, int& timeHandId);
void KillTimeHand(int& timeHandId);

// The room of class T in the loaded scenes, inactive ones included; nullptr when there is none
// (never makes one, unlike T::Instance()).
template <class T>
T* FindRoom() {
    if (!T::IsNull()) return T::Instance();
    return singleton_detail::FindInScenes<T>();
}

}  // namespace rooms
