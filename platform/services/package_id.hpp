// Package ids that arrive from outside (the configuration document, the exit page) end up in
// store links and file names: only reverse-domain ids pass.
#pragma once

#include <string_view>

// Two or more dot-separated parts of letters, digits and "_", e.g. "com.brindle.ridgehaul".
bool isReverseDomainId(std::string_view id);
