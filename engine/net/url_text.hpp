// Checks and encodings of the addresses the game fetches or hands to a store link.
#pragma once

#include <string>
#include <string_view>

namespace rh {

// An http or https address (scheme in any letter case) with a host, no spaces or control
// characters and at most 2048 bytes. Nothing else is ever fetched. *why says what is wrong.
bool isFetchableUrl(std::string_view url, std::string* why = nullptr);

// Percent-encodes every byte except the unreserved ones (letters, digits, "-", ".", "_", "~"),
// for a value inside a query string.
std::string percentEncode(std::string_view text);

// The text with control bytes and bytes outside ASCII shown as \xNN, cut at `max` bytes: safe
// to put in one log line whatever a remote peer sent.
std::string printable(std::string_view text, std::size_t max = 200);

}  // namespace rh
