/*
 * Guards file access in one folder for names that come from outside. Lookup, removal and reading
 * each pass the name through isPlainFileName before joining it to the folder, and the clean-up
 * deletes through removeRegularFile, so the same checks apply there.
 */
#include "game/remoteconfig/persistent_files.hpp"

#include "engine/system/safe_open.hpp"

namespace fs = std::filesystem;

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    // Read as unsigned, so the bytes of a UTF-8 name from 0x80 up pass; as signed chars they would
    // be negative and count as control bytes.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    return true;
}

bool hasRegularFile(const fs::path& folder, std::string_view name) {
    if (!isPlainFileName(name)) return false;
    std::error_code ec;
    // symlink_status looks at the link itself, not its target. A missing file has another type, so
    // it gives false too.
    return fs::symlink_status(folder / fs::path(name), ec).type() == fs::file_type::regular;
}

bool removeRegularFile(const fs::path& folder, std::string_view name) {
    if (!hasRegularFile(folder, name)) return false;
    std::error_code ec;
    return fs::remove(folder / fs::path(name), ec);
}

std::vector<std::string> removeOtherPictures(const fs::path& folder, std::string_view keep) {
    std::vector<std::string> removed;
    std::error_code ec;
    // An error while opening or walking the folder ends the loop, and the names removed so far are
    // still returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool picture = name.ends_with(".jpg") && name != keep;  // ".jpg" itself too
        // Matches names such as ".advert.jpg.part-x1y2z3".
        const bool leftover = name.starts_with(".") && name.find(".jpg.part-") != std::string::npos;
        // A folder named "old.jpg" fails the regular-file test and stays, and only names really
        // deleted are reported.
        if ((picture || leftover) && removeRegularFile(folder, name)) removed.push_back(name);
    }
    return removed;
}

std::optional<std::vector<std::uint8_t>> readRegularFile(const fs::path& folder,
                                                         std::string_view name,
                                                         std::uint64_t maxBytes,
                                                         std::string* error) {
    if (!isPlainFileName(name)) {
        *error = "no file '" + std::string(name) + "'";
        return std::nullopt;
    }
    // Opened without following a link or waiting on a FIFO that took the file's place.
    return rh::readRegularFile(folder / fs::path(name), maxBytes, error);
}
