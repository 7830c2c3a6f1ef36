/*
 * Picks the font file to open: the bundled copy and then each system folder's copy are tried in
 * order, and the first that starts with a font signature wins. gameFontFile takes the folders from
 * systemFontFolders, which a ScopedSystemFontFolders can replace, and logs the note of the choice.
 * One non-recursive mutex guards both the replacement and the set of logged notes, so it must not
 * be held while calling systemFontFolders.
 */
#include "platform/sdl/system_fonts.hpp"

#include <fstream>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/log.hpp"

namespace rh {

namespace fs = std::filesystem;

namespace {

std::mutex& fontsMutex() {
    static std::mutex m;
    return m;
}
// Empty means the standard folders; a list with no entries means no system folders at all. Callers
// hold fontsMutex().
std::optional<std::vector<fs::path>>& folderOverride() {
    static std::optional<std::vector<fs::path>> folders;
    return folders;
}

// Whether the file opens and starts like a TrueType or OpenType font (or collection).
bool readableFont(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char tag[4] = {};
    if (!in.read(tag, sizeof tag)) return false;
    // The length is given because a tag may hold zero bytes, where a plain C string would end.
    const std::string_view t(tag, sizeof tag);
    return t == std::string_view("\0\1\0\0", 4) || t == "OTTO" || t == "true" || t == "ttcf";
}

}  // namespace

std::vector<fs::path> systemFontFolders() {
    std::lock_guard lock(fontsMutex());
    if (folderOverride()) return *folderOverride();
    return {"/usr/share/fonts/truetype/dejavu",    // Debian, Ubuntu (fonts-dejavu-core)
            "/usr/share/fonts/dejavu-sans-fonts",  // Fedora
            "/usr/share/fonts/TTF"};               // Arch
}

ScopedSystemFontFolders::ScopedSystemFontFolders(std::vector<fs::path> folders) {
    std::lock_guard lock(fontsMutex());
    // The previous override is kept, so scopes can nest if they end in reverse order.
    before_ = std::exchange(folderOverride(), std::move(folders));
}

ScopedSystemFontFolders::~ScopedSystemFontFolders() {
    std::lock_guard lock(fontsMutex());
    folderOverride() = std::move(before_);
}

FontChoice chooseFontFile(const fs::path& bundledFolder, std::string_view fileName,
                          const std::vector<fs::path>& systemFolders) {
    std::error_code ec;
    const bool bundles = fs::is_directory(bundledFolder, ec);
    std::vector<fs::path> candidates;
    if (bundles) candidates.push_back(bundledFolder / fileName);
    for (const fs::path& folder : systemFolders) candidates.push_back(folder / fileName);
    // Leaves at least one candidate for front() at the end.
    if (candidates.empty()) return {bundledFolder / fileName, {}};

    // The first copy passed over that was expected to serve: the bundled one, or any that exists.
    std::string passedOver;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const fs::path& candidate = candidates[i];
        if (readableFont(candidate)) {
            if (passedOver.empty()) return {candidate, {}};
            return {candidate, passedOver + ": using '" + candidate.string() + "'"};
        }
        // Only the first copy passed over is noted, but later ones are still tried.
        if (!passedOver.empty()) continue;
        if (fs::exists(candidate, ec))
            passedOver = "font '" + candidate.string() + "' is not a readable font";
        else if (bundles && i == 0)
            passedOver = "font '" + candidate.string() + "' is missing";
    }
    return {candidates.front(), {}};
}

fs::path gameFontFile(const fs::path& assetsRoot, std::string_view fileName) {
    FontChoice choice = chooseFontFile(assetsRoot / "fonts", fileName, systemFontFolders());
    if (!choice.note.empty()) {
        static std::set<std::string> logged;
        std::lock_guard lock(fontsMutex());
        // insert reports true only for a note not seen before, so asking again for the same font
        // stays quiet.
        if (logged.insert(choice.note).second) Log::warning(choice.note);
    }
    return choice.path;
}

}  // namespace rh
