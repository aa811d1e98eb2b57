/*
 * Builds the puzzle boards the game ships from their templates and measures each one: the shortest
 * answer, the number of positions, the dead ends and the share of random games won. Templates come
 * from the level design table and from the chapters' content. Each is built, given an engine step
 * to lay itself out, recognised by the component on its root and passed to the measurement for its
 * kind. Marshmallow and pair-link boards use their own solvers, while dress-up boards go through
 * the general breadth-first search here. Boards that fail to build or are of no known kind are
 * left out of the result.
 */
#include "minigames/board_census.h"

#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <unordered_map>

#include "data/level_design.h"
#include "minigames/dress_up/dress_up_solver.h"
#include "minigames/dress_up/match2_gameplay.h"
#include "minigames/dress_up/match_drag_item.h"
#include "minigames/marshmallow/marshmallow_level_data.h"
#include "minigames/pair_link/pair_link_solver.h"
#include "minigames/pair_link/pikachu_gameplay.h"
#include "platform/log.h"
#include "platform/game_object.h"
#include "platform/prefab.h"
#include "platform/resources.h"

namespace BoardCensus {
namespace {

using MarshmallowSolver::MeasureOptions;

// Random games alone: a random move of those there are, until won, stuck or out of moves.
template <class State, class Moves, class Won>
double RandomWins(const State& start, Moves&& moves, Won&& won, const MeasureOptions& options) {
    // One generator serves all the games, so a given seed repeats the whole series of draws, not
    // just a single game.
    std::mt19937_64 random(options.seed);
    int wins = 0;
    for (int game = 0; game < options.randomGames; ++game) {
        State state = start;
        // The win test comes before each move, so a start that is already won counts without a
        // move.
        for (int m = 0; m < options.randomMoveLimit && !won(state); ++m) {
            std::vector<State> next = moves(state);
            if (next.empty()) break;
            // The empty check above keeps next.size() - 1 from wrapping round. Moving the chosen
            // position out is fine because the list is dropped right after.
            state = std::move(next[std::uniform_int_distribution<size_t>(0, next.size() - 1)(random)]);
        }
        // Tested again after the loop, so a win on the last allowed move still counts.
        wins += won(state);
    }
    // No games gives 0 instead of a division by zero. The cast keeps the fraction: 3 wins in 200
    // games give 0.015.
    return options.randomGames > 0 ? double(wins) / options.randomGames : 0;
}

// A position space searched breadth first up to the limit: the depth of the first won position
// is a shortest answer. Then random games.
template <class State, class Moves, class Won, class Key>
void MeasureSpace(const State& start, Moves&& moves, Won&& won, Key&& key,
                  const MeasureOptions& options, BoardFigures& out) {
    // Serves both as the set of known positions and as their distance from the start. The key must
    // therefore tell apart any two positions that play differently, or one of them would never be
    // searched.
    std::unordered_map<std::string, int> depth{{key(start), 0}};
    std::deque<State> queue{start};
    out.positionsComplete = true;
    while (!queue.empty()) {
        State state = std::move(queue.front());
        queue.pop_front();
        // The entry exists already, since a position is queued only after its key has been stored.
        int d = depth[key(state)];
        if (won(state)) {
            // Relies on shortest being negative until an answer is found. Positions leave the
            // queue in order of depth, so the first won one has the smallest depth and later wins
            // must not overwrite it.
            if (out.shortest < 0) {
                out.shortest = d;
                out.shortestProven = true;
            }
            continue;  // the board is over once won
        }
        std::vector<State> next = moves(state);
        if (next.empty()) ++out.deadEnds;
        for (State& n : next) {
            // Tested before the duplicate check: once maxPositions entries are stored, the next
            // successor ends the count, whether or not it is already known.
            if (depth.size() >= options.maxPositions) {
                out.positionsComplete = false;
                break;
            }
            // A known key keeps its earlier depth, which is never larger than d + 1, and is not
            // queued again. The key is taken before n is moved away.
            if (depth.emplace(key(n), d + 1).second) queue.push_back(std::move(n));
        }
        // The inner break leaves only the successor loop. Positions still queued are then never
        // looked at, so dead ends are a lower bound and shortest may remain negative.
        if (!out.positionsComplete) break;
    }
    out.positions = depth.size();
    out.randomWins = RandomWins(start, moves, won, options);
}

// Pair-link positions are counted exactly, every one of them, so the count also proves whether
// any order of play gets stuck.
void MeasurePairLink(const PairLinkMatrix& start, const MeasureOptions& options,
                     BoardFigures& out) {
    // A board too big to count keeps its figures unset and plays no random games either.
    PairLinkSolver::Census census = PairLinkSolver::CountPositions(start);
    if (!census.complete) {
        engine::Debug::LogError("board census: a pair-link board of " +
                                std::to_string(census.tiles) + " tiles is too big to count");
        return;
    }
    out.shortest = census.shortest;
    out.shortestProven = true;
    out.positions = census.positions;
    out.positionsComplete = true;
    out.deadEnds = census.deadEnds;
    // Needs both halves: no position without a way on, and at least one that is won.
    if (census.deadEnds == 0 && census.won > 0) out.neverStuck = "every position searched";
    out.randomWins = RandomWins(
        start,
        [](const PairLinkMatrix& m) {
            std::vector<PairLinkMatrix> next;
            for (const PairLinkMove& move : PairLinkSolver::AvailableMoves(m)) {
                // Each move is applied to its own copy, as Apply changes the matrix it is given;
                // moves it refuses are left out.
                PairLinkMatrix n = m;
                if (PairLinkSolver::Apply(n, move)) next.push_back(n);
            }
            return next;
        },
        [](const PairLinkMatrix& m) { return PairLinkSolver::IsWon(m); }, options);
}

// A dress-up position is the board together with the collections made so far; two collections win.
struct DressUpState {
    DressUpSolver::Board board{};
    int collections = 0;
};

// Describes the dress-up rules to the general search through three functions: the successors, the
// win test and the key.
void MeasureDressUp(const DressUpSolver::Board& start, const MeasureOptions& options,
                    BoardFigures& out) {
    MeasureSpace(
        DressUpState{start, 0},
        [](const DressUpState& s) {
            std::vector<DressUpState> next;
            for (const DressUpSolver::Outcome& o : DressUpSolver::NextPositions(s.board, s.collections))
                next.push_back({o.board, o.collections});
            return next;
        },
        [](const DressUpState& s) { return s.collections >= 2; },
        [](const DressUpState& s) {
            // The count goes first, then one character per cell, so the same board after 0 and
            // after 1 collection makes two different positions.
            std::string k(1, char(s.collections));
            for (MatchItemType t : s.board) k += char(int(t));
            return k;
        },
        options, out);
}

// The board a template builds, measured; false when it is none of the three boards.
bool MeasureTemplate(const std::string& prefab, const CensusOptions& options, BoardFigures& out) {
    auto loaded = engine::Resources::LoadPrefab(prefab);
    engine::GameObject* root = loaded ? engine::Instantiate(loaded) : nullptr;
    // Covers both a template that does not load and one that builds no object; nothing needs
    // destroying on this path.
    if (!root) {
        engine::Debug::LogError("board census: " + prefab + " builds nothing");
        return false;
    }
    if (options.step) options.step();  // the boards lay themselves out on start
    bool measured = true;
    out.prefab = prefab;
    if (auto* data = root->GetComponent<MarshmallowLevelData>()) {
        out.game = "marshmallow";
        out.marshmallow = MarshmallowSolver::FromLevel(*data);
        MarshmallowSolver::MarshmallowFigures f = MarshmallowSolver::Measure(out.marshmallow, options.measure);
        out.shortest = f.shortest;
        out.shortestProven = f.shortestProven;
        out.positions = f.positions;
        out.positionsComplete = f.positionsComplete;
        out.deadEnds = f.deadEnds;
        out.randomWins = f.randomWins;
        out.puzzleKey = MarshmallowSolver::PuzzleKey(out.marshmallow);
    } else if (auto* pairs = root->GetComponent<PikachuGameplay>()) {
        out.game = "pair-link";
        MeasurePairLink(PairLinkSolver::FromGameplay(*pairs), options.measure, out);
    } else if (auto* dress = root->GetComponent<Match2Gameplay>()) {
        out.game = "dress-up";
        DressUpSolver::Board board{};
        // Cells are stored row by row: row 1, column 2 goes to index kSize + 2. A cell without an
        // item keeps the board's zero-initialised value.
        for (int r = 0; r < DressUpSolver::kSize; ++r)
            for (int c = 0; c < DressUpSolver::kSize; ++c)
                if (MatchDragItem* item = dress->ItemAt(r, c))
                    board[size_t(r * DressUpSolver::kSize + c)] = item->type;
        MeasureDressUp(board, options.measure, out);
        if (out.shortest < 0) {  // the position count stopped first: the solver finds it
            // Calling the result proven rests on Solve returning a shortest list of drags, whose
            // length becomes the figure.
            if (auto drags = DressUpSolver::Solve(board)) {
                out.shortest = int(drags->size());
                out.shortestProven = true;
            }
        }
        // Judged from the starting board alone, so it can hold even when the position count was
        // cut short.
        if (DressUpSolver::NeverStuckByCorners(board)) out.neverStuck = "four corners, room to slide";
    } else {
        measured = false;
    }
    // Also reached when no known component was found, so the built object does not stay behind.
    // The second step gives the engine a turn before the next board is built.
    engine::Destroy(root);
    if (options.step) options.step();
    return measured;
}

// The templates the mini-game hosts of a chapter's content name, in content order.
std::vector<std::pair<std::string, std::string>> HostTemplates(int chapter) {
    // The chapter's content, then its test-room variant; each host's own board, then the
    // board it opens for another test segment.
    std::vector<std::pair<std::string, std::string>> found;  // template, where it is played
    const std::string n = std::to_string(chapter);
    for (const auto& place :
         {std::pair<std::string, std::string>{"Prefabs/Levels/Level" + n, "chapter " + n},
          {"Prefabs/Levels/TestSwapRoom/Level" + n, "chapter " + n + " test room"}}) {
        // Named references rather than a structured binding: the lambda below captures `room`,
        // which the browser build's compiler allows only for plain variables.
        const std::string& path = place.first;
        const std::string& room = place.second;
        auto text = engine::Resources::LoadText(path);
        // A chapter without this content, such as one with no test-room variant, is simply
        // skipped.
        if (!text) continue;
        // With exceptions turned off, malformed text gives a discarded value. That is not an
        // object, so the walk returns at once and adds nothing.
        nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
        // A std::function, because the lambda has to call itself by name for the children.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
            if (!node.is_object()) return;
            for (const auto& c : node.value("components", nlohmann::json::array())) {
                if (!c.is_object() || c.value("type", "") != "InitGameplay") continue;
                for (const char* field : {"childPrefab", "otherChildPrefab"})
                    if (c.contains(field) && c[field].is_string())
                        found.push_back({c[field].get<std::string>(), room});
            }
            for (const auto& child : node.value("children", nlohmann::json::array()))
                walk(child);
        };
        walk(root);
    }
    return found;
}

// The twenty marshmallow levels, by the rows of the level design table.
void MeasureSeries(const CensusOptions& options, std::vector<BoardFigures>& boards) {
    auto table = LevelDesignData::LoadResource("Configuration/LevelDesign0");
    // The series reads rows 40 to 59, so the table needs at least 60.
    if (!table || table->hintLevels.size() < 60) {
        engine::Debug::LogError("board census: no level design table");
        return;
    }
    for (int k = 1; k <= 20; ++k) {
        // k = 1 reads row 40 and k = 20 reads row 59.
        const LevelDesign& row = table->hintLevels[size_t(40 + k - 1)];
        BoardFigures figures;
        figures.name = "marshmallow " + std::to_string(k);
        // The reference is tested before its path is read. A failed level is logged and the
        // remaining ones still run.
        if (row.prefabLevel && MeasureTemplate(row.prefabLevel->path(), options, figures))
            boards.push_back(std::move(figures));
        else
            engine::Debug::LogError("board census: marshmallow level " + std::to_string(k) +
                                    " has no board");
    }
}

}  // namespace

std::vector<BoardFigures> MeasureShippedBoards(const CensusOptions& options) {
    std::vector<BoardFigures> boards;
    if (options.series) MeasureSeries(options, boards);
    // Filled only by the chapters, so a template that the series has measured does not count as
    // seen here.
    std::set<std::string> seen;
    // With chapters turned off the upper bound is 0 and the loop never runs.
    for (int chapter = 1; chapter <= (options.chapters ? 20 : 0); ++chapter) {
        for (const auto& [prefab, where] : HostTemplates(chapter)) {
            // A template used in several places is measured once, under the first place that names
            // it. It is marked before measuring, so a failing one is not tried again.
            if (!seen.insert(prefab).second) continue;
            BoardFigures figures;
            figures.name = where;
            if (MeasureTemplate(prefab, options, figures)) boards.push_back(std::move(figures));
        }
    }
    return boards;
}

}  // namespace BoardCensus
