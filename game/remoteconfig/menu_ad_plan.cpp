/*
 * Decides whether the cached picture can be reused, from its arguments alone: the caller deletes
 * the file, stores the version and starts the download as the returned plan says. Version,
 * presence of the file and age are checked in that order, and the first that settles the matter
 * supplies the reason. The day text made by menuAdDayText is the form parseMenuAdDay accepts.
 */
#include "game/remoteconfig/menu_ad_plan.hpp"

#include "engine/app/local_clock.hpp"

std::string menuAdDayText(std::chrono::year_month_day day) {
    return rh::LocalClock::formatIsoDate(day) + "T00:00:00";
}

std::optional<std::chrono::year_month_day> parseMenuAdDay(std::string_view text) {
    // Ten characters of date and nine of time make 19. The length is tested first because
    // substr(10) throws on a shorter text.
    if (text.size() != 19 || text.substr(10) != "T00:00:00") return std::nullopt;
    return rh::LocalClock::parseIsoDate(text.substr(0, 10));
}

MenuAdPlan planMenuAd(std::string_view version, std::string_view storedVersion, bool cached,
                      const std::optional<std::string>& storedDay,
                      std::chrono::year_month_day today) {
    MenuAdPlan plan;
    // An empty version skips this test, so a document without one leaves the decision to the file
    // and its age.
    if (!version.empty() && version != storedVersion) {
        plan.download = true;
        plan.dropCached = cached;
        plan.storeVersion = true;
        plan.reason = "version \"" + std::string(version) + "\" differs from the cached one";
        return plan;
    }
    if (!cached) {
        plan.download = true;
        plan.reason = "no cached picture";
        return plan;
    }
    // A missing day reads as today (the cached copy is shown).
    auto day = storedDay ? parseMenuAdDay(*storedDay) : std::optional(today);
    if (!day) {
        plan.download = true;
        plan.reason = "the stored download day \"" + *storedDay + "\" does not read as a day";
        return plan;
    }
    // Counted in whole calendar days: a picture stored today has age 0 and is kept, one from
    // yesterday has age 1 and is downloaded again, whatever the hour.
    auto age = std::chrono::sys_days(today) - std::chrono::sys_days(*day);
    if (age < std::chrono::days(1)) {
        plan.reason = "cached picture downloaded on " + rh::LocalClock::formatIsoDate(*day);
        return plan;
    }
    plan.download = true;
    plan.reason = "cached picture is from " + rh::LocalClock::formatIsoDate(*day);
    return plan;
}
