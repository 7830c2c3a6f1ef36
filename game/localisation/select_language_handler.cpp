/*
 * Fills a dropdown with the language names and keeps it in step with the current language in both
 * directions. A pick runs SelectLanguage, which hands the caption to the language handler; a
 * language change comes back through LanguageChanged and updates the shown option. Both
 * subscriptions capture `this`, so onDestroy has to cancel them.
 */
#include "game/localisation/select_language_handler.hpp"

#include "engine/core/json.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/dropdown.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/text_reader.hpp"

std::string SelectLanguageHandler::DisplayName(const std::string& languageName) {
    std::string shown = languageName;
    bool wordStart = true;
    for (char& c : shown) {
        // Lowers A to Z except at the start of a word: "SWISS-GERMAN" becomes "Swiss-German".
        // Other bytes, such as those of accented UTF-8 letters, pass unchanged.
        if (c >= 'A' && c <= 'Z' && !wordStart) c = static_cast<char>(c - 'A' + 'a');
        wordStart = c == ' ' || c == '-';
    }
    return shown;
}

void SelectLanguageHandler::onCreate() {
    if (!dropDownListMultiLanguage) dropDownListMultiLanguage = object().get<rh::UiDropdown>();
    rh::UiDropdown* dropdown = dropDownListMultiLanguage.get();
    if (!dropdown) return;
    // Options the dropdown already has are kept; the table's names go in only when there are none.
    if (dropdown->options.empty())
        for (const Localization::Language& l : Localization::TextReader::Languages())
            dropdown->options.push_back(DisplayName(l.name));
    showCurrentLanguage();
    picked_ = dropdown->valueChanged.subscribe([this](int) { SelectLanguage(); });
    // A language chosen elsewhere (the console) shows here too.
    changed_ = LanguageHandler::LanguageChanged.subscribe([this] { showCurrentLanguage(); });
}

void SelectLanguageHandler::onDestroy() {
    if (rh::UiDropdown* dropdown = dropDownListMultiLanguage.get())
        dropdown->valueChanged.unsubscribe(picked_);
    LanguageHandler::LanguageChanged.unsubscribe(changed_);
}

// The column number serves as the option's index, which relies on the options standing in header
// order. A notification here would run SelectLanguage again from within the language change.
void SelectLanguageHandler::showCurrentLanguage() {
    if (rh::UiDropdown* dropdown = dropDownListMultiLanguage.get())
        dropdown->setValueWithoutNotify(LanguageHandler::CurrentColumn());
}

void SelectLanguageHandler::SelectLanguage() {
    rh::UiDropdown* dropdown = dropDownListMultiLanguage.get();
    LanguageHandler* handler = LanguageHandler::Instance();
    // Goes by the caption's text, not by the option's position.
    if (dropdown && handler) handler->SetLanguageIndex(dropdown->captionValue());
}

std::string SelectLanguageHandler::inspectJson() const {
    const rh::UiDropdown* dropdown = dropDownListMultiLanguage.get();
    rh::JsonWriter j;
    j.field("caption", dropdown ? dropdown->captionValue() : std::string())
        .field("value", dropdown ? dropdown->value() : -1);
    return j.str();
}
