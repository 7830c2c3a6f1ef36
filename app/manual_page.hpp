// The manual page ridgehaul(6), made from the same tables as --help (options, the maker's
// commands) and the console's `help`, so the three never disagree.
#pragma once

#include <string>
#include <string_view>

// The page in man(7) markup; version goes in its footer.
std::string manualPage(std::string_view version);

// Text as roff shows it literally: backslashes and minus signs escaped, and a leading '.' or '\''
// kept from reading as a request.
std::string roffEscape(std::string_view text);
