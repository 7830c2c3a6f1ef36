// Choosing the game's font files: the content folder's copy, else the system's; copies that are
// missing or are not fonts are passed over with one log line, and with none at all opening the
// font fails naming the file the layout relies on.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.hpp"
#include "platform/gl/text_rasteriser.hpp"
#include "platform/sdl/system_fonts.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFace = "DejaVuSans.ttf";

enum class Copy { None, Font, NotAFont, Folder };

void put(const fs::path& folder, Copy copy) {
    fs::create_directories(folder);
    if (copy == Copy::Font)
        std::ofstream(folder / kFace, std::ios::binary) << std::string("\0\1\0\0glyphs", 10);
    if (copy == Copy::NotAFont) std::ofstream(folder / kFace) << "<html>not found</html>";
    if (copy == Copy::Folder) fs::create_directories(folder / kFace);
}

TEST(SystemFonts, TakesTheFirstReadableCopyAndNotesWhatItPassedOver) {
    struct Case {
        const char* name;
        bool fontsFolder;  // the content folder bundles fonts (not the Debian package's)
        Copy bundled, system1, system2;
        const char* chosen;  // "bundled", "system1" or "system2"
        const char* note;    // "" for none
    };
    const Case cases[] = {
        {"the bundled copy first", true, Copy::Font, Copy::Font, Copy::None, "bundled", ""},
        {"no fonts folder: the system font", false, Copy::None, Copy::Font, Copy::None, "system1",
         ""},
        {"system font absent from the first folder", false, Copy::None, Copy::None, Copy::Font,
         "system2", ""},
        {"system font unreadable", false, Copy::None, Copy::NotAFont, Copy::Font, "system2",
         "system1/DejaVuSans.ttf' is not a readable font: using '"},
        {"bundled copy missing", true, Copy::None, Copy::Font, Copy::None, "system1",
         "fonts/DejaVuSans.ttf' is missing: using '"},
        {"bundled copy is a folder", true, Copy::Folder, Copy::None, Copy::Font, "system2",
         "fonts/DejaVuSans.ttf' is not a readable font: using '"},
        // Nothing to use: the file the layout relies on, so the open fails naming it.
        {"absent everywhere, no fonts folder", false, Copy::None, Copy::None, Copy::None, "system1",
         ""},
        {"absent everywhere, a fonts folder", true, Copy::None, Copy::None, Copy::None, "bundled",
         ""},
        {"system font unreadable, no other", false, Copy::None, Copy::NotAFont, Copy::None,
         "system1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path bundled = dir.path() / "assets/fonts";
        const fs::path system1 = dir.path() / "system1", system2 = dir.path() / "system2";
        if (c.fontsFolder) put(bundled, c.bundled);
        put(system1, c.system1);
        put(system2, c.system2);
        const rh::FontChoice choice = rh::chooseFontFile(bundled, kFace, {system1, system2});
        EXPECT_EQ(
            choice.path,
            dir.path() / (std::string(c.chosen) == "bundled" ? "assets/fonts" : c.chosen) / kFace);
        if (*c.note == '\0')
            EXPECT_EQ(choice.note, "");
        else
            EXPECT_NE(choice.note.find(c.note), std::string::npos) << choice.note;
    }
}

// The Debian package's content folder has no fonts: the faces come from the system's folder and
// set text exactly as the bundled copies do; without them the rasteriser reports the system file.
TEST(SystemFonts, ADebianLayoutSetsTextWithTheSystemFaces) {
    TempDir dir;
    const fs::path assets = dir.path() / "share/games/ridgehaul", system = dir.path() / "dejavu";
    fs::create_directories(assets);
    const rh::TextRequest request = rh::normalised({"Ridge Haul", 40, 0, 0, true});
    {
        const rh::ScopedSystemFontFolders absent({system});
        rh::TextRasteriser fonts;
        std::string error;
        EXPECT_FALSE(fonts.open(rh::regularFontFile(assets), rh::boldFontFile(assets), &error));
        EXPECT_NE(error.find("cannot open font '" + (system / kFace).string() + "'"),
                  std::string::npos)
            << error;
    }

    fs::create_directories(system);
    const fs::path shipped = fs::path(RH_TEST_ASSETS_DIR) / "fonts";
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        fs::copy_file(shipped / face, system / face);
    const rh::ScopedSystemFontFolders present({system});
    rh::TextRasteriser fromSystem, fromBundle;
    std::string error;
    ASSERT_TRUE(fromSystem.open(rh::regularFontFile(assets), rh::boldFontFile(assets), &error))
        << error;
    ASSERT_TRUE(
        fromBundle.open(shipped / "DejaVuSans.ttf", shipped / "DejaVuSans-Bold.ttf", &error))
        << error;
    const rh::RasterisedText a = fromSystem.rasterise(request), b = fromBundle.rasterise(request);
    EXPECT_GT(a.width, 0);
    EXPECT_EQ(a.coverage, b.coverage);
}

TEST(SystemFonts, APassedOverCopyIsLoggedOnce) {
    TempDir dir;
    put(dir.path() / "assets/fonts", Copy::NotAFont);
    put(dir.path() / "system", Copy::Font);
    const rh::ScopedSystemFontFolders folders({dir.path() / "system"});
    rh::LogCapture log;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rh::gameFontFile(dir.path() / "assets", kFace), dir.path() / "system" / kFace);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, rh::LogLevel::Warning);
}

}  // namespace
