// Prints what every shipped board asks of a player, measured with the mini-games' rules: the
// shortest answer, the positions a player can reach, those with no move left, and the share of
// random games won. `tools/level-report` writes the table into docs/LEVELS.md.
#include <cstdio>
#include <map>
#include <sstream>
#include <memory>
#include <string>

#include "minigames/board_census.h"
#include "minigames/dress_up/dress_up_solver.h"
#include "minigames/pair_link/pair_link_solver.h"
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

// The generators' question about one board they drew, asked without the shipped content:
//   board-report --pair-link ROWS   (49 cells: '.' empty, '*' a picture piece, 'a'..'j' kinds)
//   board-report --dress-up CODES   (25 codes as the dress-up layouts write them)
// prints "shortest positions dead-ends" (pair-link) or "shortest proven" (dress-up).
int Probe(const std::string& game, const std::string& board) {
    if (game == "--pair-link") {
        PairLinkMatrix m{};
        size_t n = 0;
        for (char ch : board) {
            if (ch == '/' || ch == ' ' || ch == '\n') continue;
            if (n >= 49) return 2;
            MatchItemType t = ch == '*'               ? MatchItemType::Special
                              : ch >= 'a' && ch <= 'j' ? MatchItemType(ch - 'a' + 1)
                                                      : MatchItemType::Empty;
            m[n / 7][n % 7] = t;
            ++n;
        }
        if (n != 49) return 2;
        PairLinkSolver::Census c = PairLinkSolver::CountPositions(m);
        if (!c.complete) return 3;
        std::printf("%d %zu %zu\n", c.shortest, c.positions, c.deadEnds);
        return 0;
    }
    if (game == "--dress-up") {
        static const std::map<std::string, MatchItemType> kinds = {
            {".", MatchItemType::Empty},   {"s1", MatchItemType::Shoe1},
            {"s2", MatchItemType::Shoe2},  {"s3", MatchItemType::Shoe3},
            {"h1", MatchItemType::Hat1},   {"h2", MatchItemType::Hat2},
            {"b1", MatchItemType::Bag1},   {"b2", MatchItemType::Bag2},
            {"d1", MatchItemType::Dress1}, {"d2", MatchItemType::Dress2},
            {"d3", MatchItemType::Dress3}, {"TL", MatchItemType::SpecialTopLeft},
            {"BL", MatchItemType::SpecialBottomLeft}, {"TR", MatchItemType::SpecialTopRight},
            {"BR", MatchItemType::SpecialBottomRight}};
        std::istringstream in(board);
        DressUpSolver::Board b{};
        for (MatchItemType& t : b) {
            std::string code;
            if (!(in >> code) || !kinds.count(code)) return 2;
            t = kinds.at(code);
        }
        auto answer = DressUpSolver::Solve(b, 0, 1'500'000);  // boards quick to solve only
        std::printf("%d %d\n", answer ? int(answer->size()) : -1,
                    int(DressUpSolver::NeverStuckByCorners(b)));
        return 0;
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3) return Probe(argv[1], argv[2]);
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
                "positions with no move | never stuck | random games won |\n");
    std::printf("|---|---|---|---:|---:|---:|---|---:|\n");
    for (const BoardFigures& b : boards) {
        std::string shortest = b.shortest < 0 ? "none"
                               : b.shortestProven ? std::to_string(b.shortest)
                                                  : "at most " + std::to_string(b.shortest);
        std::string proof = b.neverStuck.empty() ? "-" : "proven: " + b.neverStuck;
        std::printf("| %s | %s | `%s` | %s | %s | %s | %s | %.1f %% |\n", b.name.c_str(),
                    b.game.c_str(), b.prefab.c_str(), shortest.c_str(),
                    Count(b.positions, b.positionsComplete).c_str(),
                    Count(b.deadEnds, b.positionsComplete, "at least ").c_str(), proof.c_str(),
                    100 * b.randomWins);
    }
    std::printf("\nRandom games: %d per board, each a random legal move after another until "
                "won, stuck or %d moves; seed %llu. Positions are counted up to %s.\n",
                m.randomGames, m.randomMoveLimit, (unsigned long long)m.seed,
                Count(m.maxPositions, true).c_str());
    return errors == 0 && !boards.empty() ? 0 : 1;
}
