/*
 * Works out the persistent folder on the first call and keeps it for the life of the process, so a
 * call made before a world with AppInfo exists fixes the default path.
 */
#include "game/state/game_constants.hpp"

#include "engine/app/app_info.hpp"
#include "engine/scene/world.hpp"

const std::string& GameConstants::PERSISTENT_PATH() {
    static const std::string path = [] {
        rh::World* w = rh::World::current();
        rh::AppInfo* app = w ? w->service<rh::AppInfo>() : nullptr;
        std::string p = app ? app->persistentDataPath.string()
                            : rh::AppInfo::defaultDataPath("com.brindle.ridgehaul").string();
        while (p.size() > 1 && p.back() == '/') p.pop_back();
        // One character is always kept: "/data//" becomes "/data", but "/" stays.
        return p;
    }();
    return path;
}
