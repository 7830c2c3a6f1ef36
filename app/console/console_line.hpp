// How the console reads a line: words split on blanks, "double quotes" grouping words (no
// escapes inside), and how it quotes what a script said back in an error line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> tokenizeConsoleLine(std::string_view line);
// Control bytes and bytes that are not UTF-8 shown as \xNN, as in log lines, so that an error
// line stays one line of text.
std::string printableConsoleText(std::string_view text);
