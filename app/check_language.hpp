// `ridgehaul check-language FILE`: reads a language table as the game does and reports its
// languages, keys per language, empty texts, the lines that stop the reading, texts whose
// numbered places differ from the English ones, and the keys the game uses that it lacks.
#pragma once

#include <set>
#include <string>
#include <vector>

// The keys of every language observer in the game's scenes, found by building each registered
// scene headless (over a temporary data folder). Empty with *error when the game cannot start.
std::set<std::string> observedTextKeys(std::string* error);

// Exit status 0 when the table is complete and clean, 1 otherwise (2 for a usage error).
int runCheckLanguage(const std::vector<std::string>& args);
