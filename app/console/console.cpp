#include "app/console/console.hpp"

#include <vector>

#include "app/console/dump.hpp"
#include "app/game_app.hpp"
#include "engine/core/log.hpp"

namespace {

// Splits on blanks; "double quotes" group words (no escapes inside).
std::vector<std::string> tokenize(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string tok;
        if (line[i] == '"') {
            std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) end = line.size();
            tok = std::string(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t end = line.find_first_of(" \t", i);
            if (end == std::string_view::npos) end = line.size();
            tok = std::string(line.substr(i, end - i));
            i = end;
        }
        out.push_back(std::move(tok));
    }
    return out;
}

// Error lines quote what the script said; control bytes are shown as \xNN so a line stays a line.
std::string printable(std::string_view text) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

ScriptConsole::ScriptConsole(GameApp& app, std::ostream& out) : app_(app), out_(out) {
    registerConsoleModules(registry_);
}

bool ScriptConsole::runStream(std::istream& in) {
    bool ok = true;
    std::string line;
    while (!finished_ && !app_.quitRequested() && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // scripts saved with CRLF
        ok &= execute(line);
    }
    return ok;
}

bool ScriptConsole::execute(std::string_view line) {
    ++lineNumber_;
    auto args = tokenize(line);
    if (args.empty() || args[0].starts_with("#")) return true;
    ConsoleCall call{app_, *this, args, out_, {}};
    const ConsoleCommand* command = registry_.find(args[0]);
    bool ok = command ? command->run(call) : call.fail("unknown command '" + args[0] + "'");
    if (!ok) out_ << "error: line " << lineNumber_ << ": " << printable(call.error) << "\n";
    out_.flush();
    return ok;
}

std::string ScriptConsole::dump() {
    std::vector<std::pair<std::string, std::string>> sections;
    for (const DumpSection& s : registry_.dumpSections())
        sections.emplace_back(std::string(s.name), s.json(app_));
    std::uint64_t last = rh::Log::lastSeq();
    std::string json = dumpJson(app_.world(), app_.prefs(), lastDumpedLog_, sections);
    lastDumpedLog_ = last;
    return json;
}
