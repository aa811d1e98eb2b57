/*
 * Keeps one process-wide list of player entries and turns it into a fresh set of players, ordered
 * by `order` and then by name.
 */
#include <algorithm>
#include <cstring>

#include "app/autoplay/player.h"

namespace app::autoplay {

namespace {
// A function-local static is built on first use, so static initialisers elsewhere can register in
// whatever order they run.
std::vector<PlayerEntry>& Entries() {
    static std::vector<PlayerEntry> entries;
    return entries;
}
}  // namespace

bool RegisterPlayer(PlayerEntry entry) {
    Entries().push_back(std::move(entry));
    return true;
}

std::vector<std::unique_ptr<Player>> MakePlayers() {
    std::vector<PlayerEntry> sorted = Entries();
    std::stable_sort(sorted.begin(), sorted.end(), [](const PlayerEntry& a, const PlayerEntry& b) {
        if (a.order != b.order) return a.order < b.order;
        return std::strcmp(a.name, b.name) < 0;
    });
    std::vector<std::unique_ptr<Player>> players;
    for (const PlayerEntry& e : sorted) players.push_back(e.make());
    return players;
}

}  // namespace app::autoplay
