// Deployment settings: the facts of this build of the app, from a JSON file (settings/default.json
// is shipped). Secrets never live here: they come from the environment or an owner-only file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/ad_settings.h"

namespace fg {

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Settings {
    std::string productName = "Flick Goal";
    std::string packageId = "com.flickgoal.game";
    std::string platform = "Android";
    std::string deviceId = "headless-device";
    int screenWidth = 1080;   // px, the portrait phone screen the game sees
    int screenHeight = 1920;
    float mouseSensitivity = 0.1f;      // "Mouse X"/"Mouse Y" per pixel of pointer travel
    std::int64_t startTime = 1767225600;  // headless wall clock at launch (2026-01-01 UTC)
    std::string menuAd2Url = "com.flickgoal.second";  // the second promoted package id
    std::vector<std::string> installedApps;  // package ids that count as installed
    AdSettings ads;  // how the device's ad networks fill, and how fast

    // Reads a settings file; keys it does not name keep their defaults. Throws SettingsError
    // naming the file and the key for an unknown key or a value of the wrong type.
    static Settings Load(const std::filesystem::path& file);
};

}  // namespace fg
