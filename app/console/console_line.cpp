/*
 * Cuts a script line into words in one pass from left to right, and leaves text quoted in error
 * lines to the log's own formatter.
 */
#include "app/console/console_line.hpp"

#include "engine/core/log.hpp"

std::vector<std::string> tokenizeConsoleLine(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string tok;
        // A quote groups only at the start of a word: a"b c" gives a"b and c". A pair with nothing
        // inside gives an empty word.
        if (line[i] == '"') {
            std::size_t end = line.find('"', i + 1);
            // Without a closing quote the word runs to the end of the line; i then passes
            // line.size(), which ends the loop.
            if (end == std::string_view::npos) end = line.size();
            tok = std::string(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t end = line.find_first_of(" \t", i);
            if (end == std::string_view::npos) end = line.size();
            tok = std::string(line.substr(i, end - i));
            i = end;
        }
        out.push_back(std::move(tok));
    }
    return out;
}

std::string printableConsoleText(std::string_view text) {
    return rh::printableLogText(text);
}
