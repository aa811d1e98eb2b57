/*
 * Turns a page address's query into autoplay options. ApplyPageQuery cuts the query at '&' and
 * each pair at its first '=', decodes both sides with Unescape, and only then splits the value at
 * commas. A list of goals is taken whole or not at all.
 */
#include "app/page_query.h"

#include "app/autoplay/autoplay.h"

namespace app {

namespace {
// %XX and '+' as a browser writes them into a query.
std::string Unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        auto hex = [](char c) {
            return c >= '0' && c <= '9' ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        // A cut-off or malformed escape fails this test and its '%' is kept as it stands. "%2C"
        // gives 2 * 16 + 12 = 44, a comma, which then separates goals like a plain one.
        if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
            out += char(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i] == '+' ? ' ' : s[i];
        }
    }
    return out;
}
}  // namespace

bool ApplyPageQuery(std::string_view query, Options& options, std::string& error) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    bool ok = true;
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        size_t eq = pair.find('=');
        std::string key = Unescape(pair.substr(0, eq));
        std::string value = eq == std::string_view::npos ? "" : Unescape(pair.substr(eq + 1));
        if (key != "autoplay") continue;
        std::vector<std::string> goals;
        size_t start = 0;
        for (;;) {
            size_t comma = value.find(',', start);
            // For the last goal `comma` is npos, and the huge count makes substr take the rest.
            goals.push_back(value.substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        bool allGood = true;
        for (auto& g : goals)
            if (!ParseAutoplayGoal(g)) allGood = false;
        if (!allGood) {
            error = "bad autoplay goal \"" + value + "\" (story:N, vl:N or mm:N)";
            ok = false;
            // Later pairs are still read and may set the options, but the result stays false.
            continue;
        }
        options.autoplay = true;
        options.autoplayUntil = goals.front();
        options.autoplayThen.assign(goals.begin() + 1, goals.end());
    }
    return ok;
}

}  // namespace app
