#include "story/init_gameplay.h"

#include "story/board_fit.h"

#include <string>

#include "core/game_manager.h"
#include "core/utils.h"
#include "house/level_manager.h"
#include "minigames/dot_connect/connect_gameplay.h"
#include "minigames/hide_and_seek/hns_gameplay.h"
#include "minigames/dress_up/match2_gameplay.h"
#include "minigames/marshmallow/marshmallow_gameplay.h"
#include "minigames/pair_link/pikachu_gameplay.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/render.h"

namespace {

// The mini-game component on a freshly built template: on its root, else the first below it.
template <class T>
T* GameOn(engine::GameObject* game) {
    if (T* t = game->GetComponent<T>()) return t;
    return game->GetComponentInChildren<T>(true);
}

// Logs a template that lacks its game and returns null; the callers then skip the wiring, and the
// built object stays under the host without callbacks.
template <class T>
T* RequireGame(engine::GameObject* game, const char* kind) {
    T* t = GameOn<T>(game);
    if (!t)
        engine::Debug::LogError("InitGameplay: the " + std::string(kind) + " template '" +
                                game->name + "' has no " + kind + " game on it");
    return t;
}

}  // namespace

// Each set bit of the mask is a kind to swap: 0x26 has bits 1, 2 and 5. Kind 2 gives 0x26 >> 2 =
// 9, lowest bit 1, so it swaps; kind 3 gives 4, lowest bit 0, so it does not. The range test keeps
// the shift defined for a kind set wrongly in content.
bool InitGameplay::UsesOtherTemplate(int testSegment, int kind) {
    bool swapKind = kind >= 0 && kind < 32 && ((SWAP_KIND_MASK >> kind) & 1);
    if (swapKind &&
        (testSegment == Utils::GetSegmentId(1) || testSegment == Utils::GetSegmentId(2)))
        return true;
    return testSegment == MARSHMALLOW_SEGMENT && (kind == HIDE_AND_SEEK || kind == MARSHMALLOW);
}

void InitGameplay::SetCallback(std::function<void()> onWin, std::function<void()> onLose) {
    winCallback = std::move(onWin);
    loseCallback = std::move(onLose);
}

bool InitGameplay::BuildsOther() const {
    return swapped_ ||
           UsesOtherTemplate(GameManager::Instance()->dataCreatePlayer.testSegment, type);
}

void InitGameplay::PrepareSoon() const {
    bool other = BuildsOther();
    bool marshmallow = other ? !(type == DRESS_UP || type == PAIR_LINK) : type == MARSHMALLOW;
    if (!marshmallow) return;
    if (LevelManager* lm = LevelManager::Existing()) lm->PrepareBoardBackdrop();
}

engine::GameObject* InitGameplay::Build(const engine::PrefabRef& prefab, const char* which) {
    if (!prefab) {
        engine::Debug::LogError("InitGameplay on '" + gameObject()->name + "' has no " + which);
        return nullptr;
    }
    // A bad template is logged by Instantiate and yields nothing.
    return engine::Instantiate(prefab, transform());
}

void InitGameplay::Init() {
    for (const auto& child : gameObject()->children()) engine::Destroy(child.get());

    // A board swapped from the dress-up kind is a pair-link board (kind 4, outside the rule);
    // its retry must build the pair-link board again, not the dress-up template.
    if (BuildsOther()) {
        swapped_ = true;
        bool pairLink = type == DRESS_UP || type == PAIR_LINK;
        type = pairLink ? PAIR_LINK : MARSHMALLOW;
        engine::GameObject* game = Build(otherChildPrefab, "otherChildPrefab");
        if (!game) return;
        if (pairLink) {
            // The swapped pair-link board cannot be lost: it gets no lose callback.
            if (auto* board = RequireGame<PikachuGameplay>(game, "pair-link"))
                board->winCallback = winCallback;
        } else if (auto* board = RequireGame<MarshmallowGameplay>(game, "marshmallow")) {
            board->InitGamePlay(winCallback);
        }
        Frame(game);
        return;
    }
    engine::GameObject* game = Build(childPrefab, "childPrefab");
    if (game) HandOver(game);
    Frame(game);
}

void InitGameplay::Frame(engine::GameObject* game) {
    // A board takes the view from the room: the room stays on screen the frame or two the
    // board's art takes.
    if (game) engine::World::Current().GetSubsystem<engine::RenderSystem>().HoldForNewScreen();
    // A hide-and-seek course runs past the screen and scrolls itself into view.
    if (!game || type == HIDE_AND_SEEK) return;
    board_fit::Fit(gameObject(), game);
}

// The kind must match the game inside childPrefab, since it decides which component is searched
// for. Only hide and seek and dot-connect receive the lose callback; the other boards report a win
// alone.
void InitGameplay::HandOver(engine::GameObject* game) {
    switch (type) {
        case DRESS_UP:
            if (auto* board = RequireGame<Match2Gameplay>(game, "dress-up"))
                board->winCallback = winCallback;
            break;
        case HIDE_AND_SEEK:
            if (auto* course = RequireGame<HnSGameplay>(game, "hide-and-seek")) {
                course->winCallback = winCallback;
                course->loseCallback = loseCallback;
            }
            break;
        case DOT_CONNECT:
            if (auto* puzzle = RequireGame<ConnectGameplay>(game, "dot-connect"))
                puzzle->SetCallback(winCallback, loseCallback);
            break;
        case PAIR_LINK:
            if (auto* board = RequireGame<PikachuGameplay>(game, "pair-link"))
                board->winCallback = winCallback;
            break;
        case MARSHMALLOW:
            if (auto* board = RequireGame<MarshmallowGameplay>(game, "marshmallow"))
                board->InitGamePlay(winCallback);
            break;
        // Also reached when no kind was set, as `type` starts at 0. The game has been built by
        // then but gets no callbacks.
        default:
            engine::Debug::LogWarning("InitGameplay: unknown mini-game kind " +
                                      std::to_string(type) + " on '" + gameObject()->name + "'");
            break;
    }
}

WH_REGISTER_COMPONENT(InitGameplay, f) {
    f.Field("type", &InitGameplay::type);
    // A component's "type" key in a template names the component, so templates set the kind here.
    f.Field("kind", &InitGameplay::type);
    f.Field("childPrefab", &InitGameplay::childPrefab);
    f.Field("otherChildPrefab", &InitGameplay::otherChildPrefab);
}
