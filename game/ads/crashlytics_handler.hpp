// Turns every page the ads manager is told about into one analytics event: "Menu" with the
// attribute "reached", "Level_<n>InGame", "Level_<n>_Complete" and "Level_<n>_Fail". Other pages
// log nothing.
#pragma once

#include "game/ads/analytics_service.hpp"

enum class ReachedPage : int;

class CrashlyticsHandler {
  public:
    CrashlyticsHandler() = delete;

    // Reused for every event; cleared at the start of each.
    static inline AnalyticsAttributes customAttributes;

    static void TrackEvent(ReachedPage page, int levelNum);
};
