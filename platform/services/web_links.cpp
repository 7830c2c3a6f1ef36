/*
 * Escapes text for use in addresses, reads escaped text back, and fills named placeholders in a
 * pattern. Filling passes the looked-up value through the encoder, so a value cannot bring in a
 * separator such as "&" or "/", while the pattern's own text is copied unchanged.
 */
#include "platform/services/web_links.hpp"

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // A plain char may be negative for bytes above 127 and would index before kHex. The byte
        // 0xE9 splits into 14 and 9 and gives "%E9".
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string fillPattern(std::string_view pattern,
                        const std::map<std::string, std::string>& values) {
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i);
            if (close != std::string_view::npos) {
                auto it = values.find(std::string(pattern.substr(i + 1, close - i - 1)));
                if (it != values.end()) {
                    out += percentEncode(it->second);
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown name or an unclosed brace stays as text. Only the brace is copied, so a
        // placeholder further in is still found: with id = 7, "{a{id}" gives "{a7".
        out += pattern[i++];
    }
    return out;
}
