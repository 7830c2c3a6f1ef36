// The automation console: plain line commands that drive a run from outside (QA, acceptance
// checks, tests). Each command writes one line (or one JSON object) to the output; a command that
// fails writes "error: line N: <what was wrong>" and the run goes on.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "app/console/console_command.hpp"

class GameApp;

class ScriptConsole {
  public:
    ScriptConsole(GameApp& app, std::ostream& out);
    // Runs every line; true when no command failed.
    bool runStream(std::istream& in);
    // Runs one command line; false (after writing the error) when it failed.
    bool execute(std::string_view line);
    bool finished() const { return finished_; }

    // For commands: ends the script after this line.
    void finish() { finished_ = true; }
    // `dump`'s JSON object; the log part holds the lines since the previous dump.
    std::string dump();
    const ConsoleRegistry& registry() const { return registry_; }

  private:
    GameApp& app_;
    std::ostream& out_;
    ConsoleRegistry registry_;
    std::uint64_t lastDumpedLog_ = 0;
    bool finished_ = false;
    int lineNumber_ = 0;
};
