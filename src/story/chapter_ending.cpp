/*
 * Runs a chapter's ending as a chain of callbacks: the dance, then the lines, the décor choice and
 * a pause in the order asked for. Each step receives the rest of the chain as its callback, so the
 * ending advances only when the current step reports back. The chain holds the chapter by a Ref
 * and tests it before speaking, offering or pausing, so a chapter destroyed midway ends it
 * quietly.
 */
#include "story/chapter_ending.h"

#include <memory>

#include "core/extensions.h"
#include "house/mc_controller.h"
#include "story/chapter_steps.h"
#include "story/level_base.h"

namespace chapter {

namespace {

// `then` after the pause, unless the chapter is gone by then.
void Pause(engine::Ref<LevelBase> level, std::function<void()> then) {
    if (!level) return;
    Extensions::StartDelayMethod(level.Get(), CHOICE_DELAY, [level, then = std::move(then)] {
        if (level && then) then();
    });
}

}  // namespace

void Dance(LevelBase& level, const std::function<void()>& roomCall, std::function<void()> then) {
    // Without an MC the delay below still runs, so `then` comes at the same time.
    if (MCController* mc = level.mcController.Get()) {
        mc->setEmotionSkin("Emotions/Smile");
        mc->PlayAnimation("Happy Dance", false);
    }
    if (roomCall) roomCall();
    engine::Ref<LevelBase> self = &level;
    Extensions::StartDelayMethod(&level, DANCE_SECONDS, [self, then = std::move(then)] {
        if (!self) return;
        Idle(*self);
        if (then) then();
    });
}

void Celebrate(LevelBase& level, const std::function<void()>& roomCall,
               std::vector<Line> closingLines, ItemType item, std::function<void()> finish,
               Choice order, Interlude afterLines) {
    // Comes before the dance in every order, so the item is prepared well ahead of
    // OfferDecorChoice.
    level.PrepareDecorChoice(item);
    engine::Ref<LevelBase> self = &level;
    Dance(level, roomCall,
          [self, lines = std::move(closingLines), item, finish = std::move(finish), order,
           afterLines] {
              auto say = [self, lines, afterLines](std::function<void()> done) {
                  if (!self) return;
                  if (!afterLines) {
                      SayInTurn(*self, lines, std::move(done));
                      return;
                  }
                  // The interlude owns the rest of the ending from here: nothing follows until it
                  // calls `done`.
                  SayInTurn(*self, lines, [self, afterLines, done] {
                      if (self) afterLines(done);
                  });
              };
              auto choose = [self, item](std::function<void()> picked) {
                  if (self) self->OfferDecorChoice(item, std::move(picked));
              };
              // With AfterPause and no closing lines, the choice is offered 0.833 + 0.5 = 1.333
              // seconds after the dance begins.
              switch (order) {
                  case Choice::AfterPause:
                      say([self, choose, finish] {
                          Pause(self, [choose, finish] { choose(finish); });
                      });
                      break;
                  case Choice::BeforePause:
                      say([self, choose, finish] {
                          choose([self, finish] { Pause(self, finish); });
                      });
                      break;
                  case Choice::BeforeLines:
                      choose([self, say, finish] { say([self, finish] { Pause(self, finish); }); });
                      break;
              }
          });
}

}  // namespace chapter
