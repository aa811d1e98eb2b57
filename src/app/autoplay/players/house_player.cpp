// The free house: walk to the room whose entrance starts the wanted series, then tap it. A door
// or entrance off screen is walked towards first, with a tap on the floor on its side.
#include "app/autoplay/player.h"
#include "app/autoplay/players/house_floor.h"
#include "app/autoplay/screen.h"
#include "house/house_types.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/room_access.h"
#include "house/rooms/bed_room_controller.h"
#include "house/rooms/garden_controller.h"
#include "house/rooms/living_room_controller.h"

namespace app::autoplay {
namespace {

class HousePlayer : public Player {
    // None when `target` is in sight (or not shown at all); otherwise a walk on the floor
    // towards it, which the camera follows.
    static Outcome ComeInSight(Context& c, LevelManager& lm, engine::GameObject* target) {
        if (!Shown(target) || OnScreenPointOf(target)) return Outcome::None;
        engine::Collider2D* floor = FloorOf(lm);
        auto at = floor ? BareFloor(*floor, target->transform()->position().x) : std::nullopt;
        if (!at) {
            c.failure = "the way to " + target->name + " is off screen and no floor to walk on";
            return Outcome::Waiting;
        }
        c.host.Tap(floor->gameObject(), *at);
        MCController* mc = lm.mcController.Get();
        c.host.StepUntil([&] { return !mc || !mc->walking; }, 15);
        return Outcome::Acted;
    }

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
            if (Outcome o = ComeInSight(c, *lm, door); o != Outcome::None) return o;
            auto doorPoint = OnScreenPointOf(door);
            if (!doorPoint) return Outcome::Waiting;
            host.Tap(door, *doorPoint);
            // A walk through a door counts once it has brought the MC somewhere else.
            bool moved =
                host.StepUntil([&] { return LevelManager::currentHousePosition != at; }, 15);
            return moved ? Outcome::Acted : Outcome::Waiting;
        }
        engine::GameObject* entrance = want == HousePosition::BedRoom
                                           ? BedRoomEntrance(lm->bedRoomObj.Get())
                                           : LivingRoomEntrance(lm->livingRoomObj.Get());
        if (Outcome o = ComeInSight(c, *lm, entrance); o != Outcome::None) return o;
        auto entrancePoint = OnScreenPointOf(entrance);
        if (entrancePoint) host.Tap(entrance, *entrancePoint);
        if (!entrancePoint) {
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
