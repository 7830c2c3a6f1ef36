#include "app/subcommands.hpp"

#include <vector>

namespace {

// One row per command; each command lives in a file of its own.
const std::vector<SubcommandSpec>& table() {
    static const std::vector<SubcommandSpec> rows = {};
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
