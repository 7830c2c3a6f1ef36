/*
 * Wraps another opener and rewrites the two store link forms before passing them on. Both patterns
 * are read from the settings at each call, so a changed setting applies to the next link. The
 * result is whatever the inner opener returns, except for a bad application id, which is refused
 * here.
 */
#include "platform/services/store_link_opener.hpp"

#include <string>

#include "engine/app/settings.hpp"
#include "engine/core/log.hpp"
#include "game/remoteconfig/package_ids.hpp"
#include "platform/services/web_links.hpp"

namespace {

constexpr std::string_view kDetails = "market://details?id=";
constexpr std::string_view kSearch = "market://search?q=";
constexpr std::string_view kDefaultDetails = "appstream://{id}";
constexpr std::string_view kDefaultSearch = "https://flathub.org/apps/search?q={term}";

// substr stops at the end of a short string, so an address shorter than the prefix just fails to
// match.
bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The query value up to the next parameter.
std::string_view valueAfter(std::string_view url, std::string_view prefix) {
    // The cut at "&" comes before the callers decode, so an encoded ampersand survives:
    // "a%26b&c=d" gives "a%26b", then "a&b".
    std::string_view v = url.substr(prefix.size());
    return v.substr(0, v.find('&'));
}

}  // namespace

bool StoreLinkOpener::open(std::string_view url) {
    std::string target;
    if (startsWith(url, kDetails)) {
        const std::string id = percentDecode(valueAfter(url, kDetails));
        // The id is checked after decoding, in the form that goes into the pattern. The log quotes
        // at most 200 characters of a refused link.
        if (!isReverseDomainId(id)) {
            rh::Log::warning("store link: '" + std::string(url.substr(0, 200)) +
                             "' does not name an application id; not opened");
            return false;
        }
        target = fillPattern(settings_.getString("services.storeDetailsUrl", kDefaultDetails),
                             {{"id", id}});
    } else if (startsWith(url, kSearch)) {
        // A search term is free text, so it gets no id check.
        target = fillPattern(settings_.getString("services.storeSearchUrl", kDefaultSearch),
                             {{"term", percentDecode(valueAfter(url, kSearch))}});
    } else {
        return inner_.open(url);
    }
    rh::Log::info("store link: " + std::string(url) + " opens " + target);
    return inner_.open(target);
}
