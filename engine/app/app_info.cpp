/*
 * Works out a per-user data folder and the English name of the player's language. The folder comes
 * from XDG_DATA_HOME when that is absolute, else from the home folder, which is sought in HOME,
 * then in the user database, then replaced by the temporary folder. The language comes from the
 * first non-empty locale variable, cut down to its code and looked up in a fixed table. Nothing is
 * cached, and the data folder is only named here, not created.
 */
#include "engine/app/app_info.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

namespace rh {
namespace {

// ISO 639 codes (two-letter, a few three-letter and retired ones still seen in locales).
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"af", "Afrikaans"},  {"am", "Amharic"},    {"ar", "Arabic"},    {"az", "Azerbaijani"},
    {"be", "Belarusian"}, {"bg", "Bulgarian"},  {"bn", "Bengali"},   {"bs", "Bosnian"},
    {"ca", "Catalan"},    {"cs", "Czech"},      {"cy", "Welsh"},     {"da", "Danish"},
    {"de", "German"},     {"el", "Greek"},      {"en", "English"},   {"eo", "Esperanto"},
    {"es", "Spanish"},    {"et", "Estonian"},   {"eu", "Basque"},    {"fa", "Persian"},
    {"fi", "Finnish"},    {"fil", "Filipino"},  {"fo", "Faroese"},   {"fr", "French"},
    {"ga", "Irish"},      {"gl", "Galician"},   {"gu", "Gujarati"},  {"he", "Hebrew"},
    {"hi", "Hindi"},      {"hr", "Croatian"},   {"hu", "Hungarian"}, {"hy", "Armenian"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"is", "Icelandic"}, {"it", "Italian"},
    {"iw", "Hebrew"},     {"ja", "Japanese"},   {"ka", "Georgian"},  {"kk", "Kazakh"},
    {"km", "Khmer"},      {"kn", "Kannada"},    {"ko", "Korean"},    {"ky", "Kyrgyz"},
    {"lo", "Lao"},        {"lt", "Lithuanian"}, {"lv", "Latvian"},   {"mk", "Macedonian"},
    {"ml", "Malayalam"},  {"mn", "Mongolian"},  {"mr", "Marathi"},   {"ms", "Malay"},
    {"mt", "Maltese"},    {"my", "Burmese"},    {"nb", "Norwegian"}, {"ne", "Nepali"},
    {"nl", "Dutch"},      {"nn", "Norwegian"},  {"no", "Norwegian"}, {"pa", "Punjabi"},
    {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},
    {"si", "Sinhala"},    {"sk", "Slovak"},     {"sl", "Slovenian"}, {"sq", "Albanian"},
    {"sr", "Serbian"},    {"sv", "Swedish"},    {"sw", "Swahili"},   {"ta", "Tamil"},
    {"te", "Telugu"},     {"th", "Thai"},       {"tl", "Tagalog"},   {"tr", "Turkish"},
    {"uk", "Ukrainian"},  {"ur", "Urdu"},       {"uz", "Uzbek"},     {"vi", "Vietnamese"},
    {"zh", "Chinese"},    {"zu", "Zulu"},
};

// Unset and empty variables both come back as an empty view, so callers need one test for the two.
// The view points into the environment's own storage: use it before anything changes that
// variable.
std::string_view env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

std::filesystem::path homeFolder() {
    std::filesystem::path home(env("HOME"));
    // An empty path is not absolute, so an unset HOME and a relative one both fall through.
    if (home.is_absolute()) return home;
    // No usable HOME (a service or a stripped environment): ask the user database.
    std::vector<char> buf(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, so found must be tested too. The
    // strings of entry live in buf; returning a path copies pw_dir before buf is freed.
    if (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return std::filesystem::temp_directory_path();
}

}  // namespace

std::filesystem::path AppInfo::defaultDataPath(const std::string& identifier) {
    std::filesystem::path dataHome(env("XDG_DATA_HOME"));
    if (!dataHome.is_absolute()) dataHome = homeFolder() / ".local" / "share";
    // Pass a plain folder name: operator/ drops the left side when the right side is absolute.
    return dataHome / identifier;
}

std::string languageNameForLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or the BCP 47 form language-territory.
    std::string code(locale.substr(0, locale.find_first_of("_.@-")));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Neither name is in the table, so they are handled first. "C.UTF-8" is cut to "C", lowered to
    // "c" and reads as English.
    if (locale.empty() || code == "c" || code == "posix") return "English";
    for (const auto& [iso, name] : kLanguages) {
        // Only a full match counts, so "fil" is not taken for "fi".
        if (iso == code) return std::string(name);
    }
    return "Unknown";
}

std::string systemLanguageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string_view value = env(name);
        // The first non-empty variable decides even if its language is not in the table: the
        // result is then "Unknown" and later variables are not tried.
        if (!value.empty()) return languageNameForLocale(value);
    }
    return "English";
}

}  // namespace rh
