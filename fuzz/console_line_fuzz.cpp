// Console lines: any bytes are split, their numbers read and the command run or refused with one
// error line, never a crash. Commands that advance frames have their arguments read through the
// same number parsing but are not run (a legal "frames 10000000" is ten million frames).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/console/console.hpp"
#include "app/console/console_line.hpp"
#include "app/game_app.hpp"
#include "engine/core/log.hpp"

namespace {

// A started headless game, made again every few hundred inputs: lines like `setting` add state
// for good, which would slow every later input.
struct Session {
    std::unique_ptr<GameApp> app;
    std::ostringstream out;
    std::unique_ptr<ScriptConsole> console;
    int inputs = 0;

    ScriptConsole& next() {
        if (!app || ++inputs % 500 == 0) {
            console.reset();
            app.reset();
            Options o;
            o.headless = true;
            o.recordAudio = true;
            o.dataDir = "/dev/null/ridgehaul-fuzz";  // no folder: the store lives in memory
            app = std::make_unique<GameApp>(o);
            std::string error;
            if (!app->start(&error)) __builtin_trap();
            console = std::make_unique<ScriptConsole>(*app, out);
        }
        out.str({});
        return *console;
    }
};

bool advancesFrames(std::string_view command) {
    for (std::string_view c :
         {"frames", "seconds", "wait-state", "key", "load", "autopilot", "quit", "screenshot"})
        if (command == c) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Session* session = [] {
        rh::Log::setStderrLevel(rh::LogLevel::Error);
        // A full log journal from the start: the lines each input logs then free older ones, so
        // the fuzzer's leak check sees every input give back what it took.
        for (int i = 0; i < 20000; ++i) rh::Log::debug(std::string(64, '.'));
        return new Session;
    }();
    ScriptConsole& console = session->next();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        auto words = tokenizeConsoleLine(line);
        (void)printableConsoleText(line);
        for (const auto& w : words) {
            int i;
            std::uint64_t u;
            double d;
            float f;
            (void)parseConsoleNumber(w, i);
            (void)parseConsoleNumber(w, u);
            (void)parseConsoleNumber(w, d);
            (void)parseConsoleNumber(w, f);
        }
        if (!words.empty() && !advancesFrames(words[0])) console.execute(line);
    }
    return 0;
}
