/*
 * Keeps the one list of commands that both the listing and the lookup by name read, so a row added
 * to it reaches both.
 */
#include "app/subcommands.hpp"

#include <vector>

#include "app/check_config.hpp"
#include "app/check_language.hpp"
#include "app/simulate_ads.hpp"

namespace {

// One row per command; each command lives in a file of its own.
const std::vector<SubcommandRow>& table() {
    // Built on the first call and not changed afterwards, so the span and row pointers handed out
    // stay valid.
    static const std::vector<SubcommandRow> rows = {
        {"check-config", "FILE|URL [--portrait|--landscape]",
         "read a configuration document the way the game does and say what each step set",
         runCheckConfig},
        {"check-language", "FILE",
         "report a language table's languages, keys, empty texts, faulty lines and the keys the "
         "game uses that it lacks",
         runCheckLanguage},
        {"simulate-ads", "--config FILE --pages \"1,2,3,2,4\" [--delay-between S]",
         "prints the advert pacing decisions of a configuration document page by page",
         runSimulateAds},
    };
    return rows;
}

}  // namespace

std::span<const SubcommandRow> subcommandTable() {
    return table();
}

// The match is exact, case included; callers must test for nullptr, the answer to an unknown name.
const SubcommandRow* findSubcommand(std::string_view name) {
    for (const SubcommandRow& s : table())
        if (s.name == name) return &s;
    return nullptr;
}
