// Progress survives the game being killed at any moment. One data folder is played run after run
// by the real executable (a daily bonus claim, truck purchases, a level completion, stored
// writes, each followed by `dump`, which is the acknowledgement); each run is killed with
// SIGKILL at a random moment, at a moment the checkpoint worker writes the store file, or during
// the first start's creation of the store. The folder is then reopened: the store must open,
// must not have been moved aside, and must hold every acknowledged value.
//
// The same run is first played to its end on a copy of the folder, so the values that the first
// unacknowledged step writes are known too: after the kill, each value is the one of the last
// acknowledgement or the one the next step writes, nothing else.
//
// RH_RELIABILITY_RUNS sets the number of runs (scripts/reliability.sh runs the long count).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "tests/reliability/game_process.hpp"
#include "tests/reliability/store_view.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int runCount(int quick) {
    const char* text = std::getenv("RH_RELIABILITY_RUNS");
    return text && std::atoi(text) > 0 ? std::atoi(text) : quick;
}

// The day the game sees in run r: a new day every run, so every run can claim its bonus.
std::string dayOfRun(int r) {
    using namespace std::chrono;
    year_month_day d{sys_days{2030y / January / 1} + days{r}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return text;
}

std::string runScriptText(int r) {
    std::mt19937 rng(static_cast<unsigned>(r));
    auto text = [&](std::size_t n) {
        std::string s(n, 'a');
        for (char& c : s) c = static_cast<char>('a' + rng() % 26);
        return s;
    };
    std::string s =
        "wait-state Menu 10\ndump\n"
        "seconds 3.5\npress DailyBonusClaim\nseconds 1\ndump\n"
        "pref-set rel.run int " +
        std::to_string(r) +
        "\n"
        "pref-set rel.note string " +
        text(40) +
        "\ndump\n"
        "pref-set GRVL_VehiclesUnlocked string 10000\npref-set GRVL_CoinCount int 60000\ndump\n"
        "press Play\nwait-state LevelSelection 10\npress Play\nwait-state VehicleSelection 10\n"
        "press Next\npress Next\npress Next\npress BuyTruck\ndump\n"
        "press Next\npress BuyTruck\ndump\n"
        "press Play\nwait-state GamePlay 15\nautopilot\nwait-state LevelComplete 600\ndump\n"
        "press Next\nwait-state LevelSelection 20\ndump\n";
    for (int i = 0; i < 12; ++i) {
        s += "pref-set rel.blob" + std::to_string(i) + " string " + text(4000) + "\n";
        if (i % 3 == 2) s += "dump\n";
    }
    return s;
}

std::vector<StoreView> dumpsIn(const std::vector<std::string>& lines) {
    std::vector<StoreView> dumps;
    for (const auto& line : lines)
        if (!line.empty() && line.front() == '{') dumps.push_back(dumpView(line));
    return dumps;
}

struct FileStamp {
    bool exists = false;
    off_t size = 0;
    timespec mtime{};
    bool operator!=(const FileStamp& o) const {
        return exists != o.exists || size != o.size || mtime.tv_sec != o.mtime.tv_sec ||
               mtime.tv_nsec != o.mtime.tv_nsec;
    }
};

FileStamp stampOf(const fs::path& file) {
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) return {};
    return {true, st.st_size, st.st_mtim};
}

void copyFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from))
        if (e.path().filename().string().rfind("prefs.sqlite3", 0) == 0)
            fs::copy_file(e.path(), to / e.path().filename());
}

enum class KillAt { RandomMoment, CheckpointWrite };

struct RunReport {
    int acknowledged = 0;  // dumps read before the kill
    bool killed = false;
    bool duringCheckpoint = false;
};

// Plays the run on `data` and kills it. The kill comes at `killAfter`, or with CheckpointWrite at
// the n-th change of the store file once the game is past its start (only the checkpoint worker
// writes that file while the game runs: every commit goes to the -wal).
RunReport playAndKill(const GameLaunch& launch, const fs::path& store, KillAt mode,
                      Clock::duration killAfter, int nthChange) {
    GameProcess game(launch);
    game.closeInput();
    RunReport report;
    const auto start = Clock::now();
    FileStamp last = stampOf(store);
    int changes = 0;
    std::vector<std::string> lines;
    for (;;) {
        auto line = game.readLine(std::chrono::milliseconds(0));
        if (line) {
            lines.push_back(*line);
            continue;
        }
        int status = 0;
        if (waitpid(game.pid(), &status, WNOHANG) == game.pid()) break;  // ended by itself
        bool now = false;
        if (mode == KillAt::RandomMoment) {
            now = Clock::now() - start >= killAfter;
        } else if (!lines.empty()) {
            FileStamp stamp = stampOf(store);
            if (stamp != last && ++changes >= nthChange) now = report.duringCheckpoint = true;
            last = stamp;
        }
        if (now) {
            game.signal(SIGKILL);
            report.killed = true;
            break;
        }
        if (mode == KillAt::RandomMoment)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    for (auto& line : game.readAll(std::chrono::seconds(10))) lines.push_back(line);
    report.acknowledged = static_cast<int>(dumpsIn(lines).size());
    return report;
}

// Every value is the one acknowledged last, or the one the next step writes.
void expectAcknowledgedValues(const StoreView& found, const StoreView& acked,
                              const StoreView& next) {
    std::set<std::string> keys;
    for (const auto* v : {&found, &acked, &next})
        for (const auto& [key, value] : *v) keys.insert(key);
    auto at = [](const StoreView& v, const std::string& key) {
        auto it = v.find(key);
        return it == v.end() ? nlohmann::json() : it->second;
    };
    for (const auto& key : keys) {
        const auto value = at(found, key);
        EXPECT_TRUE(value == at(acked, key) || value == at(next, key))
            << key << " is " << value.dump().substr(0, 80) << ", acknowledged "
            << at(acked, key).dump().substr(0, 80) << ", next "
            << at(next, key).dump().substr(0, 80);
    }
}

TEST(KillDurability, AcknowledgedProgressSurvivesSigkillAtAnyMoment) {
    TempDir dir;
    const fs::path data = dir.path() / "data", copy = dir.path() / "reference";
    const fs::path store = data / "prefs.sqlite3";
    const int runs = runCount(20);
    std::mt19937 rng(1234);
    int killed = 0, duringCheckpoint = 0, acknowledged = 0;

    for (int r = 0; r < runs; ++r) {
        SCOPED_TRACE("run " + std::to_string(r));
        const fs::path script = dir.path() / "run.txt";
        std::ofstream(script) << runScriptText(r);
        auto launchOn = [&](const fs::path& folder) {
            return GameLaunch({"--headless", "--data-dir", folder.string(), "--today", dayOfRun(r),
                               "--script", script.string()});
        };
        const StoreView before =
            fileView(fs::exists(store) ? store : dir.path() / "empty" / "prefs.sqlite3", nullptr);

        // The run played to its end on a copy: what each step acknowledges.
        if (fs::exists(data)) copyFolder(data, copy);
        const auto refStart = Clock::now();
        ScriptRun reference = runScript(launchOn(copy), script);
        const auto refTime = Clock::now() - refStart;
        std::vector<StoreView> steps = dumpsIn(reference.lines);
        ASSERT_GE(steps.size(), 10u) << "the reference run did not get through its script";

        const KillAt mode = r % 4 == 3 ? KillAt::CheckpointWrite : KillAt::RandomMoment;
        std::uniform_real_distribution<double> moment(0.0, 1.1);
        RunReport run =
            playAndKill(launchOn(data), store, mode,
                        std::chrono::duration_cast<Clock::duration>(refTime * moment(rng)),
                        1 + static_cast<int>(rng() % 3));
        killed += run.killed;
        duringCheckpoint += run.duringCheckpoint;
        acknowledged += run.acknowledged;

        std::vector<rh::LogLine> log;
        bool persistent = false;
        const StoreView found = fileView(store, &log, &persistent);
        EXPECT_TRUE(persistent);
        for (const auto& line : log) ADD_FAILURE() << "reopening logged: " << line.text;
        EXPECT_TRUE(movedAside(data).empty());
        const int k = run.acknowledged;
        ASSERT_LE(static_cast<std::size_t>(k), steps.size());
        expectAcknowledgedValues(
            found, k == 0 ? before : steps[static_cast<std::size_t>(k) - 1],
            steps[std::min<std::size_t>(static_cast<std::size_t>(k), steps.size() - 1)]);
        if (HasFailure()) break;
    }
    std::printf(
        "kill durability: %d runs, %d killed (%d as the store file was written), %d "
        "acknowledgements checked\n",
        runs, killed, duringCheckpoint, acknowledged);
}

// A first start killed while it makes its store leaves a folder the next start uses as it is.
TEST(KillDurability, AFirstStartKilledWhileMakingItsStoreLeavesAUsableFolder) {
    const int runs = std::max(10, runCount(20) / 4);
    std::mt19937 rng(99);
    int killed = 0;
    for (int r = 0; r < runs; ++r) {
        SCOPED_TRACE("run " + std::to_string(r));
        TempDir dir;
        const fs::path store = dir.path() / "prefs.sqlite3";
        GameProcess game(GameLaunch({"--headless", "--data-dir", dir.path().string()}));
        // Half the kills at a random moment of the start, half as the store file appears.
        const auto start = Clock::now();
        const auto after = std::chrono::microseconds(rng() % 60000);
        const bool atAppearance = r % 2 == 1;
        while (Clock::now() - start < std::chrono::seconds(5)) {
            if (atAppearance ? fs::exists(store) : Clock::now() - start >= after) break;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        game.signal(SIGKILL);
        killed += WIFSIGNALED(game.wait());

        std::vector<rh::LogLine> log;
        bool persistent = false;
        fileView(store, &log, &persistent);
        EXPECT_TRUE(persistent);
        for (const auto& line : log) ADD_FAILURE() << "reopening logged: " << line.text;
        EXPECT_TRUE(movedAside(dir.path()).empty());
        const fs::path script = dir.path() / "s.txt";
        std::ofstream(script) << "pref-set rel.after int 7\n";
        const GameLaunch again({"--headless", "--data-dir", dir.path().string()});
        EXPECT_EQ(runScript(again, script).exitCode, 0);
        EXPECT_EQ(fileView(store, nullptr)["rel.after"], 7);
        if (HasFailure()) break;
    }
    std::printf("first-start kills: %d runs, %d killed\n", runs, killed);
}

}  // namespace
