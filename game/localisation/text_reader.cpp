/*
 * Loads the language table's text from the assets, has it split into languages and keeps them in
 * static fields. Creation starts the read, which passes the text through allLangCombinedText to
 * CountLanguagesAndSetTexts. Whenever the static list is empty, Languages() hands out the built-in
 * English instead, so callers need no check of their own.
 */
#include "game/localisation/text_reader.hpp"

#include "engine/assets/assets.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/localisation/built_in_texts.hpp"
#include "game/localisation/language_table.hpp"

namespace Localization {

void TextReader::onCreate() {
    // onDestroy empties the shared lists, so an object that went away with its scene would take
    // the texts with it.
    object().surviveSceneLoads();
    ReadTextAndSplitFromResources();
}

void TextReader::onDestroy() {
    // The texts belong to this run of the game; a new world reads its own table.
    allLanguages.clear();
    numberOfLanguages = 0;
}

void TextReader::ReadTextAndSplitFromResources() {
    const std::string file = resourceFileName + ".txt";
    std::string problem = "no assets folder";
    std::optional<std::string> text;
    if (const rh::Assets* assets = world().service<rh::Assets>())
        text = assets->readText(file, &problem);
    if (!text) {
        rh::Log::error("language table: " + problem + "; showing the built-in English texts");
        // Clears what an earlier read may have left, so that Languages() really falls back to the
        // built-in texts.
        allLangCombinedText.clear();
        allLanguages.clear();
        numberOfLanguages = 0;
        return;
    }
    allLangCombinedText = std::move(*text);
    CountLanguagesAndSetTexts();
}

void TextReader::CountLanguagesAndSetTexts() {
    LanguageTable table = ReadLanguageTable(allLangCombinedText);
    // Logs only the problem on the line where the reading stopped, and only once; the table's
    // other problems are not reported here.
    for (const TableProblem& p : table.problems)
        if (p.line == table.stoppedAtLine) {
            rh::Log::error("language table " + resourceFileName + ": " +
                           DescribeProblem(p, table.headerColumns) +
                           "; the lines from there on are not read");
            break;
        }
    allLanguages = std::move(table.languages);
    numberOfLanguages = static_cast<int>(allLanguages.size());
    if (allLanguages.empty())
        rh::Log::error("language table " + resourceFileName +
                       ": no language columns; showing the built-in English texts");
}

// The reference may be to allLanguages itself, whose entries a later read or onDestroy replaces,
// so do not hold on to an entry across those.
const std::vector<Language>& TextReader::Languages() {
    static const std::vector<Language> builtIn = {BuiltInEnglish()};
    return allLanguages.empty() ? builtIn : allLanguages;
}

std::string TextReader::inspectJson() const {
    std::string names = "[";
    for (std::size_t i = 0; i < allLanguages.size(); ++i)
        names += (i ? "," : "") + rh::jsonQuote(allLanguages[i].name);
    rh::JsonWriter j;
    // Describes the table's languages only: with the built-in texts in use the list is empty and
    // both counts are 0. "keys" is the count of the first language.
    j.field("resourceFileName", resourceFileName)
        .field("numberOfLanguages", numberOfLanguages)
        .raw("allLanguages", names + "]")
        .field("keys",
               static_cast<int>(allLanguages.empty() ? 0 : allLanguages[0].keyValuePair.size()));
    return j.str();
}

}  // namespace Localization
