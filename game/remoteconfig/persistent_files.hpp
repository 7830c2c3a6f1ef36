// Files of the launch flow in the persistent data folder (the cached menu advert picture). Names
// come from the remote document, so every operation stays directly inside the folder, touches
// regular files only and follows no symbolic link.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A plain file name: no folder part, not "." or "..", no control bytes.
bool isPlainFileName(std::string_view name);

// A regular file (not a link) named `name` directly in `folder`.
bool hasRegularFile(const std::filesystem::path& folder, std::string_view name);
// Removes that file if it is one; false when nothing was removed.
bool removeRegularFile(const std::filesystem::path& folder, std::string_view name);

// Removes every regular "*.jpg" file directly in `folder` except `keep`, and what interrupted
// downloads left behind (".NAME.part-XXXXXX"). Returns the names removed.
std::vector<std::string> removeOtherPictures(const std::filesystem::path& folder,
                                             std::string_view keep);

// The bytes of a regular file in `folder`, at most `maxBytes`; nullopt with *error otherwise.
std::optional<std::vector<std::uint8_t>> readRegularFile(const std::filesystem::path& folder,
                                                         std::string_view name,
                                                         std::uint64_t maxBytes,
                                                         std::string* error);
