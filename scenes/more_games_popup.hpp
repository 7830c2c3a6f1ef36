// The more-games offer as a card on a page: the offered game's picture, the coins it pays and a
// caption; the whole card is the button to the game's store page. Hidden while there is no
// game to offer (see game/remoteconfig/more_games_popup_handler.hpp).
#pragma once

#include "engine/core/math.hpp"

namespace rh {
class SceneObject;
class World;
}  // namespace rh

// Adds the card to `page`, centred at `centre` (reference units from the page's centre).
rh::SceneObject& addMoreGamesPopup(rh::World& world, rh::SceneObject& page, rh::Vec2 centre);
