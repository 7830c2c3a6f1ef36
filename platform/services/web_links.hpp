// Addresses built from settings patterns: "{text}", "{url}", "{id}" and "{term}" are replaced by
// the value, percent-encoded (everything but letters, digits and "-._~").
#pragma once

#include <map>
#include <string>
#include <string_view>

std::string percentEncode(std::string_view text);
// "%41b+c" -> "Ab c" ('+' reads as a space, as in a query); bad escapes are kept as they are.
std::string percentDecode(std::string_view text);
std::string fillPattern(std::string_view pattern, const std::map<std::string, std::string>& values);
