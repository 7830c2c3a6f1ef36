// The console's commands and `dump` sections are rows that modules register: the core commands
// (core_commands.cpp) and one file per subsystem. console_modules.cpp lists the modules.
#pragma once

#include <charconv>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class GameApp;
class ScriptConsole;

// One command being run: the game, its words (args[0] is the command's name), where to write.
struct ConsoleCall {
    GameApp& app;
    ScriptConsole& console;
    const std::vector<std::string>& args;
    std::ostream& out;
    std::string error;  // what fail() was given; the console prints it with the line number

    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }
    // True when the command has exactly n arguments; else fails with the usage line.
    bool need(std::size_t n, std::string_view usage) {
        if (args.size() == n + 1) return true;
        return fail("usage: " + std::string(usage));
    }
};

struct ConsoleCommand {
    std::string_view name;
    std::string_view usage;  // "frames N"
    std::string_view help;   // one line, for `help`
    // Writes its answer line(s); false after call.fail() when the command failed.
    bool (*run)(ConsoleCall& call);
};

// A member of `dump`'s JSON object: its name and a function making its JSON value.
struct DumpSection {
    std::string_view name;
    std::string (*json)(GameApp& app);
};

class ConsoleRegistry {
  public:
    void add(const ConsoleCommand& command) { commands_.push_back(command); }
    void add(const DumpSection& section) { sections_.push_back(section); }
    const ConsoleCommand* find(std::string_view name) const {
        for (const ConsoleCommand& c : commands_)
            if (c.name == name) return &c;
        return nullptr;
    }
    const std::vector<ConsoleCommand>& commands() const { return commands_; }
    const std::vector<DumpSection>& dumpSections() const { return sections_; }

  private:
    std::vector<ConsoleCommand> commands_;
    std::vector<DumpSection> sections_;
};

// Every module's commands and sections, in the order `help` lists them.
void registerConsoleModules(ConsoleRegistry& registry);
void registerCoreCommands(ConsoleRegistry& registry);

// The whole text as one number of type T (no sign for unsigned types, nothing after it).
template <class T>
bool parseConsoleNumber(const std::string& s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}
