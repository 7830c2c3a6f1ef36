/*
 * Numbers each line and passes it, under one mutex, to stderr, the log file and the journal.
 * LogCapture stores no lines: it remembers the sequence number at which it began and asks the
 * journal for what came later. A capture therefore sees lines from all threads, and loses its
 * oldest ones when more than kJournalCapacity lines follow.
 */
#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>

namespace rh {
namespace {

constexpr std::size_t kJournalCapacity = 20000;

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> journal;
    std::uint64_t seq = 0;
    LogLevel stderrLevel = LogLevel::Info;
    std::ofstream file;
    std::filesystem::path path;
    std::uintmax_t fileBytes = 0;
};

// Opens the file, first moving it to "<path>.1" when it is full (or s.fileBytes says so).
// Called with the state locked.
void startFile(LogState& s) {
    std::error_code ec;
    // Taking the larger count lets write force a move by setting fileBytes to the cap.
    s.fileBytes = std::max(s.fileBytes, std::filesystem::file_size(s.path, ec));
    if (ec) s.fileBytes = 0;
    if (s.fileBytes >= Log::kFileCap) {
        std::filesystem::rename(s.path, s.path.string() + ".1", ec);
        // If the move fails the count stays, so appending goes on and the next write tries again.
        if (!ec) s.fileBytes = 0;
    }
    s.file.open(s.path, std::ios::app);
}

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Numbered under the lock, so the journal stays sorted by seq, which the search in since
    // relies on.
    LogLine line{++s.seq, level, std::string(text)};
    if (level >= s.stderrLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    if (s.file.is_open()) {
        // The 4 counts both brackets, the space and the newline: "hello" at info is 5 + 4 + 4 = 13
        // bytes.
        const std::uintmax_t bytes = text.size() + std::strlen(logLevelName(level)) + 4;
        // An empty file takes a line of whatever length; moving it aside would gain nothing.
        if (s.fileBytes > 0 && s.fileBytes + bytes > kFileCap) {
            s.file.close();
            s.fileBytes = kFileCap;  // full: startFile sets it aside
            startFile(s);
        }
        s.file << '[' << logLevelName(level) << "] " << text << '\n';
        // Flushed per line so that a crash of the process doesn't lose the last ones.
        s.file.flush();
        s.fileBytes += bytes;
    }
    s.journal.push_back(std::move(line));
    if (s.journal.size() > kJournalCapacity) s.journal.pop_front();
}

void Log::setStderrLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().stderrLevel = level;
}

bool Log::setFile(const std::filesystem::path& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.path = path;
    // Reset so the previous file's size doesn't make startFile move the new one aside.
    s.fileBytes = 0;
    if (path.empty()) return true;
    startFile(s);
    return s.file.is_open();
}

std::vector<LogLine> Log::since(std::uint64_t afterSeq) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<LogLine> out;
    // With 5 to 9 in the journal, since(6) returns 7 to 9 and since(2) returns all five.
    auto it = std::lower_bound(s.journal.begin(), s.journal.end(), afterSeq + 1,
                               [](const LogLine& l, std::uint64_t v) { return l.seq < v; });
    out.assign(it, s.journal.end());
    return out;
}

std::uint64_t Log::lastSeq() {
    std::lock_guard lock(state().mutex);
    return state().seq;
}

LogCapture::LogCapture() : start_(Log::lastSeq()) {}

std::vector<LogLine> LogCapture::lines() const {
    return Log::since(start_);
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    for (auto& l : lines()) out.push_back(l.text);
    return out;
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

std::size_t LogCapture::count(std::string_view text) const {
    std::size_t n = 0;
    for (auto& l : lines()) n += (l.text == text);
    return n;
}

void LogCapture::clear() {
    // Only the starting point moves; the journal keeps its lines for other readers.
    start_ = Log::lastSeq();
}

}  // namespace rh
