// The suite's framing watch (framing_watch.cpp fails a test on a breach). A test that makes
// breaches on purpose collects them instead while this lives.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

class CollectFramingBreaches {
public:
    CollectFramingBreaches();
    ~CollectFramingBreaches();
    CollectFramingBreaches(const CollectFramingBreaches&) = delete;
    CollectFramingBreaches& operator=(const CollectFramingBreaches&) = delete;
    std::vector<std::string> seen;
};

}  // namespace testing_support
