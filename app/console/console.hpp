// The automation console: plain line commands that drive a run from outside (QA, acceptance
// checks, tests). Each command writes one line (or one JSON object) to the output; a command that
// fails writes "error: <what was wrong>" and the run goes on.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

class GameApp;

class ScriptConsole {
  public:
    ScriptConsole(GameApp& app, std::ostream& out);
    // Runs every line; true when no command failed.
    bool runStream(std::istream& in);
    // Runs one command line; false (after writing the error) when it failed.
    bool execute(std::string_view line);
    bool finished() const { return finished_; }

  private:
    bool fail(const std::string& message);
    GameApp& app_;
    std::ostream& out_;
    std::uint64_t lastDumpedLog_ = 0;
    bool finished_ = false;
    int lineNumber_ = 0;
};
