// Prints what every shipped board asks of a player, measured with the mini-games' rules: the
// shortest answer, the positions a player can reach, those with no move left, and the share of
// random games won. `tools/level-report` writes the table into docs/LEVELS.md.
#include <cstdio>
#include <memory>
#include <string>

#include "minigames/board_census.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/world.h"

namespace {

// `n` with thousands parted; a count the limit stopped reads "over n", or "at least n".
std::string Count(size_t n, bool complete, const char* stopped = "over ") {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return complete ? out : stopped + out;
}

}  // namespace

int main(int argc, char** argv) {
    engine::World world(std::make_unique<engine::SimulatedClock>());
    auto& clock = static_cast<engine::SimulatedClock&>(world.clock());
    CensusOptions options;
    options.step = [&] {
        clock.Advance(1.0 / 60.0);
        world.Step();
    };
    int errors = 0;
    auto previous = engine::Debug::SetSink([&](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Error) {
            ++errors;
            std::fprintf(stderr, "%.*s\n", int(m.size()), m.data());
        }
    });
    std::vector<BoardFigures> boards = BoardCensus::MeasureShippedBoards(options);
    engine::Debug::SetSink(previous);

    const auto& m = options.measure;
    std::printf("| board | game | template | shortest answer | reachable positions | "
                "positions with no move | random games won |\n");
    std::printf("|---|---|---|---:|---:|---:|---:|\n");
    for (const BoardFigures& b : boards) {
        std::string shortest = b.shortest < 0 ? "none"
                               : b.shortestProven ? std::to_string(b.shortest)
                                                  : "at most " + std::to_string(b.shortest);
        std::printf("| %s | %s | `%s` | %s | %s | %s | %.1f %% |\n", b.name.c_str(),
                    b.game.c_str(), b.prefab.c_str(), shortest.c_str(),
                    Count(b.positions, b.positionsComplete).c_str(),
                    Count(b.deadEnds, b.positionsComplete, "at least ").c_str(), 100 * b.randomWins);
    }
    std::printf("\nRandom games: %d per board, each a random legal move after another until "
                "won, stuck or %d moves; seed %llu. Positions are counted up to %s.\n",
                m.randomGames, m.randomMoveLimit, (unsigned long long)m.seed,
                Count(m.maxPositions, true).c_str());
    return errors == 0 && !boards.empty() ? 0 : 1;
}
