// Page reports as analytics events: the event names, the menu's one attribute, and the pages
// that log nothing.
#include <gtest/gtest.h>

#include "engine/scene/world.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/crashlytics_handler.hpp"
#include "tests/support/ads_world.hpp"

namespace {

// Sends a list of pages through TrackEvent at level 3 and compares the recorder's whole event
// history after every call, so a missing, extra or misnamed event fails at the page that caused
// it. A second pass then inspects the attributes stored with those events.
TEST(AnalyticsTest, EachReportedPageIsOneNamedEvent) {
    rh::World world;
    RecordingAnalytics analytics;
    world.setService<AnalyticsService>(&analytics);
    const std::pair<ReachedPage, const char*> pages[] = {
        {ReachedPage::Menu, "Menu"},
        {ReachedPage::InGame, "Level_3InGame"},
        {ReachedPage::LevelComplete, "Level_3_Complete"},
        {ReachedPage::LevelFail, "Level_3_Fail"},
        {ReachedPage::None, nullptr},
        {ReachedPage::Others, nullptr},
        {ReachedPage::Menu, "Menu"},
    };
    std::vector<std::string> expected;
    for (auto [page, name] : pages) {
        CrashlyticsHandler::TrackEvent(page, 3);
        if (name) expected.push_back(name);
        EXPECT_EQ(analytics.names(), expected);
        // customAttributes is static and outlives a call. Menu leaves one entry, and the InGame
        // report right after it must leave none, which shows that old attributes don't leak into
        // the next event.
        EXPECT_EQ(CrashlyticsHandler::customAttributes.size(), page == ReachedPage::Menu ? 1u : 0u)
            << "cleared for every report";
    }
    for (auto& [name, attributes] : analytics.events) {
        if (name != "Menu") {
            EXPECT_TRUE(attributes.empty()) << name;
            continue;
        }
        ASSERT_EQ(attributes.size(), 1u);
        EXPECT_EQ(attributes.at("reached"), AnalyticsValue(true));
    }
}

}  // namespace
