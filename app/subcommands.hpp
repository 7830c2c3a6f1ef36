// The maker's commands: `ridgehaul NAME ARGS...` runs one of them instead of the game and exits
// with its status (0 when what it checked is fine).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SubcommandRow {
    std::string_view name;      // "check-config"
    std::string_view synopsis;  // "FILE|URL"
    std::string_view help;      // one sentence
    // Runs with the arguments after the name; the process exit status.
    int (*run)(const std::vector<std::string>& args);
};

std::span<const SubcommandRow> subcommandTable();
const SubcommandRow* findSubcommand(std::string_view name);
