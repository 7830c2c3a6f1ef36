// The JSON snapshots the console prints: `dump` (the whole observable state) and `inspect`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rh {
class World;
class Prefs;
}  // namespace rh

// One JSON object: scene, game state, StaticVariables fields, stored values, other stored keys,
// active objects, active labels by object path, and the log lines after `logAfterSeq`.
std::string dumpJson(const rh::World& world, const rh::Prefs& prefs, std::uint64_t logAfterSeq);
// The live component of that type name (or, failing that, the object of that name or path).
std::optional<std::string> inspectJson(const rh::World& world, std::string_view name);
