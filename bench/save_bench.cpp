// What one save of the player record costs against the floor SQLite sets: the game's
// SaveDataCreatePlayer() (record serialised, written to the store, store flushed) against a bare
// prepared upsert of the same text and a commit, on the same file with the same settings.
// Prints both and their ratio; the goal is a ratio of at most 1.5.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "core/game_manager.h"
#include "data/utility_game.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "platform/storage.h"
#include "platform/world.h"

namespace {

std::filesystem::path gDir;
std::unique_ptr<engine::World> gWorld;
GameManager* gGame = nullptr;

// A record as a player has it some way into the game.
void FillRecord(DataCreatePlayer& d) {
    d.createdTimestamp = 1767600000;
    d.lastTimeLogin = TimeInGame(engine::SimulatedClock::DefaultStart());
    d.currentLevel = d.lastLevel = 14;
    d.countLevel = 31;
    d.gameCount = 40;
    d.testSegment = 1711;
    d.loginDay = 6;
    ItemResources gold;
    gold.type = TypeResources::Resources;
    gold.value = 12345;
    d.inventoryNew.resources = {gold};
    for (int i = 0; i < 4; ++i) {
        ItemStack s;
        s.type = TypeResources::Artifact;
        s.idItem = i;
        s.fragment = 3 * i;
        d.inventoryNew.artifacts.push_back(s);
    }
}

void Setup() {
    std::random_device rd;
    gDir = std::filesystem::temp_directory_path() / ("wh_save_bench_" + std::to_string(rd()));
    std::filesystem::create_directories(gDir);
    engine::Storage::SetDataDirectory(gDir);
    engine::PlayerPrefs::Reopen();
    gWorld = std::make_unique<engine::World>(std::make_unique<engine::SimulatedClock>());
    gGame = GameManager::Instance();
    gGame->Init();
    gGame->LoadPlayerCreated();
    FillRecord(gGame->dataCreatePlayer);
    gGame->SaveDataCreatePlayer();
}

void Teardown() {
    gWorld.reset();
    engine::PlayerPrefs::Reopen();
    std::error_code ec;
    std::filesystem::remove_all(gDir, ec);
}

void BM_SaveDataCreatePlayer(benchmark::State& state) {
    for (auto _ : state) {
        ++gGame->dataCreatePlayer.gameCount;  // a real change, as every save follows one
        if (!gGame->SaveDataCreatePlayer()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveDataCreatePlayer);

void BM_BareSqliteUpsertCommit(benchmark::State& state) {
    // Two texts of the record that differ as successive saves do: SQLite writes nothing for an
    // upsert of identical bytes, which would measure no save at all.
    DataCreatePlayer record = gGame->dataCreatePlayer;
    record.gameCount = 100;
    const std::string texts[2] = {record.ToJson(), (record.gameCount = 101, record.ToJson())};
    int n = 0;
    sqlite3* db = nullptr;
    sqlite3_open(engine::PlayerPrefs::DefaultFile().string().c_str(), &db);
    sqlite3_busy_timeout(db, 2000);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE;", -1, &begin, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs(key, kind, value) VALUES(?1, 2, ?2) ON CONFLICT(key) "
                       "DO UPDATE SET kind = excluded.kind, value = excluded.value;",
                       -1, &upsert, nullptr);
    sqlite3_prepare_v2(db, "COMMIT;", -1, &commit, nullptr);
    const std::string key(UtilityGame::kDataCreatePlayerKey);
    for (auto _ : state) {
        bool ok = sqlite3_step(begin) == SQLITE_DONE;
        sqlite3_reset(begin);
        sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
        const std::string& text = texts[n++ & 1];
        sqlite3_bind_text(upsert, 2, text.data(), int(text.size()), SQLITE_STATIC);
        ok = ok && sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_reset(upsert);
        ok = ok && sqlite3_step(commit) == SQLITE_DONE;
        sqlite3_reset(commit);
        if (!ok) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
    }
    sqlite3_finalize(begin);
    sqlite3_finalize(upsert);
    sqlite3_finalize(commit);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteUpsertCommit);

// Keeps each benchmark's real time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> realTime;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                realTime[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Setup();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Teardown();
    auto save = reporter.realTime.find("BM_SaveDataCreatePlayer");
    auto bare = reporter.realTime.find("BM_BareSqliteUpsertCommit");
    if (save == reporter.realTime.end() || bare == reporter.realTime.end() || bare->second <= 0) {
        std::printf("ratio: not measured (run both benchmarks)\n");
        return 0;
    }
    double ratio = save->second / bare->second;
    std::printf("save / bare commit: %.3f (goal: at most 1.5) %s\n", ratio,
                ratio <= 1.5 ? "ok" : "OVER");
    return 0;
}
