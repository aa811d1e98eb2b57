// Kinds used across the house: results of a level, speech bubbles and the cats' animations.
// GameType and HousePosition live in core/game_types.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/game_types.h"

// The outcome handed to LevelManager::ShowResult.
enum class Result : int32_t { True = 0, False = 1 };

enum class BubbleType : int32_t { None = 0, MCBubble = 1, CatBubble = 2, FindCatBubble = 3 };

enum class MCCatAnimType : int32_t {
    Idle = 0,
    Walk = 1,
    Run = 2,
    Eat = 3,
    Jump = 4,
    JumpOnePlace = 5,
    Scratch = 6,
    Finish = 7,
};

// The skeleton animation each kind plays ("Jump One Place" is the one spelled apart).
constexpr std::string_view AnimationNameOf(MCCatAnimType type) {
    switch (type) {
        case MCCatAnimType::Idle:
            return "Idle";
        case MCCatAnimType::Walk:
            return "Walk";
        case MCCatAnimType::Run:
            return "Run";
        case MCCatAnimType::Eat:
            return "Eat";
        case MCCatAnimType::Jump:
            return "Jump";
        case MCCatAnimType::JumpOnePlace:
            return "Jump One Place";
        case MCCatAnimType::Scratch:
            return "Scratch";
        case MCCatAnimType::Finish:
            return "Finish";
    }
    return "Idle";
}
