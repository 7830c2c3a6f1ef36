// Whether one of the maker's games is installed on this machine: the native helper's answer,
// unless QA marked the package as installed. The mark is the setting "qa.installedPackages"
// (package ids separated by ","), which `--set`, a settings file or the console's `installed`
// command fill; a desktop native helper may read the same setting.
#pragma once

#include <string>
#include <string_view>

namespace rh {
class Settings;
class World;
}  // namespace rh

inline constexpr const char* kInstalledPackagesSetting = "qa.installedPackages";

bool isMarkedInstalled(const rh::Settings& settings, std::string_view package);
void markInstalled(rh::Settings& settings, std::string_view package);

// The mark, else BrindleLibHandler's IsGameInstalled (false without one).
bool packageInstalled(rh::World& world, const std::string& package);
