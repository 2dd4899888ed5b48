// Application facts: what the game knows of the app and the device, and the link opener.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/game_settings.h"

namespace fg {

class App {
public:
    virtual ~App() = default;
    virtual const std::string& productName() const = 0;
    virtual const std::string& packageId() const = 0;
    // The display name of the title the app promotes (the install gift's); may be empty.
    virtual const std::string& promotedTitle() const = 0;
    // "Android" on both hosts unless the settings name another platform.
    virtual const std::string& platform() const = 0;
    // The deployment's settings for the game's own code, the same for the whole launch.
    virtual const GameSettings& game() const = 0;
    virtual const std::string& deviceUniqueIdentifier() const = 0;
    // Wall-clock time as seconds since 1970 (headless: the settings' start time plus game time).
    virtual std::int64_t UnixTime() const = 0;
    // A random integer in [minInclusive, maxExclusive) from the launch's seeded generator;
    // minInclusive when the range is empty.
    virtual int RandomRange(int minInclusive, int maxExclusive) = 0;
    // Hands a link to the device's opener (headless: recorded as an output of kind "link").
    virtual void OpenURL(const std::string& url) = 0;
};

}  // namespace fg
