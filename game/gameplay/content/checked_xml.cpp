/*
 * Turns pugixml nodes into range-checked values and keeps the first problem in error_. A caller
 * reads a file, hands its text to parseRoot and then pulls attributes and children out of the
 * returned nodes. A non-empty error_, written by fail(), is what stops the later reads. The
 * readers of required attributes share one path: leave if a failure is recorded, fetch the
 * attribute through required(), parse it strictly, test it, then return the value or a substitute
 * such as min or an empty text.
 */
#include "game/gameplay/content/checked_xml.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace rh::content {
namespace {

// Far above any shipped file; keeps a stray huge file from being read into memory.
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

std::string_view trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// The raw value as it appears in an error line: one line, short.
std::string quoted(std::string_view raw) {
    constexpr std::size_t kMax = 40;
    std::string out = "\"";
    // Control characters become '?', so a tab or line break inside a value cannot split the error
    // line. A value of more than 40 bytes is cut there and gets "...".
    for (std::size_t i = 0; i < raw.size() && i < kMax; ++i) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    if (raw.size() > kMax) out += "...";
    return out + "\"";
}

// %g drops trailing zeros, so a limit reads as 0.25 or 20000 rather than 0.250000 or 20000.000000.
std::string shortNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string attrName(const char* name) {
    return std::string("'") + name + "'";
}

// from_chars must use up the whole trimmed text, so "12abc" is refused, although out may then
// already hold 12. It also accepts "inf" and "nan", which isfinite turns away; a NaN would
// otherwise pass the callers' tests against min and max.
bool parseDouble(std::string_view text, double& out) {
    text = trim(text);
    if (text.empty()) return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

// "7.0" is refused because parsing stops at the dot, and a number beyond 64 bits comes back as an
// error instead of wrapping.
bool parseInt(std::string_view text, std::int64_t& out) {
    text = trim(text);
    if (text.empty()) return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

std::string numbered(std::string_view what, std::size_t zeroBasedIndex) {
    return std::string(what) + " " + std::to_string(zeroBasedIndex + 1);
}

// The file label and a colon are written first, so error_ is non-empty and ok() turns false even
// when where and what are both empty.
void CheckedXml::fail(std::string_view where, std::string_view what) {
    if (!error_.empty()) return;
    error_ = file_ + ": ";
    if (!where.empty()) error_ += std::string(where) + ": ";
    error_ += what;
}

bool CheckedXml::readFile(const std::filesystem::path& path, std::string& text) {
    std::error_code ec;
    // The size is tested before the buffer is allocated, so a file over the limit costs no memory.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        fail("", "cannot be read (" + ec.message() + ")");
        return false;
    }
    if (size > kMaxFileBytes) {
        fail("", "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    text.assign(static_cast<std::size_t>(size), '\0');
    // An empty file passes here, since reading zero bytes succeeds; parseRoot then reports it. A
    // file that got shorter after its size was taken fails the read.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
        fail("", "cannot be read");
        return false;
    }
    return true;
}

// The returned node points into doc, so doc must outlive it and the nodes reached from it.
// load_buffer parses a copy, so text need not stay alive.
pugi::xml_node CheckedXml::parseRoot(pugi::xml_document& doc, std::string_view text,
                                     const char* rootName) {
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        fail("", std::string("is not well-formed XML (") + result.description() + " at byte " +
                     std::to_string(result.offset) + ")");
        return {};
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != rootName) {
        fail("", std::string("the root element must be <") + rootName + "> (got <" + root.name() +
                     ">)");
        return {};
    }
    return root;
}

pugi::xml_attribute CheckedXml::required(pugi::xml_node node, std::string_view where,
                                         const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) fail(where, attrName(name) + " is missing");
    return a;
}

// A failure gives min, which lies within the range, so code that goes on computing before its next
// ok() test gets no wild value. Both limits are themselves accepted.
double CheckedXml::number(pugi::xml_node node, std::string_view where, const char* name, double min,
                          double max) {
    if (!ok()) return min;
    pugi::xml_attribute a = required(node, where, name);
    if (!a) return min;
    double v = 0;
    if (!parseDouble(a.value(), v) || v < min || v > max) {
        fail(where, attrName(name) + " must be a number from " + shortNumber(min) + " to " +
                        shortNumber(max) + " (got " + quoted(a.value()) + ")");
        return min;
    }
    return v;
}

// A missing attribute gives fallback; one that is present but malformed or out of range is an
// error, as in number(). fallback itself is not compared with min and max.
double CheckedXml::optionalNumber(pugi::xml_node node, std::string_view where, const char* name,
                                  double min, double max, double fallback) {
    if (!node.attribute(name)) return fallback;
    return number(node, where, name, min, max);
}

std::int64_t CheckedXml::integer(pugi::xml_node node, std::string_view where, const char* name,
                                 std::int64_t min, std::int64_t max) {
    if (!ok()) return min;
    pugi::xml_attribute a = required(node, where, name);
    if (!a) return min;
    std::int64_t v = 0;
    if (!parseInt(a.value(), v) || v < min || v > max) {
        fail(where, attrName(name) + " must be a whole number from " + std::to_string(min) +
                        " to " + std::to_string(max) + " (got " + quoted(a.value()) + ")");
        return min;
    }
    return v;
}

std::int64_t CheckedXml::optionalInteger(pugi::xml_node node, std::string_view where,
                                         const char* name, std::int64_t min, std::int64_t max,
                                         std::int64_t fallback) {
    if (!node.attribute(name)) return fallback;
    return integer(node, where, name, min, max);
}

std::string CheckedXml::text(pugi::xml_node node, std::string_view where, const char* name,
                             std::size_t maxLength) {
    if (!ok()) return {};
    pugi::xml_attribute a = required(node, where, name);
    if (!a) return {};
    const std::string_view v = a.value();
    bool clean = !v.empty() && v.size() <= maxLength;
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 letters, would be
    // negative there and fail the test.
    for (char c : v) clean = clean && static_cast<unsigned char>(c) >= 0x20;
    if (!clean) {
        fail(where, attrName(name) + " must be a text of 1 to " + std::to_string(maxLength) +
                        " characters on one line (got " + quoted(v) + ")");
        return {};
    }
    return std::string(v);
}

std::string CheckedXml::optionalText(pugi::xml_node node, std::string_view where, const char* name,
                                     std::size_t maxLength, std::string fallback) {
    if (!node.attribute(name)) return fallback;
    return text(node, where, name, maxLength);
}

// Blanks around the word are allowed, but "True" or "1" is an error and not a reason to use the
// fallback.
bool CheckedXml::optionalFlag(pugi::xml_node node, std::string_view where, const char* name,
                              bool fallback) {
    if (!ok()) return fallback;
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    const std::string_view v = trim(a.value());
    if (v == "true") return true;
    if (v == "false") return false;
    fail(where, attrName(name) + " must be true or false (got " + quoted(a.value()) + ")");
    return fallback;
}

std::vector<float> CheckedXml::numberList(pugi::xml_node node, std::string_view where,
                                          const char* name, std::size_t count, double min,
                                          double max) {
    if (!ok()) return {};
    pugi::xml_attribute a = required(node, where, name);
    if (!a) return {};
    std::vector<float> out;
    std::string_view rest = a.value();
    while (true) {
        // Trimming on each round skips runs of blanks: "1  2" gives the items "1" and "2".
        rest = trim(rest);
        if (rest.empty()) break;
        const std::size_t end = rest.find_first_of(" \t\r\n");
        const std::string_view item = rest.substr(0, end);
        double v = 0;
        if (!parseDouble(item, v) || v < min || v > max) {
            fail(where, attrName(name) + ": value " + std::to_string(out.size() + 1) +
                            " must be a number from " + shortNumber(min) + " to " +
                            shortNumber(max) + " (got " + quoted(item) + ")");
            return {};
        }
        out.push_back(static_cast<float>(v));
        // One number beyond count already proves the list too long, so the rest is not parsed.
        // npos means this item was the last and nothing is left to remove.
        if (out.size() > count || end == std::string_view::npos) break;
        rest.remove_prefix(end);
    }
    if (out.size() != count) {
        fail(where, attrName(name) + " must hold exactly " + std::to_string(count) + " numbers");
        return {};
    }
    return out;
}

pugi::xml_node CheckedXml::child(pugi::xml_node node, std::string_view where, const char* name) {
    if (!ok()) return {};
    pugi::xml_node c = node.child(name);
    if (!c) {
        fail(where, std::string("missing <") + name + ">");
        return {};
    }
    // The element exists at this point; optionalChild adds the test for a second one.
    return optionalChild(node, where, name);
}

pugi::xml_node CheckedXml::optionalChild(pugi::xml_node node, std::string_view where,
                                         const char* name) {
    if (!ok()) return {};
    pugi::xml_node c = node.child(name);
    // next_sibling(name) passes over elements of other names, so a repeat is found even when it
    // does not directly follow the first.
    if (c && c.next_sibling(name)) {
        fail(where, std::string("more than one <") + name + ">");
        return {};
    }
    return c;
}

void CheckedXml::onlyAttributes(pugi::xml_node node, std::string_view where,
                                std::initializer_list<std::string_view> names) {
    if (!ok()) return;
    for (pugi::xml_attribute a : node.attributes()) {
        bool known = false;
        for (std::string_view n : names) known = known || n == a.name();
        if (!known) {
            fail(where, std::string("unknown attribute '") + a.name() + "'");
            return;
        }
    }
}

void CheckedXml::onlyChildren(pugi::xml_node node, std::string_view where,
                              std::initializer_list<std::string_view> names) {
    if (!ok()) return;
    for (pugi::xml_node c : node.children()) {
        // Text between the elements has no name to compare and is passed over.
        if (c.type() != pugi::node_element) continue;
        bool known = false;
        for (std::string_view n : names) known = known || n == c.name();
        if (!known) {
            fail(where, std::string("unknown element <") + c.name() + ">");
            return;
        }
    }
}

}  // namespace rh::content
