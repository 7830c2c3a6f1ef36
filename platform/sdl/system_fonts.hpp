// Where the game's faces come from: the content folder's own copies (the build folder, the
// .tar.gz, a desktop install) or, for the Debian package, which ships none and depends on
// fonts-dejavu-core, the system's. A copy that is missing or is not a font is passed over for the
// next one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

// Folders where the system's font packages put the faces, Debian's first.
std::vector<std::filesystem::path> systemFontFolders();

// Stands in for systemFontFolders() while it lives (tests: a machine with other fonts or none).
class ScopedSystemFontFolders {
  public:
    explicit ScopedSystemFontFolders(std::vector<std::filesystem::path> folders);
    ~ScopedSystemFontFolders();
    ScopedSystemFontFolders(const ScopedSystemFontFolders&) = delete;
    ScopedSystemFontFolders& operator=(const ScopedSystemFontFolders&) = delete;

  private:
    std::optional<std::vector<std::filesystem::path>> before_;
};

struct FontChoice {
    std::filesystem::path path;
    std::string note;  // one line when a copy that should have been used was passed over
};

// The first readable copy of fileName: in bundledFolder when that folder exists, then in each
// system folder. With none readable, the copy the layout relies on (the bundled one where there is
// a fonts folder, else the first system one), so that opening it fails naming that file.
FontChoice chooseFontFile(const std::filesystem::path& bundledFolder, std::string_view fileName,
                          const std::vector<std::filesystem::path>& systemFolders);

// chooseFontFile for assetsRoot/fonts and systemFontFolders(); a note is logged once a process.
std::filesystem::path gameFontFile(const std::filesystem::path& assetsRoot,
                                   std::string_view fileName);

}  // namespace rh
