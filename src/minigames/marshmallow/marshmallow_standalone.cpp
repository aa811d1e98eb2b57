/*
 * Finds its board on start, hands it a win callback that logs and counts, and only warns when
 * there is no board.
 */
#include "minigames/marshmallow/marshmallow_standalone.h"

#include "minigames/marshmallow/marshmallow_gameplay.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"

WH_REGISTER_COMPONENT(MarshmallowStandalone, f) {
    f.Field("board", &MarshmallowStandalone::board);
}

void MarshmallowStandalone::Start() {
    if (!board) board = GetComponentInChildren<MarshmallowGameplay>(true);
    MarshmallowGameplay* game = board.Get();
    if (!game) {
        engine::Debug::LogWarning("MarshmallowStandalone '" + gameObject()->name +
                                  "' has no board");
        return;
    }
    // The callback is kept by the board, so it captures a reference it can test before touching
    // the counter.
    engine::Ref<MarshmallowStandalone> self = this;
    game->InitGamePlay([self] {
        if (!self) return;
        ++self->wins;
        engine::Debug::Log("Marshmallow board won");
    });
}
