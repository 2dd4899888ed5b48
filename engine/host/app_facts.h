// Application facts from the settings, a seeded random generator and the link opener.
#pragma once

#include <functional>
#include <random>

#include "engine/host/outputs.h"
#include "engine/host/settings.h"
#include "platform/app.h"
#include "platform/pref_keys.h"
#include "platform/prefs.h"

namespace fg {

class AppFacts final : public App {
public:
    // `now` gives the wall clock (seconds since 1970); `gameTime` the current game time, which
    // stamps recorded outputs. `opener`, when set, is handed each link after it is recorded.
    // The device's unique identifier is the settings' deviceId when given. Otherwise it is
    // this install's own: 32 hex digits kept under the preference pref::kDeviceId, made the first
    // time it is asked for and absent from the preferences until then. A repeatable (headless)
    // launch makes it from `seed`, a live one from the system's random source; never from a
    // hardware or machine id.
    AppFacts(const Settings& settings, std::uint64_t seed, Outputs& outputs,
             std::function<std::int64_t()> now, std::function<double()> gameTime, Prefs& prefs,
             bool repeatable);

    const std::string& productName() const override { return mSettings.productName; }
    const std::string& packageId() const override { return mSettings.packageId; }
    const std::string& promotedTitle() const override { return mSettings.game.giftGameName; }
    const std::string& platform() const override { return mSettings.platform; }
    const GameSettings& game() const override { return mSettings.game; }
    const std::string& deviceUniqueIdentifier() const override;
    std::int64_t UnixTime() const override { return mNow(); }
    int RandomRange(int minInclusive, int maxExclusive) override;
    void OpenURL(const std::string& url) override;
    void SetOpener(std::function<void(const std::string&)> opener) { mOpener = std::move(opener); }

private:
    Settings mSettings;
    std::mt19937_64 mRandom;
    Outputs& mOutputs;
    std::function<std::int64_t()> mNow;
    std::function<double()> mGameTime;
    std::function<void(const std::string&)> mOpener;
    Prefs& mPrefs;
    std::uint64_t mSeed;
    bool mRepeatable;
    mutable std::string mDeviceId;  // once asked for
};

}  // namespace fg
