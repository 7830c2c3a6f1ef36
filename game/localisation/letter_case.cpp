#include "game/localisation/letter_case.hpp"

#include <algorithm>
#include <cstdint>
#include <span>

namespace Localization {
namespace {

// Every stride-th code point from first to last maps to itself plus delta.
struct CaseRun {
    char32_t first, last;
    std::uint8_t stride;
    std::int32_t delta;
};
// A letter whose mapping is several letters, as UTF-8.
struct CaseSpecial {
    char32_t from;
    const char* to;
};

#include "game/localisation/letter_case_table.inc"

// The code point at text[at] and its length in bytes; 0 bytes when it is not well-formed
// (a stray continuation byte, a cut-off sequence, an overlong form, a surrogate).
std::size_t decode(std::string_view text, std::size_t at, char32_t* cp) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        *cp = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0, least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *cp = value;
    return length;
}

void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string mapped(std::string_view text, std::span<const CaseRun> runs,
                   std::span<const CaseSpecial> specials) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t cp = 0;
        const std::size_t length = decode(text, at, &cp);
        if (length == 0) {  // not UTF-8: the byte as it is
            out += text[at++];
            continue;
        }
        at += length;
        const auto special = std::find_if(specials.begin(), specials.end(),
                                          [cp](const CaseSpecial& s) { return s.from == cp; });
        if (special != specials.end()) {
            out += special->to;
            continue;
        }
        // The runs are sorted and do not overlap: the first whose last is not below cp.
        const auto run = std::lower_bound(runs.begin(), runs.end(), cp,
                                          [](const CaseRun& r, char32_t c) { return r.last < c; });
        if (run != runs.end() && cp >= run->first && (cp - run->first) % run->stride == 0)
            cp = static_cast<char32_t>(static_cast<std::int32_t>(cp) + run->delta);
        encode(cp, out);
    }
    return out;
}

}  // namespace

std::string UpperCase(std::string_view utf8) {
    return mapped(utf8, kUpperRuns, kUpperSpecials);
}

std::string LowerCase(std::string_view utf8) {
    return mapped(utf8, kLowerRuns, kLowerSpecials);
}

}  // namespace Localization
