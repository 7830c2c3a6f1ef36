// The JSON snapshots the console prints: `dump` (the whole observable state) and `inspect`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rh {
class World;
class Prefs;
}  // namespace rh

// One JSON object: scene, game state, StaticVariables fields, stored values, other stored keys,
// active objects, active labels by object path, the modules' sections (name, JSON value) and the
// log lines after `logAfterSeq`.
std::string dumpJson(const rh::World& world, const rh::Prefs& prefs, std::uint64_t logAfterSeq,
                     const std::vector<std::pair<std::string, std::string>>& sections = {});
// The live component of that type name (or, failing that, the object of that name or path).
std::optional<std::string> inspectJson(const rh::World& world, std::string_view name);
