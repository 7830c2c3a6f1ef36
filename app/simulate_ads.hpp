// `ridgehaul simulate-ads --config FILE --pages "1,2,3,2,4" [--delay-between S]`: the pacing
// decisions of a configuration document's placements, page by page, with the real ads manager
// on virtual time and the desktop networks always filling.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

int runSimulateAds(const std::vector<std::string>& args);
// The same, writing the table to `out` and problems to `err`.
int simulateAds(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
