// The desktop analytics file: one JSON line per event, moved aside at its cap, and the events
// since the last look for the console.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/services/analytics_file.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Opens the file separately while the AnalyticsFile under test is still alive, so a line counts
// only once it has reached the disk. A missing file gives an empty list.
std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The time is passed in as text, so whole lines can be compared. Numbers and booleans stand bare,
// strings are quoted, and a quote inside a name is escaped.
TEST(AnalyticsFileTest, EventsAreJsonLinesWithAttributesAndTime) {
    EXPECT_EQ(AnalyticsFile::eventJson("Menu", {{"reached", true}}, "2026-12-24T10:00:00Z"),
              R"({"name":"Menu","attributes":{"reached":true},"time":"2026-12-24T10:00:00Z"})");
    EXPECT_EQ(
        AnalyticsFile::eventJson("x\"y", {{"n", std::int64_t{3}}, {"s", std::string("a")}}, "t"),
        R"({"name":"x\"y","attributes":{"n":3,"s":"a"},"time":"t"})");

    TempDir dir;
    AnalyticsFile file(dir.path() / "analytics.jsonl");
    file.LogCustomEvent("Menu", {{"reached", true}});
    file.LogCustomEvent("Level_3InGame", {});
    auto lines = linesOf(file.file());
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 is a prefix test. The line is compared up to the time, which differs
    // from run to run.
    EXPECT_EQ(lines[1].rfind(R"({"name":"Level_3InGame","attributes":{},"time":")", 0), 0u);
    EXPECT_EQ(file.takeRecent().size(), 2u);
    EXPECT_TRUE(file.takeRecent().empty()) << "only the events since the last look";
}

TEST(AnalyticsFileTest, AFullFileIsMovedAsideAndANewOneStarted) {
    TempDir dir;
    const auto path = dir.path() / "analytics.jsonl";
    AnalyticsFile file(path, 400);
    // Twenty lines of roughly 70 bytes fill 400 bytes more than once, so the ".1" file must stay
    // within the cap over repeated moves too.
    for (int i = 0; i < 20; ++i) file.LogCustomEvent("Level_" + std::to_string(i) + "_Fail", {});
    auto older = path;
    // Appends to the whole name, giving "analytics.jsonl.1"; the / operator would make a path
    // inside a folder instead.
    older += ".1";
    EXPECT_LE(std::filesystem::file_size(path), 400u);
    EXPECT_LE(std::filesystem::file_size(older), 400u);
    const auto last = linesOf(path);
    ASSERT_FALSE(last.empty());
    // The newest event must be in the current file, not lost or left behind in a move.
    EXPECT_NE(last.back().find("Level_19_Fail"), std::string::npos);
}

}  // namespace
