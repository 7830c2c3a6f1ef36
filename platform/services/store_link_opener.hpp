// Store links on the desktop. The game opens "market://details?id=ID" and "market://search?q=TERM"
// as on a phone; this opener maps them to the desktop addresses of the settings
// services.storeDetailsUrl (default "appstream://{id}", which software centres open) and
// services.storeSearchUrl ("{term}" is the search), logs every store opening, and hands
// everything to the real opener (allowed schemes only, no shell). Other links pass unchanged.
#pragma once

#include <string_view>

#include "engine/app/url_opener.hpp"

namespace rh {
class Settings;
}

class StoreLinkOpener final : public rh::UrlOpener {
  public:
    StoreLinkOpener(rh::UrlOpener& inner, const rh::Settings& settings)
        : inner_(inner), settings_(settings) {}
    bool open(std::string_view url) override;

  private:
    rh::UrlOpener& inner_;
    const rh::Settings& settings_;
};
