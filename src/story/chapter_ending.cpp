#include "story/chapter_ending.h"

#include <memory>

#include "core/extensions.h"
#include "house/mc_controller.h"
#include "story/chapter_steps.h"
#include "story/level_base.h"

namespace chapter {

namespace {

using Lines = std::shared_ptr<const std::vector<std::string_view>>;

void SayFrom(engine::Ref<LevelBase> level, Lines lines, size_t i, std::function<void()> done) {
    if (i >= lines->size()) {
        if (done) done();
        return;
    }
    Bubble(BubbleType::MCBubble, (*lines)[i], [level, lines, i, done] {
        if (level) SayFrom(level, lines, i + 1, done);
    });
}

}  // namespace

void Dance(LevelBase& level, const std::function<void()>& roomCall, std::function<void()> then) {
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

void SayInTurn(LevelBase& level, std::vector<std::string_view> lines, std::function<void()> done) {
    SayFrom(&level, std::make_shared<const std::vector<std::string_view>>(std::move(lines)), 0,
            std::move(done));
}

void Celebrate(LevelBase& level, const std::function<void()>& roomCall,
               std::vector<std::string_view> closingLines, ItemType item,
               std::function<void()> finish) {
    engine::Ref<LevelBase> self = &level;
    Dance(level, roomCall,
          [self, lines = std::move(closingLines), item, finish = std::move(finish)]() mutable {
              SayInTurn(*self, std::move(lines), [self, item, finish] {
                  if (!self) return;
                  Extensions::StartDelayMethod(self.Get(), CHOICE_DELAY, [self, item, finish] {
                      if (self) self->OfferDecorChoice(item, finish);
                  });
              });
          });
}

}  // namespace chapter
