// Language tables: any bytes are read into languages or stop at a reported line, never a crash;
// what was read keeps the reader's promises (every language holds every line read). Letter case
// takes any bytes too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/localisation/language_table.hpp"
#include "game/localisation/letter_case.hpp"
#include "game/localisation/text_format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Localization::LanguageTable table = Localization::ReadLanguageTable(text);
    (void)Localization::LowerCase(Localization::UpperCase(text));  // any bytes, UTF-8 or not
    for (const Localization::Language& language : table.languages) {
        if (language.keyValuePair.size() != static_cast<std::size_t>(table.linesRead)) std::abort();
        for (const auto& [key, value] : language.keyValuePair) {
            (void)Localization::PlacesIn(value);
            (void)Localization::FormatText(value, {"1", "two"});
        }
    }
    for (const Localization::TableProblem& p : table.problems) {
        if (p.line < 1) std::abort();
        (void)Localization::DescribeProblem(p, table.headerColumns);
    }
    if (table.stoppedAtLine != 0 && table.problems.empty()) std::abort();
    return 0;
}
