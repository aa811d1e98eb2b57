// The mini-game host on a chapter's step object: it builds the chapter's mini-game under itself
// and hands it the chapter's win and lose callbacks. For two test segments it builds another
// kind from `otherChildPrefab` instead (a pair-link board for the dress-up board, a marshmallow
// board for hide and seek and for marshmallow).
#pragma once

#include <functional>

#include "platform/game_object.h"
#include "platform/prefab.h"

class InitGameplay : public engine::Component {
public:
    // Mini-game kinds, the values of `type`.
    static constexpr int DRESS_UP = 1;
    static constexpr int HIDE_AND_SEEK = 2;
    static constexpr int DOT_CONNECT = 3;
    static constexpr int PAIR_LINK = 4;
    static constexpr int MARSHMALLOW = 5;
    // Kinds the first two test segments swap: dress-up, hide and seek, marshmallow.
    static constexpr int SWAP_KIND_MASK = 0x26;
    // The segment whose hide-and-seek and marshmallow games are marshmallow boards.
    static constexpr int MARSHMALLOW_SEGMENT = 1712;

    int type = 0;
    engine::PrefabRef childPrefab;
    engine::PrefabRef otherChildPrefab;
    std::function<void()> winCallback;
    std::function<void()> loseCallback;

    // Whether a player of `testSegment` gets `otherChildPrefab` for a host of kind `kind`.
    static bool UsesOtherTemplate(int testSegment, int kind);

    // Keeps both callbacks for every later Init(); lose may be empty.
    void SetCallback(std::function<void()> onWin, std::function<void()> onLose);
    // Destroys the mini-game built before and builds it again with the stored callbacks. A swap
    // rewrites `type` and sticks: every later Init() builds the replacement again.
    void Init();
    // Has the largest art of the board Init() will build made ahead on the raster workers (the
    // marshmallow backdrop); the chapter asks a step before the board is due.
    void PrepareSoon() const;

private:
    bool swapped_ = false;
    // Whether Init() builds `otherChildPrefab` for the player's segment.
    bool BuildsOther() const;
    engine::GameObject* Build(const engine::PrefabRef& prefab, const char* which);
    void HandOver(engine::GameObject* game);
    // Moves the host so the board just built lies in the camera's view below the HUD.
    void Frame(engine::GameObject* game);
};
