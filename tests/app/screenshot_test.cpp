/*
 * Takes the picture output of the headless run from the command line to the file. The parser is
 * tried on good and bad argument lists, then RunHeadless draws the fixture scene to a PNG that is
 * loaded back and measured. The same options next build a host in the test itself, whose Text
 * components are laid out one by one to look for missing glyphs. The last test takes the failing
 * path, where the run returns 1.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/command_line.h"
#include "app/headless_host.h"
#include "platform/screenshot.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace {
std::filesystem::path TempPng(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("wh_shot_") + name + ".png");
}

void Collect(engine::GameObject* o, std::vector<engine::Text*>& out) {
    for (auto* t : o->GetComponentsInChildren<engine::Text>(true)) out.push_back(t);
}
}  // namespace

TEST(CommandLine, ScreenshotAndSizeOptions) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        int w, h;
    };
    // Without --size the picture is 720x1280; a size needs both numbers, and zero or 99999 as a
    // side is refused.
    const Case cases[] = {
        {{"wh", "--headless", "--screenshot", "a.png"}, true, 720, 1280},
        {{"wh", "--size", "360x640", "--screenshot", "a.png"}, true, 360, 640},
        {{"wh", "--size", "360"}, false, 0, 0},
        {{"wh", "--size", "0x640"}, false, 0, 0},
        {{"wh", "--size", "99999x10"}, false, 0, 0},
        {{"wh", "--screenshot"}, false, 0, 0},
    };
    for (const Case& c : cases) {
        app::Options o;
        std::string error;
        std::vector<char*> argv;
        for (auto* a : c.args) argv.push_back(const_cast<char*>(a));
        bool ok = app::ParseCommandLine(int(argv.size()), argv.data(), o, error);
        EXPECT_EQ(ok, c.ok) << c.args.back() << ": " << error;
        // The zero sizes of the rejected rows are not compared.
        if (!ok || !c.ok) continue;
        EXPECT_EQ(o.width, c.w);
        EXPECT_EQ(o.height, c.h);
        EXPECT_EQ(o.screenshot, "a.png");
    }
}

TEST(HeadlessScreenshot, WritesTheFixtureFrameAtTheAskedSizeWithEveryTextDrawable) {
    auto file = TempPng("fixture");
    // A picture left by an earlier run would let IMG_Load succeed even if nothing was written now.
    std::filesystem::remove(file);
    app::Options o;
    o.headless = true;
    o.scene = "FixtureWidgets";
    o.seconds = 0.5;
    o.screenshot = file.string();
    o.width = 540;
    o.height = 960;
    ASSERT_EQ(app::RunHeadless(o), 0);
    SDL_Surface* png = IMG_Load(file.string().c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    SDL_FreeSurface(png);
    std::filesystem::remove(file);

    // Every text of the fixture, in every language, has a glyph for each character.
    app::HeadlessHost host(o);
    std::vector<engine::Text*> texts;
    for (auto& root : engine::World::Current().activeScene()->roots()) Collect(root.get(), texts);
    ASSERT_GE(texts.size(), 12u);
    int languages = 0;
    for (auto* t : texts) {
        engine::TextStyle style;
        style.language = t->language;
        // The bool adds 0 or 1, so only texts that name a language count towards the 12.
        languages += !t->language.empty();
        auto layout = engine::LayoutText(t->text, style);
        EXPECT_EQ(layout.missingGlyphs, 0) << t->gameObject()->name << ": " << t->text;
    }
    EXPECT_EQ(languages, 12);
}

TEST(HeadlessScreenshot, AnUnwritablePathFailsTheRun) {
    app::Options o;
    o.headless = true;
    o.scene = "FixtureWidgets";
    o.seconds = 0;
    o.screenshot = "/nonexistent-folder/shot.png";
    EXPECT_EQ(app::RunHeadless(o), 1);
}
