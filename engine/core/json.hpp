// A small writer for the JSON the automation console prints (objects, arrays, escaped strings).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rh {

// A JSON string literal; bytes that are not UTF-8 come out as U+FFFD.
std::string jsonQuote(std::string_view text);
std::string jsonNumber(double value);  // shortest round-trip form; non-finite values print null
std::string jsonNumber(float value);

// Builds one JSON object: j.field("a", 1).field("b", "x").raw("c", "[1,2]").str()
class JsonWriter {
  public:
    JsonWriter& field(std::string_view key, std::string_view value);
    JsonWriter& field(std::string_view key, const char* value) {
        return field(key, std::string_view(value));
    }
    JsonWriter& field(std::string_view key, const std::string& value) {
        return field(key, std::string_view(value));
    }
    JsonWriter& field(std::string_view key, bool value);
    JsonWriter& field(std::string_view key, int value);
    JsonWriter& field(std::string_view key, std::int64_t value);
    JsonWriter& field(std::string_view key, std::uint64_t value);
    JsonWriter& field(std::string_view key, double value);
    JsonWriter& field(std::string_view key, float value);
    JsonWriter& raw(std::string_view key, std::string_view json);
    std::string str() const { return body_ + "}"; }

  private:
    void key(std::string_view k);
    std::string body_ = "{";
};

}  // namespace rh
