// What outside input can put in a log line or a console error line: control bytes and bytes that
// are not UTF-8 come out escaped, in the journal, on stderr and in the file alike; text in any
// language stays as it is.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.hpp"
#include "tests/support/run_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

TEST(LogTextTest, ControlBytesAndBytesThatAreNotUtf8AreEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain ascii", "plain ascii"},
        {"Caf\xc3\xa9, \xd0\xa0\xd1\x83\xd1\x81, \xe2\x82\xac, \xf0\x9f\x9a\x9a",
         "Caf\xc3\xa9, \xd0\xa0\xd1\x83\xd1\x81, \xe2\x82\xac, \xf0\x9f\x9a\x9a"},
        {"two\nlines\r\t", "two\\x0alines\\x0d\\x09"},
        {"\x1b[2J\x7f", "\\x1b[2J\\x7f"},
        {"\xc2\x9b[31m", "\\xc2\\x9b[31m"},   // a C1 control, well formed
        {"\xff\xfe", "\\xff\\xfe"},           // no UTF-8 at all
        {"\xc0\xaf", "\\xc0\\xaf"},           // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
        {"cut \xe2\x82", "cut \\xe2\\x82"},   // cut short
        {std::string("nul\0byte", 8), "nul\\x00byte"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(rh::printableLogText(in), out) << out;

    TempDir dir;
    const auto file = dir.path() / "game.log";
    rh::LogCapture log;
    ASSERT_TRUE(rh::Log::setFile(file));
    rh::Log::error("from a server: \xff\x1b[31m");
    rh::Log::setFile({});
    EXPECT_EQ(log.texts(), std::vector<std::string>{"from a server: \\xff\\x1b[31m"});
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "[error] from a server: \\xff\\x1b[31m\n");
}

TEST(LogTextTest, AConsoleErrorLineEscapesWhatTheScriptSaid) {
    TempDir dir;
    const auto script = dir.path() / "script.txt";
    std::ofstream(script) << "press caf\xc3\xa9\xff\x1b[2J\n";
    ProcessResult r = runGame(
        {"--headless", "--data-dir", (dir.path() / "data").string(), "--script", script.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "error: line 1: no button 'caf\xc3\xa9\\xff\\x1b[2J' on screen\n");
}

}  // namespace
