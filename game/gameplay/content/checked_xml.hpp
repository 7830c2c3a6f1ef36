// Checked reading of content files: every attribute is parsed strictly (whole text, finite,
// within its documented range) and the first problem becomes one error line
// "<file>: <where>: <what>". After a failure every read returns its fallback, so a parser can
// read a whole element and test ok() once instead of after each attribute.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace rh::content {

class CheckedXml {
  public:
    explicit CheckedXml(std::string fileLabel) : file_(std::move(fileLabel)) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& file() const { return file_; }

    // Keeps only the first failure.
    void fail(std::string_view where, std::string_view what);

    // Reads a whole file (capped in size) into text; records the failure otherwise.
    bool readFile(const std::filesystem::path& path, std::string& text);
    // Parses text into doc and checks that the root element has the given name.
    pugi::xml_node parseRoot(pugi::xml_document& doc, std::string_view text, const char* rootName);

    double number(pugi::xml_node node, std::string_view where, const char* name, double min,
                  double max);
    double optionalNumber(pugi::xml_node node, std::string_view where, const char* name, double min,
                          double max, double fallback);
    std::int64_t integer(pugi::xml_node node, std::string_view where, const char* name,
                         std::int64_t min, std::int64_t max);
    std::int64_t optionalInteger(pugi::xml_node node, std::string_view where, const char* name,
                                 std::int64_t min, std::int64_t max, std::int64_t fallback);
    // Non-empty text of at most maxLength bytes without control characters.
    std::string text(pugi::xml_node node, std::string_view where, const char* name,
                     std::size_t maxLength);
    std::string optionalText(pugi::xml_node node, std::string_view where, const char* name,
                             std::size_t maxLength, std::string fallback);
    // "true" or "false".
    bool optionalFlag(pugi::xml_node node, std::string_view where, const char* name, bool fallback);
    // Exactly count numbers separated by spaces, each within [min, max].
    std::vector<float> numberList(pugi::xml_node node, std::string_view where, const char* name,
                                  std::size_t count, double min, double max);

    // The single child element of that name; missing or repeated is a failure.
    pugi::xml_node child(pugi::xml_node node, std::string_view where, const char* name);
    // As child(), but a missing element is allowed (returns an empty node).
    pugi::xml_node optionalChild(pugi::xml_node node, std::string_view where, const char* name);
    // Flags the first attribute, and the first child element, whose name is not listed: a typo
    // in an optional field would otherwise pass unnoticed with its default.
    void onlyAttributes(pugi::xml_node node, std::string_view where,
                        std::initializer_list<std::string_view> names);
    void onlyChildren(pugi::xml_node node, std::string_view where,
                      std::initializer_list<std::string_view> names);

  private:
    pugi::xml_attribute required(pugi::xml_node node, std::string_view where, const char* name);

    std::string file_;
    std::string error_;
};

// `where` strings such as "leg 2" or "road: point 17", numbered from 1.
std::string numbered(std::string_view what, std::size_t zeroBasedIndex);

}  // namespace rh::content
