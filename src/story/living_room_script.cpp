/*
 * Supplies the living-room chapters with shared script steps as free functions that take the level
 * and keep no state of their own. A chapter stages the room, lets the MC think, offers an item,
 * tests for the tap, starts the mini-game and finally celebrates. Anything that waits is passed on
 * as a callback, and the celebration checks at each stage that the level still exists. A missing
 * MC is skipped, so the script goes on without it.
 */
#include "story/living_room_script.h"

#include <memory>
#include <string>

#include "core/extensions.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/line_renderer.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/sprite.h"
#include "story/chapter_helpers.h"
#include "story/init_gameplay.h"
#include "story/level_base.h"

namespace living_room_script {

namespace {

using Lines = std::shared_ptr<const std::vector<std::string_view>>;

// Shows lines[i..] one after the other, each once the one before is closed.
void BubblesFrom(engine::Ref<LevelBase> level, Lines lines, size_t i, std::function<void()> done) {
    // Also the path for an empty list, where done runs at once. With two lines the calls go i = 0,
    // 1, 2, and the third one ends the chain.
    if (i >= lines->size()) {
        if (done) done();
        return;
    }
    chapter::Bubble(BubbleType::MCBubble, (*lines)[i], [level, lines, i, done] {
        // A chapter gone while its bubble was open must not go on.
        if (level) BubblesFrom(level, lines, i + 1, done);
    });
}

}  // namespace

void Stage(LevelBase& level, engine::Vector3 mcPos) {
    LevelManager* lm = LevelManager::Existing();
    if (lm) lm->ShowRoom(HousePosition::LivingRoom);
    if (MCController* mc = level.mcController.Get()) {
        mc->gameObject()->SetActive(true);
        // The reset comes before PlaceAt, so the position and facing given here are the last ones
        // set.
        mc->ResetDefault();
        mc->PlaceAt(mcPos, {0, 0, 0});
    }
    // Camera::main stands in only when there is no level manager; a manager without a camera
    // leaves the view where it is.
    engine::Camera* cam = lm ? lm->camera.Get() : engine::Camera::main();
    if (!cam) return;
    engine::Vector3 at = cam->transform()->position();
    cam->transform()->SetPosition({mcPos.x + CAMERA_LEAD, at.y, at.z});
}

void ThinkThen(LevelBase& level, std::function<void()> then) {
    if (MCController* mc = level.mcController.Get()) {
        mc->setShooesSkin(MCController::SHOES_WALK);
        mc->PlayAnimation("Thinking", true);
    }
    // The wait is started even without an MC, so `then` does not depend on the animation.
    Extensions::StartDelayMethod(&level, THINK_SECONDS, std::move(then));
}

void Idle(LevelBase& level) {
    if (MCController* mc = level.mcController.Get()) mc->PlayAnimation("Idle", true);
}

void ShowMC(LevelBase& level, bool shown) {
    if (MCController* mc = level.mcController.Get()) mc->gameObject()->SetActive(shown);
}

// Call it once per built board, as each call adds the lift again. A tile at order 3 goes to 24,
// above the hint hand; orders up to 18 end at 39 at most and stay under the bubbles.
void LiftAboveRoom(engine::GameObject* board) {
    if (!board) return;
    // The true argument takes in inactive children, so pieces that are revealed later are lifted
    // as well.
    for (auto* sprite : board->GetComponentsInChildren<engine::SpriteRenderer>(true))
        sprite->sortingOrder += BOARD_LIFT;
    for (auto* line : board->GetComponentsInChildren<engine::LineRenderer>(true))
        line->sortingOrder += BOARD_LIFT;
}

void ShowAddButton(engine::GameObject* button) {
    if (!button) {
        engine::Debug::LogWarning("living room: the offered item has no add button");
        return;
    }
    button->SetActive(true);
}

bool ReleasedOn(const engine::GameObject* target) {
    // The cheap tests come first, so the ray is cast only on the frame of a release.
    if (!target || !target->activeInHierarchy() || !engine::Input::GetMouseButtonUp(0))
        return false;
    engine::Vector2 screen = engine::Input::mousePosition();
    engine::Camera* camera = engine::Camera::main();
    engine::Vector3 world = camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0})
                                   : engine::Camera::ScreenToWorldOnPlane(screen);
    engine::GameObject* hit =
        engine::Physics2D::Raycast({world.x, world.y}, {0, 0}, 0).gameObject();
    // Climbs from the hit object to the root, so a collider on a nested child counts for the
    // target. One hit is examined: if the ray reports an unrelated object, the answer is false.
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == target) return true;
    return false;
}

bool StartMiniGame(const char* chapter, engine::GameObject* step, std::function<void()> win,
                   std::function<void()> lose) {
    InitGameplay* host = step ? step->GetComponent<InitGameplay>() : nullptr;
    if (!host) {
        engine::Debug::LogError(std::string(chapter) + ": the mini-game step has no host");
        return false;
    }
    // The callbacks go in before Init builds the game, and the host keeps them for a retry. On
    // failure neither callback will run, so the caller has to act on the false result.
    host->SetCallback(std::move(win), std::move(lose));
    host->Init();
    return true;
}

void Celebrate(LevelBase& level, std::function<void()> roomSelecting,
               std::vector<std::string_view> closingLines, ItemType item,
               std::function<void()> finish) {
    if (MCController* mc = level.mcController.Get()) {
        mc->setEmotionSkin("Emotions/Smile");
        mc->PlayAnimation("Happy Dance", false);
    }
    // Called at once, so the room changes while the MC is still dancing.
    if (roomSelecting) roomSelecting();
    engine::Ref<LevelBase> self = &level;
    // The vector is shared by the chain of bubble callbacks, but its entries are only views: the
    // text itself must live until the last bubble has opened, as string constants do.
    auto lines = std::make_shared<const std::vector<std::string_view>>(std::move(closingLines));
    // With no closing lines the choice opens about 1.33 seconds after the start: 0.833 for the
    // dance and 0.5 for the pause. With bubbles, that pause starts when the last one is closed.
    Extensions::StartDelayMethod(&level, DANCE_SECONDS, [self, lines, item, finish] {
        if (!self) return;
        Idle(*self);
        BubblesFrom(self, lines, 0, [self, item, finish] {
            if (!self) return;
            Extensions::StartDelayMethod(self.Get(), CHOICE_DELAY, [self, item, finish] {
                if (self) self->OfferDecorChoice(item, finish);
            });
        });
    });
}

}  // namespace living_room_script
