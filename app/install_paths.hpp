// Where the game finds its own files, so one executable runs from its build folder and from an
// installed (or unpacked, relocated) tree alike: everything is looked up relative to the running
// executable, with the build's source tree as the fallback. Two installed layouts are known: a
// desktop tree (bin/ridgehaul, share/ridgehaul, libexec/ridgehaul) and the Debian package's games
// layout (games/ridgehaul, share/games/ridgehaul, libexec/ridgehaul).
#pragma once

#include <filesystem>
#include <string_view>

// The folder of the running executable; empty when the system cannot tell.
std::filesystem::path executableDir();

// The content folder used when no --assets is given.
std::filesystem::path defaultAssetsDir();

// An installed tree's content folder (exeDir/../share/ridgehaul for bin/ridgehaul, else
// exeDir/../share/games/ridgehaul for games/ridgehaul) when it holds the shipped settings,
// otherwise buildAssets.
std::filesystem::path findAssetsDir(const std::filesystem::path& exeDir,
                                    const std::filesystem::path& buildAssets);

// A program the game starts as a child: exeDir/../libexec/ridgehaul/NAME when it is there,
// otherwise buildTreePath (where the build put it).
std::filesystem::path findHelperProgram(const std::filesystem::path& exeDir, std::string_view name,
                                        const std::filesystem::path& buildTreePath);
