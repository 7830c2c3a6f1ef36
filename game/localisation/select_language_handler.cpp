/*
 * Fills a dropdown with the table's languages and passes the player's pick to LanguageHandler. A
 * pick travels from the caption through ColumnNamed to a header name, whose column
 * SetLanguageIndex stores. The LanguageChanged that follows comes back here and sets the dropdown
 * to the column in force. Options filled here stand in column order, so the same number serves as
 * option and column.
 */
#include "game/localisation/select_language_handler.hpp"

#include "engine/core/json.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/dropdown.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/letter_case.hpp"
#include "game/localisation/text_reader.hpp"

namespace {

constexpr const char* kOwnNameKey = "LANGUAGE_NAME";

// The length of the UTF-8 sequence that starts at text[at] (a stray byte counts as one).
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end - at;
}

}  // namespace

// Cuts at spaces and hyphens and keeps them: "SERBO-CROATIAN" gives "Serbo", then "-", then
// "Croatian".
std::string SelectLanguageHandler::DisplayName(const std::string& languageName) {
    // Each word keeps its first letter; the rest are lower-cased.
    std::string shown;
    std::string_view rest(languageName);
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of(" -");
        const std::string_view word = rest.substr(0, end);
        if (!word.empty()) {
            // The first letter may take several bytes, so it is measured: in "ÍSLENSKA" the "Í" is
            // 2 bytes and must stay whole.
            const std::size_t first = sequenceLength(word, 0);
            shown += word.substr(0, first);
            shown += Localization::LowerCase(word.substr(first));
        }
        if (end == std::string_view::npos) break;
        shown += rest[end];
        rest.remove_prefix(end + 1);
    }
    return shown;
}

std::string SelectLanguageHandler::OwnName(const Localization::Language& language) {
    std::string own = language.ValueOfKey(kOwnNameKey);
    return own.empty() ? DisplayName(language.name) : own;
}

int SelectLanguageHandler::ColumnNamed(std::string_view name) {
    const std::string wanted = Localization::UpperCase(name);
    const auto& languages = Localization::TextReader::Languages();
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i].name == wanted) return static_cast<int>(i);
    // Own names come second, so a header name wins over another column's own name. "Français"
    // misses the header name "FRENCH" in the first loop and matches here once both sides are
    // upper-cased.
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (Localization::UpperCase(OwnName(languages[i])) == wanted) return static_cast<int>(i);
    return -1;
}

void SelectLanguageHandler::onCreate() {
    if (!dropDownListMultiLanguage) dropDownListMultiLanguage = object().get<rh::UiDropdown>();
    rh::UiDropdown* dropdown = dropDownListMultiLanguage.get();
    if (!dropdown) return;
    // Options set beforehand are kept; they should then stand in column order, since
    // showCurrentLanguage selects by column number.
    if (dropdown->options.empty())
        for (const Localization::Language& l : Localization::TextReader::Languages()) {
            dropdown->options.push_back(OwnName(l));
            dropdown->optionNames.push_back(DisplayName(l.name));
        }
    showCurrentLanguage();
    picked_ = dropdown->valueChanged.subscribe([this](int) { SelectLanguage(); });
    // A language chosen elsewhere (the console) shows here too.
    changed_ = LanguageHandler::LanguageChanged.subscribe([this] { showCurrentLanguage(); });
}

void SelectLanguageHandler::onDestroy() {
    if (rh::UiDropdown* dropdown = dropDownListMultiLanguage.get())
        dropdown->valueChanged.unsubscribe(picked_);
    // LanguageChanged is static and outlives this component, so a subscription left behind would
    // call a destroyed object.
    LanguageHandler::LanguageChanged.unsubscribe(changed_);
}

// Sets the value without notifying: a notice would run SelectLanguage, whose update raises
// LanguageChanged and lands here again.
void SelectLanguageHandler::showCurrentLanguage() {
    if (rh::UiDropdown* dropdown = dropDownListMultiLanguage.get())
        dropdown->setValueWithoutNotify(LanguageHandler::CurrentColumn());
}

void SelectLanguageHandler::SelectLanguage() {
    rh::UiDropdown* dropdown = dropDownListMultiLanguage.get();
    LanguageHandler* handler = LanguageHandler::Instance();
    if (!dropdown || !handler) return;
    // The caption shows the language's own name; the choice goes by the header's name.
    const std::string caption = dropdown->captionValue();
    const int column = ColumnNamed(caption);
    const auto& languages = Localization::TextReader::Languages();
    // With no matching column the caption itself goes on. If the handler finds no match either, it
    // stores nothing but still raises LanguageChanged, which puts the dropdown back on the current
    // column.
    handler->SetLanguageIndex(column >= 0 ? languages[static_cast<std::size_t>(column)].name
                                          : caption);
}

std::string SelectLanguageHandler::inspectJson() const {
    const rh::UiDropdown* dropdown = dropDownListMultiLanguage.get();
    rh::JsonWriter j;
    j.field("caption", dropdown ? dropdown->captionValue() : std::string())
        .field("value", dropdown ? dropdown->value() : -1);
    return j.str();
}
