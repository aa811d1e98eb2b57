/*
 * Tests how the process-wide settings take a value from a settings file or an environment variable
 * laid over the shipped ones, and what comes back when that value is bad. The first two tests
 * build an Over for each case, read the setting while it lives, and let its destructor put the
 * shipped state back. The last test loads a file of its own and does that clean-up by hand.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/application.h"
#include "support/temp_data_dir.h"
#include "support/test_world.h"

using testing_support::LogCapture;

namespace {

// The shipped settings with one value put over them, by a settings file or the environment.
struct Over {
    // env is filled in for the file case too, because the destructor unsets that variable either
    // way. The environment value is set after the shipped file has loaded and nothing is loaded
    // after it, so the getters have to see it without a reload.
    Over(const char* key, const char* value, bool fromEnvironment) : env(engine::Settings::EnvironmentName(key)) {
        engine::Settings::Clear();
        engine::Settings::LoadFile(engine::Settings::DefaultFile());
        if (fromEnvironment) {
            ::setenv(env.c_str(), value, 1);
        } else {
            file = std::filesystem::temp_directory_path() / "wh_settings_over.json";
            // The value is pasted in raw, so a string must bring its own JSON quotes. The unnamed
            // stream closes at the end of this statement, which puts the text on disk before
            // LoadFile reads it.
            std::ofstream(file) << "{\"" << key << "\": " << value << "}";
            engine::Settings::LoadFile(file);
        }
    }
    ~Over() {
        ::unsetenv(env.c_str());
        if (!file.empty()) std::filesystem::remove(file);
        engine::Settings::Clear();
        engine::Settings::LoadFile(engine::Settings::DefaultFile());
    }
    std::string env;
    std::filesystem::path file;
};

}  // namespace

// Every checked setting, from a file and from the environment: a good value is taken, a bad
// one is named in a warning and the shipped value (or the default) is used.
TEST(Settings, ValuesOfTheWrongKindOrOutOfRangeAreNamedAndPassedOver) {
    struct Case {
        const char* key;
        const char* value;  // as JSON in the file; its text in the environment
        double expected;
        bool warns;
    };
    // The numbers after the key are the fallback, the lowest and the highest value allowed:
    // httpTimeoutSeconds takes 1 to 600, so "0" yields 5.
    auto read = [](const std::string& key) -> double {
        if (key == "httpTimeoutSeconds") return engine::Settings::GetInt(key, 5, 1, 600);
        if (key == "adsTestMode") return engine::Settings::GetInt(key, 0, 0, 1);
        if (key == "adNetworkFillRate") return engine::Settings::GetNumber(key, 1, 0, 1);
        return engine::Settings::GetNumber(key, 5, 0.5, 120);  // adNetworkCountdownSeconds
    };
    const Case cases[] = {
        {"adNetworkFillRate", "0.25", 0.25, false},
        {"adNetworkFillRate", "\"lots\"", 1.0, true},
        {"adNetworkFillRate", "1.5", 1.0, true},
        {"adNetworkCountdownSeconds", "3", 3, false},
        {"adNetworkCountdownSeconds", "-5", 5, true},
        {"adNetworkCountdownSeconds", "\"nan\"", 5, true},
        {"httpTimeoutSeconds", "10", 10, false},
        {"httpTimeoutSeconds", "2.5", 5, true},
        {"httpTimeoutSeconds", "0", 5, true},
        {"adsTestMode", "true", 1, false},
        {"adsTestMode", "7", 0, true},
    };
    for (bool fromEnvironment : {false, true})
        for (const Case& c : cases) {
            std::string value = c.value;
            // The environment holds bare text, so the JSON quotes come off: "lots" in quotes is 6
            // characters and 4 are kept.
            if (fromEnvironment && value.front() == '"') value = value.substr(1, value.size() - 2);
            SCOPED_TRACE(std::string(c.key) + " = " + value +
                         (fromEnvironment ? " (environment)" : " (file)"));
            Over over(c.key, value.c_str(), fromEnvironment);
            // Capture starts after the value is in place, so the warning must come from the read
            // and not from loading.
            LogCapture log;
            EXPECT_DOUBLE_EQ(read(c.key), c.expected);
            EXPECT_EQ(log.Contains(std::string(c.key) + " = \""), c.warns);
            if (c.warns) EXPECT_TRUE(log.Contains(value)) << "the warning names the value";
            // This second read of the same bad value must not raise the count of warnings above 1.
            read(c.key);
            int warnings = 0;
            for (auto& line : log.lines) warnings += line.level == engine::LogLevel::Warning;
            EXPECT_EQ(warnings, c.warns ? 1 : 0) << "said once";
        }
}

TEST(Settings, AVersionThatIsNotOneFallsBackToTheShippedOne) {
    struct Case {
        const char* value;
        const char* expected;
    };
    const Case cases[] = {{"1.8.0", "1.8.0"}, {"abc", "1.7.1"}, {"1..7", "1.7.1"}, {"", "1.7.1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Over over("appVersion", c.value, true);
        EXPECT_EQ(engine::Application::version(), c.expected);
    }
}

TEST(Settings, ASettingsFileWithAByteOrderMarkAndCrLfReads) {
    auto file = std::filesystem::temp_directory_path() / "wh_settings_bom.json";
    std::ofstream(file) << "\xEF\xBB\xBF{\r\n  \"adNetworkFillRate\": 0.5\r\n}\r\n";
    engine::Settings::Clear();
    EXPECT_TRUE(engine::Settings::LoadFile(file));
    // Clear dropped the shipped values and the fallback is 1, so 0.5 shows that the file itself
    // was read.
    EXPECT_DOUBLE_EQ(engine::Settings::GetNumber("adNetworkFillRate", 1, 0, 1), 0.5);
    std::filesystem::remove(file);
    engine::Settings::Clear();
    engine::Settings::LoadFile(engine::Settings::DefaultFile());
}
