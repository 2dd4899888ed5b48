#include "engine/host/app_facts.h"

#include <cstdio>

namespace fg {

AppFacts::AppFacts(const Settings& settings, std::uint64_t seed, Outputs& outputs,
                   std::function<std::int64_t()> now, std::function<double()> gameTime,
                   Prefs& prefs, bool repeatable)
    : mSettings(settings),
      mRandom(seed),
      mOutputs(outputs),
      mNow(std::move(now)),
      mGameTime(std::move(gameTime)),
      mPrefs(prefs),
      mSeed(seed),
      mRepeatable(repeatable) {}

namespace {
// 128 bits as 32 hex digits. A generator of its own, so the launch's random sequence stays the
// same whether or not anything asks for the identifier.
std::string NewDeviceId(std::uint64_t seed, bool repeatable) {
    std::mt19937_64 bits(repeatable ? seed ^ 0x9e3779b97f4a7c15ull
                                    : (std::uint64_t(std::random_device{}()) << 32) ^
                                          std::random_device{}());
    // Drawn one statement each: the order in which a call's arguments are evaluated differs
    // between compilers. The second draw leads, as the identifiers stored so far have it.
    unsigned long long first = bits(), second = bits();
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", second, first);
    return text;
}

bool IsDeviceId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}
}  // namespace

const std::string& AppFacts::deviceUniqueIdentifier() const {
    if (!mSettings.deviceId.empty()) return mSettings.deviceId;
    if (!mDeviceId.empty()) return mDeviceId;
    mDeviceId = mPrefs.GetString(pref::kDeviceId);
    if (!IsDeviceId(mDeviceId)) {
        mDeviceId = NewDeviceId(mSeed, mRepeatable);
        mPrefs.SetString(pref::kDeviceId, mDeviceId);
    }
    return mDeviceId;
}

int AppFacts::RandomRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Drawn by hand rather than with std::uniform_int_distribution, whose results differ
    // between standard libraries: the same seed must give the same game everywhere.
    std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - minInclusive);
    return int(minInclusive + std::int64_t(mRandom() % span));
}

void AppFacts::OpenURL(const std::string& url) {
    mOutputs.Record(mGameTime(), OutputKind::Link, {{"value", url}});
    if (mOpener) mOpener(url);
}

}  // namespace fg
