// The rooms' add buttons: a playable chapter that offers a piece of décor shows its add button;
// the bot taps whichever one is shown, in the garden, the living room or the bedroom.
#include <vector>

#include "app/autoplay/player.h"
#include "app/autoplay/screen.h"
#include "house/level_manager.h"
#include "house/rooms/bed_room_controller.h"
#include "house/rooms/garden_controller.h"
#include "house/rooms/living_room_controller.h"
#include "story/level_base.h"

namespace app::autoplay {
namespace {

// Gathers the button fields of the active room controllers: garden first, then living room, then
// bedroom. Nothing is filtered here, so the list also holds buttons that are not on show, and Play
// has to test each entry before using it.
std::vector<engine::GameObject*> AddButtons(HeadlessHost& host) {
    std::vector<engine::GameObject*> all;
    for (GardenController* g : FindAllActive<GardenController>(host))
        for (auto* b :
             {&g->addSwingButton, &g->addSwimmingPoolButton, &g->addLampButton, &g->addPotButton})
            all.push_back(b->Get());
    for (LivingRoomController* l : FindAllActive<LivingRoomController>(host))
        for (auto* b :
             {&l->addTVButton, &l->addSofaButton, &l->addTableButton, &l->addCabinetButton,
              &l->addCarpetButton, &l->addCatFoodButton, &l->addAquariumButton, &l->addCatSitButon,
              &l->addPotButton, &l->addWallButton, &l->addFloorButton})
            all.push_back(b->Get());
    for (BedRoomController* r : FindAllActive<BedRoomController>(host))
        for (auto* b :
             {&r->addBedButton, &r->addBedTableButton, &r->bedCurtainButton, &r->addCabinetButton})
            all.push_back(b->Get());
    return all;
}

// Works only while a level is running and its chapter is playable, and keeps no state: the buttons
// are gathered afresh on each call.
class RoomAddPlayer : public Player {
public:
    Outcome Play(Context& c) override {
        LevelManager* lm = LevelManager::Existing();
        if (!lm || !lm->isGameplaying) return Outcome::None;
        LevelBase* level = FindActive<LevelBase>(c.host);
        if (!level || !level->isPlayable) return Outcome::None;
        // The first shown button in the list's order is the one tapped, and the loop returns after
        // it, so one call answers at most one button.
        for (engine::GameObject* button : AddButtons(c.host)) {
            if (!Shown(button)) continue;
            // Held through a Ref because the frames stepped below run game code, and the wait has
            // to look the button up again on each check.
            engine::Ref<engine::GameObject> tapped = button;
            // A shown button that cannot be tapped ends the call with a failure; the later ones
            // are not tried.
            if (!TapCollider(c.host, button)) {
                c.failure = "an add button without a collider to tap: " + button->name;
                return Outcome::Waiting;
            }
            // The chapter hides the button it answers.
            c.host.StepUntil([&] { return !Shown(tapped.Get()); }, 1);
            return Outcome::Acted;
        }
        // Without a shown button the answer is None rather than Waiting, as there is nothing here
        // to wait for.
        return Outcome::None;
    }
};
WH_AUTOPLAY_PLAYER(RoomAddPlayer, order::Chapters + 20);

}  // namespace
}  // namespace app::autoplay
