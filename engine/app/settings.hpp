// The game's editor-set values: one settings file shipped in the content folder
// (assets/settings.xml), overridable without rebuilding by further files of the same layout and
// by single values. Keys are "group.name": the attribute `name` of the element `group` under
// the root <settings>.
//
//   <settings format="1">
//     <adids xmlUrl="" nextSceneName="MenuScene" nextSceneLoadingDelay="0.5"/>
//   </settings>
//
// Numbers are read with the C locale's rules whatever the process locale; booleans are
// true/false (any letter case) or 1/0. A value that does not read as the asked type logs one
// warning naming the key and gives the caller's default.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rh {

class Settings {
  public:
    // Merges a settings document over the values read so far. False, with *error naming the
    // source and the line, when the text is not a settings document; nothing is merged then.
    bool mergeXml(std::string_view text, std::string_view sourceName, std::string* error);
    // Reads and merges a file. False with *error when it cannot be read or parsed.
    bool mergeFile(const std::filesystem::path& file, std::string* error);

    void set(std::string_view key, std::string_view value);
    bool has(std::string_view key) const { return values_.count(std::string(key)) != 0; }
    std::optional<std::string> raw(std::string_view key) const;

    std::string getString(std::string_view key, std::string_view def = "") const;
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.f) const;
    bool getBool(std::string_view key, bool def = false) const;

    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

    static std::optional<bool> parseBool(std::string_view text);

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace rh
