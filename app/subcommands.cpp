#include "app/subcommands.hpp"

#include <vector>

#include "app/check_config.hpp"
#include "app/check_language.hpp"

namespace {

// One row per command; each command lives in a file of its own.
const std::vector<SubcommandSpec>& table() {
    static const std::vector<SubcommandSpec> rows = {
        {"check-config", "FILE|URL [--portrait|--landscape]",
         "read a configuration document the way the game does and say what each step set",
         runCheckConfig},
        {"check-language", "FILE",
         "report a language table's languages, keys, empty texts, faulty lines and the keys the "
         "game uses that it lacks",
         runCheckLanguage},
    };
    return rows;
}

}  // namespace

std::span<const SubcommandSpec> subcommandTable() {
    return table();
}

const SubcommandSpec* findSubcommand(std::string_view name) {
    for (const SubcommandSpec& s : table())
        if (s.name == name) return &s;
    return nullptr;
}
