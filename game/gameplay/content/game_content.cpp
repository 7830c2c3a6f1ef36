/*
 * Gives a world access to the parsed levels and trucks through a shared ContentCache. gameContent
 * looks for the cache in the world first; on a miss, loadOnce takes it from a process-wide map
 * keyed by assets folder, and the world keeps it from then on.
 */
#include "game/gameplay/content/game_content.hpp"

#include <map>
#include <memory>

#include "engine/assets/assets.hpp"
#include "engine/scene/world.hpp"
#include "game/state/static_variables.hpp"

namespace rh::content {

namespace {

static_assert(kLevelCount == StaticVariables::kLevelsThatExist);

struct ContentCache {
    std::optional<GameContent> content;
    std::string error;
};

// Content files do not change while the game runs: a process reads each assets folder once
// (tests and benchmarks start many games).
std::shared_ptr<ContentCache> loadOnce(const Assets& assets) {
    static std::map<std::filesystem::path, std::shared_ptr<ContentCache>> loaded;
    auto& slot = loaded[assets.root()];
    // A failed load fills the slot too, so its error text is kept and the files are not read
    // again. The truck file alone decides success: levels that cannot be read stay in the list,
    // marked unplayable.
    if (!slot) {
        slot = std::make_shared<ContentCache>();
        auto trucks = loadTrucks(assets.resolve("trucks/trucks.xml"), &slot->error);
        if (trucks)
            slot->content =
                GameContent{loadLevelsForPlay(assets.resolve("levels")), std::move(*trucks)};
    }
    return slot;
}
}  // namespace

const GameContent* gameContent(World& world, std::string* error) {
    ContentCache* cache = world.service<ContentCache>();
    if (!cache) {
        Assets* assets = world.service<Assets>();
        if (!assets) {
            if (error) *error = "no assets folder";
            return nullptr;
        }
        cache = &world.ownService(loadOnce(*assets));
    }
    if (!cache->content && error) *error = cache->error;
    return cache->content ? &*cache->content : nullptr;
}

}  // namespace rh::content
