// Package ids that come from outside (the configuration document, the exit page's answers) end
// up in store links and file names, so only reverse-domain ids are used: letters, digits, "_"
// and ".", at least two non-empty segments, at most 255 bytes.
#pragma once

#include <string>
#include <string_view>

bool isReverseDomainId(std::string_view id);
// The text after the last "." (the whole id when it has none).
std::string_view lastSegment(std::string_view id);
