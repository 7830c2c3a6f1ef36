/*
 * Runs text lines as commands. runStream hands each line to execute, which splits it, finds the
 * row for its first word and lets that row's function write to the shared output. A failure comes
 * back as false with its text in the call.
 */
#include "app/console/console.hpp"

#include <vector>

#include "app/console/console_line.hpp"
#include "app/console/dump.hpp"
#include "app/game_app.hpp"
#include "engine/core/log.hpp"

ScriptConsole::ScriptConsole(GameApp& app, std::ostream& out) : app_(app), out_(out) {
    registerConsoleModules(registry_);
}

bool ScriptConsole::runStream(std::istream& in) {
    bool ok = true;
    std::string line;
    while (!finished_ && !app_.quitRequested() && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // scripts saved with CRLF
        // &= does not short-circuit: after a failed line the later ones still run.
        ok &= execute(line);
    }
    return ok;
}

bool ScriptConsole::execute(std::string_view line) {
    // Blank and # lines count too, so error numbers match the script.
    ++lineNumber_;
    auto args = tokenizeConsoleLine(line);
    if (args.empty() || args[0].starts_with("#")) return true;
    ConsoleCall call{app_, *this, args, out_, {}};
    const ConsoleCommand* command = registry_.find(args[0]);
    bool ok = command ? command->run(call) : call.fail("unknown command '" + args[0] + "'");
    if (!ok)
        out_ << "error: line " << lineNumber_ << ": " << printableConsoleText(call.error) << "\n";
    out_.flush();
    return ok;
}

std::string ScriptConsole::dump() {
    std::vector<std::pair<std::string, std::string>> sections;
    for (const DumpSection& s : registry_.dumpSections())
        sections.emplace_back(std::string(s.name), s.json(app_));
    // Taken before dumpJson, so a line logged meanwhile still falls to the next dump.
    std::uint64_t last = rh::Log::lastSeq();
    std::string json = dumpJson(app_.world(), app_.prefs(), lastDumpedLog_, sections);
    lastDumpedLog_ = last;
    return json;
}
