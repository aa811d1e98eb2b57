// A process killed at any moment while it earns coins and saves must leave a record that loads
// and holds every save that had returned. A child process saves in a loop and tells the parent
// each balance whose save returned; the parent kills it at a random point and checks the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>

#include "core/game_manager.h"
#include "data/resources_util.h"
#include "data/utility_game.h"
#include "platform/analytics.h"
#include "platform/prefs.h"
#include "support/temp_data_dir.h"

using testing_support::TempDataDir;

namespace {

[[noreturn]] void SaveCoinsForever(int out) {
    engine::World world(std::make_unique<engine::SimulatedClock>());
    GameManager* gm = GameManager::Instance();
    if (!gm) _exit(2);
    gm->Init();
    gm->LoadPlayerCreated();
    ResourcesUtil* store = ResourcesUtil::Instance();
    for (;;) {
        store->AddResource(TypeResources::Resources, int(TypeResourcesValue::Gold), 1, "", false,
                           true);
        int64_t balance = store->GetResourceGold();
        if (write(out, &balance, sizeof balance) != sizeof balance) _exit(3);
    }
}

bool ReadBalance(int fd, int64_t& value) {
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&value);
    while (got < sizeof value) {
        ssize_t n = read(fd, bytes + got, sizeof value - got);
        if (n <= 0) return false;
        got += size_t(n);
    }
    return true;
}

}  // namespace

TEST(SaveDurability, KillsDuringSavesNeverLoseAReturnedSaveOrLeaveAnUnreadableRecord) {
    TempDataDir data;
    // No store may be open across fork(): each process opens its own.
    engine::PlayerPrefs::Reopen();
    engine::Analytics::Service().Close();
    std::mt19937 rng(20260105);
    int64_t lastReturned = 0;
    constexpr int kRounds = 100;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            SaveCoinsForever(pipeFds[1]);
        }
        close(pipeFds[1]);
        // Let it get through a random number of saves, then kill it wherever it is.
        int saves = 1 + int(rng() % 6);
        int64_t balance = 0;
        bool alive = true;
        for (int i = 0; i < saves && alive; ++i) {
            alive = ReadBalance(pipeFds[0], balance);
            if (alive) lastReturned = balance;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the child stopped by itself with " << WEXITSTATUS(status);
        // Saves that returned before the kill may still be in the pipe.
        while (ReadBalance(pipeFds[0], balance)) lastReturned = balance;
        close(pipeFds[0]);

        engine::PrefStore store(engine::PlayerPrefs::DefaultFile());
        std::vector<std::string> problems;
        auto record = DataCreatePlayer::FromJson(store.GetString(UtilityGame::kDataCreatePlayerKey),
                                                 problems);
        ASSERT_TRUE(record) << (problems.empty() ? "no record" : problems[0]);
        ASSERT_TRUE(problems.empty()) << problems[0];
        ASSERT_FALSE(store.HasKey(UtilityGame::kDataCreatePlayerBackupKey));
        ASSERT_EQ(record->inventoryNew.resources.size(), 1u);
        int64_t onDisk = record->inventoryNew.resources[0].value;
        // Every returned save is there; at most one more finished before the kill landed.
        ASSERT_GE(onDisk, lastReturned);
        ASSERT_LE(onDisk, lastReturned + 1);
        lastReturned = onDisk;
    }
    EXPECT_GE(lastReturned, kRounds);
}
