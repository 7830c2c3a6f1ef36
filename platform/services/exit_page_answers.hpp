// What an exit page navigation means for the game. The page answers by linking to "close",
// "no" or "rateit" (the last path segment, any scheme or host: "close", "app:close",
// "https://site/exit/rateit"), or to a store page of another game (an "id=" parameter, or a
// segment holding a reverse-domain id with "com."). Anything else means nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::optional<std::string> exitPageAnswer(std::string_view uri);
