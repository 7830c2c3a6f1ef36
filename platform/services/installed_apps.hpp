// Whether an application is installed on this desktop: a desktop entry "<id>.desktop" in the
// applications folder of $XDG_DATA_HOME (default ~/.local/share) or of a folder of
// $XDG_DATA_DIRS (default /usr/local/share:/usr/share), or an installed Flatpak of that id (user
// or system installation). Ids that are not reverse-domain ids are never looked up.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class InstalledApps {
  public:
    // flatpakSystemDir: the system Flatpak installation (normally /var/lib/flatpak).
    explicit InstalledApps(std::filesystem::path flatpakSystemDir = "/var/lib/flatpak")
        : flatpakSystemDir_(std::move(flatpakSystemDir)) {}

    bool isInstalled(const std::string& id) const;

    // The data folders in XDG order, read from the environment at the call.
    static std::vector<std::filesystem::path> dataDirs();

  private:
    std::filesystem::path flatpakSystemDir_;
};
