/*
 * Finds content and helper programs by reading the running executable's own path and trying a
 * fixed relative location from it. A regular file found there selects the installed path, anything
 * else the caller's build path. Filesystem errors are taken through error_code rather than thrown,
 * and count as not found.
 */
#include "app/install_paths.hpp"

#include <system_error>

// Set by the build: the source tree's assets, and the installed folders relative to the
// installed executable's folder.
#ifndef RH_DEFAULT_ASSETS_DIR
#define RH_DEFAULT_ASSETS_DIR "assets"
#endif
#ifndef RH_INSTALLED_ASSETS_FROM_BIN
#define RH_INSTALLED_ASSETS_FROM_BIN "../share/ridgehaul"
#endif
#ifndef RH_INSTALLED_LIBEXEC_FROM_BIN
#define RH_INSTALLED_LIBEXEC_FROM_BIN "../libexec/ridgehaul"
#endif

namespace fs = std::filesystem;

fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path defaultAssetsDir() {
    return findAssetsDir(executableDir(), RH_DEFAULT_ASSETS_DIR);
}

fs::path findAssetsDir(const fs::path& exeDir, const fs::path& buildAssets) {
    if (exeDir.empty()) return buildAssets;
    // With the default macro, /opt/rh/bin gives /opt/rh/share/ridgehaul; the ".." is folded as
    // text, without following symlinks.
    fs::path installed = (exeDir / RH_INSTALLED_ASSETS_FROM_BIN).lexically_normal();
    std::error_code ec;
    return fs::is_regular_file(installed / "settings.xml", ec) ? installed : buildAssets;
}

fs::path findHelperProgram(const fs::path& exeDir, std::string_view name,
                           const fs::path& buildTreePath) {
    if (exeDir.empty()) return buildTreePath;
    fs::path installed = (exeDir / RH_INSTALLED_LIBEXEC_FROM_BIN / name).lexically_normal();
    std::error_code ec;
    return fs::is_regular_file(installed, ec) ? installed : buildTreePath;
}
