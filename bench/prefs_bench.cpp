// Cost of one preference write on the frame thread: Prefs::setInt against a bare prepared
// SQLite INSERT OR REPLACE with the same table and pragmas, plus the worst single write over a
// series of 10,000 (target: Prefs median within 2x of bare, no write over 1 ms).
// BM_PrefsBusyDisk repeats the paced series while another process writes and syncs a file on
// the same disk, and tells the longest write apart: time in file writes, syncs, locks (the
// checkpoint worker's) and the rest (busy waits, SQLite itself).
// Runs in $TMPDIR (or /tmp): point TMPDIR at the disk the game's data folder lives on.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "bench/vfs_timing.hpp"
#include "engine/prefs/prefs.hpp"

namespace {

namespace fs = std::filesystem;
using rh::Prefs;

class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "rh-prefs-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// The store's table and settings, written by hand: the floor a Prefs write is compared with.
class BareStore {
  public:
    explicit BareStore(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "PRAGMA wal_autocheckpoint=0;"
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?,?,?)", -1,
                           &insert_, nullptr);
    }
    ~BareStore() {
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
    }
    void setInt(std::string_view key, int value) {
        sqlite3_bind_text(insert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert_, 2, 0);
        sqlite3_bind_int(insert_, 3, value);
        if (sqlite3_step(insert_) != SQLITE_DONE) std::abort();
        sqlite3_reset(insert_);
    }

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

constexpr int kSeriesWrites = 10000;

template <class Store>
void writeMedian(benchmark::State& state, Store& store) {
    int value = 0;
    for (auto _ : state) store.setInt("GRVL_CoinCount", ++value);
}

void BM_PrefsSetInt(benchmark::State& state) {
    TempDir dir;
    auto prefs = Prefs::open(dir.path() / "prefs.db");
    writeMedian(state, *prefs);
}

void BM_BareSqliteInsert(benchmark::State& state) {
    TempDir dir;
    BareStore store(dir.path() / "bare.db");
    writeMedian(state, store);
}

// Times each of 10,000 writes. With a pause between writes the run spans several checkpoints,
// so the worst case includes the worker's fsyncs running next to the writes.
template <class Store>
void writeSeries(benchmark::State& state, Store& store) {
    const auto pause = std::chrono::microseconds(state.range(0));
    std::vector<double> micros(kSeriesWrites);
    int value = 0;
    for (auto _ : state) {
        for (double& us : micros) {
            auto start = std::chrono::steady_clock::now();
            store.setInt("GRVL_CoinCount", ++value);
            auto end = std::chrono::steady_clock::now();
            us = std::chrono::duration<double, std::micro>(end - start).count();
            if (pause.count() > 0) std::this_thread::sleep_for(pause);
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
    state.counters["over_1ms"] =
        static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
}

void BM_PrefsSeriesMax(benchmark::State& state) {
    TempDir dir;
    auto prefs = Prefs::open(dir.path() / "prefs.db");
    writeSeries(state, *prefs);
}

void BM_BareSeriesMax(benchmark::State& state) {
    TempDir dir;
    BareStore store(dir.path() / "bare.db");
    writeSeries(state, store);
}

// Another process on the same disk: writes `mebibytes` to its own file and syncs it, over and
// over, until it is killed.
class BusyDisk {
  public:
    BusyDisk(const fs::path& dir, int mebibytes) {
        const std::string file = (dir / "busy.bin").string();
        pid_ = fork();
        if (pid_ != 0) return;
        std::vector<char> chunk(static_cast<std::size_t>(mebibytes) << 20, 'x');
        for (;;) {
            int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0) _exit(1);
            for (std::size_t done = 0; done < chunk.size();) {
                ssize_t n = write(fd, chunk.data() + done, chunk.size() - done);
                if (n <= 0) _exit(1);
                done += static_cast<std::size_t>(n);
            }
            fdatasync(fd);
            close(fd);
        }
    }
    ~BusyDisk() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

  private:
    pid_t pid_ = -1;
};

void BM_PrefsBusyDisk(benchmark::State& state) {
    rh_bench::installTimingVfs();
    TempDir dir;
    auto prefs = Prefs::open(dir.path() / "prefs.db");
    const auto pause = std::chrono::microseconds(state.range(0));
    std::vector<double> micros;
    rh_bench::VfsTimes longest;
    double longestUs = 0;
    int value = 0;
    for (auto _ : state) {
        BusyDisk busy(dir.path(), static_cast<int>(state.range(1)));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // it gets going
        for (int64_t i = 0; i < state.range(2); ++i) {
            rh_bench::tVfsTimes = {};
            auto start = std::chrono::steady_clock::now();
            prefs->setInt("GRVL_CoinCount", ++value);
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count();
            micros.push_back(us);
            if (us > longestUs) {
                longestUs = us;
                longest = rh_bench::tVfsTimes;
            }
            std::this_thread::sleep_for(pause);
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
    state.counters["over_1ms"] =
        static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
    state.counters["over_2ms"] =
        static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 2000.0));
    // The checkpoints kept up: the WAL stays within a few MB.
    std::error_code ec;
    state.counters["wal_kib"] =
        static_cast<double>(fs::file_size(dir.path() / "prefs.db-wal", ec)) / 1024;
    // Where the longest one waited.
    state.counters["max_write_us"] = longest.writeUs;
    state.counters["max_sync_us"] = longest.syncUs;
    state.counters["max_syncs"] = longest.syncs;
    state.counters["max_lock_us"] = longest.lockUs;
    state.counters["max_shm_map_us"] = longest.mapUs;
    state.counters["max_rest_us"] = longestUs - longest.totalUs();
}

}  // namespace

// Fixed iteration counts keep every repetition on a fresh file of the same size.
BENCHMARK(BM_PrefsSetInt)
    ->Iterations(5000)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSqliteInsert)
    ->Iterations(5000)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
// Argument: pause between writes in microseconds (0: back to back; 300: about 3.5 s, several
// checkpoints).
BENCHMARK(BM_PrefsSeriesMax)->Arg(0)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSeriesMax)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
// The paced series with another process writing and syncing on the same disk.
// Arguments: the pause between writes in microseconds, the other process's writes in MiB, the
// writes. 300 us is a stream no game makes (2,800 writes a second for 3.5 s: the WAL outgrows
// the worker's restarts); 5 ms is still more than a game writes, over 10 s.
BENCHMARK(BM_PrefsBusyDisk)
    ->Args({300, 8, kSeriesWrites})
    ->Args({300, 64, kSeriesWrites})
    ->Args({5000, 8, 2000})
    ->Args({5000, 64, 2000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
