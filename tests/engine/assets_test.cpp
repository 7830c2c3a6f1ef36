/*
 * Checks that assets are read unchanged from one root folder and that no relative path leads out
 * of it. Each test gets a temporary folder with an assets tree and a file beside it that must stay
 * out of reach. Opening checks the root, and reading then goes through the same path rules as
 * resolve. Failures come back as an empty result plus one line of text in the caller's string.
 */
#include "engine/assets/assets.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace rh {
namespace {

namespace fs = std::filesystem;

class AssetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the
        // folder's real name is known just after the call.
        std::string pattern = (fs::temp_directory_path() / "rh-assets-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        root_ = dir_ / "assets";
        fs::create_directories(root_ / "text");
        // The mixed \r\n and \n endings would reveal any newline translation on the way back.
        std::ofstream(root_ / "text" / "credits.txt", std::ios::binary) << "Ridge Haul\r\nTeam\n";
        std::ofstream(dir_ / "secret.txt") << "outside";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    fs::path root_;
};

TEST_F(AssetsTest, ReadsTextInsideTheRootByteForByte) {
    std::string error;
    auto assets = Assets::open(root_, &error);
    ASSERT_TRUE(assets) << error;
    EXPECT_EQ(assets->root(), root_);
    EXPECT_EQ(assets->readText("text/credits.txt", &error), "Ridge Haul\r\nTeam\n");
    // Dot parts and doubled slashes are normalised away before the lookup.
    EXPECT_EQ(assets->readText("./text//credits.txt", &error), "Ridge Haul\r\nTeam\n");
    EXPECT_EQ(assets->resolve("text/credits.txt"), root_ / "text" / "credits.txt");
}

TEST_F(AssetsTest, MissingOrUnreadableFileGivesOneLineNamingIt) {
    // A null error pointer is allowed when the caller does not want the text.
    auto assets = Assets::open(root_, nullptr);
    ASSERT_TRUE(assets);
    const std::pair<const char*, std::string> cases[] = {
        {"text/missing.txt", "asset '" + (root_ / "text/missing.txt").string() + "' is missing"},
        {"text", "asset '" + (root_ / "text").string() + "' is a folder"},
    };
    for (const auto& [relative, expected] : cases) {
        std::string error;
        EXPECT_EQ(assets->readText(relative, &error), std::nullopt) << relative;
        EXPECT_EQ(error, expected);
    }
}

TEST_F(AssetsTest, PathsThatLeaveTheRootAreRejected) {
    auto assets = Assets::open(root_, nullptr);
    ASSERT_TRUE(assets);
    // The secret file exists, so these fail because of their path and not because nothing is
    // there. "text/.." ends at the root itself and is refused too.
    const std::pair<const char*, const char*> cases[] = {
        {"../secret.txt", "asset path '../secret.txt' leaves the assets folder"},
        {"text/../../secret.txt", "asset path 'text/../../secret.txt' leaves the assets folder"},
        {"text/..", "asset path 'text/..' leaves the assets folder"},
        {"/etc/hostname", "asset path '/etc/hostname' is absolute"},
        {"", "asset path '' is empty"},
    };
    for (const auto& [relative, expected] : cases) {
        std::string error;
        EXPECT_EQ(assets->readText(relative, &error), std::nullopt) << relative;
        EXPECT_EQ(error, expected);
        // A refused path resolves to an empty path, never to a location outside the root.
        EXPECT_TRUE(assets->resolve(relative).empty()) << relative;
    }
    // A name that merely starts with dots is an ordinary file name.
    EXPECT_EQ(assets->resolve("text/..credits"), root_ / "text" / "..credits");
}

TEST_F(AssetsTest, RootThatIsMissingOrNotAFolderIsAnError) {
    std::string error;
    EXPECT_FALSE(Assets::open(dir_ / "nope", &error));
    EXPECT_EQ(error, "assets folder '" + (dir_ / "nope").string() + "' is missing");
    EXPECT_FALSE(Assets::open(dir_ / "secret.txt", &error));
    EXPECT_EQ(error, "assets folder '" + (dir_ / "secret.txt").string() + "' is not a folder");
}

TEST_F(AssetsTest, RelativeRootStaysValidAfterTheWorkingFolderChanges) {
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    auto assets = Assets::open("assets", nullptr);
    // The old folder is restored before the assertion, because a failed ASSERT returns at once and
    // TearDown would then delete the process's working folder.
    fs::current_path(before);
    ASSERT_TRUE(assets);
    EXPECT_TRUE(assets->root().is_absolute());
    EXPECT_EQ(assets->readText("text/credits.txt", nullptr), "Ridge Haul\r\nTeam\n");
}

}  // namespace
}  // namespace rh
