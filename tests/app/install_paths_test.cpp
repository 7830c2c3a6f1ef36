// Finding content and helper programs beside an installed executable.
#include <gtest/gtest.h>

#include <fstream>

#include "app/install_paths.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Walks one prefix through three states: no share folder, an empty one, and one with settings.xml.
// Only the last beats the build folder.
TEST(InstallPathsTest, InstalledTreeWinsOverTheBuildFolder) {
    TempDir dir;
    const fs::path build = "/src/assets";
    fs::path prefix = dir.path() / "usr";
    fs::create_directories(prefix / "bin");
    EXPECT_EQ(findAssetsDir(prefix / "bin", build), build);
    // An empty executable folder, meaning the place is not known, also falls back to the build.
    EXPECT_EQ(findAssetsDir({}, build), build);

    // A share/ridgehaul folder without the shipped settings is not a content folder.
    fs::create_directories(prefix / "share/ridgehaul");
    EXPECT_EQ(findAssetsDir(prefix / "bin", build), build);
    // The file's presence is what flips the result; the folder is found beside bin, under the same
    // prefix.
    std::ofstream(prefix / "share/ridgehaul/settings.xml") << "<settings/>";
    EXPECT_EQ(findAssetsDir(prefix / "bin", build), prefix / "share/ridgehaul");
}

TEST(InstallPathsTest, HelperProgramFromLibexecElseTheBuild) {
    TempDir dir;
    const fs::path build = "/build/platform/webview/ridgehaul-webview";
    fs::path prefix = dir.path() / "opt";
    fs::create_directories(prefix / "bin");
    EXPECT_EQ(findHelperProgram(prefix / "bin", "ridgehaul-webview", build), build);
    fs::create_directories(prefix / "libexec/ridgehaul");
    // Created as a plain file without execute permission, so the lookup must not depend on that.
    std::ofstream(prefix / "libexec/ridgehaul/ridgehaul-webview") << "#!/bin/sh\n";
    EXPECT_EQ(findHelperProgram(prefix / "bin", "ridgehaul-webview", build),
              prefix / "libexec/ridgehaul/ridgehaul-webview");
    // The installed helper exists by now, yet without an executable folder there is no prefix to
    // search from.
    EXPECT_EQ(findHelperProgram({}, "ridgehaul-webview", build), build);
}

TEST(InstallPathsTest, ExecutableDirIsWhereThisProgramRuns) {
    fs::path dir = executableDir();
    ASSERT_FALSE(dir.empty());
    // Ties the result to the test binary itself, so renaming the rh_tests target breaks this
    // check.
    EXPECT_TRUE(fs::exists(dir / "rh_tests"));
}

}  // namespace
