// What the game knows about its application: names, data folder, device settings and the quit
// request. One per process, owned by the app and handed to whoever needs it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rh {

struct AppInfo {
    std::string identifier = "com.brindle.ridgehaul";
    std::string productName = "Ridge Haul";
    std::filesystem::path persistentDataPath = defaultDataPath(identifier);
    bool screenNeverSleeps = false;  // applied by the platform layer
    bool quitRequested = false;      // the run loop ends after the frame that set it

    void quit() { quitRequested = true; }

    // $XDG_DATA_HOME/identifier, or ~/.local/share/identifier when XDG_DATA_HOME is unset,
    // empty or relative (the XDG rule).
    static std::filesystem::path defaultDataPath(const std::string& identifier);
};

// English name of the language of the locale environment (LC_ALL, then LC_MESSAGES, then
// LANG; the first one set and non-empty counts). "C", "POSIX" or none read as "English".
std::string systemLanguageFromEnvironment();

// "fr_FR.UTF-8" -> "French", "pt-BR" -> "Portuguese", "C" -> "English"; "Unknown" for a
// language it does not know.
std::string languageNameForLocale(std::string_view locale);

}  // namespace rh
