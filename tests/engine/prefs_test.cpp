/*
 * Runs the preference store against real SQLite files in a fresh temporary folder for each test. A
 * typical test writes values, closes the store by destroying it, opens the same path again and
 * checks what came back. Others first plant a damaged, foreign, newer or blocked file and check
 * whether the store moves it aside or leaves it and works from memory. Log captures are part of
 * the checks, since each of these outcomes must be reported once and at the right level. Two tests
 * fork a child, because a kill and a file size limit act on a whole process.
 */
#include "engine/prefs/prefs.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <random>

#include "engine/core/log.hpp"

namespace rh {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte as it is. A file that cannot be opened reads as an empty string.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The parent folder must exist already, since a failed open goes
// unreported here.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

std::vector<LogLine> linesAt(const LogCapture& capture, LogLevel level) {
    std::vector<LogLine> out;
    for (const LogLine& line : capture.lines()) {
        if (line.level == level) out.push_back(line);
    }
    return out;
}

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's in place, so it needs a mutable buffer, which
        // then holds the path.
        std::string pattern = (fs::temp_directory_path() / "rh-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "save" / "prefs.db";  // the folder does not exist yet
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Files next to the store whose names start with "prefs.db.corrupt-".
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> out;
        // The iterator throws when the folder is missing, so call this only once the folder
        // exists.
        for (const auto& e : fs::directory_iterator(file_.parent_path())) {
            if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) {
                out.push_back(e.path());
            }
        }
        // Directory order is unspecified; sorting gives callers a stable one.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PrefsTest, ValuesOfEveryKindSurviveAReopenExactly) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"i.zero", 0}, {"i.neg", -1}, {"i.min", INT_MIN}, {"i.max", INT_MAX}};
    // Values that a detour through decimal text or a careless comparison would lose: an inexact
    // fraction, negative zero, the smallest denormal, the largest float and an infinity.
    const std::vector<std::pair<std::string, float>> floats = {
        {"f.tenth", 0.1f},
        {"f.negzero", -0.0f},
        {"f.denorm", std::numeric_limits<float>::denorm_min()},
        {"f.max", std::numeric_limits<float>::max()},
        {"f.inf", -std::numeric_limits<float>::infinity()}};
    // The explicit length 3 keeps the NUL inside the string. The quoted text would break any
    // statement that pasted values into its SQL.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"s.empty", ""},
        {"s.utf8", "Grüße, 卡车 🚚"},
        {"s.nul", std::string("a\0b", 3)},
        {"s.quote", "'); DROP TABLE prefs; --"}};
    {
        // The inner scope destroys the store before the second open, so the values below come from
        // the file.
        auto prefs = Prefs::open(file_);
        ASSERT_TRUE(prefs->persistent());
        EXPECT_EQ(prefs->file(), file_);
        for (const auto& [k, v] : ints) prefs->setInt(k, v);
        for (const auto& [k, v] : floats) prefs->setFloat(k, v);
        for (const auto& [k, v] : strings) prefs->setString(k, v);
        // The key changes kind twice and must still be one entry, or the count below would exceed
        // 4 + 5 + 4 = 13.
        prefs->setInt("s.utf8", 5);  // a later write of another kind replaces the value
        prefs->setString("s.utf8", "Grüße, 卡车 🚚");
    }
    auto prefs = Prefs::open(file_);
    // The defaults passed here differ from all the stored values, so a lost key cannot look like a
    // match.
    for (const auto& [k, v] : ints) EXPECT_EQ(prefs->getInt(k, 7), v) << k;
    for (const auto& [k, v] : floats) {
        // Compares bits, because -0.0f == 0.0f would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs->getFloat(k, 7.f)),
                  std::bit_cast<std::uint32_t>(v))
            << k;
    }
    for (const auto& [k, v] : strings) EXPECT_EQ(prefs->getString(k, "x"), v) << k;

    auto entries = prefs->entries();
    ASSERT_EQ(entries.size(), ints.size() + floats.size() + strings.size());
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [](const auto& a, const auto& b) { return a.key < b.key; }));
    auto text = [&](std::string_view key) {
        for (const auto& e : entries) {
            if (e.key == key) return e.text;
        }
        return std::string("<missing>");
    };
    EXPECT_EQ(text("f.tenth"), "0.1");
    EXPECT_EQ(text("f.negzero"), "-0");
    EXPECT_EQ(text("i.min"), "-2147483648");
    EXPECT_EQ(text("s.utf8"), "Grüße, 卡车 🚚");
}

TEST_F(PrefsTest, KindMismatchAndRemovalReadAsDefaults) {
    auto prefs = Prefs::open(file_);
    prefs->setInt("coins", 40);
    prefs->setFloat("volume", 0.5f);
    prefs->setString("name", "ridge");

    // No conversion between kinds: the integer 40 is not read as 40.0, and the caller's default
    // comes back instead.
    EXPECT_EQ(prefs->getFloat("coins", 2.5f), 2.5f);
    EXPECT_EQ(prefs->getString("coins", "def"), "def");
    EXPECT_EQ(prefs->getInt("volume", 3), 3);
    EXPECT_EQ(prefs->getInt("name", 3), 3);
    EXPECT_EQ(prefs->getInt("missing", 9), 9);
    EXPECT_TRUE(prefs->has("coins"));
    EXPECT_FALSE(prefs->has("missing"));

    prefs->remove("coins");
    prefs->remove("never-there");
    EXPECT_FALSE(prefs->has("coins"));
    EXPECT_EQ(prefs->getInt("coins", -1), -1);
    EXPECT_TRUE(prefs->has("volume"));

    // Closes the store first. The assignment alone would open the file a second time while the old
    // store still held it.
    prefs.reset();
    prefs = Prefs::open(file_);
    EXPECT_FALSE(prefs->has("coins"));
    EXPECT_EQ(prefs->getFloat("volume"), 0.5f);
    prefs->removeAll();
    EXPECT_TRUE(prefs->entries().empty());
    prefs.reset();
    EXPECT_TRUE(Prefs::open(file_)->entries().empty());
}

TEST_F(PrefsTest, WriteSurvivesTheProcessBeingKilledRightAfterIt) {
    { Prefs::open(file_)->setInt("coins", 1); }  // an existing store, as in a second run
    // No store is open in the parent at this point, which matters because an SQLite connection
    // must not be carried across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto prefs = Prefs::open(file_);
        prefs->setInt("coins", 1234);
        prefs->setString("truck", "hauler");
        // SIGKILL runs no destructor and flushes nothing, so the values survive only if each set
        // call has already handed them to the system.
        raise(SIGKILL);
        _exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    LogCapture log;
    auto prefs = Prefs::open(file_);
    EXPECT_TRUE(prefs->persistent());
    EXPECT_EQ(prefs->getInt("coins"), 1234);
    EXPECT_EQ(prefs->getString("truck"), "hauler");
    // A store cut off like this must open as a good one, not be reported as damaged.
    EXPECT_TRUE(linesAt(log, LogLevel::Warning).empty());
}

// A valid SQLite file that is not ours.
void makeForeignDatabase(const fs::path& file, const char* sql) {
    // Runs the SQL on the file, creating it if needed. A failed ASSERT here leaves only this
    // helper, and the calling test runs on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(PrefsTest, DamagedOrForeignFileIsMovedAsideUntouched) {
    struct Case {
        const char* name;
        const char* reason;  // part of the warning
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"random bytes", "not a database",
         [](const fs::path& f) {
             // The fixed seed gives the same bytes in every run.
             std::mt19937 rng(42);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(rng());
             writeBytes(f, bytes);
         }},
        {"foreign table", "unknown table layout",
         [](const fs::path& f) {
             makeForeignDatabase(f,
                                 "CREATE TABLE scores(player TEXT, points INTEGER);"
                                 "INSERT INTO scores VALUES('ann', 3);");
         }},
        {"our version number, another layout", "unknown table layout",
         [](const fs::path& f) {
             makeForeignDatabase(f, "CREATE TABLE prefs(k, v); PRAGMA user_version=1;");
         }},
        {"negative schema version", "unknown schema version -3",
         [](const fs::path& f) {
             makeForeignDatabase(f,
                                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value) "
                                 "WITHOUT ROWID; PRAGMA user_version=-3;");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty folder, so an aside file from the case before cannot be
        // counted.
        fs::remove_all(file_.parent_path());
        fs::create_directories(file_.parent_path());
        c.make(file_);
        // Taken before the open, to prove below that the aside file holds the same bytes.
        const std::string original = readBytes(file_);

        LogCapture log;
        auto prefs = Prefs::open(file_);
        auto warnings = linesAt(log, LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].text.find(file_.string()), std::string::npos) << warnings[0].text;
        EXPECT_NE(warnings[0].text.find(c.reason), std::string::npos) << warnings[0].text;
        EXPECT_TRUE(linesAt(log, LogLevel::Error).empty());

        auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), original);
        EXPECT_NE(warnings[0].text.find(aside[0].string()), std::string::npos);

        ASSERT_TRUE(prefs->persistent());
        EXPECT_TRUE(prefs->entries().empty());
        prefs->setInt("coins", 77);
        prefs.reset();
        // The replacement store must reopen without a single line in the log.
        LogCapture reopenLog;
        EXPECT_EQ(Prefs::open(file_)->getInt("coins"), 77);
        EXPECT_TRUE(reopenLog.lines().empty());
        // Using and reopening the new store must not touch the file that was set aside.
        EXPECT_EQ(readBytes(aside[0]), original);
    }
}

TEST_F(PrefsTest, StoredRowsOfTheWrongShapeReadAsMissing) {
    { Prefs::open(file_)->setInt("good", 1); }
    // Adds rows straight to our own store, past the checks of the set calls. 4294967296 is 2^32,
    // one more than 32 bits can hold; cut down to an int it would read as 0 and not as missing.
    makeForeignDatabase(file_,
                        "INSERT INTO prefs VALUES('unknown kind', 9, 1),"
                        "('int as text', 0, 'five'), ('int too big', 0, 4294967296),"
                        "('float as text', 1, 'x'), ('string as int', 2, 3);");
    LogCapture log;
    auto prefs = Prefs::open(file_);
    ASSERT_TRUE(prefs->persistent());
    // Five bad rows share one warning, and the good row beside them must stay readable.
    ASSERT_EQ(linesAt(log, LogLevel::Warning).size(), 1u);
    EXPECT_NE(linesAt(log, LogLevel::Warning)[0].text.find("5 unreadable entries"),
              std::string::npos);
    EXPECT_EQ(prefs->getInt("good"), 1);
    EXPECT_EQ(prefs->getInt("int as text", -1), -1);
    EXPECT_EQ(prefs->getInt("int too big", -1), -1);
    EXPECT_EQ(prefs->getFloat("float as text", -1.f), -1.f);
    EXPECT_EQ(prefs->getString("string as int", "d"), "d");
    EXPECT_FALSE(prefs->has("unknown kind"));
    // A key whose row was unreadable can be written again, and the new value replaces the bad row.
    prefs->setInt("int as text", 5);
    prefs.reset();
    EXPECT_EQ(Prefs::open(file_)->getInt("int as text"), 5);
}

TEST_F(PrefsTest, MovingAsideNeverReplacesAnEarlierAsideFile) {
    // Occupy the names of this second and the next, so a tick of the clock cannot dodge them.
    fs::create_directories(file_.parent_path());
    std::vector<fs::path> taken;
    for (std::time_t t : {std::time(nullptr), std::time(nullptr) + 1}) {
        std::tm utc{};
        gmtime_r(&t, &utc);
        char stamp[32];
        // This has to be the stamp format the store uses, in UTC, or the planted names would not
        // collide with the one it picks.
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
        taken.push_back(file_.string() + ".corrupt-" + stamp);
        writeBytes(taken.back(), "earlier");
    }
    writeBytes(file_, "this is not a database, it is a note");

    auto prefs = Prefs::open(file_);
    EXPECT_TRUE(prefs->persistent());
    for (const auto& p : taken) EXPECT_EQ(readBytes(p), "earlier");
    auto aside = asideFiles();
    // The two planted files and the one moved now.
    ASSERT_EQ(aside.size(), 3u);
    int moved = 0;
    for (const auto& p : aside) moved += readBytes(p) == "this is not a database, it is a note";
    EXPECT_EQ(moved, 1);
}

TEST_F(PrefsTest, UnusableLocationKeepsValuesInMemory) {
    // A plain file named "save" stands where the folder belongs, so the store's folder cannot be
    // created.
    writeBytes(dir_ / "save", "a file where the folder should be");
    LogCapture log;
    auto prefs = Prefs::open(file_);
    EXPECT_FALSE(prefs->persistent());
    ASSERT_EQ(linesAt(log, LogLevel::Error).size(), 1u);
    EXPECT_NE(linesAt(log, LogLevel::Error)[0].text.find(file_.string()), std::string::npos);
    prefs->setInt("coins", 3);
    prefs->setString("name", "x");
    EXPECT_EQ(prefs->getInt("coins"), 3);
    prefs->remove("name");
    EXPECT_FALSE(prefs->has("name"));
    EXPECT_EQ(readBytes(dir_ / "save"), "a file where the folder should be");
}

// Not damage: the file is left exactly as it is and the run keeps its values in memory.
TEST_F(PrefsTest, StoreOfANewerVersionOrBlockedByAFolderIsLeftAsItIs) {
    const struct {
        const char* name;
        const char* cause;  // part of the error
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"newer schema version", "newer version of the game (schema version 7)",
         [](const fs::path& f) {
             makeForeignDatabase(f,
                                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value) "
                                 "WITHOUT ROWID; INSERT INTO prefs VALUES('coins', 0, 5);"
                                 "PRAGMA user_version=7;");
         }},
        {"a folder as the journal", "-wal' is a folder",
         [](const fs::path& f) {
             Prefs::open(f)->setInt("coins", 5);
             // SQLite keeps its write-ahead log under this name. The store itself was closed at
             // the end of the statement above and is valid.
             fs::create_directory(f.string() + "-wal");
         }},
        {"a folder as the store", "prefs.db' is a folder",
         [](const fs::path& f) { fs::create_directory(f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file_.parent_path());
        fs::create_directories(file_.parent_path());
        c.make(file_);
        // The folder case has no bytes to compare, and the empty string makes the last check skip
        // it.
        const std::string original = fs::is_regular_file(file_) ? readBytes(file_) : "";

        LogCapture log;
        auto prefs = Prefs::open(file_);
        EXPECT_FALSE(prefs->persistent());
        auto errors = linesAt(log, LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].text.find(file_.string()), std::string::npos) << errors[0].text;
        EXPECT_NE(errors[0].text.find(c.cause), std::string::npos) << errors[0].text;
        EXPECT_TRUE(linesAt(log, LogLevel::Warning).empty());

        // The call reports that nothing was stored, yet the value can be read back for the rest of
        // the run.
        EXPECT_FALSE(prefs->setInt("coins", 9));
        EXPECT_EQ(prefs->getInt("coins"), 9);
        EXPECT_NE(prefs->writeProblem().find(c.cause), std::string::npos) << prefs->writeProblem();
        // Closes the store before the file is compared, so a write made on closing would be caught
        // too.
        prefs.reset();
        EXPECT_TRUE(asideFiles().empty());
        if (!original.empty()) {
            EXPECT_EQ(readBytes(file_), original);
        }
    }
}

// A full disk, made real with a file size limit in a child process: the game runs on with
// what it wrote, says so once, and stores it all once space returns.
TEST_F(PrefsTest, FailedWritesAreKeptInMemoryAndStoredOnceWritesWorkAgain) {
    // 4 MiB, against the limit of 1 MiB set in the child, so neither big value can fit.
    const std::string big(4 << 20, 'x');
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto prefs = Prefs::open(file_);
        prefs->setString("profile", "small");
        // By default this signal ends the process. Ignored, it lets the write fail with an error,
        // as it would on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard one stays unlimited, so the child can raise the
        // soft limit again below.
        rlimit limit{1 << 20, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        LogCapture log;
        bool failed = !prefs->setString("profile", big) && !prefs->setString("name", big);
        bool kept = prefs->getString("profile") == big && prefs->getString("name") == big;
        auto errors = linesAt(log, LogLevel::Error);
        // The log names the first key that failed and stays silent for the second, while
        // writeProblem names the latest one.
        bool saidOnce = errors.size() == 1 && errors[0].text.find("'profile'") != std::string::npos;
        bool problemNamed = prefs->writeProblem().find("'name'") != std::string::npos;

        limit.rlim_cur = RLIM_INFINITY;
        setrlimit(RLIMIT_FSIZE, &limit);
        // One small write after the limit is lifted must also store the values held back, clear
        // the problem and log the recovery.
        bool recovered = prefs->setInt("coins", 3) && prefs->writeProblem().empty() &&
                         log.lines().back().level == LogLevel::Info;
        // Failed checks in a child do not reach the parent's test run, so the result travels as
        // the exit code. _exit also skips the destructor of prefs, so the big values must be in
        // the file by now.
        _exit(failed && kept && saidOnce && problemNamed && recovered ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto prefs = Prefs::open(file_);
    // Both set calls for these values returned false in the child, so finding them here proves
    // that the later write carried them along.
    EXPECT_EQ(prefs->getString("profile"), big);
    EXPECT_EQ(prefs->getString("name"), big);
    EXPECT_EQ(prefs->getInt("coins"), 3);
}

}  // namespace
}  // namespace rh
