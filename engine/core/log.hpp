// Leveled log of the runtime. Lines go to stderr (at or above the stderr threshold), to an
// optional log file, and to an in-memory journal that tests and the automation console read:
// several fixed log texts are observable behaviour of the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* logLevelName(LogLevel level);

// Text as it goes into a log line: control bytes (C0, DEL, C1) and bytes that are not UTF-8
// become \xNN, so whatever a file, a server or a page sent can neither forge lines nor reach a
// terminal as raw bytes. Every line is written through it.
std::string printableLogText(std::string_view text);

struct LogLine {
    std::uint64_t seq = 0;  // monotonically increasing over the process lifetime
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
  public:
    static void write(LogLevel level, std::string_view text);
    static void debug(std::string_view text) { write(LogLevel::Debug, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }

    // Lines below this level are not echoed to stderr (they still reach the journal and file).
    static void setStderrLevel(LogLevel level);
    // Appends every line to this file; an empty path closes it. Returns false if it cannot open.
    // The file is capped: when a line would take it past kFileCap bytes (or it is full when
    // opened) it becomes "<path>.1", replacing the one before, and a new file starts, so a
    // player's log never takes more than twice the cap however long or often the game runs.
    // Only a regular file is written, never through a symbolic link, and a FIFO never blocks:
    // anything else in its place, or a "<path>.1" that cannot be replaced, is left as it is and
    // the run goes on without the file, with one warning.
    static bool setFile(const std::filesystem::path& path);
    static constexpr std::uintmax_t kFileCap = 1 << 20;

    // Journal lines with seq > afterSeq (the journal keeps the most recent lines only).
    static std::vector<LogLine> since(std::uint64_t afterSeq);
    static std::uint64_t lastSeq();
};

// Collects the lines written while it lives; for tests.
class LogCapture {
  public:
    LogCapture();
    std::vector<LogLine> lines() const;
    std::vector<std::string> texts() const;
    bool contains(std::string_view text) const;  // a line equal to text
    std::size_t count(std::string_view text) const;
    void clear();

  private:
    std::uint64_t start_;
};

}  // namespace rh
