/*
 * Checks a translation table against the texts the game needs and counts what is wrong.
 * runCheckLanguage reads the table once, compares its languages with the built-in English texts
 * and lists the problems the reader noted. It then has observedTextKeys start a headless game in a
 * ScratchFolder to collect the keys its scenes look up, and joins those with the built-in keys to
 * find what the table lacks. The findings go into one fault count that decides the exit status; a
 * game that fails to start adds to the count without ending the check.
 */
#include "app/check_language.hpp"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/game_app.hpp"
#include "engine/core/log.hpp"
#include "game/localisation/built_in_texts.hpp"
#include "game/localisation/language_table.hpp"
#include "game/localisation/observers.hpp"
#include "game/localisation/text_format.hpp"

namespace {

// A folder of its own for the headless game's saves and log, removed afterwards.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ridgehaul-check-language-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in pattern in place and creates the folder. On failure path_
        // stays empty, which observedTextKeys tests for and the destructor skips.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

// {0, 1} becomes "{0}{1}", and an empty list becomes "none".
std::string placesText(const std::vector<int>& places) {
    std::string out;
    for (int p : places) out += "{" + std::to_string(p) + "}";
    return out.empty() ? "none" : out;
}

}  // namespace

std::set<std::string> observedTextKeys(std::string* error) {
    ScratchFolder scratch;
    if (scratch.path().empty()) {
        *error = "cannot make a temporary folder";
        return {};
    }
    Options options;
    options.headless = true;
    options.recordAudio = true;
    options.dataDir = scratch.path();
    std::set<std::string> keys;
    {
        // The inner block destroys the game before the log is detached from its file. The folder
        // goes last, when scratch is destroyed on return.
        GameApp game(options);
        if (game.start(error)) {
            rh::World& world = game.world();
            for (const std::string& scene : world.sceneNames()) {
                world.loadSceneNow(scene);
                // The set merges keys that several observers or scenes share.
                for (Observer* o : world.findComponents<Observer>(true)) keys.insert(o->key);
            }
        }
    }
    rh::Log::setFile({});  // it was in the scratch folder
    return keys;
}

int runCheckLanguage(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::cerr << "usage: ridgehaul check-language FILE\n";
        return 2;
    }
    std::ifstream in(args[0], std::ios::binary);
    // On some systems a directory opens as a stream without an error, hence the separate test.
    if (!in || std::filesystem::is_directory(args[0])) {
        std::cout << "error: cannot read '" << args[0] << "'\n";
        return 1;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const Localization::LanguageTable table = Localization::ReadLanguageTable(text);
    int faults = 0;

    std::cout << args[0] << ": " << table.languages.size() << " languages, " << table.linesRead
              << " keys read\n";
    if (table.languages.empty()) {
        std::cout << "  no language columns in the header\n";
        ++faults;
    }
    std::map<std::string, std::string> english;
    for (const Localization::BuiltInText& t : Localization::BuiltInTexts())
        english[t.key] = t.english;
    for (const Localization::Language& language : table.languages) {
        std::vector<std::string> empty, placesDiffer;
        for (const auto& [key, value] : language.keyValuePair) {
            // The two tests are independent, so one key can stand in both lists and count as two
            // faults. A key without a built-in English text skips the second test.
            if (value.empty()) empty.push_back(key);
            auto it = english.find(key);
            if (it != english.end() &&
                Localization::PlacesIn(value) != Localization::PlacesIn(it->second))
                placesDiffer.push_back(key + " (" + placesText(Localization::PlacesIn(value)) +
                                       ", English " +
                                       placesText(Localization::PlacesIn(it->second)) + ")");
        }
        std::cout << "  " << language.name << ": " << language.keyValuePair.size() << " keys";
        if (!empty.empty()) std::cout << ", " << empty.size() << " empty: " << joined(empty);
        if (!placesDiffer.empty())
            std::cout << ", numbered places differ: " << joined(placesDiffer);
        std::cout << "\n";
        faults += static_cast<int>(empty.size() + placesDiffer.size());
    }
    for (const Localization::TableProblem& p : table.problems) {
        std::cout << "  " << Localization::DescribeProblem(p, table.headerColumns)
                  << (p.line == table.stoppedAtLine ? " (the reading stops here)" : "") << "\n";
        ++faults;
    }
    if (table.crlf) std::cout << "  note: lines end in CR LF; the game drops the CR\n";

    std::string error;
    rh::Log::setStderrLevel(rh::LogLevel::Error);  // the game's own lines are not the report
    std::set<std::string> used = observedTextKeys(&error);
    if (!error.empty()) {
        std::cout << "  cannot list the keys the game uses: " << error << "\n";
        ++faults;
    }
    // If the game did not start, used holds just these built-in keys, and the search for missing
    // keys still runs on them.
    for (const auto& [key, value] : english) used.insert(key);
    std::vector<std::string> lacking;
    // Missing keys are looked for in the first language only. With no language at all, each used
    // key counts as missing, on top of the fault already counted for the header.
    const Localization::Language* first = table.languages.empty() ? nullptr : &table.languages[0];
    for (const std::string& key : used)
        if (!first || !first->keyValuePair.count(key)) lacking.push_back(key);
    if (!lacking.empty()) {
        std::cout << "  " << lacking.size()
                  << " keys the game uses are missing: " << joined(lacking) << "\n";
        faults += static_cast<int>(lacking.size());
    }
    std::cout << (faults == 0 ? "ok" : "failed: " + std::to_string(faults) + " faults") << "\n";
    return faults == 0 ? 0 : 1;
}
