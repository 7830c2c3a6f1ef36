/*
 * Reads the table in a single pass: the header line creates the languages, and each good line
 * after it adds one text to every language. After the first bad line no more texts are taken, but
 * the pass goes on to the end so that the later problems are reported too.
 */
#include "game/localisation/language_table.hpp"

#include <unordered_map>

namespace Localization {
namespace {

// A line with n tabs gives n + 1 pieces, empty ones included, so the result is never empty. For
// example, "A", two tabs and "B" give "A", an empty piece and "B".
std::vector<std::string_view> splitColumns(std::string_view line) {
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t tab = line.find('\t');
        out.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return out;
        line.remove_prefix(tab + 1);
    }
}

}  // namespace

LanguageTable ReadLanguageTable(std::string_view text) {
    LanguageTable table;
    // The keys are views into the caller's text, which outlives this local map; what goes into the
    // table is copied to strings.
    std::unordered_map<std::string_view, int> firstLineOfKey;
    std::size_t languageCount = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            table.crlf = true;
        }
        const std::vector<std::string_view> columns = splitColumns(line);

        if (lineNumber == 1) {
            table.headerColumns = static_cast<int>(columns.size());
            languageCount = columns.size() - 1;
            std::unordered_map<std::string, int> seen;
            for (std::size_t i = 1; i < columns.size(); ++i) {
                Language& language = table.languages.emplace_back(LanguageNameOf(columns[i]));
                // A repeated language is reported but still added, so that list positions keep
                // matching the columns of the lines below.
                if (!seen.emplace(language.name, 1).second)
                    table.problems.push_back(
                        {TableProblem::Kind::RepeatedLanguage, lineNumber, language.name});
            }
            continue;
        }
        if (languageCount == 0) continue;  // no language takes any text

        const std::string_view key = columns[0];
        // Columns beyond the header's are ignored. A blank line between others has one empty
        // column, so it counts as short and stops the reading.
        if (columns.size() < languageCount + 1) {
            table.problems.push_back({TableProblem::Kind::ShortLine, lineNumber, std::string(key),
                                      static_cast<int>(columns.size())});
        } else if (auto [it, added] = firstLineOfKey.emplace(key, lineNumber); !added) {
            table.problems.push_back(
                {TableProblem::Kind::RepeatedKey, lineNumber, std::string(key), 0, it->second});
        } else if (table.stoppedAtLine == 0) {
            for (std::size_t i = 0; i < languageCount; ++i)
                table.languages[i].SetKeyValue(std::string(key), std::string(columns[i + 1]));
            ++table.linesRead;
            continue;
        } else {
            // A good line after the stop is not taken, but its key has been recorded above, so a
            // later repeat of it is still found.
            continue;
        }
        if (table.stoppedAtLine == 0) table.stoppedAtLine = lineNumber;
    }
    return table;
}

std::string DescribeProblem(const TableProblem& p, int headerColumns) {
    const std::string at = "line " + std::to_string(p.line) + ": ";
    switch (p.kind) {
        case TableProblem::Kind::ShortLine:
            return at + "key '" + p.key + "' has " + std::to_string(p.columns) +
                   " columns, the header has " + std::to_string(headerColumns);
        case TableProblem::Kind::RepeatedKey:
            return at + "key '" + p.key + "' repeats line " + std::to_string(p.firstLine);
        case TableProblem::Kind::RepeatedLanguage:
            return at + "language " + p.key + " is named twice in the header";
    }
    return at;
}

}  // namespace Localization
