/*
 * Builds the manual page as one string of roff markup. manualPage appends the sections in page
 * order: the option and command entries come from optionTable() and subcommandTable(), the console
 * entries from a registry filled on the spot. Text from those sources passes through roffEscape,
 * inside term for the bold and italic heads and inside entry for the bodies, while the fixed
 * paragraphs are literals that carry their own escapes.
 */
#include "app/manual_page.hpp"

#include "app/console/console_command.hpp"
#include "app/options.hpp"
#include "app/subcommands.hpp"

namespace {

// "NAME ARGS..." with the first word bold and the rest italic.
std::string term(std::string_view name, std::string_view args) {
    // Each part is escaped before the font codes go around it; escaping the joined string would
    // turn the codes' own backslashes into visible text.
    std::string out = "\\fB" + roffEscape(name) + "\\fR";
    if (!args.empty()) out += " \\fI" + roffEscape(args) + "\\fR";
    return out;
}

// .TP takes the next input line as the tag and the text after it as the indented body, so head has
// to stay on one line. It arrives already marked up by term and is not escaped again, whereas body
// is plain text.
void entry(std::string& out, const std::string& head, std::string_view body) {
    out += ".TP\n" + head + "\n" + roffEscape(body) + "\n";
}

}  // namespace

std::string roffEscape(std::string_view text) {
    std::string out;
    // The guard is a zero-width \& that prints nothing but moves the character out of the control
    // position. The emptiness test comes first because front() needs at least one character.
    if (!text.empty() && (text.front() == '.' || text.front() == '\'')) out += "\\&";
    for (char c : text) {
        // Input characters are mapped one at a time, so the backslashes added here are not escaped
        // a second time. A bare hyphen may be typeset as a typographic hyphen, which breaks
        // searching for or copying an option name.
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

std::string manualPage(std::string_view version) {
    std::string out = ".TH RIDGEHAUL 6 \"\" \"Ridge Haul " + roffEscape(version) + "\" \"Games\"\n";
    out += ".nh\n.ad l\n";  // options and addresses read better unhyphenated and ragged
    out +=
        ".SH NAME\n"
        "ridgehaul \\- drive a truck and its trailer from station to station against the clock\n"
        ".SH SYNOPSIS\n"
        ".B ridgehaul\n"
        ".RI [ options ]\n";
    // The .br gives each command its own synopsis line; without it roff would fill them all into
    // one paragraph.
    for (const SubcommandRow& sub : subcommandTable())
        out += ".br\n.B ridgehaul\n" + term(sub.name, sub.synopsis) + "\n";
    out +=
        ".SH DESCRIPTION\n"
        "A single\\-player 3D truck driving game: drive a truck and its trailer through 15 levels, "
        "earn coins and unlock trucks.\n"
        "Without \\fB\\-\\-headless\\fR the game opens a window (OpenGL 3.3); without a display, "
        "set \\fBSDL_VIDEODRIVER=offscreen\\fR to render offscreen.\n"
        "Headless runs, \\fB\\-\\-script\\fR and \\fB\\-\\-autoplay\\fR run on virtual time, "
        "as fast as the machine allows.\n"
        ".SH OPTIONS\n";
    // A switch has an empty valueName, so term leaves out the italic part.
    for (const OptionRow& row : optionTable()) entry(out, term(row.name, row.valueName), row.help);
    if (!subcommandTable().empty()) {
        out +=
            ".SH COMMANDS\n"
            "The maker's commands run instead of the game and exit with status 0 when what they "
            "checked is fine.\n";
        for (const SubcommandRow& sub : subcommandTable())
            entry(out, term(sub.name, sub.synopsis), sub.help);
    }

    out +=
        ".SH AUTOMATION CONSOLE\n"
        "\\fB\\-\\-script\\fR \\fIFILE\\fR runs one command per line; each prints one line: "
        "\\fBok\\fR ..., a JSON object, or \\fBerror: line\\fR \\fIN\\fR: what was wrong.\n"
        "The run goes on after an error and exits with status 1 if any command failed.\n"
        "Blank lines and lines starting with # are ignored; double quotes group words into one "
        "argument.\n";
    // The registry is local and only listed here; it has to be filled before commands() is read.
    ConsoleRegistry registry;
    registerConsoleModules(registry);
    for (const ConsoleCommand& command : registry.commands()) {
        std::string_view usage = command.usage;
        std::size_t space = usage.find(' ');
        // The words after the first space of the usage are the arguments: "name A B" gives "A B",
        // and a usage without a space gives none.
        std::string_view args = space == std::string_view::npos ? "" : usage.substr(space + 1);
        entry(out, term(command.name, args), command.help);
    }

    // The .I or .B line after each .TP is the tag, the same layout entry writes.
    out +=
        ".SH FILES\n"
        ".TP\n"
        ".I $XDG_DATA_HOME/com.brindle.ridgehaul/\n"
        "Saves (\\fIprefs.sqlite3\\fR), the log (\\fIridgehaul.log\\fR) and kept shader programs "
        "(\\fIgl\\-programs/\\fR, safe to delete); \\fI~/.local/share/com.brindle.ridgehaul/\\fR "
        "when \\fBXDG_DATA_HOME\\fR is unset. \\fB\\-\\-data\\-dir\\fR chooses another folder.\n"
        ".TP\n"
        ".I share/ridgehaul/\n"
        "The game's content beside the installed \\fIbin/\\fR folder, or "
        "\\fI/usr/share/games/ridgehaul/\\fR for \\fI/usr/games/ridgehaul\\fR (the Debian "
        "package), with the shipped settings \\fIsettings.xml\\fR (\\fB\\-\\-settings\\fR and "
        "\\fB\\-\\-set\\fR change values over it). \\fB\\-\\-assets\\fR chooses another "
        "folder.\n"
        ".TP\n"
        ".I fonts/\n"
        "DejaVu Sans and DejaVu Sans Bold in the content folder; where it has none, the system's "
        "(\\fI/usr/share/fonts/truetype/dejavu/\\fR, from \\fBfonts\\-dejavu\\-core\\fR).\n"
        ".SH ENVIRONMENT\n"
        ".TP\n"
        ".B XDG_DATA_HOME\n"
        "Where the data folder is made.\n"
        ".TP\n"
        ".B SDL_VIDEODRIVER\n"
        "\\fBoffscreen\\fR renders without a display (screenshots still work).\n"
        ".SH EXIT STATUS\n"
        "0 when the run ended normally, 1 when the game could not start, a console command failed "
        "or an autoplayed level was failed, 2 for a bad option or an unreadable script.\n"
        ".SH SEE ALSO\n"
        "The README of the source tree describes the controls, the settings and every console "
        "command.\n";
    return out;
}
