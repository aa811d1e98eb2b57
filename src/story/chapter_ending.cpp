#include "story/chapter_ending.h"

#include <memory>

#include "core/extensions.h"
#include "house/mc_controller.h"
#include "story/chapter_steps.h"
#include "story/level_base.h"

namespace chapter {

namespace {

using Lines = std::shared_ptr<const std::vector<Line>>;

void SayFrom(engine::Ref<LevelBase> level, Lines lines, size_t i, std::function<void()> done) {
    if (i >= lines->size()) {
        if (done) done();
        return;
    }
    const Line& line = (*lines)[i];
    Bubble(line.type, line.text, [level, lines, i, done] {
        if (level) SayFrom(level, lines, i + 1, done);
    });
}

// `then` after the pause, unless the chapter is gone by then.
void Pause(engine::Ref<LevelBase> level, std::function<void()> then) {
    if (!level) return;
    Extensions::StartDelayMethod(level.Get(), CHOICE_DELAY, [level, then = std::move(then)] {
        if (level && then) then();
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

void SayInTurn(LevelBase& level, std::vector<Line> lines, std::function<void()> done) {
    SayFrom(&level, std::make_shared<const std::vector<Line>>(std::move(lines)), 0,
            std::move(done));
}

void Celebrate(LevelBase& level, const std::function<void()>& roomCall,
               std::vector<Line> closingLines, ItemType item, std::function<void()> finish,
               Choice order, Interlude afterLines) {
    engine::Ref<LevelBase> self = &level;
    auto lines = std::make_shared<const std::vector<Line>>(std::move(closingLines));
    Dance(level, roomCall, [self, lines, item, finish = std::move(finish), order, afterLines] {
        auto say = [self, lines, afterLines](std::function<void()> done) {
            if (!afterLines) {
                SayFrom(self, lines, 0, std::move(done));
                return;
            }
            SayFrom(self, lines, 0, [self, afterLines, done] {
                if (self) afterLines(done);
            });
        };
        auto choose = [self, item](std::function<void()> picked) {
            if (self) self->OfferDecorChoice(item, std::move(picked));
        };
        switch (order) {
            case Choice::AfterPause:
                say([self, choose, finish] { Pause(self, [choose, finish] { choose(finish); }); });
                break;
            case Choice::BeforePause:
                say([self, choose, finish] { choose([self, finish] { Pause(self, finish); }); });
                break;
            case Choice::BeforeLines:
                choose([self, say, finish] { say([self, finish] { Pause(self, finish); }); });
                break;
        }
    });
}

}  // namespace chapter
