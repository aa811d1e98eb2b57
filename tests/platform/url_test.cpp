/*
 * Runs a table of addresses through the URL check and the opener, which must agree on each one.
 * Opened addresses are kept in a list shared by the whole program, so it is cleared before the
 * run.
 */
#include "platform/url.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

TEST(OpenUrl, WebMailAndStoreAddressesOnly) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"market://details?id=com.whiskerhouse.game", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"mailto:hello@example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},  // would read as an option to the system's opener
        {"https://", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"", false},
    };
    engine::Url::ClearOpened();
    testing_support::LogCapture log;
    int allowed = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Url::IsAllowed(c.url), c.allowed) << c.url;
        EXPECT_EQ(engine::Url::Open(c.url), c.allowed) << c.url;
        allowed += c.allowed;
    }
    // Headless: recorded, not opened.
    ASSERT_EQ(int(engine::Url::Opened().size()), allowed);
    EXPECT_EQ(engine::Url::Opened()[0], "https://example.com/privacy");
    // Five of the twelve addresses pass, so seven errors are expected: a refusal is logged once,
    // although the address goes through both IsAllowed and Open.
    EXPECT_EQ(log.Errors(), int(std::size(cases)) - allowed);
    EXPECT_FALSE(log.Contains("passwd")) << "a refused address is not echoed into the log";
}
