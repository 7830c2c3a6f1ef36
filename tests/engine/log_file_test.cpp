// The log file stays within its cap across long runs and many starts.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

TEST(LogFile, KeepsTheLatestLinesWithinTwiceItsCap) {
    TempDir dir;
    const fs::path file = dir.path() / "game.log";
    const fs::path older = file.string() + ".1";
    const std::string line(1000, 'x');
    rh::Log::setStderrLevel(rh::LogLevel::Error);
    for (int start = 0; start < 3; ++start) {  // as three runs of the game
        ASSERT_TRUE(rh::Log::setFile(file));
        for (std::uintmax_t i = 0; i < rh::Log::kFileCap / 700; ++i) rh::Log::info(line);
        rh::Log::info("last of run " + std::to_string(start));
    }
    rh::Log::setFile({});
    rh::Log::setStderrLevel(rh::LogLevel::Info);

    EXPECT_LE(fs::file_size(file), rh::Log::kFileCap);
    EXPECT_LE(fs::file_size(older), rh::Log::kFileCap);
    EXPECT_GT(fs::file_size(older), rh::Log::kFileCap - 2 * line.size());
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("[info] last of run 2\n"), std::string::npos);
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 2u);

    // A full file found at start is set aside before the first line.
    std::ofstream(file, std::ios::trunc) << std::string(rh::Log::kFileCap, 'y');
    ASSERT_TRUE(rh::Log::setFile(file));
    rh::Log::error("fresh");
    rh::Log::setFile({});
    EXPECT_EQ(fs::file_size(file), std::string("[error] fresh\n").size());
    EXPECT_EQ(fs::file_size(older), rh::Log::kFileCap);
}

}  // namespace
