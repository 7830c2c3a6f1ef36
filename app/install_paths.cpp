#include "app/install_paths.hpp"

#include <system_error>

// Set by the build: the source tree's assets, and the installed folders relative to the
// installed executable's folder in the desktop layout (bin/) and the games layout (games/).
#ifndef RH_DEFAULT_ASSETS_DIR
#define RH_DEFAULT_ASSETS_DIR "assets"
#endif
#ifndef RH_INSTALLED_ASSETS_FROM_BIN
#define RH_INSTALLED_ASSETS_FROM_BIN "../share/ridgehaul"
#endif
#ifndef RH_INSTALLED_ASSETS_FROM_GAMES
#define RH_INSTALLED_ASSETS_FROM_GAMES "../share/games/ridgehaul"
#endif
#ifndef RH_INSTALLED_LIBEXEC_FROM_BIN
#define RH_INSTALLED_LIBEXEC_FROM_BIN "../libexec/ridgehaul"
#endif
#ifndef RH_INSTALLED_LIBEXEC_FROM_GAMES
#define RH_INSTALLED_LIBEXEC_FROM_GAMES "../libexec/ridgehaul"
#endif

namespace fs = std::filesystem;

namespace {

// The first of the installed folders, relative to exeDir, that holds the regular file leaf;
// empty when none does.
fs::path installedDirWith(const fs::path& exeDir, const char* const (&relatives)[2],
                          const fs::path& leaf) {
    if (exeDir.empty()) return {};
    for (const char* relative : relatives) {
        fs::path dir = (exeDir / relative).lexically_normal();
        std::error_code ec;
        if (fs::is_regular_file(dir / leaf, ec)) return dir;
    }
    return {};
}

}  // namespace

fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path defaultAssetsDir() {
    return findAssetsDir(executableDir(), RH_DEFAULT_ASSETS_DIR);
}

fs::path findAssetsDir(const fs::path& exeDir, const fs::path& buildAssets) {
    fs::path dir = installedDirWith(
        exeDir, {RH_INSTALLED_ASSETS_FROM_BIN, RH_INSTALLED_ASSETS_FROM_GAMES}, "settings.xml");
    return dir.empty() ? buildAssets : dir;
}

fs::path findHelperProgram(const fs::path& exeDir, std::string_view name,
                           const fs::path& buildTreePath) {
    fs::path dir = installedDirWith(
        exeDir, {RH_INSTALLED_LIBEXEC_FROM_BIN, RH_INSTALLED_LIBEXEC_FROM_GAMES}, name);
    return dir.empty() ? buildTreePath : dir / name;
}
