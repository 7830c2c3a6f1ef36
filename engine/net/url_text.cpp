/*
 * Decides which addresses may be fetched and rewrites arbitrary bytes as plain ASCII for queries
 * and logs. The functions keep no state, and the letter tests are spelled out so that the C locale
 * setting cannot change a result.
 */
#include "engine/net/url_text.hpp"

namespace rh {
namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Only text is folded, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lowerAscii(text[i]) != prefix[i]) return false;
    return true;
}

bool fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

}  // namespace

bool isFetchableUrl(std::string_view url, std::string* why) {
    if (url.empty()) return fail(why, "no address");
    if (url.size() > 2048) return fail(why, "the address is longer than 2048 bytes");
    // Unsigned, so bytes from 0x80 up compare above the space and pass.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return fail(why, "the address holds a space or control byte");
    std::size_t rest = 0;
    if (startsWithNoCase(url, "http://"))
        rest = 7;
    else if (startsWithNoCase(url, "https://"))
        rest = 8;
    else
        return fail(why, "only http and https addresses are fetched");
    std::string_view host = url.substr(rest);
    host = host.substr(0, host.find_first_of("/?#"));
    if (host.empty() || host.front() == ':' || host.front() == '@')
        return fail(why, "the address has no host");
    return true;
}

std::string percentEncode(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            // The high half of the byte comes first: a space, 0x20, becomes "%20".
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string printable(std::string_view text, std::size_t max) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    // max counts input bytes; an escaped byte takes four characters, so 200 bytes can give 800
    // plus the dots.
    for (std::size_t i = 0; i < text.size() && i < max; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (text.size() > max) out += "...";
    return out;
}

}  // namespace rh
