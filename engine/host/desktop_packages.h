// The install query on a desktop: an app counts as installed and launchable when its package id
// is listed in the deployment's installedApps, or names an XDG desktop entry ("ID.desktop" in
// the "applications" folder of $XDG_DATA_HOME or of a folder of $XDG_DATA_DIRS) that has an
// Exec line and is not Hidden. An id that is not well formed is never looked up.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/packages.h"

namespace fg {

class DesktopPackages final : public PackageQuery {
public:
    // `installedApps`: the deployment's list; `dataFolders`: where desktop entries are sought,
    // each holding an "applications" folder (by default from the XDG variables).
    DesktopPackages(std::vector<std::string> installedApps,
                    std::vector<std::filesystem::path> dataFolders);
    bool HasLaunchIntent(const std::string& packageId) override;

    // $XDG_DATA_HOME (or ~/.local/share), then $XDG_DATA_DIRS (or /usr/local/share:/usr/share).
    static std::vector<std::filesystem::path> XdgDataFolders();

private:
    std::vector<std::string> mInstalled;
    std::vector<std::filesystem::path> mFolders;
};

}  // namespace fg
