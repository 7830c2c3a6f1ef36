// The cache rule of the menu advert: a cached picture is shown on the day of its download (less
// than one day later) as long as its version is unchanged; otherwise it is downloaded again.
// The download day is stored as the date-and-time text of that day's local midnight,
// "YYYY-MM-DDT00:00:00"; a stored text that does not read that way counts as stale.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

struct MenuAdPlan {
    bool download = false;      // else show the cached picture
    bool dropCached = false;    // delete the cached file before downloading
    bool storeVersion = false;  // remember the new version under "MenuAdVersion"
    std::string reason;         // for `check-config` and the console
};

// `version`: the document's version ("" when none); `storedVersion`: "MenuAdVersion" (default
// ""); `storedDay`: "MenuAdDownloadedDay" when stored.
MenuAdPlan planMenuAd(std::string_view version, std::string_view storedVersion, bool cached,
                      const std::optional<std::string>& storedDay,
                      std::chrono::year_month_day today);

std::string menuAdDayText(std::chrono::year_month_day day);
std::optional<std::chrono::year_month_day> parseMenuAdDay(std::string_view text);
