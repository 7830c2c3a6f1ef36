// Files of the data folder that are not what the game expects, through the real executable:
// symbolic links (to a file the game must never touch), FIFOs (an open of one would wait for a
// reader) and folders in place of the log, the analytics file and the lock file, older copies
// that cannot be replaced, and what a killed download left. The game starts, plays and ends,
// leaves each of them as it was, says so once, and still runs alone on its folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "tests/reliability/game_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

constexpr std::uintmax_t kCap = 1 << 20;  // the log's and the analytics file's

enum class Odd { Link, Fifo, Folder };

void makeOdd(const fs::path& p, Odd odd, const fs::path& outside) {
    switch (odd) {
        case Odd::Link:
            fs::create_symlink(outside, p);
            break;
        case Odd::Fifo:
            ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
            break;
        case Odd::Folder:
            fs::create_directory(p);
            break;
    }
}

bool stillOdd(const fs::path& p, Odd odd) {
    std::error_code ec;
    const fs::file_type t = fs::symlink_status(p, ec).type();
    return odd == Odd::Link   ? t == fs::file_type::symlink
           : odd == Odd::Fifo ? t == fs::file_type::fifo
                              : t == fs::file_type::directory;
}

std::size_t linesWith(const std::vector<std::string>& lines, const std::string& text) {
    std::size_t n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
}

TEST(DataFolderFiles, LinksFifosAndFoldersAreLeftAloneSaidOnceAndNeverWaitedOn) {
    struct Case {
        const char* name;
        const char* file;
        Odd odd;
        const char* said;  // in the one line about it
    };
    const Case cases[] = {
        {"log: a link", "ridgehaul.log", Odd::Link, "is a symbolic link"},
        {"log: a FIFO", "ridgehaul.log", Odd::Fifo, "is a FIFO"},
        {"log: a folder", "ridgehaul.log", Odd::Folder, "is a folder"},
        {"analytics: a link", "analytics.jsonl", Odd::Link, "is a symbolic link"},
        {"analytics: a FIFO", "analytics.jsonl", Odd::Fifo, "is a FIFO"},
        {"lock: a link", "ridgehaul.lock", Odd::Link, "is a symbolic link"},
        {"lock: a FIFO", "ridgehaul.lock", Odd::Fifo, "is a FIFO"},
        {"lock: a folder", "ridgehaul.lock", Odd::Folder, "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path data = dir.path() / "data", outside = dir.path() / "precious.txt";
        fs::create_directories(data);
        std::ofstream(outside) << "keep me";
        makeOdd(data / c.file, c.odd, outside);

        GameLaunch launch({"--headless", "--data-dir", data.string(), "--script", "-"});
        launch.errorsToOutput = true;
        launch.standAloneServices = false;  // analytics events come from the services' path
        GameProcess game(launch);
        game.send("frames 300\necho played\n");
        std::vector<std::string> lines;
        while (auto line = game.readLine(seconds(20))) {
            lines.push_back(*line);
            if (*line == "played") break;
        }
        ASSERT_FALSE(lines.empty() || lines.back() != "played") << "the game did not play";

        GameLaunch second({"--headless", "--data-dir", data.string(), "--frames", "1"});
        second.errorsToOutput = true;
        GameProcess again(second);
        again.closeInput();
        const auto refused = again.readAll(seconds(20));
        EXPECT_EQ(again.exitCode(), 1) << "a second game on the folder is still refused";
        EXPECT_EQ(linesWith(refused, "the game is already running"), 1u);

        game.closeInput();
        for (auto& l : game.readAll(seconds(20))) lines.push_back(l);
        EXPECT_EQ(game.exitCode(), 0);
        EXPECT_EQ(linesWith(lines, (data / c.file).string() + "' " + c.said), 1u);
        EXPECT_TRUE(stillOdd(data / c.file, c.odd));
        EXPECT_EQ(fileBytes(outside), "keep me");
    }
}

// The log and the analytics file are full and their older copy's name is taken by a folder: the
// file is not moved, it stops growing with one line, and the game plays on.
TEST(DataFolderFiles, AFullFileThatCannotBeMovedAsideStopsGrowing) {
    for (const char* file : {"ridgehaul.log", "analytics.jsonl"}) {
        SCOPED_TRACE(file);
        TempDir dir;
        const fs::path data = dir.path() / "data";
        fs::create_directories(data / (std::string(file) + ".1"));
        std::ofstream(data / file) << std::string(kCap - 10, 'x') << "\n";
        const fs::path script = dir.path() / "play.txt";
        std::ofstream(script) << "frames 300\nload MenuScene\nframes 300\n";
        GameLaunch launch({"--headless", "--data-dir", data.string()});
        launch.errorsToOutput = true;
        launch.standAloneServices = false;
        ScriptRun run = runScript(launch, script);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(fs::file_size(data / file), kCap - 9);
        EXPECT_EQ(linesWith(run.lines, "cannot move it to '" + (data / file).string() + ".1"), 1u);
        EXPECT_TRUE(fs::is_directory(data / (std::string(file) + ".1")));
    }
}

// A download killed mid-way leaves its hidden temporary file; the next start removes it, whatever
// that start does (here: no network at all), and nothing of the same name that is not a file.
TEST(DataFolderFiles, WhatAKilledDownloadLeftGoesAtTheNextStart) {
    TempDir dir;
    const fs::path data = dir.path() / "data", outside = dir.path() / "precious.jpg";
    fs::create_directories(data);
    std::ofstream(outside) << "keep me";
    std::ofstream(data / ".road.jpg.part-AbC123") << "half a picture";
    fs::create_symlink(outside, data / ".link.jpg.part-XyZ789");
    std::ofstream(data / ".road.jpg.part-notmine") << "not a download's name";
    const fs::path script = dir.path() / "play.txt";
    std::ofstream(script) << "frames 2\n";
    EXPECT_EQ(runScript(GameLaunch({"--headless", "--network", "off", "--data-dir", data.string()}),
                        script)
                  .exitCode,
              0);
    EXPECT_FALSE(fs::exists(data / ".road.jpg.part-AbC123"));
    EXPECT_TRUE(fs::is_symlink(data / ".link.jpg.part-XyZ789"));
    EXPECT_TRUE(fs::exists(data / ".road.jpg.part-notmine"));
    EXPECT_EQ(fileBytes(outside), "keep me");
}

}  // namespace
