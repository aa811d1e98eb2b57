// Where the program finds its shipped data, for each layout it may be run from.
#include "platform/data_root.h"

#include "app/game_session.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

// Builds make-believe install layouts in a randomly named temporary folder, a new one for each
// test.
class DataRootLayouts : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        top_ = fs::temp_directory_path() / ("wh_data_root_" + std::to_string(rd()));
        fs::create_directories(top_);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form does not throw, so a folder that cannot be removed does not fail the
        // test.
        fs::remove_all(top_, ec);
    }
    // Makes a folder count as a data root by giving it assets/Scenes, and returns the folder that
    // holds assets, not assets itself.
    fs::path Data(const fs::path& relative) {
        fs::create_directories(top_ / relative / "assets" / "Scenes");
        return top_ / relative;
    }
    // Makes a folder with no assets in it. One that already exists is left as it is, which lets
    // "game" be both program and data folder.
    fs::path Folder(const fs::path& relative) {
        fs::create_directories(top_ / relative);
        return top_ / relative;
    }
    fs::path top_;
};

TEST_F(DataRootLayouts, EachLayoutFindsItsOwnData) {
    struct Case {
        const char* layout;
        const char* program;  // the program's folder
        const char* data;     // where the data is
    };
    const Case cases[] = {
        {"installed", "prefix/bin", "prefix/share/whiskerhouse"},
        {"unpacked beside the program", "game", "game"},
        {"build tree", "src/build/default", "src"},
        {"one level up", "src/out", "src"},
    };
    // The cases share one temporary tree, so the last two both use src. They differ in how far up
    // the data lies: two levels from src/build/default, one from src/out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        fs::path data = Data(c.data);
        fs::path program = Folder(c.program);
        EXPECT_EQ(engine::DataRoot::Locate(program), data);
        // SDL hands the folder over with a trailing separator.
        EXPECT_EQ(engine::DataRoot::Locate(program.string() + "/"), data);
    }
}

TEST_F(DataRootLayouts, AnInstallWinsOverAFolderFurtherUp) {
    Data("prefix");  // a source tree two levels up must not shadow the installed data
    fs::path installed = Data("prefix/share/whiskerhouse");
    EXPECT_EQ(engine::DataRoot::Locate(Folder("prefix/bin")), installed);
}

TEST_F(DataRootLayouts, TheOverrideIsTakenAsGivenAndAMissingDataRootFallsBackToTheProgram) {
    fs::path other = Data("elsewhere");
    fs::path program = Folder("prefix/bin");
    EXPECT_EQ(engine::DataRoot::Locate(program, other), other);
    // The program folder has no assets, and "elsewhere" is not above it, so without the override
    // the search ends with the program folder itself.
    EXPECT_FALSE(engine::DataRoot::Holds(program));
    EXPECT_EQ(engine::DataRoot::Locate(program), program);
}

TEST(DataRootFiles, ThePlayersSettingsFollowTheXdgConfigFolder) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied before the first setenv, which may invalidate the pointer from getenv. Afterwards the
    // pointer only tells whether the variable was set at all, so that unset and empty are restored
    // differently.
    std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/wh-config", 1);
    EXPECT_EQ(engine::DataRoot::UserSettingsFile(), fs::path("/tmp/wh-config/whiskerhouse/settings.json"));
    ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);  // the XDG rules say so
    EXPECT_EQ(engine::DataRoot::UserSettingsFile().filename(), "settings.json");
    // Only the tail of the path is checked, because the home folder differs between machines.
    EXPECT_NE(engine::DataRoot::UserSettingsFile().string().find(".config/whiskerhouse"), std::string::npos);
    if (oldXdg) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(DataRootLayouts, ThePlayersOwnSettingsSitBetweenTheShippedOnesAndASettingsFile) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    std::string saved = oldXdg ? oldXdg : "";
    fs::path config = Folder("config/whiskerhouse");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // settings are read.
    std::ofstream(config / "settings.json") << R"({"appVersion": "9.0.0", "packageName": "own.package"})";
    std::ofstream(top_ / "extra.json") << R"({"packageName": "extra.package"})";
    ::setenv("XDG_CONFIG_HOME", (top_ / "config").c_str(), 1);

    app::Options options;
    app::ApplyEnvironment(options);
    EXPECT_EQ(engine::Settings::GetString("appVersion"), "9.0.0");  // over the shipped 1.7.1
    // The extra file names only packageName, so it must replace that value and leave appVersion
    // from the player's own file.
    options.settingsFile = (top_ / "extra.json").string();
    app::ApplyEnvironment(options);
    EXPECT_EQ(engine::Settings::GetString("appVersion"), "9.0.0");
    EXPECT_EQ(engine::Settings::GetString("packageName"), "extra.package");

    if (oldXdg) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    // Settings outlive the test, so they are loaded again with default options. This has to follow
    // the restoring of the variable, or the player's file in the temporary folder would be read
    // once more.
    app::ApplyEnvironment({});
    EXPECT_EQ(engine::Settings::GetString("appVersion"), "1.7.1");
}

}  // namespace
