// Reads the language table once, when its component is created (on a surviving object made by
// the services bootstrap), into static fields that every screen reads through LanguageHandler.
// The table is the text resource `resourceFileName` + ".txt" of the assets; see language_table.hpp
// for its layout and reading rules. Without it the game shows its built-in English texts.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "game/localisation/language.hpp"

namespace Localization {

class TextReader : public rh::Component {
  public:
    RH_COMPONENT(TextReader)

    std::string resourceFileName = "MultiLanguageData";
    std::string allLangCombinedText;  // the whole table as read

    static inline std::vector<Language> allLanguages;  // header order
    static inline int numberOfLanguages = 0;

    // Loads the resource and reads it (CountLanguagesAndSetTexts). A missing resource leaves no
    // language (the lookups then give the built-in English texts) and logs one error line.
    void ReadTextAndSplitFromResources();
    // Builds allLanguages from allLangCombinedText; a line that stops the reading is logged.
    void CountLanguagesAndSetTexts();

    // The languages in use: the table's, or the built-in English texts when no table was read
    // (also when no reader exists, as in scenes built without the services).
    static const std::vector<Language>& Languages();

    void onCreate() override;
    void onDestroy() override;
    std::string inspectJson() const override;
};

}  // namespace Localization
