// Runs the game executable with arguments and captures its standard output and exit status.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

struct ProcessResult {
    int exitCode = -1;
    std::string out;
};

inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Arguments are quoted for /bin/sh; stderr is discarded unless the caller redirects it.
inline ProcessResult runGame(const std::vector<std::string>& args,
                             const std::string& stdinFile = "") {
    std::string cmd = shellQuote(RH_GAME_EXECUTABLE);
    for (auto& a : args) cmd += " " + shellQuote(a);
    if (!stdinFile.empty()) cmd += " < " + shellQuote(stdinFile);
    cmd += " 2>/dev/null";
    ProcessResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
