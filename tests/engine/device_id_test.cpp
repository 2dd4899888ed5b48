// The device's unique identifier: the deployment's when given, else this install's own, made
// once and kept in the preferences; from the seed in repeatable runs, random in live ones.
#include <gtest/gtest.h>

#include "engine/host/app_facts.h"
#include "engine/prefs/sqlite_prefs.h"
#include "platform/pref_keys.h"

namespace fg::test {
namespace {

struct Device {
    explicit Device(std::uint64_t seed, bool repeatable = true, std::string given = "") {
        settings.deviceId = std::move(given);
        facts = std::make_unique<AppFacts>(
            settings, seed, outputs, [] { return std::int64_t(0); }, [] { return 0.0; }, prefs,
            repeatable);
    }
    Settings settings;
    Outputs outputs;
    SqlitePrefs prefs{":memory:"};
    std::unique_ptr<AppFacts> facts;
};

bool IsHex32(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceId, IsMadeOnceAndKeptInThePreferences) {
    Device a(1), again(1), other(2);
    EXPECT_FALSE(a.prefs.HasKey(pref::kDeviceId));  // until it is asked for
    const std::string id = a.facts->deviceUniqueIdentifier();
    EXPECT_TRUE(IsHex32(id)) << id;
    EXPECT_EQ(a.prefs.GetString(pref::kDeviceId), id);
    EXPECT_EQ(again.facts->deviceUniqueIdentifier(), id);  // repeatable from the seed
    EXPECT_NE(other.facts->deviceUniqueIdentifier(), id);

    Device kept(3);
    kept.prefs.SetString(pref::kDeviceId, id);
    EXPECT_EQ(kept.facts->deviceUniqueIdentifier(), id);

    Device given(1, true, "test-device");
    EXPECT_EQ(given.facts->deviceUniqueIdentifier(), "test-device");
    EXPECT_FALSE(given.prefs.HasKey(pref::kDeviceId));
}

TEST(DeviceId, LiveInstallsDrawTheirOwnAndLeaveTheGamesRandomSequenceAlone) {
    Device first(1, false), second(1, false);
    EXPECT_TRUE(IsHex32(first.facts->deviceUniqueIdentifier()));
    EXPECT_NE(first.facts->deviceUniqueIdentifier(), second.facts->deviceUniqueIdentifier());

    Device asked(5), silent(5);
    asked.facts->deviceUniqueIdentifier();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(asked.facts->RandomRange(0, 1000), silent.facts->RandomRange(0, 1000));
}

}  // namespace
}  // namespace fg::test
