// Read-only access to the game's content folder. Paths are relative to the root and cannot
// leave it; every failure comes back as one line naming the file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rh {

class Assets {
  public:
    // Nullopt when the folder is missing, not a folder or not readable; *error says which.
    static std::optional<Assets> open(const std::filesystem::path& root, std::string* error);

    const std::filesystem::path& root() const { return root_; }

    // The whole file ("text/credits.txt"). Absolute paths and '..' components are rejected.
    std::optional<std::string> readText(std::string_view relative, std::string* error) const;

    // The file's full path after the same checks; empty when rejected. Does not touch the disk.
    std::filesystem::path resolve(std::string_view relative) const;

  private:
    explicit Assets(std::filesystem::path root) : root_(std::move(root)) {}
    std::filesystem::path root_;
};

}  // namespace rh
