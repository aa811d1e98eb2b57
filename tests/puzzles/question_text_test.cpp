// A question's hidden words stay hidden when drawn, in Thai too, where zero-width spaces mark
// the word bounds the layout breaks at but draws nothing for.
#include "puzzles/question_text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/screenshot.h"
#include "platform/ui.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

namespace {

// Dark pixels of `marked` drawn in black in a 600 x 150 question box at the screen's middle.
int InkOf(const std::string& marked) {
    // Each call builds its own world, so the three counts of a case share nothing. Locals are
    // destroyed in reverse order: the world goes before the assets.
    testing_support::TempAssets assets;
    testing_support::TestWorld tw;
    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    auto* go = engine::GameObject::Create("Question", canvas->transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->sizeDelta = {600, 150};
    auto* question = go->AddComponent<QuestionText>();
    question->text = marked;
    question->fontSize = 40;
    question->color = {0, 0, 0, 1};
    tw.Step();
    SDL_Surface* s = engine::Screenshot::RenderToSurface(tw.world, 720, 1280);
    EXPECT_NE(s, nullptr);
    // EXPECT_NE does not stop the function. Returning -1 rather than 0 keeps a failed render from
    // passing as a text with no ink.
    if (!s) return -1;
    int ink = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // pitch counts bytes, so the row offset is added before the cast to 32-bit pixels.
            Uint32 v = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
            Uint8 r, g, b;
            SDL_GetRGB(v, s->format, &r, &g, &b);
            // Adds 1 for a dark pixel. Red alone is tested, so a blended edge pixel with red at
            // 100 or more is not counted.
            ink += r < 100;
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return ink;
}

TEST(QuestionTextDraw, HiddenWordsDrawNoInkInEveryScript) {
    struct Case {
        const char* shown;
        const char* halfHidden;
        const char* allHidden;
    };
    for (const Case& c : {
             Case{"the cat sleeps on the sofa",
                  "the cat <color=#ff000000>sleeps on</color> the sofa",
                  "<color=#ff000000>the cat sleeps on the sofa</color>"},
             Case{"แมว\u200bชอบ\u200bนอน\u200bบน\u200bโซฟา",
                  "แมว\u200bชอบ <color=#ff000000>นอน\u200bบน</color> โซฟา",
                  "<color=#ff000000>แมว\u200bชอบ\u200bนอน\u200bบน\u200bโซฟา</color>"},
         }) {
        SCOPED_TRACE(c.shown);
        int shown = InkOf(c.shown), half = InkOf(c.halfHidden), none = InkOf(c.allHidden);
        // These lower bounds give the zero below its meaning: a box that drew nothing at all would
        // fail here.
        EXPECT_GT(shown, 200);
        EXPECT_GT(half, 50);
        // Integer arithmetic: with 1000 pixels shown, the half-hidden text must stay under 750.
        EXPECT_LT(half, shown * 3 / 4);
        EXPECT_EQ(none, 0);
    }
}

}  // namespace
