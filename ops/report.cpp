/*
 * Combines the rows a store has read into report figures and prints them as two text tables.
 * MakeReport joins installs to segments and totals each day; PrintReport only formats the result.
 * The joining needs no database, so a store supplies just plain maps and lists.
 */
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace ops {

ReportData MakeReport(const std::map<std::string, std::string>& segmentOf,
                      const std::vector<InstallDay>& days,
                      const std::map<std::string, int64_t>& funnel, int64_t installs) {
    ReportData r;
    std::map<std::pair<std::string, std::string>, std::set<std::string>> who;
    for (const InstallDay& d : days) {
        auto it = segmentOf.find(d.install);
        // Installs with no known segment are still counted, under "none".
        std::string segment = it == segmentOf.end() ? "none" : it->second;
        auto key = std::make_pair(d.day, segment);
        r.daily[key].first += d.events;
        // A set, so an install listed twice for a day, with 3 and 4 events, adds 7 events but one
        // install.
        who[key].insert(d.install);
    }
    for (auto& [key, installsThere] : who) r.daily[key].second = int64_t(installsThere.size());
    r.funnel = funnel;
    r.installs = installs;
    return r;
}

void PrintReport(const ReportData& r, std::ostream& out) {
    char line[160];
    out << "Events per day per segment\n";
    std::snprintf(line, sizeof line, "%-12s %-9s %10s %9s\n", "day", "segment", "events", "installs");
    out << line;
    for (auto& [key, v] : r.daily) {
        std::snprintf(line, sizeof line, "%-12s %-9s %10lld %9lld\n", key.first.c_str(),
                      key.second.c_str(), (long long)v.first, (long long)v.second);
        out << line;
    }
    out << "\nLevel funnel: installs that started each level, of " << r.installs << " installs\n";
    std::snprintf(line, sizeof line, "%-6s %9s %7s\n", "level", "installs", "share");
    out << line;
    // Level ids are two-digit texts or more; ordered as numbers.
    std::vector<std::pair<long long, std::string>> levels;
    // The map's text order would put "100" before "11"; sorting by number first puts 11 ahead.
    for (auto& [level, n] : r.funnel) levels.emplace_back(std::atoll(level.c_str()), level);
    std::sort(levels.begin(), levels.end());
    for (auto& [number, level] : levels) {
        int64_t n = r.funnel.at(level);
        // An empty store has no installs to divide by; otherwise 30 of 120 gives 25.0%.
        double share = r.installs ? 100.0 * double(n) / double(r.installs) : 0.0;
        std::snprintf(line, sizeof line, "%-6s %9lld %6.1f%%\n", level.c_str(), (long long)n, share);
        out << line;
    }
}

}  // namespace ops
