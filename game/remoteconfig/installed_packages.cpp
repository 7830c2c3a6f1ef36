/*
 * Answers whether a package counts as installed by looking first in a comma-separated setting and
 * only then asking the native library handler, so a marked package is reported without that
 * handler.
 */
#include "game/remoteconfig/installed_packages.hpp"

#include "engine/app/settings.hpp"
#include "engine/scene/world.hpp"
#include "game/bridge/brindle_lib_handler.hpp"

bool isMarkedInstalled(const rh::Settings& settings, std::string_view package) {
    if (package.empty()) return false;
    const std::string list = settings.getString(kInstalledPackagesSetting);
    std::string_view rest = list;
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        // Whole items are compared, so the list "com.a.bc" does not match "com.a.b". At the last
        // item comma is npos and substr takes all that is left.
        if (rest.substr(0, comma) == package) return true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

void markInstalled(rh::Settings& settings, std::string_view package) {
    if (package.empty() || isMarkedInstalled(settings, package)) return;
    // The list is read again and extended by one item, so marking "b" on top of "a" stores "a,b".
    std::string list = settings.getString(kInstalledPackagesSetting);
    settings.set(kInstalledPackagesSetting,
                 list.empty() ? std::string(package) : list + "," + std::string(package));
}

bool packageInstalled(rh::World& world, const std::string& package) {
    if (package.empty()) return false;
    if (auto* settings = world.service<rh::Settings>())
        if (isMarkedInstalled(*settings, package)) return true;
    BrindleLibHandler* lib = BrindleLibHandler::Instance();
    return lib && lib->IsGameInstalled(package);
}
