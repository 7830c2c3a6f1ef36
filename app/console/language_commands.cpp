// The console's language commands: `language NAME` chooses a language as the settings page's
// dropdown does (through the dropdown when it is on screen), and `dump` shows the current one.
#include "app/console/console.hpp"
#include "app/game_app.hpp"
#include "engine/core/json.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/dropdown.hpp"
#include "game/localisation/language.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/select_language_handler.hpp"
#include "game/localisation/text_reader.hpp"
#include "game/state/game_constants.hpp"

namespace {

// Joins the display names with ", " for the error messages, giving for example "A, B".
std::string languageNames() {
    std::string names;
    for (const Localization::Language& l : Localization::TextReader::Languages())
        names += (names.empty() ? "" : ", ") + SelectLanguageHandler::DisplayName(l.name);
    return names;
}

// NAME is a header name ("German", today's names) or a language's own name ("Deutsch"), in any
// letter case.
bool language(ConsoleCall& c) {
    if (!c.need(1, "language NAME")) return false;
    const std::string& name = c.args[1];
    LanguageHandler* handler = LanguageHandler::Instance();
    if (!handler) return c.fail("no language handler in this game");
    const int column = SelectLanguageHandler::ColumnNamed(name);
    for (SelectLanguageHandler* s : c.app.world().findComponents<SelectLanguageHandler>()) {
        rh::UiDropdown* dropdown = s->dropDownListMultiLanguage.get();
        if (!dropdown || !dropdown->isActive()) continue;
        // The list holds the languages in header order.
        if (column < 0 || column >= static_cast<int>(dropdown->options.size()))
            return c.fail("the language list has no '" + name + "' (it has " + languageNames() +
                          ")");
        dropdown->pick(column);
        c.out << "ok language " << LanguageHandler::CurrentLanguage().name << " (from the list)\n";
        return true;
    }
    // No list on screen: the same choice by name that a pick makes.
    const auto& languages = Localization::TextReader::Languages();
    if (column < 0 || !handler->SetLanguageIndex(languages[static_cast<std::size_t>(column)].name))
        return c.fail("no language named '" + name + "' (there are " + languageNames() + ")");
    c.out << "ok language " << LanguageHandler::CurrentLanguage().name << "\n";
    return true;
}

std::string languageJson(GameApp& app) {
    std::string names = "[";
    // names starts as "[", so a size above 1 means that an item is already there and a comma is
    // needed. The closing bracket is added when the array is written.
    for (const Localization::Language& l : Localization::TextReader::Languages())
        names += (names.size() > 1 ? "," : "") + rh::jsonQuote(l.name);
    rh::JsonWriter j;
    j.field("current", LanguageHandler::CurrentLanguage().name)
        .field("column", LanguageHandler::CurrentColumn());
    // Asking has first tells a missing key, shown as null, from a stored index of 0.
    if (app.prefs().has(GameConstants::LANGUAGE_INDEX))
        j.field("stored", app.prefs().getInt(GameConstants::LANGUAGE_INDEX));
    else
        j.raw("stored", "null");
    j.raw("languages", names + "]")
        .field("isSceneLoading", LanguageHandler::isSceneLoading)
        .field("observers", static_cast<int>(LanguageHandler::observers.size()));
    return j.str();
}

}  // namespace

void registerLanguageCommands(ConsoleRegistry& registry) {
    registry.add(ConsoleCommand{"language", "language NAME",
                                "choose the language NAME (as the settings page's list does)",
                                language});
    // Commands and sections are kept in separate lists, so both can be called "language" without a
    // clash.
    registry.add(DumpSection{"language", languageJson});
}
