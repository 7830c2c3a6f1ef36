#include "game/gameplay/content/game_content.hpp"

#include <memory>

#include "engine/assets/assets.hpp"
#include "engine/scene/world.hpp"

namespace rh::content {

namespace {
struct ContentCache {
    std::optional<GameContent> content;
    std::string error;
};
}  // namespace

const GameContent* gameContent(World& world, std::string* error) {
    ContentCache* cache = world.service<ContentCache>();
    if (!cache) {
        cache = &world.ownService(std::make_shared<ContentCache>());
        Assets* assets = world.service<Assets>();
        if (!assets) {
            cache->error = "no assets folder";
        } else {
            auto levels = loadAllLevels(assets->resolve("levels"), &cache->error);
            auto trucks = levels ? loadTrucks(assets->resolve("trucks/trucks.xml"), &cache->error)
                                 : std::nullopt;
            if (levels && trucks)
                cache->content = GameContent{std::move(*levels), std::move(*trucks)};
        }
    }
    if (!cache->content && error) *error = cache->error;
    return cache->content ? &*cache->content : nullptr;
}

}  // namespace rh::content
