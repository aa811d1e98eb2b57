// The free house: walk to the room whose entrance starts the wanted series, then tap it.
#include <optional>

#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "house/house_types.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/room_access.h"
#include "house/rooms/bed_room_controller.h"
#include "house/rooms/garden_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/collider2d.h"
#include "platform/screen.h"

namespace app::autoplay {
namespace {

// Where a player would touch a house object: its first enabled collider; nullopt without one.
std::optional<engine::Vector2> TouchPoint(engine::GameObject* o) {
    if (!Shown(o)) return std::nullopt;
    for (auto* c : o->GetComponentsInChildren<engine::Collider2D>(false))
        if (c->isActiveAndEnabled()) return HeadlessHost::ScreenPointOf(c->gameObject());
    return std::nullopt;
}

// An object beyond the screen's side is reached as a player does: a tap on the floor near that
// side walks the MC (and the camera with it) towards it. True when such a walk was made.
bool WalkTowards(HeadlessHost& host, MCController* mc, engine::GameObject* target) {
    auto point = TouchPoint(target);
    if (!point || !mc) return false;
    float width = float(engine::Screen::width());
    if (point->x >= 0 && point->x <= width) return false;
    auto feet = ScreenOfWorld(mc->transform()->position());
    if (!feet) return false;
    float margin = width * 0.08f;
    host.Tap({point->x < 0 ? margin : width - margin, feet->y});
    host.StepUntil([&] { return !mc->walking; }, 15);
    return true;
}

class HousePlayer : public Player {
public:
    Outcome Play(Context& c) override {
        HeadlessHost& host = c.host;
        LevelManager* lm = LevelManager::Existing();
        if (!lm || lm->isGameplaying || !lm->StoryFinished()) return Outcome::None;
        if (c.goal.kind == AutoplayGoal::Kind::Story) return Outcome::None;
        MCController* mc = lm->mcController.Get();
        if (mc && mc->walking) return Outcome::Waiting;
        HousePosition want = c.goal.kind == AutoplayGoal::Kind::Marshmallow
                                 ? HousePosition::BedRoom
                                 : HousePosition::LivingRoom;
        HousePosition at = LevelManager::currentHousePosition;
        if (at != want) {
            engine::GameObject* door = nullptr;
            if (at == HousePosition::Garden)
                door = RoomDoor(lm->gardenObj.Get(), HousePosition::LivingRoom);
            else if (at == HousePosition::LivingRoom)
                door = RoomDoor(lm->livingRoomObj.Get(), want);
            else
                door = RoomDoor(lm->bedRoomObj.Get(), HousePosition::LivingRoom);
            if (WalkTowards(host, mc, door)) return Outcome::Acted;
            if (!TapCollider(host, door)) return Outcome::Waiting;
            // A walk through a door counts once it has brought the MC somewhere else.
            bool moved =
                host.StepUntil([&] { return LevelManager::currentHousePosition != at; }, 15);
            return moved ? Outcome::Acted : Outcome::Waiting;
        }
        engine::GameObject* entrance = want == HousePosition::BedRoom
                                           ? BedRoomEntrance(lm->bedRoomObj.Get())
                                           : LivingRoomEntrance(lm->livingRoomObj.Get());
        if (WalkTowards(host, mc, entrance)) return Outcome::Acted;
        if (!TapCollider(host, entrance)) {
            c.failure = want == HousePosition::BedRoom ? "no bedside table to tap" : "no TV to tap";
            return Outcome::Waiting;
        }
        bool started = host.StepUntil(
            [&] {
                LevelManager* now = LevelManager::Existing();
                return now && now->isGameplaying;
            },
            2);
        return started ? Outcome::Acted : Outcome::Waiting;
    }
};
WH_AUTOPLAY_PLAYER(HousePlayer, order::House);

}  // namespace
}  // namespace app::autoplay
