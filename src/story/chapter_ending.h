// The end of a chapter: the MC's happy dance with the new item shown, the closing lines, and the
// décor choice of the item.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "house/rooms/item_type.h"

class LevelBase;

namespace chapter {

inline constexpr float DANCE_SECONDS = 0.833f;
// Seconds from the last closing line to the décor choice.
inline constexpr float CHOICE_DELAY = 0.5f;

// Smile, "Happy Dance" once and `roomCall` (the room shows the item for choosing); after the
// dance "Idle" and then `then`. Dropped when the chapter is gone by then.
void Dance(LevelBase& level, const std::function<void()>& roomCall, std::function<void()> then);
// Shows the MC's `lines` one after the other, each once the one before is closed; `done` after
// the last. A chapter gone while a bubble is open does not go on.
void SayInTurn(LevelBase& level, std::vector<std::string_view> lines, std::function<void()> done);
// The usual ending: the dance, the closing lines, a pause, then the décor choice of `item`;
// `finish` runs on the pick.
void Celebrate(LevelBase& level, const std::function<void()>& roomCall,
               std::vector<std::string_view> closingLines, ItemType item,
               std::function<void()> finish);

}  // namespace chapter
