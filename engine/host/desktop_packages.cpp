/*
 * Answers whether an app can be launched, from a given list first and then from desktop entry
 * files. The files are opened anew at each query, so an app installed or removed during the run is
 * noticed. XdgDataFolders only works out folders; a query searches those the constructor was
 * given.
 */
#include "engine/host/desktop_packages.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace fg {

namespace {
constexpr std::size_t kMaxPackageId = 255;

// The main group of a desktop entry: an Exec line, and Hidden not true.
bool Launchable(const std::filesystem::path& entry) {
    std::ifstream in(entry);
    if (!in) return false;
    bool inMain = false, exec = false, hidden = false;
    for (std::string line; std::getline(in, line);) {
        // Each group header decides anew whether the lines below it count. An Exec line under
        // "[Desktop Action New]" is passed over, so an entry with commands only there is not
        // launchable.
        if (line.starts_with('[')) {
            inMain = line.starts_with("[Desktop Entry]");
            continue;
        }
        if (!inMain) continue;
        if (line.starts_with("Exec=") && line.size() > 5) exec = true;
        if (line == "Hidden=true") hidden = true;
    }
    return exec && !hidden;
}

std::vector<std::string> Split(const char* text) {
    std::vector<std::string> parts;
    std::string s = text ? text : "";
    // A missing colon is clamped to the text's length, which makes that part the last. "/a::/b"
    // gives "/a" and "/b"; null or empty text gives no parts.
    for (std::size_t at = 0; at <= s.size();) {
        std::size_t end = std::min(s.find(':', at), s.size());
        if (end > at) parts.push_back(s.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}
}  // namespace

bool IsWellFormedPackageId(const std::string& id) {
    if (id.empty() || id.size() > kMaxPackageId || id.find("..") != std::string::npos) return false;
    if (id.front() == '.' || id.front() == '-') return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    });
}

DesktopPackages::DesktopPackages(std::vector<std::string> installedApps,
                                 std::vector<std::filesystem::path> dataFolders)
    : mInstalled(std::move(installedApps)), mFolders(std::move(dataFolders)) {}

bool DesktopPackages::HasLaunchIntent(const std::string& id) {
    // The id becomes part of a file name below. With no slash in it, the path stays directly
    // inside the applications folder.
    if (!IsWellFormedPackageId(id)) return false;
    if (std::find(mInstalled.begin(), mInstalled.end(), id) != mInstalled.end()) return true;
    for (const auto& folder : mFolders)
        if (Launchable(folder / "applications" / (id + ".desktop"))) return true;
    return false;
}

std::vector<std::filesystem::path> DesktopPackages::XdgDataFolders() {
    std::vector<std::filesystem::path> folders;
    const char* home = std::getenv("XDG_DATA_HOME");
    const char* user = std::getenv("HOME");
    if (home && *home)
        folders.emplace_back(home);
    else if (user && *user)
        folders.push_back(std::filesystem::path(user) / ".local" / "share");
    auto dirs = Split(std::getenv("XDG_DATA_DIRS"));
    // An unset variable, an empty one and one of colons only all arrive here as an empty list.
    if (dirs.empty()) dirs = {"/usr/local/share", "/usr/share"};
    for (auto& d : dirs) folders.emplace_back(d);
    return folders;
}

}  // namespace fg
