// The bundled house adverts (assets/house_ads.xml): the maker's games shown by the desktop
// advert networks when the configuration offers no picture.
#pragma once

#include <vector>

#include "platform/services/advert_overlay.hpp"

namespace rh {
class Assets;
}

// The games in file order. A missing or broken file, or an entry without a title or with a
// package id that is not a reverse-domain id, is reported in one line and left out.
std::vector<AdvertCreative> loadHouseAds(const rh::Assets& assets);
