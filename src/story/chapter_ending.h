// The end of a chapter: the MC's happy dance with the new item shown, the closing lines, and the
// décor choice of the item.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "house/rooms/item_type.h"
#include "story/chapter_steps.h"

class LevelBase;

namespace chapter {

inline constexpr float DANCE_SECONDS = 0.833f;
// The pause between the closing lines and the décor choice (or the chapter's end).
inline constexpr float CHOICE_DELAY = 0.5f;

// Where the décor choice comes in the ending.
enum class Choice {
    AfterPause,   // the lines, the pause, the choice; `finish` on the pick
    BeforePause,  // the lines, the choice, the pause, `finish`
    BeforeLines,  // the choice, the lines, the pause, `finish`
};

// Smile, "Happy Dance" once and `roomCall` (the room shows the item for choosing); after the
// dance "Idle" and then `then`. Dropped when the chapter is gone by then.
void Dance(LevelBase& level, const std::function<void()>& roomCall, std::function<void()> then);
// Something the chapter plays after the closing lines; it calls `next` when it is over.
using Interlude = std::function<void(std::function<void()> next)>;
// The ending: the dance, then the closing lines and the décor choice of `item` in `order`, with
// `afterLines` (if any) played right after the lines.
void Celebrate(LevelBase& level, const std::function<void()>& roomCall,
               std::vector<Line> closingLines, ItemType item, std::function<void()> finish,
               Choice order = Choice::AfterPause, Interlude afterLines = nullptr);

}  // namespace chapter
