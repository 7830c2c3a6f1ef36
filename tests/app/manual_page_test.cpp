// The manual page against the tables --help and the console's `help` are made from.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/console/console_command.hpp"
#include "app/manual_page.hpp"
#include "app/options.hpp"
#include "app/subcommands.hpp"

namespace {

// getline drops the newline and adds no entry after a final one, while blank lines in between stay
// as empty strings, so callers check for empty before they index.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The bold first words of the tagged paragraphs of one section, unescaped: "--data-dir", "frames".
std::vector<std::string> manualEntries(const std::string& page, const std::string& section) {
    std::vector<std::string> out;
    std::vector<std::string> all = lines(page);
    bool inside = false;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The heading must match exactly, and the next .SH line of another section switches
        // collecting off again.
        if (all[i].rfind(".SH ", 0) == 0) inside = all[i] == ".SH " + section;
        // The last test keeps the read of the following line inside the vector when the page ends
        // in .TP.
        if (!inside || all[i] != ".TP" || i + 1 == all.size()) continue;
        const std::string& head = all[i + 1];
        std::size_t end = head.find("\\fR");
        if (head.rfind("\\fB", 0) != 0 || end == std::string::npos) continue;
        std::string name;
        // Starting at 3 skips the \fB itself, and dropping backslashes turns \-\-data\-dir back
        // into --data-dir.
        for (std::size_t k = 3; k < end; ++k)
            if (head[k] != '\\') name += head[k];
        out.push_back(name);
    }
    return out;
}

// The first words of the help's option lines.
std::vector<std::string> helpOptions(const std::string& help) {
    std::vector<std::string> out;
    // For "  --data-dir DIR" the space is found at 12, so substr(2, 10) gives "--data-dir";
    // without a later space the rest of the line is taken.
    for (const std::string& line : lines(help))
        if (line.rfind("  --", 0) == 0) out.push_back(line.substr(2, line.find(' ', 2) - 2));
    return out;
}

TEST(ManualPageTest, ListsWhatHelpAndTheConsoleList) {
    std::string page = manualPage("1.2.3");
    std::vector<std::string> options, subcommands, commands;
    for (const OptionRow& o : optionTable()) options.emplace_back(o.name);
    for (const SubcommandRow& s : subcommandTable()) subcommands.emplace_back(s.name);
    ConsoleRegistry registry;
    registerConsoleModules(registry);
    for (const ConsoleCommand& c : registry.commands()) commands.emplace_back(c.name);

    // Whole vectors are compared, so order and duplicates count as well as the names.
    EXPECT_EQ(helpOptions(helpText()), options);
    EXPECT_EQ(manualEntries(page, "OPTIONS"), options);
    EXPECT_EQ(manualEntries(page, "COMMANDS"), subcommands);
    EXPECT_EQ(manualEntries(page, "AUTOMATION CONSOLE"), commands);
    EXPECT_NE(page.find("\"Ridge Haul 1.2.3\""), std::string::npos);

    // Table text never turns into a request: every line starting with a dot is one of ours.
    const std::set<std::string> requests = {".TH", ".SH", ".TP", ".B", ".I",
                                            ".RI", ".br", ".nh", ".ad"};
    for (const std::string& line : lines(page)) {
        // Roff also reads a leading apostrophe as a request, and no such entry is in the set, so
        // one fails here.
        bool request = !line.empty() && (line[0] == '.' || line[0] == '\'');
        if (request) {
            EXPECT_EQ(requests.count(line.substr(0, line.find(' '))), 1u) << line;
        }
    }
}

TEST(ManualPageTest, EscapesWhatRoffWouldRead) {
    // A dot or quote is shielded with \& just at the start of the text; the final dot of "plain
    // text." stays as it is.
    const std::pair<std::string, std::string> cases[] = {
        {"--data-dir", "\\-\\-data\\-dir"}, {"C:\\path", "C:\\epath"},
        {".SH oops", "\\&.SH oops"},        {"'quoted'", "\\&'quoted'"},
        {"plain text.", "plain text."},     {"", ""},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(roffEscape(text), escaped) << text;
}

}  // namespace
