// Chapter 10 and its test-room twin: once the chapter is playable the TV in use is the next tap,
// and the balance puzzle is played by drags only, taking the highest piece off the scale onto
// the shelf until the balance levels. Chapter 9's find-cat button and course, and the
// marshmallow board of segment 1712, are the generic players'.
#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "data/player_data_prefabs.h"
#include "house/rooms/living_room_controller.h"
#include "story/balance_puzzle.h"

namespace app::autoplay {
namespace {

class TvChapterPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        BalanceLevel* level = FindActive<BalanceLevel>(c.host);
        if (!level) return Outcome::None;
        if (level->isPlayable) return TapTheTv(c);
        return PlayTheBalance(c, *level);
    }

private:
    static Outcome TapTheTv(Context& c) {
        LivingRoomController* room = FindActive<LivingRoomController>(c.host);
        int used = PlayerDataPrefabs::LIVINGROOM_TV_USED();
        if (!room || used < 0 || used >= int(room->tvOps.size())) return Outcome::None;
        engine::GameObject* tv = room->tvOps[size_t(used)].Get();
        if (!Shown(tv)) {
            c.failure = "chapter 10 waits for a tap on the TV, and no TV is in the living room";
            return Outcome::Waiting;
        }
        if (!TapCollider(c.host, tv)) {
            c.failure = "chapter 10's TV cannot be tapped";
            return Outcome::Waiting;
        }
        return Outcome::Acted;
    }

    static Outcome PlayTheBalance(Context& c, BalanceLevel& level) {
        engine::Transform* ballPlate = level.plateBall.Get();
        DragObject* top = nullptr;
        bool anyActive = false;
        for (const auto& ref : level.dragObjs) {
            DragObject* piece = ref.Get();
            if (!piece || !Shown(piece->gameObject()) || !piece->DragActive()) continue;
            anyActive = true;
            if (piece->IsFalling()) return Outcome::Waiting;
            if (!top || piece->transform()->position().y > top->transform()->position().y)
                top = piece;
        }
        if (!anyActive || !top || !ballPlate) return Outcome::None;
        // Everything already low: one more drop onto the shelf is what levels it.
        engine::Vector3 from = top->transform()->position();
        engine::Vector3 to{from.x, top->bottomY + top->height, 0};
        auto a = ScreenOfWorld(from);
        auto b = ScreenOfWorld(to);
        if (!a || !b) {
            c.failure = "the balance puzzle's pieces are off the screen";
            return Outcome::Waiting;
        }
        c.host.Drag(top->gameObject(), *a, *b, 0.3);
        return Outcome::Acted;
    }
};
WH_AUTOPLAY_PLAYER(TvChapterPlayer, order::Chapters + 10);

}  // namespace
}  // namespace app::autoplay
