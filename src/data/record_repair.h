// Puts a player record read from storage back into a state the game can play on: story levels
// 1 to 21 with the chapter to play and the highest reached agreeing, counters and coins never
// below 0, and no time in the future or on a date that does not exist. A member that did not
// read (named in the reading problems) takes the value the others imply, so no chapter is
// skipped or played twice.
#pragma once

#include <string>
#include <vector>

#include "data/data_create_player.h"
#include "platform/date_time.h"

struct RecordClock {
    engine::DateTime utcNow;
    engine::DateTime localNow;
};

// Repairs `record` in place; one line per repair made, for the log. `problems` are those of
// DataCreatePlayer::FromJson ("record.currentLevel is not a valid value").
std::vector<std::string> RepairRecord(DataCreatePlayer& record,
                                      const std::vector<std::string>& problems,
                                      const RecordClock& clock);

// The trick-puzzle and marshmallow levels to play next, in the store: never below 1.
std::vector<std::string> RepairLevelCounters();
