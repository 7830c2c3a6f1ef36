// Finding content and helper programs beside an installed executable.
#include <gtest/gtest.h>

#include <fstream>

#include "app/install_paths.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// The desktop tree (cmake --install, the .tar.gz) and the Debian package's games layout.
struct Layout {
    // Where the executable lies, relative to the install prefix.
    const char* exeDir;
    // Where that layout keeps its content, relative to the same prefix.
    const char* content;
};
constexpr Layout kLayouts[] = {{"bin", "share/ridgehaul"}, {"games", "share/games/ridgehaul"}};

TEST(InstallPathsTest, InstalledTreeWinsOverTheBuildFolder) {
    const fs::path build = "/src/assets";
    // With no executable folder known, the build's path comes back as given; the test never
    // creates it.
    EXPECT_EQ(findAssetsDir({}, build), build);
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.exeDir);
        TempDir dir;
        fs::path prefix = dir.path() / "usr";
        fs::create_directories(prefix / layout.exeDir);
        EXPECT_EQ(findAssetsDir(prefix / layout.exeDir, build), build);

        // A content folder without the shipped settings is not a content folder.
        fs::create_directories(prefix / layout.content);
        EXPECT_EQ(findAssetsDir(prefix / layout.exeDir, build), build);
        // This file alone makes the folder count: the same lookup gave the build path one line
        // earlier and now gives the installed one.
        std::ofstream(prefix / layout.content / "settings.xml") << "<settings/>";
        EXPECT_EQ(findAssetsDir(prefix / layout.exeDir, build), prefix / layout.content);
    }
}

TEST(InstallPathsTest, HelperProgramFromLibexecElseTheBuild) {
    const fs::path build = "/build/platform/webview/ridgehaul-webview";
    EXPECT_EQ(findHelperProgram({}, "ridgehaul-webview", build), build);
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.exeDir);
        TempDir dir;
        fs::path prefix = dir.path() / "opt";
        fs::create_directories(prefix / layout.exeDir);
        EXPECT_EQ(findHelperProgram(prefix / layout.exeDir, "ridgehaul-webview", build), build);
        // Both layouts share one helper folder: opt/bin and opt/games each lead to
        // opt/libexec/ridgehaul, unlike the content, whose place differs.
        fs::create_directories(prefix / "libexec/ridgehaul");
        // Written as an ordinary file with no execute permission set, so the lookup goes by the
        // file being there.
        std::ofstream(prefix / "libexec/ridgehaul/ridgehaul-webview") << "#!/bin/sh\n";
        EXPECT_EQ(findHelperProgram(prefix / layout.exeDir, "ridgehaul-webview", build),
                  prefix / "libexec/ridgehaul/ridgehaul-webview");
    }
}

TEST(InstallPathsTest, ExecutableDirIsWhereThisProgramRuns) {
    // Asks about the running test program itself, so this holds only while that program is named
    // rh_tests.
    fs::path dir = executableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::exists(dir / "rh_tests"));
}

}  // namespace
