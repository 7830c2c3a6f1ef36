#include "engine/core/log.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

#include "engine/core/utf8.hpp"
#include "engine/system/safe_open.hpp"

namespace rh {
namespace {

constexpr std::size_t kJournalCapacity = 20000;

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> journal;
    std::uint64_t seq = 0;
    LogLevel stderrLevel = LogLevel::Info;
    FileDescriptor file;
    std::filesystem::path path;
    std::uintmax_t fileBytes = 0;
};

// Length of the well-formed UTF-8 sequence at the start of s that is no C1 control character
// (U+0080 to U+009F, which terminals obey like C0 ones), or 0.
std::size_t printableUtf8Length(std::string_view s) {
    const bool c1 = s.size() >= 2 && static_cast<unsigned char>(s[0]) == 0xc2 &&
                    static_cast<unsigned char>(s[1]) < 0xa0;
    return c1 ? 0 : utf8Length(s);
}

// Writes one line, escaped, with the state locked: stderr, the file, the journal.
void emit(LogState& s, LogLevel level, std::string text);

// Opens s.path for appending, first moving it to "<path>.1" when it is full (or `full` says so).
// A file that is not a regular one (a link, a FIFO, a folder) or a rotation that cannot be made
// leaves the run without its log file, said once on stderr and in the journal: the file never
// grows past its cap.
void startFile(LogState& s, bool full) {
    std::string why;
    s.file = openRegularFile(s.path, O_WRONLY | O_APPEND | O_CREAT, &why);
    struct stat st {};
    s.fileBytes =
        s.file && fstat(s.file.get(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
    if (s.file && (full || s.fileBytes >= Log::kFileCap)) {
        s.file.reset();
        const std::string older = s.path.string() + ".1";
        if (std::rename(s.path.c_str(), older.c_str()) == 0) {
            s.file = openRegularFile(s.path, O_WRONLY | O_APPEND | O_CREAT, &why);
            s.fileBytes = 0;
        } else {
            why = "cannot move it to '" + older + "': " + std::strerror(errno);
        }
    }
    if (!s.file)
        emit(s, LogLevel::Warning,
             "log: " + s.path.string() + " is not written (" + why +
                 "); the game runs without its log file");
}

LogState& state() {
    static LogState s;
    return s;
}

void emit(LogState& s, LogLevel level, std::string text) {
    text = printableLogText(text);
    if (level >= s.stderrLevel) {
        std::fprintf(stderr, "[%s] %s\n", logLevelName(level), text.c_str());
    }
    if (s.file) {
        const std::string line = std::string("[") + logLevelName(level) + "] " + text + "\n";
        if (s.fileBytes > 0 && s.fileBytes + line.size() > Log::kFileCap) {
            s.file.reset();
            startFile(s, true);
        }
        if (s.file && writeAll(s.file.get(), line.data(), line.size())) s.fileBytes += line.size();
    }
    s.journal.push_back(LogLine{++s.seq, level, std::move(text)});
    if (s.journal.size() > kJournalCapacity) s.journal.pop_front();
}

}  // namespace

std::string printableLogText(std::string_view text) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (const std::size_t n = c >= 0x80 ? printableUtf8Length(text.substr(i)) : 0) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
        ++i;
    }
    return out;
}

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
    emit(s, level, std::string(text));
}

void Log::setStderrLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().stderrLevel = level;
}

bool Log::setFile(const std::filesystem::path& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.file.reset();
    s.path = path;
    s.fileBytes = 0;
    if (path.empty()) return true;
    startFile(s, false);
    return static_cast<bool>(s.file);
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
