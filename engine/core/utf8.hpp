// UTF-8 as the game reads it from outside: what counts as one well-formed character.
#pragma once

#include <cstddef>
#include <string_view>

namespace rh {

// Length of the well-formed UTF-8 sequence at the start of s, or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF are not).
std::size_t utf8Length(std::string_view s);

}  // namespace rh
