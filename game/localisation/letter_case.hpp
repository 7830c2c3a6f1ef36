// Letter case of UTF-8 text by Unicode's case mapping, for the scripts of the language table's
// languages: Latin (Basic, Latin-1 Supplement, Extended-A and -B, IPA Extensions, Extended
// Additional), Greek and Coptic, and Cyrillic with its Supplement. Letters of other scripts, and
// bytes that are not well-formed UTF-8, are kept as they are. A few letters become several
// ("ß" -> "SS"), so the result may be longer. The table is made by tools/generate_letter_case.py.
#pragma once

#include <string>
#include <string_view>

namespace Localization {

std::string UpperCase(std::string_view utf8);  // "Français" -> "FRANÇAIS"
std::string LowerCase(std::string_view utf8);  // "РУССКИЙ" -> "русский"

}  // namespace Localization
