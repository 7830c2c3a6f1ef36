/*
 * Turns strings and numbers into JSON text and builds one object by appending to a single string.
 * The field overloads and raw() first call key(), which writes the separator, the quoted name and
 * the colon, and then append the value. The buffer starts with the opening brace and str() adds
 * the closing one to a copy, so more fields may follow a call to str(). Names are not checked for
 * duplicates.
 */
#include "engine/core/json.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/utf8.hpp"

namespace rh {

// Bytes that are not UTF-8 (a stored key is whatever a file held) become U+FFFD, one per byte,
// so the output is always valid JSON.
std::string jsonQuote(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t n = utf8Length(text.substr(i));
            if (n == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        ++i;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminator, so the end comes from res.ptr.
    return std::string(buf, res.ptr);
}

// Kept apart from the double overload so that 0.1f prints as 0.1, not as the widened
// 0.10000000149011612.
std::string jsonNumber(float value) {
    if (!std::isfinite(value)) return "null";
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

JsonWriter& JsonWriter::field(std::string_view k, float value) {
    key(k);
    body_ += jsonNumber(value);
    return *this;
}

void JsonWriter::key(std::string_view k) {
    // A lone opening brace has size 1, so the first field gets no comma.
    if (body_.size() > 1) body_ += ',';
    body_ += jsonQuote(k);
    body_ += ':';
}

JsonWriter& JsonWriter::field(std::string_view k, std::string_view value) {
    key(k);
    body_ += jsonQuote(value);
    return *this;
}

JsonWriter& JsonWriter::field(std::string_view k, bool value) {
    key(k);
    body_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::field(std::string_view k, int value) {
    key(k);
    body_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::field(std::string_view k, std::int64_t value) {
    key(k);
    body_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::field(std::string_view k, std::uint64_t value) {
    key(k);
    body_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::field(std::string_view k, double value) {
    key(k);
    body_ += jsonNumber(value);
    return *this;
}

// The text goes in unchecked and unquoted, so it must be one complete JSON value.
JsonWriter& JsonWriter::raw(std::string_view k, std::string_view json) {
    key(k);
    body_ += json;
    return *this;
}

}  // namespace rh
