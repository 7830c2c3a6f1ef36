// `ridgehaul check-config FILE|URL`: the configuration document read the way the game reads it.
#pragma once

#include <string>
#include <vector>

int runCheckConfig(const std::vector<std::string>& args);
