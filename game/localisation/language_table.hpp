// The one reader of the language table (the game's TextReader, `ridgehaul check-language` and the
// fuzz target all use it). The table is plain text: lines end in a line feed, columns are
// separated by tabs. Line 1 is the header: a title for the key column, then one language name
// per column. Every further line is a key followed by its text in each language, in header
// order; keys and texts are used exactly as they stand.
//
// Reading stops at the first line that has fewer columns than the header or repeats an earlier
// key; the languages keep every line before it. The empty piece after a final line feed is not
// a line. A carriage return ending a line (a file saved with CR LF) is dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/localisation/language.hpp"

namespace Localization {

struct TableProblem {
    enum class Kind {
        ShortLine,         // fewer columns than the header: reading stops here
        RepeatedKey,       // a key seen on an earlier line: reading stops here
        RepeatedLanguage,  // a header name seen in an earlier column: that column is unreachable
    };
    Kind kind;
    int line = 0;       // 1-based line number in the file
    std::string key;    // the line's key; for RepeatedLanguage the language name
    int columns = 0;    // ShortLine: columns found
    int firstLine = 0;  // RepeatedKey: the line the key first appeared on
};

struct LanguageTable {
    std::vector<Language> languages;  // header order, with every line read
    int headerColumns = 0;            // language count + 1 (0 for an empty text)
    int linesRead = 0;                // key lines taken into the languages
    int stoppedAtLine = 0;            // the line reading stopped at; 0 when it read to the end
    bool crlf = false;                // some line ended in CR LF
    // Every short line and repeated key of the whole file (the first of them is where the
    // reading stopped) and every repeated language name, in line order.
    std::vector<TableProblem> problems;
};

LanguageTable ReadLanguageTable(std::string_view text);

// "line 7: 3 columns, the header has 6" and the like, for logs and reports.
std::string DescribeProblem(const TableProblem& problem, int headerColumns);

}  // namespace Localization
