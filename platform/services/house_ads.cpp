/*
 * Reads the advert list in one pass and keeps the entries that can be shown. Failures are logged
 * and never reach the caller, who gets an empty list if the file cannot be read or parsed.
 */
#include "platform/services/house_ads.hpp"

#include <pugixml.hpp>

#include "engine/assets/assets.hpp"
#include "engine/core/log.hpp"
#include "game/remoteconfig/package_ids.hpp"

std::vector<AdvertCreative> loadHouseAds(const rh::Assets& assets) {
    std::vector<AdvertCreative> out;
    std::string problem;
    auto text = assets.readText("house_ads.xml", &problem);
    if (!text) {
        rh::Log::warning("house adverts: " + problem);
        return out;
    }
    pugi::xml_document doc;
    if (pugi::xml_parse_result r = doc.load_buffer(text->data(), text->size()); !r) {
        rh::Log::warning(std::string("house adverts: house_ads.xml: ") + r.description());
        return out;
    }
    // Without a "houseads" root, pugixml returns a null node and the loop simply does not run, so
    // the result is empty with no warning.
    for (pugi::xml_node game : doc.child("houseads").children("game")) {
        AdvertCreative c;
        c.title = game.attribute("title").as_string();
        c.sprite = game.attribute("sprite").as_string();
        c.packageId = game.attribute("package").as_string();
        // Absent attributes read as empty strings. The package id is optional: an empty one is
        // kept, but "game" alone is refused because it has no dot.
        if (c.title.empty() || (!c.packageId.empty() && !isReverseDomainId(c.packageId))) {
            rh::Log::warning(
                "house adverts: house_ads.xml: an entry without a title or with a "
                "bad package id is left out");
            continue;
        }
        out.push_back(std::move(c));
    }
    return out;
}
