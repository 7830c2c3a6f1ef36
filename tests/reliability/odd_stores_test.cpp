// Stores the game finds in odd shape, through the real executable: damaged files, files it may
// not read or write, folders and links in the way, a journal of another store, a store of a newer
// version, data folders that cannot be made. Each time the game starts, says what happened in one
// line naming the file, keeps the user's file (moved aside only when it is really damaged) and
// never overwrites it. Permission cases run as an unprivileged user: as root they would test
// nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <random>

#include "tests/reliability/game_process.hpp"
#include "tests/reliability/store_view.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// A store the game itself wrote, holding rel.old = 41 and 2000 coins.
void makeStore(const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path script = folder.parent_path() / "make.txt";
    std::ofstream(script) << "pref-set rel.old int 41\npref-set GRVL_CoinCount int 2000\n";
    ASSERT_EQ(runScript(GameLaunch({"--headless", "--data-dir", folder.string()}), script).exitCode,
              0);
}

void sql(const fs::path& file, const char* statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

enum class Outcome {
    Fresh,     // moved aside when damaged; a new store takes the writes
    InMemory,  // the file is left as it is; the run keeps its values in memory
    Readable,  // as InMemory, and the values in the file were read
};

struct Case {
    const char* name;
    std::function<void(const fs::path& folder)> make;
    Outcome outcome;
    const char* said;  // part of the one store line; empty: nothing to say
    bool unprivileged = false;
    bool movedAside = false;
    bool needsRoot = false;  // a file of another user
};

const fs::path kStore = "prefs.sqlite3";

std::vector<Case> cases() {
    return {
        {"garbage",
         [](const fs::path& d) {
             fs::create_directories(d);
             std::mt19937 rng(7);
             std::string bytes(9000, '\0');
             for (char& c : bytes) c = static_cast<char>(rng());
             std::ofstream(d / kStore, std::ios::binary) << bytes;
         },
         Outcome::Fresh, "file is not a database", false, true},
        {"truncated",
         [](const fs::path& d) {
             makeStore(d);
             sql(d / kStore,
                 "CREATE TABLE filler(x); INSERT INTO filler VALUES(randomblob(60000));");
             fs::resize_file(d / kStore, fs::file_size(d / kStore) / 2);
         },
         Outcome::Fresh, "moved it aside", false, true},
        {"zero length",
         [](const fs::path& d) {
             fs::create_directories(d);
             std::ofstream(d / kStore);
         },
         Outcome::Fresh, ""},
        {"a folder in its place",
         [](const fs::path& d) { fs::create_directories(d / kStore / "inside"); },
         Outcome::InMemory, "prefs.sqlite3' is a folder, not a file"},
        {"a folder as its journal",
         [](const fs::path& d) {
             makeStore(d);
             fs::create_directory(d / "prefs.sqlite3-wal");
         },
         Outcome::InMemory, "prefs.sqlite3-wal' is a folder, not a file"},
        {"a link in its place, to a store elsewhere",
         [](const fs::path& d) {
             makeStore(d.parent_path() / "elsewhere");
             fs::create_directories(d);
             fs::create_symlink(d.parent_path() / "elsewhere" / kStore, d / kStore);
         },
         Outcome::InMemory, "prefs.sqlite3' is a symbolic link, not a file"},
        {"a link as its journal",
         [](const fs::path& d) {
             makeStore(d);
             std::ofstream(d.parent_path() / "elsewhere.txt") << "not a journal";
             fs::create_symlink(d.parent_path() / "elsewhere.txt", d / "prefs.sqlite3-wal");
         },
         Outcome::InMemory, "prefs.sqlite3-wal' is a symbolic link, not a file"},
        {"a newer version's store",
         [](const fs::path& d) {
             makeStore(d);
             sql(d / kStore, "PRAGMA user_version=7;");
         },
         Outcome::InMemory, "newer version of the game (schema version 7)"},
        {"an unknown layout",
         [](const fs::path& d) {
             makeStore(d);
             sql(d / kStore, "CREATE TABLE later(x);");
         },
         Outcome::Fresh, "unknown table layout", false, true},
        {"read-only file",
         [](const fs::path& d) {
             makeStore(d);
             giveToUnprivileged(d);
             fs::permissions(d / kStore, fs::perms::owner_read | fs::perms::group_read |
                                             fs::perms::others_read);
         },
         Outcome::Readable, "the file is read-only: Permission denied", true},
        {"read-only folder",
         [](const fs::path& d) {
             makeStore(d);
             giveToUnprivileged(d);
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
         },
         Outcome::Readable, "its folder is read-only: Permission denied", true},
        {"mode 000",
         [](const fs::path& d) {
             makeStore(d);
             giveToUnprivileged(d);
             fs::permissions(d / kStore, fs::perms::none);
         },
         Outcome::InMemory, "cannot be read: Permission denied", true},
        {"another user's file",
         [](const fs::path& d) {
             makeStore(d);
             giveToUnprivileged(d);
             if (runningAsRoot() && lchown((d / kStore).c_str(), 0, 0) != 0) FAIL();
             fs::permissions(d / kStore, fs::perms::owner_read | fs::perms::owner_write);
         },
         Outcome::InMemory, "cannot be read: Permission denied", true, false, true},
    };
}

// The store's own log lines in a dump ("error: prefs: ..." and "warning: prefs: ...").
std::vector<std::string> storeLines(const std::vector<std::string>& output) {
    std::vector<std::string> out;
    for (const auto& line : output) {
        if (line.empty() || line.front() != '{') continue;
        const auto dump = nlohmann::json::parse(line);
        for (const auto& l : dump.at("log")) {
            const std::string text = l.get<std::string>();
            if (text.find(": prefs: ") != std::string::npos) out.push_back(text);
        }
    }
    return out;
}

TEST(OddStores, TheGameStartsSaysWhatHappenedOnceAndNeverOverwritesTheUsersFile) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !runningAsRoot()) continue;
        TempDir dir;
        const fs::path data = dir.path() / "data";
        c.make(data);
        if (HasFatalFailure()) return;
        const bool wasFile = fs::is_regular_file(data / kStore);
        const std::string original = wasFile ? fileBytes(data / kStore) : "";

        const fs::path script = dir.path() / "play.txt";
        std::ofstream(script) << "wait-state Menu 10\nseconds 3.5\npress DailyBonusClaim\n"
                                 "seconds 1\ndump\npref-set rel.new int 5\ndump\n";
        giveToUnprivileged(script);
        ScriptRun run = runScript(
            GameLaunch({"--headless", "--data-dir", data.string(), "--today", "2031-05-06"},
                       c.unprivileged),
            script);
        ASSERT_EQ(run.lines.size(), 7u) << "the game did not play its script";
        const StoreView played = dumpView(run.lines[4]), after = dumpView(run.lines[6]);

        // One line, naming the file and what happened.
        const auto said = storeLines(run.lines);
        if (*c.said) {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NE(said[0].find((data / kStore).string()), std::string::npos) << said[0];
            EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
        } else {
            EXPECT_TRUE(said.empty()) << said[0];
        }

        // The day's bonus is paid whatever the store can do, and every value is there for the
        // rest of the run; only the console's write says that it did not reach the file.
        const int startCoins = c.outcome == Outcome::Readable ? 2000 : 100;
        EXPECT_EQ(played.at("stored.iTotalCoins"), startCoins + 500);
        EXPECT_EQ(after.at("rel.new"), 5);
        if (c.outcome == Outcome::Readable) {
            EXPECT_EQ(after.at("rel.old"), 41);
        }
        EXPECT_EQ(run.lines[5].rfind(c.outcome == Outcome::Fresh ? "ok"
                                                                 : "error: line 6: pref-set: "
                                                                   "kept for this run only: ",
                                     0),
                  0u)
            << run.lines[5];
        EXPECT_EQ(run.exitCode, c.outcome == Outcome::Fresh ? 0 : 1);

        // The user's file: moved aside untouched, or left as it was.
        const auto aside = movedAside(data);
        ASSERT_EQ(aside.size(), c.movedAside ? 1u : 0u);
        if (c.movedAside) {
            EXPECT_EQ(fileBytes(aside[0]), original);
        } else if (wasFile && c.outcome != Outcome::Fresh) {
            fs::permissions(data / kStore, fs::perms::owner_read, fs::perm_options::add);
            EXPECT_EQ(fileBytes(data / kStore), original);
        }
        if (c.outcome == Outcome::Fresh) {
            EXPECT_EQ(fileView(data / kStore, nullptr).at("rel.new"), 5) << "the new store keeps";
        }
        fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
    }
}

// The data folder's parent, XDG_DATA_HOME: unset (the home folder's default) and unwritable.
TEST(OddStores, AMissingOrUnwritableDataHomeStillGivesAGame) {
    TempDir dir;
    const fs::path home = dir.path() / "home", locked = dir.path() / "locked";
    fs::create_directories(home);
    fs::create_directories(locked);
    giveToUnprivileged(dir.path());
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path script = dir.path() / "play.txt";
    std::ofstream(script) << "pref-set rel.new int 5\ndump\n";
    giveToUnprivileged(script);

    GameLaunch withoutDataHome({"--headless"}, true);
    withoutDataHome.env = {{"XDG_DATA_HOME", std::nullopt}, {"HOME", home.string()}};
    ScriptRun unset = runScript(withoutDataHome, script);
    EXPECT_EQ(unset.exitCode, 0);
    EXPECT_EQ(fileView(home / ".local/share/com.brindle.ridgehaul" / kStore, nullptr).at("rel.new"),
              5);

    GameLaunch lockedDataHome({"--headless"}, true);
    lockedDataHome.env = {{"XDG_DATA_HOME", locked.string()}};
    ScriptRun unwritable = runScript(lockedDataHome, script);
    ASSERT_EQ(unwritable.lines.size(), 2u);
    EXPECT_EQ(unwritable.lines[0].rfind("error: line 1: pref-set: kept for this run only: ", 0), 0u)
        << unwritable.lines[0];
    EXPECT_EQ(dumpView(unwritable.lines[1]).at("rel.new"), 5);
    const auto said = storeLines(unwritable.lines);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(locked.string()), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("Permission denied"), std::string::npos) << said[0];
    EXPECT_TRUE(fs::is_empty(locked));
}

// A -wal belongs to its store: one restored next to another store's file is replayed by SQLite,
// which has no way to tell (README: copy the store with its -wal and -shm). The game still
// starts on a store that opens, and moves nothing aside.
TEST(OddStores, AJournalOfAnotherStoreIsReplayedAsSQLiteDoesAndNothingBreaks) {
    TempDir dir;
    const fs::path mine = dir.path() / "mine", other = dir.path() / "other";
    makeStore(mine);
    fs::create_directories(other);
    {
        GameProcess game(GameLaunch({"--headless", "--data-dir", other.string(), "--script", "-"}));
        game.send("pref-set GRVL_CoinCount int 9999\necho written\n");
        while (auto line = game.readLine(std::chrono::seconds(10)))
            if (*line == "written") break;
        game.signal(SIGKILL);  // its -wal stays behind
        game.wait();
    }
    ASSERT_TRUE(fs::exists(other / "prefs.sqlite3-wal"));
    fs::copy_file(other / "prefs.sqlite3-wal", mine / "prefs.sqlite3-wal");

    const fs::path script = dir.path() / "play.txt";
    std::ofstream(script) << "dump\n";
    ScriptRun run = runScript(GameLaunch({"--headless", "--data-dir", mine.string()}), script);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    const int coins = dumpView(run.lines[0]).at("stored.iTotalCoins");
    EXPECT_TRUE(coins == 2000 || coins == 9999) << coins;
    EXPECT_TRUE(movedAside(mine).empty());
}

}  // namespace
