// The kinds of pieces on the dress-up match board and of tiles on the pair-link board.
#pragma once

#include <cstdint>

enum class MatchItemType : int32_t {
    Empty = 0,
    Shoe1 = 1,
    Shoe2 = 2,
    Shoe3 = 3,
    Hat1 = 4,
    Hat2 = 5,
    Bag1 = 6,
    Bag2 = 7,
    Dress1 = 8,
    Dress2 = 9,
    Dress3 = 10,
    SpecialTopLeft = 11,
    SpecialBottomLeft = 12,
    SpecialTopRight = 13,
    SpecialBottomRight = 14,
    Special = 15,
};

// Picture pieces are the kinds whose names begin with "Special".
constexpr bool IsSpecialType(MatchItemType type) {
    return int32_t(type) >= int32_t(MatchItemType::SpecialTopLeft) &&
           int32_t(type) <= int32_t(MatchItemType::Special);
}
