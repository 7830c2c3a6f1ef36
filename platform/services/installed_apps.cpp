/*
 * Answers from the file system alone, without running a package tool. isInstalled() rebuilds the
 * folder list from the environment at each call and stops at the first match.
 */
#include "platform/services/installed_apps.hpp"

#include <cstdlib>
#include <string_view>

#include "game/remoteconfig/package_ids.hpp"

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one look the same to the callers, and both lead to the defaults.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The XDG rule: an empty or relative path is ignored.
void addIfAbsolute(std::vector<fs::path>& out, std::string_view path) {
    if (!path.empty() && path.front() == '/') out.emplace_back(path);
}

// The error_code overload does not throw, so a folder that cannot be read counts as absent.
bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

}  // namespace

std::vector<fs::path> InstalledApps::dataDirs() {
    std::vector<fs::path> out;
    const std::string home = env("XDG_DATA_HOME");
    if (!home.empty() && home.front() == '/')
        out.emplace_back(home);
    else if (const std::string h = env("HOME"); !h.empty())
        out.push_back(fs::path(h) / ".local/share");
    std::string dirs = env("XDG_DATA_DIRS");
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    std::size_t start = 0;
    // Empty pieces are dropped: "/a::b" yields only "/a", since "b" is relative. The last piece
    // moves start past the end, which stops the loop.
    while (start <= dirs.size()) {
        std::size_t colon = dirs.find(':', start);
        if (colon == std::string::npos) colon = dirs.size();
        addIfAbsolute(out, std::string_view(dirs).substr(start, colon - start));
        start = colon + 1;
    }
    return out;
}

bool InstalledApps::isInstalled(const std::string& id) const {
    // This check comes before any path is built; it keeps slashes and ".." out of the file names
    // below.
    if (!isReverseDomainId(id)) return false;
    const std::vector<fs::path> dirs = dataDirs();
    for (const fs::path& d : dirs)
        if (present(d / "applications" / (id + ".desktop"))) return true;
    // A Flatpak counts once it has a current deployment.
    if (!dirs.empty() && present(dirs.front() / "flatpak/app" / id / "current")) return true;
    // An empty system folder switches this last test off.
    return !flatpakSystemDir_.empty() && present(flatpakSystemDir_ / "app" / id / "current");
}
