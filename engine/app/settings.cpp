/*
 * Collects "group.name" text values from XML documents and single assignments, and converts them
 * only when a typed getter asks. mergeFile loads a file and hands its text to mergeXml, which
 * finishes parsing before it touches values_. A later merge or set() replaces an earlier value of
 * the same key, so the order of calls decides which source wins. In the number and boolean getters
 * a missing key gives the default silently, while a value that does not parse also logs a warning.
 */
#include "engine/app/settings.hpp"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"

namespace rh {

namespace {

// The whole text has to be consumed: "12" reads as 12, while "12px", " 12", "+12" and an empty
// text give nullopt, as does a number out of range for T.
template <class T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// 1-based line of a byte offset, for error messages.
int lineOf(std::string_view text, std::ptrdiff_t offset) {
    int line = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text.size()); ++i)
        if (text[static_cast<std::size_t>(i)] == '\n') ++line;
    return line;
}

void warnBadValue(std::string_view key, const std::string& value, std::string_view kind) {
    Log::warning("settings: " + std::string(key) + " = '" + value + "' is not " +
                 std::string(kind) + "; using the default");
}

}  // namespace

bool Settings::mergeXml(std::string_view text, std::string_view sourceName, std::string* error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    auto fail = [&](const std::string& what) {
        if (error) *error = std::string(sourceName) + ": " + what;
        return false;
    };
    if (!parsed)
        return fail("line " + std::to_string(lineOf(text, parsed.offset)) + ": " +
                    parsed.description());
    pugi::xml_node root = doc.child("settings");
    if (!root) return fail("the root element is not <settings>");
    // Gathered apart, then copied over values_. A key repeated within the document keeps its last
    // value, and keys the document does not mention keep what they had.
    std::map<std::string, std::string, std::less<>> read;
    for (pugi::xml_node group : root.children()) {
        if (group.type() != pugi::node_element) continue;
        // Only direct children of the root are read, so attributes of <settings> itself and of
        // deeper elements are left out. The attribute nextSceneName of <adids> ends up under
        // "adids.nextSceneName".
        for (pugi::xml_attribute a : group.attributes())
            read[std::string(group.name()) + "." + a.name()] = a.value();
    }
    for (auto& [k, v] : read) values_[k] = v;
    return true;
}

bool Settings::mergeFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    // Opening a folder as a stream can succeed on Linux and fail only at the first read, so
    // folders are tested for separately.
    if (!in || std::filesystem::is_directory(file)) {
        if (error) *error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return mergeXml(text.str(), file.string(), error);
}

void Settings::set(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
}

std::optional<std::string> Settings::raw(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Settings::getString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(def) : it->second;
}

int Settings::getInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // A fraction such as "0.5" is refused here, not cut to 0, because the parse stops at the
    // point.
    if (auto v = parseNumber<int>(it->second)) return *v;
    warnBadValue(key, it->second, "a whole number");
    return def;
}

float Settings::getFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // from_chars accepts "inf" and "nan" as floats; the finite test turns them into the default so
    // that they do not spread through later arithmetic.
    if (auto v = parseNumber<float>(it->second); v && std::isfinite(*v)) return *v;
    warnBadValue(key, it->second, "a number");
    return def;
}

bool Settings::getBool(std::string_view key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto v = parseBool(it->second)) return *v;
    warnBadValue(key, it->second, "true or false");
    return def;
}

std::optional<bool> Settings::parseBool(std::string_view text) {
    // Only the text is lowered, so the word passed in must already be in lower case.
    auto equalsNoCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (equalsNoCase("true") || text == "1") return true;
    if (equalsNoCase("false") || text == "0") return false;
    return std::nullopt;
}

}  // namespace rh
