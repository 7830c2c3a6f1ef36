#include "engine/prefs/prefs.hpp"

#include <sqlite3.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <type_traits>
#include <variant>

#include <unistd.h>

#include "engine/core/log.hpp"

namespace rh {
namespace fs = std::filesystem;

namespace {

// Bump when the table layout changes; files with another version are moved aside.
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 250;
constexpr auto kCheckpointInterval = std::chrono::seconds(1);
// A write that finds the WAL fully checkpointed starts it over, and the first frame of a new WAL
// syncs its header: on a busy disk that sync alone can take a frame's time or ten. So the worker
// keeps a read transaction on the newest frames open between its checkpoints, which keeps writes
// from starting the WAL over (they append), and starts it over itself past this many frames
// (about 4 MB), with a write of its own: only a write landing during that one sync waits for it.
constexpr int kRestartFrames = 1024;
// A restart of the worker's is missed when a write lands between its checkpoint and its own
// write (its write then appends). Past this many frames the worker restarts the WAL the way
// SQLite does, holding writes off while it copies the last frames: the WAL stays bounded even
// under a stream of writes.
constexpr int kForcedRestartFrames = 4 * kRestartFrames;
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// Stored in the kind column; part of the file format.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

using Value = std::variant<int, float, std::string>;  // index matches the kind column

// The frame thread's busy handler. SQLite's own sleeps 1, 2, 5, 10... ms between tries, which
// turns a 1 ms lock held by the checkpoint worker into a 10 ms frame; retry in short steps.
int retrySoon(void*, int attempt) {
    constexpr int kStepUs = 50;
    if (attempt * kStepUs >= kBusyTimeoutMs * 1000) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(kStepUs));
    return 1;
}

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Keys and messages go into one log line each.
std::string printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return out;
}

std::string quoted(const fs::path& p) {
    return "'" + printable(p.string()) + "'";
}

// sqlite3_bind_text treats a null pointer as SQL NULL, which an empty string_view may carry.
const char* textData(std::string_view s) {
    return s.data() ? s.data() : "";
}

Stmt prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    return Stmt(st);
}

bool exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (error) *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

std::string columnText(sqlite3_stmt* st, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, column)))
                : std::string();
}

std::string floatText(float value) {
    char buf[32];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

// The store's path with its folders resolved, for SQLITE_OPEN_NOFOLLOW: that refuses a link
// anywhere on the path, while only the store and its companions must not be links (the data
// folder may be reached through one).
fs::path linkFreePath(const fs::path& file) {
    std::error_code ec;
    const fs::path folder =
        fs::canonical(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec);
    return ec ? file : folder / file.filename();
}

// Checkpoints the WAL from its own connection and thread, at most once per interval and only
// after writes, so the frame thread's commits are plain appends and do not wait for an fsync
// (the checkpoint's two syncs run on the worker; the WAL's restart and its header sync too).
class Checkpointer {
  public:
    explicit Checkpointer(fs::path file) : file_(std::move(file)), thread_([this] { run(); }) {}

    ~Checkpointer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    // The writer connection's WAL hook: runs after every commit on the frame thread. Cheap in
    // the steady state (atomics only); the lock is taken on the clean -> dirty edge alone, which
    // closes the window between the worker's predicate check and its wait.
    static int onCommit(void* self, sqlite3*, const char*, int framesInWal) {
        static_cast<Checkpointer*>(self)->noteWrite(framesInWal);
        return SQLITE_OK;
    }

    void noteWrite(int framesInWal) {
        frames_.store(framesInWal, std::memory_order_relaxed);
        if (!dirty_.exchange(true)) {
            std::lock_guard lock(mutex_);
            wake_.notify_one();
        }
    }

  private:
    void run() {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(linkFreePath(file_).c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
        Db db(raw);
        if (rc != SQLITE_OK) {
            Log::warning("prefs: checkpoint worker cannot open " + quoted(file_) + ": " +
                         sqlite3_errstr(rc) + "; checkpoints wait until the store closes");
            db.reset();
        } else {
            exec(db.get(), "PRAGMA synchronous=NORMAL", nullptr);
            sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);  // its own write waits for writers
            sqlite3_wal_hook(db.get(), &Checkpointer::onOwnCommit, this);
            // The read transaction is a connection's of its own: a connection with one open
            // cannot checkpoint.
            sqlite3* reader = nullptr;
            if (sqlite3_open_v2(linkFreePath(file_).c_str(), &reader,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                                nullptr) == SQLITE_OK) {
                pinDb_.reset(reader);
                read_ = prepare(reader, "SELECT count(*) FROM prefs");
            } else {
                sqlite3_close_v2(reader);
            }
            // The WAL's header is written and synced here, not in the game's first write.
            restartLog(db.get());
        }

        std::chrono::steady_clock::time_point last{};
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || dirty_.load(); });
            if (stop_) break;
            if (wake_.wait_until(lock, last + kCheckpointInterval, [&] { return stop_; })) break;
            dirty_.store(false);
            lock.unlock();
            checkpoint(db.get());
            last = std::chrono::steady_clock::now();
            lock.lock();
        }
        lock.unlock();
        checkpoint(db.get(), false);
        read_.reset();  // before its connection closes
        pinDb_.reset();
    }

    // The worker's read transaction, begun on the frames written so far: a write cannot start
    // the WAL over while it is open, and a checkpoint still copies every frame up to it.
    void pin() {
        if (pinned_ || !read_ || !exec(pinDb_.get(), "BEGIN", nullptr)) return;
        const int rc = sqlite3_step(read_.get());
        sqlite3_reset(read_.get());
        pinned_ = rc == SQLITE_ROW;
        if (!pinned_) exec(pinDb_.get(), "ROLLBACK", nullptr);
    }
    void unpin() {
        if (pinned_) exec(pinDb_.get(), "COMMIT", nullptr);
        pinned_ = false;
    }

    void checkpoint(sqlite3* db, bool keepPinned = true) {
        if (!db) return;
        // The new pin first: checkpointed up to it, the WAL has frames after it only when writes
        // came meanwhile, and no write can start it over.
        unpin();
        if (keepPinned) pin();
        int rc =
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        // Frames counted at the last commit: the WAL only grows until the worker restarts it.
        if (rc == SQLITE_OK && keepPinned &&
            frames_.load(std::memory_order_relaxed) >= kRestartFrames)
            rc = restartLog(db);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && !reported_) {
            reported_ = true;
            Log::warning("prefs: checkpoint of " + quoted(file_) +
                         " failed: " + sqlite3_errmsg(db));
        }
    }

    // Starts the WAL over from this thread, with a write of its own (the schema version,
    // unchanged) that writes the new header and syncs it here; writes wait for that commit only.
    // It begins while the pin is held, the WAL checkpointed up to it (so it may start the WAL
    // over and no game write could have meanwhile), and drops the pin before it writes. When a
    // write came since the checkpoint, the worker's write just appends: next time, then.
    int restartLog(sqlite3* db) {
        if (frames_.load(std::memory_order_relaxed) >= kForcedRestartFrames) {
            // Writes are held off only while the frames since the pinned checkpoint are copied.
            unpin();
            int rc =
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            if (rc == SQLITE_OK)
                rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr,
                                               nullptr);
            if (rc == SQLITE_OK) rc = ownWrite(db, false);
            pin();
            return rc;
        }
        if (!exec(db, "BEGIN IMMEDIATE", nullptr)) return sqlite3_errcode(db);
        unpin();
        const int rc = ownWrite(db, true);
        pin();
        return rc;
    }
    int ownWrite(sqlite3* db, bool begun) {
        static_assert(kSchemaVersion == 1, "the restart writes the schema version");
        ownFrames_ = 0;
        if (!exec(db, "PRAGMA user_version=1", nullptr) ||
            (begun && !exec(db, "COMMIT", nullptr))) {
            const int rc = sqlite3_errcode(db);
            if (begun) exec(db, "ROLLBACK", nullptr);
            return rc;
        }
        // The WAL holds the worker's frame alone when it started over.
        if (ownFrames_ == 1) frames_.store(1, std::memory_order_relaxed);
        return SQLITE_OK;
    }
    static int onOwnCommit(void* self, sqlite3*, const char*, int framesInWal) {
        static_cast<Checkpointer*>(self)->ownFrames_ = framesInWal;
        return SQLITE_OK;
    }

    fs::path file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> dirty_{false};
    std::atomic<int> frames_{0};
    bool stop_ = false;
    bool reported_ = false;
    // The worker's read transaction and its connection; used on the worker's thread only.
    Db pinDb_;
    Stmt read_;
    bool pinned_ = false;
    int ownFrames_ = 0;   // frames in the WAL after the worker's own last commit
    std::thread thread_;  // last: starts after everything it uses is constructed
};

// What an existing file turned out to hold. Only Damaged files are moved aside: everything
// else that keeps a store from being used is the user's or the system's to fix.
enum class Verdict { Ours, Empty, Damaged, Unavailable, ReadOnly };

struct Inspection {
    Verdict verdict = Verdict::Damaged;
    std::string reason;
};

Inspection failure(sqlite3* db, int rc) {
    int primary = rc & 0xff;
    bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int cause = db ? sqlite3_system_errno(db) : 0;
    if (!damaged && cause != 0) reason += " (" + std::generic_category().message(cause) + ")";
    return {damaged ? Verdict::Damaged : Verdict::Unavailable, reason};
}

// Only reads, so a file that is moved aside afterwards keeps its bytes.
Inspection inspect(sqlite3* db) {
    Stmt check = prepare(db, "PRAGMA quick_check(1)");
    if (!check) return failure(db, sqlite3_errcode(db));
    int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return failure(db, rc);
    std::string verdict = columnText(check.get(), 0);
    if (verdict != "ok") return {Verdict::Damaged, "fails its integrity check: " + verdict};
    check.reset();

    Stmt version = prepare(db, "PRAGMA user_version");
    if (!version || sqlite3_step(version.get()) != SQLITE_ROW) {
        return failure(db, sqlite3_errcode(db));
    }
    int userVersion = sqlite3_column_int(version.get(), 0);

    Stmt objects = prepare(db,
                           "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' "
                           "ESCAPE '\\'");
    if (!objects) return failure(db, sqlite3_errcode(db));
    std::vector<std::string> names;
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
        names.push_back(columnText(objects.get(), 0));
    }
    if (rc != SQLITE_DONE) return failure(db, rc);

    const Inspection foreign{Verdict::Damaged, "has an unknown table layout"};
    if (userVersion == 0) return names.empty() ? Inspection{Verdict::Empty, {}} : foreign;
    // A later version of the game may come back to its file: it is not ours to replace.
    if (userVersion > kSchemaVersion) {
        return {Verdict::Unavailable,
                "was written by a newer version of the game (schema version " +
                    std::to_string(userVersion) + ")"};
    }
    if (userVersion != kSchemaVersion) {
        return {Verdict::Damaged, "has unknown schema version " + std::to_string(userVersion)};
    }
    if (names != std::vector<std::string>{"prefs"}) return foreign;

    Stmt columns = prepare(db, "SELECT name, type, pk FROM pragma_table_info('prefs')");
    if (!columns) return failure(db, sqlite3_errcode(db));
    std::vector<std::string> layout;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        layout.push_back(columnText(columns.get(), 0) + " " + columnText(columns.get(), 1) + " " +
                         std::to_string(sqlite3_column_int(columns.get(), 2)));
    }
    if (rc != SQLITE_DONE) return failure(db, rc);
    if (layout != std::vector<std::string>{"key TEXT 1", "kind INTEGER 0", "value  0"}) {
        return foreign;
    }
    return {Verdict::Ours, {}};
}

bool pathTaken(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

std::string errnoText(int err) {
    return std::generic_category().message(err);
}

fs::path folderOf(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

// What in the file system keeps the store from being opened at all: a folder (or another
// non-file) where the store or a companion should be, a file that cannot be read. Empty when
// nothing is seen; SQLite has the last word.
std::string pathProblem(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::path p = file.string() + suffix;
        if (fs::symlink_status(p, ec).type() == fs::file_type::symlink)
            return quoted(p) + " is a symbolic link, not a file";
        fs::file_status st = fs::status(p, ec);
        if (st.type() == fs::file_type::not_found) continue;
        if (st.type() == fs::file_type::directory) return quoted(p) + " is a folder, not a file";
        if (st.type() != fs::file_type::regular) return quoted(p) + " is not a regular file";
        if (::access(p.c_str(), R_OK) != 0)
            return quoted(p) + " cannot be read: " + errnoText(errno);
    }
    if (!pathTaken(file) && ::access(folderOf(file).c_str(), W_OK | X_OK) != 0) {
        return "its folder cannot be written: " + errnoText(errno);
    }
    return {};
}

// Why an existing store can be read but not written, or empty when it can be written.
std::string readOnlyCause(const fs::path& file) {
    if (!pathTaken(file)) return {};
    if (::access(file.c_str(), W_OK) != 0) return "the file is read-only: " + errnoText(errno);
    if (::access(folderOf(file).c_str(), W_OK | X_OK) != 0) {
        return "its folder is read-only: " + errnoText(errno);
    }
    return {};
}

// A file: URI for sqlite3_open_v2 with SQLITE_OPEN_URI.
std::string fileUri(const fs::path& file, const char* query) {
    std::string uri = "file:";
    for (char c : fs::absolute(linkFreePath(file)).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* kHex = "0123456789abcdef";
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[c & 15];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value) WITHOUT ROWID;"
    "PRAGMA user_version=1;"
    "COMMIT;";
static_assert(kSchemaVersion == 1, "update kCreateSchema");

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &utc);
    return buf;
}

// Renames the file (and its journal files, which belong to it) to a name that is not taken yet.
bool moveAside(const fs::path& file, fs::path* aside, std::string* error) {
    const std::string base = file.string() + ".corrupt-" + utcStamp();
    for (int n = 1; n <= 1000; ++n) {
        fs::path candidate = n == 1 ? base : base + "-" + std::to_string(n);
        bool taken = pathTaken(candidate);
        for (const char* suffix : kSideSuffixes) {
            taken = taken || pathTaken(candidate.string() + suffix);
        }
        if (taken) continue;
        std::error_code ec;
        fs::rename(file, candidate, ec);
        for (const char* suffix : kSideSuffixes) {
            fs::path side = file.string() + suffix;
            if (!ec && pathTaken(side)) fs::rename(side, candidate.string() + suffix, ec);
        }
        if (ec) {
            *error = ec.message();
            return false;
        }
        *aside = candidate;
        return true;
    }
    *error = "no free name for the damaged file";
    return false;
}

}  // namespace

struct Prefs::Impl {
    fs::path file;
    std::mutex mutex;
    std::map<std::string, Value, std::less<>> values;
    // Keys whose value in memory has not reached the file (a write failed), and why.
    std::set<std::string, std::less<>> unsaved;
    std::string problem;
    bool failing = false;  // the failure is logged; the next success says writes work again
    // Destroyed bottom-up: the worker stops before the statements and the connection close.
    Db db;
    Stmt upsert, erase, eraseAll;
    std::unique_ptr<Checkpointer> checkpointer;

    ~Impl() {
        if (db) sqlite3_wal_hook(db.get(), nullptr, nullptr);
    }

    Inspection attach();
    Inspection readOnly(const std::string& cause);
    void load(sqlite3* conn);
    bool writeRow(std::string_view key);
    bool stored(bool ok, std::string_view key, const char* action);
    bool storeUnsaved();
};

Inspection Prefs::Impl::attach() {
    if (std::string problem = pathProblem(file); !problem.empty()) {
        return {Verdict::Unavailable, problem};
    }
    if (std::string cause = readOnlyCause(file); !cause.empty()) return readOnly(cause);

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(
        linkFreePath(file).c_str(), &raw,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
        nullptr);
    Db conn(raw);
    if (rc != SQLITE_OK) return failure(conn.get(), rc);
    sqlite3_extended_result_codes(conn.get(), 1);
    sqlite3_busy_handler(conn.get(), &retrySoon, nullptr);

    Inspection found = inspect(conn.get());
    if (found.verdict != Verdict::Ours && found.verdict != Verdict::Empty) return found;
    if (sqlite3_db_readonly(conn.get(), "main") == 1) {
        conn.reset();
        return readOnly("the file system is read-only");
    }

    // Journal settings change the file, so they come only after the inspection.
    // No journal_size_limit: trimming the WAL happens in the write that restarts it, on the
    // frame thread; the file is reused at its size instead and removed on close.
    exec(conn.get(),
         "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;",
         nullptr);
    std::string error;
    if (found.verdict == Verdict::Empty && !exec(conn.get(), kCreateSchema, &error)) {
        exec(conn.get(), "ROLLBACK", nullptr);
        return {Verdict::Unavailable, "cannot create its table: " + error};
    }

    Stmt put = prepare(conn.get(), "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?,?,?)");
    Stmt del = prepare(conn.get(), "DELETE FROM prefs WHERE key = ?");
    Stmt delAll = prepare(conn.get(), "DELETE FROM prefs");
    if (!put || !del || !delAll) return {Verdict::Unavailable, sqlite3_errmsg(conn.get())};

    db = std::move(conn);
    upsert = std::move(put);
    erase = std::move(del);
    eraseAll = std::move(delAll);
    load(db.get());
    try {
        checkpointer = std::make_unique<Checkpointer>(file);
        sqlite3_wal_hook(db.get(), &Checkpointer::onCommit, checkpointer.get());
    } catch (const std::system_error& e) {
        // Without the worker, SQLite checkpoints in the committing thread: slower, still bounded.
        Log::warning("prefs: no checkpoint worker for " + quoted(file) + ": " + e.what());
        exec(db.get(), "PRAGMA wal_autocheckpoint=1000", nullptr);
    }
    return {Verdict::Ours, {}};
}

// Reads the values of a store that cannot be written, leaving no file behind: without a -wal
// the file is read as it stands (SQLite would otherwise make -wal and -shm files next to it).
Inspection Prefs::Impl::readOnly(const std::string& cause) {
    const bool journal = pathTaken(file.string() + "-wal");
    std::string uri = fileUri(file, journal ? "mode=ro" : "immutable=1");
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(
        uri.c_str(), &raw,
        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
        nullptr);
    Db conn(raw);
    if (rc != SQLITE_OK) return {Verdict::Unavailable, cause};
    Inspection found = inspect(conn.get());
    if (found.verdict == Verdict::Damaged) return found;
    if (found.verdict == Verdict::Unavailable) {
        return {Verdict::Unavailable, cause + "; it cannot be read either: " + found.reason};
    }
    if (found.verdict == Verdict::Ours) load(conn.get());
    return {Verdict::ReadOnly, cause};
}

// Fills the cache. Rows this version cannot read (unknown kind, value of the wrong type) read
// as missing and stay in the file until the key is written again.
void Prefs::Impl::load(sqlite3* conn) {
    Stmt rows = prepare(conn, "SELECT key, kind, value FROM prefs");
    int unreadable = 0;
    int rc = SQLITE_ERROR;
    while (rows && (rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_stmt* st = rows.get();
        int type = sqlite3_column_type(st, 2);
        std::int64_t kind = sqlite3_column_type(st, 1) == SQLITE_INTEGER
                                ? sqlite3_column_int64(st, 1)
                                : std::int64_t{-1};
        std::string key = columnText(st, 0);
        if (kind == kKindInt && type == SQLITE_INTEGER) {
            std::int64_t v = sqlite3_column_int64(st, 2);
            if (v >= INT_MIN && v <= INT_MAX) {
                values.emplace(std::move(key), Value(std::in_place_index<0>, static_cast<int>(v)));
                continue;
            }
        } else if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
            // SQLite stores NaN as NULL.
            float v = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                          : static_cast<float>(sqlite3_column_double(st, 2));
            values.emplace(std::move(key), Value(std::in_place_index<1>, v));
            continue;
        } else if (kind == kKindString && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            std::string v;
            if (type == SQLITE_BLOB) {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, 2));
                v.assign(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
            } else {
                v = columnText(st, 2);
            }
            values.emplace(std::move(key), Value(std::in_place_index<2>, std::move(v)));
            continue;
        }
        ++unreadable;
    }
    if (rc != SQLITE_DONE) {
        Log::error("prefs: cannot read all of " + quoted(file) + ": " + sqlite3_errmsg(conn));
    }
    if (unreadable > 0) {
        Log::warning("prefs: store " + quoted(file) + " has " + std::to_string(unreadable) +
                     " unreadable entries; they read as missing");
    }
}

// Writes the key's row as the cache holds it, or removes it when the cache has no such key.
bool Prefs::Impl::writeRow(std::string_view key) {
    auto it = values.find(key);
    sqlite3_stmt* st = it == values.end() ? erase.get() : upsert.get();
    sqlite3_bind_text64(st, 1, textData(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (it != values.end()) {
        const Value& v = it->second;
        sqlite3_bind_int(st, 2, static_cast<int>(v.index()));
        if (const int* i = std::get_if<0>(&v)) {
            sqlite3_bind_int(st, 3, *i);
        } else if (const float* f = std::get_if<1>(&v)) {
            sqlite3_bind_double(st, 3, *f);
        } else {
            const std::string& text = std::get<2>(v);
            sqlite3_bind_text64(st, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
}

// Bookkeeping after a write: a failure keeps the key for later and is logged once; a success
// retries what earlier failures kept in memory.
bool Prefs::Impl::stored(bool ok, std::string_view key, const char* action) {
    if (ok) {
        problem.clear();
        const std::size_t kept = unsaved.size();
        if (!storeUnsaved() || !failing) return true;
        failing = false;
        Log::info("prefs: writes to " + quoted(file) + " work again; stored the " +
                  std::to_string(kept) + " changes kept in memory");
        return true;
    }
    std::string what = key.empty() ? std::string() : " '" + printable(key) + "'";
    problem = "could not " + std::string(action) + what + " in " + quoted(file) + ": " +
              sqlite3_errmsg(db.get());
    if (int cause = sqlite3_system_errno(db.get()); cause != 0) {
        problem += " (" + errnoText(cause) + ")";
    }
    if (!key.empty()) unsaved.emplace(key);
    if (!failing) {
        failing = true;
        Log::error("prefs: " + problem +
                   "; changes are kept in memory for this run until a write succeeds");
    }
    return false;
}

// False when one of them still cannot be written (it stays kept, with the problem noted).
bool Prefs::Impl::storeUnsaved() {
    while (!unsaved.empty()) {
        std::string key = *unsaved.begin();
        if (!writeRow(key)) {
            stored(false, key, "store");
            return false;
        }
        unsaved.erase(unsaved.begin());
    }
    return true;
}

Prefs::Prefs(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Prefs::~Prefs() = default;

std::unique_ptr<Prefs> Prefs::open(const fs::path& file) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    const std::string inMemory = "; values are kept in memory only this run";
    auto inMemoryWith = [&](std::string problem) {
        impl->problem = "the store " + quoted(file) + " is not written: " + std::move(problem);
        return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
    };

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        Log::error("prefs: cannot create the folder of " + quoted(file) + ": " + ec.message() +
                   inMemory);
        return inMemoryWith("its folder cannot be made: " + ec.message());
    }

    const bool existed = pathTaken(file);
    Inspection result = impl->attach();
    if (result.verdict == Verdict::Damaged && existed) {
        fs::path aside;
        std::string error;
        if (!moveAside(file, &aside, &error)) {
            Log::error("prefs: store " + quoted(file) + " " + result.reason +
                       " and cannot be moved aside: " + error + inMemory);
            return inMemoryWith(result.reason);
        }
        Log::warning("prefs: store " + quoted(file) + " is unusable (" + result.reason +
                     "); moved it aside to " + quoted(aside) + " and started from defaults");
        result = impl->attach();
    }
    if (result.verdict == Verdict::ReadOnly) {
        Log::error("prefs: cannot write store " + quoted(file) + ": " + result.reason +
                   "; its values were read and changes are kept in memory for this run");
        return inMemoryWith(result.reason);
    }
    if (result.verdict != Verdict::Ours) {
        Log::error("prefs: cannot open store " + quoted(file) + ": " + result.reason + inMemory);
        return inMemoryWith(result.reason);
    }
    return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
}

int Prefs::getInt(std::string_view key, int def) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->values.find(key);
    const int* v = it == impl_->values.end() ? nullptr : std::get_if<0>(&it->second);
    return v ? *v : def;
}

float Prefs::getFloat(std::string_view key, float def) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->values.find(key);
    const float* v = it == impl_->values.end() ? nullptr : std::get_if<1>(&it->second);
    return v ? *v : def;
}

std::string Prefs::getString(std::string_view key, std::string_view def) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->values.find(key);
    const std::string* v = it == impl_->values.end() ? nullptr : std::get_if<2>(&it->second);
    return v ? *v : std::string(def);
}

bool Prefs::has(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->values.find(key) != impl_->values.end();
}

template <std::size_t Index, class T>
bool Prefs::put(std::string_view key, const T& value) {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) it = impl_->values.emplace(std::string(key), Value()).first;
    if (auto* old = std::get_if<Index>(&it->second)) {
        *old = value;  // a string keeps its buffer
    } else {
        it->second.template emplace<Index>(value);
    }
    if (!impl_->db) return false;
    return impl_->stored(impl_->writeRow(key), key, "store");
}

bool Prefs::setInt(std::string_view key, int value) {
    return put<0>(key, value);
}
bool Prefs::setFloat(std::string_view key, float value) {
    return put<1>(key, value);
}
bool Prefs::setString(std::string_view key, std::string_view value) {
    return put<2>(key, value);
}

bool Prefs::remove(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->values.find(key);
    if (it != impl_->values.end()) impl_->values.erase(it);
    if (!impl_->db) return false;
    return impl_->stored(impl_->writeRow(key), key, "remove");
}

bool Prefs::removeAll() {
    std::lock_guard lock(impl_->mutex);
    std::vector<std::string> keys;
    for (auto& [key, value] : impl_->values) keys.push_back(key);
    impl_->values.clear();
    if (!impl_->db) return false;
    int rc = sqlite3_step(impl_->eraseAll.get());
    sqlite3_reset(impl_->eraseAll.get());
    if (rc == SQLITE_DONE) {
        impl_->unsaved.clear();  // nothing is left to store
        return impl_->stored(true, {}, "remove all keys");
    }
    for (auto& key : keys) impl_->unsaved.insert(std::move(key));
    return impl_->stored(false, {}, "remove all keys");
}

std::string Prefs::writeProblem() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->problem;
}

std::vector<Prefs::Entry> Prefs::entries() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<Entry> out;
    out.reserve(impl_->values.size());
    for (const auto& [key, value] : impl_->values) {
        switch (value.index()) {
            case 0:
                out.push_back({key, Kind::Int, std::to_string(std::get<0>(value))});
                break;
            case 1:
                out.push_back({key, Kind::Float, floatText(std::get<1>(value))});
                break;
            default:
                out.push_back({key, Kind::String, std::get<2>(value)});
                break;
        }
    }
    return out;
}

const fs::path& Prefs::file() const {
    return impl_->file;
}

bool Prefs::persistent() const {
    return impl_->db != nullptr;
}

}  // namespace rh
