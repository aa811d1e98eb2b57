// The browser page's address: which queries start the bot, and which are refused.
#include <gtest/gtest.h>

#include "app/page_query.h"

namespace {

// One address and its outcome. The first goal of the list goes to until and the others, in order,
// to then: "story:21,vl:2,mm:3" gives "story:21" and {"vl:2", "mm:3"}.
struct Case {
    const char* query;
    bool ok;
    bool autoplay;
    const char* until;
    std::vector<std::string> then;
};

TEST(PageQuery, ReadsTheBotsGoalsAndRefusesBadOnes) {
    // Without the autoplay key an address is accepted and starts nothing, but the key with no
    // value is refused. Other keys are passed over, and %3A is read as a colon.
    const Case cases[] = {
        {"", true, false, "", {}},
        {"?", true, false, "", {}},
        {"?autoplay=story:3", true, true, "story:3", {}},
        {"autoplay=story:3", true, true, "story:3", {}},
        {"?lang=fr&autoplay=story%3A5&x", true, true, "story:5", {}},
        {"?autoplay=story:21,vl:2,mm:3", true, true, "story:21", {"vl:2", "mm:3"}},
        {"?autoplay=story:0", false, false, "", {}},
        {"?autoplay=story:3,", false, false, "", {}},
        {"?autoplay=../../etc", false, false, "", {}},
        {"?autoplay=", false, false, "", {}},
        {"?autoplay", false, false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // New for each case, so a refusal must leave the defaults: "story:3," sets no goal
        // although its first one is well formed.
        app::Options options;
        std::string error;
        EXPECT_EQ(app::ApplyPageQuery(c.query, options, error), c.ok);
        EXPECT_EQ(error.empty(), c.ok);
        EXPECT_EQ(options.autoplay, c.autoplay);
        EXPECT_EQ(options.autoplayUntil, c.until);
        EXPECT_EQ(options.autoplayThen, c.then);
    }
}

}  // namespace
