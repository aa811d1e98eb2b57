// Identifiers of the event bus.
#pragma once

#include <cstdint>

enum class EventID : int32_t {
    None = 0,
    ChangeGold = 1,
    ChangeGem = 2,
    ChangeStamina = 3,
    UpdateSlideLoading = 4,
    UpdateLevel = 5,
    ShowRate = 6,
    ShowEndGame = 7,  // argument: bool, true after a win
};
