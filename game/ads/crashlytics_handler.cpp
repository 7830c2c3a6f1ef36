/*
 * Builds an event name from a page and a level number and hands it to the analytics service of the
 * current world; with no world or no service installed the event is dropped.
 */
#include "game/ads/crashlytics_handler.hpp"

#include <string>

#include "engine/scene/world.hpp"
#include "game/ads/ads_manager.hpp"

void CrashlyticsHandler::TrackEvent(ReachedPage page, int levelNum) {
    customAttributes.clear();
    const std::string level = "Level_" + std::to_string(levelNum);
    std::string name;
    switch (page) {
        case ReachedPage::Menu:
            customAttributes["reached"] = true;
            name = "Menu";
            break;
        case ReachedPage::InGame:
            // InGame joins the number without an underscore: level 3 gives "Level_3InGame" here
            // but "Level_3_Complete" below.
            name = level + "InGame";
            break;
        case ReachedPage::LevelComplete:
            name = level + "_Complete";
            break;
        case ReachedPage::LevelFail:
            name = level + "_Fail";
            break;
        default:
            return;
    }
    rh::World* world = rh::World::current();
    if (AnalyticsService* analytics = world ? world->service<AnalyticsService>() : nullptr)
        analytics->LogCustomEvent(name, customAttributes);
}
