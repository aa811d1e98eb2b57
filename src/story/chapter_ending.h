// The end of a chapter: the MC's happy dance with the new item shown, the closing lines, and the
// décor choice of the item.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "house/house_types.h"
#include "house/rooms/item_type.h"

class LevelBase;

namespace chapter {

inline constexpr float DANCE_SECONDS = 0.833f;
// The pause between the closing lines and the décor choice (or the chapter's end).
inline constexpr float CHOICE_DELAY = 0.5f;

// One speech bubble of a script; the MC's unless said otherwise.
struct Line {
    BubbleType type = BubbleType::MCBubble;
    std::string_view text;
    Line(std::string_view said) : text(said) {}
    Line(BubbleType by, std::string_view said) : type(by), text(said) {}
};

// Where the décor choice comes in the ending.
enum class Choice {
    AfterPause,   // the lines, the pause, the choice; `finish` on the pick
    BeforePause,  // the lines, the choice, the pause, `finish`
    BeforeLines,  // the choice, the lines, the pause, `finish`
};

// Smile, "Happy Dance" once and `roomCall` (the room shows the item for choosing); after the
// dance "Idle" and then `then`. Dropped when the chapter is gone by then.
void Dance(LevelBase& level, const std::function<void()>& roomCall, std::function<void()> then);
// Shows `lines` one after the other, each once the one before is closed; `done` after the last.
// A chapter gone while a bubble is open does not go on.
void SayInTurn(LevelBase& level, std::vector<Line> lines, std::function<void()> done);
// Something the chapter plays after the closing lines; it calls `next` when it is over.
using Interlude = std::function<void(std::function<void()> next)>;
// The ending: the dance, then the closing lines and the décor choice of `item` in `order`, with
// `afterLines` (if any) played right after the lines.
void Celebrate(LevelBase& level, const std::function<void()>& roomCall,
               std::vector<Line> closingLines, ItemType item, std::function<void()> finish,
               Choice order = Choice::AfterPause, Interlude afterLines = nullptr);

}  // namespace chapter
