// The more-games offer as a card on a page: the offered game's picture, the coins it pays and a
// caption; the whole card is the button to the game's store page. Hidden while there is no
// game to offer (see game/remoteconfig/more_games_popup_handler.hpp).
#pragma once

#include "engine/core/math.hpp"

namespace rh {
class SceneObject;
class World;
}  // namespace rh

// The card's size unless a page gives its own: wide enough for the longest caption.
inline constexpr rh::Vec2 kMoreGamesCardSize{360, 100};

// Adds the card to `page`, centred at `centre` (reference units from the page's centre). Its
// picture keeps to the left edge and its texts fill the rest, so a page may give it the width of
// the slot it sits in, in either window shape.
rh::SceneObject& addMoreGamesPopup(rh::World& world, rh::SceneObject& page, rh::Vec2 centre,
                                   rh::Vec2 size = kMoreGamesCardSize);
