// The speaker's mixer and the synthesised sounds, without an audio device.
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/audio/sound_synth.h"
#include "platform/audio.h"

namespace fg {
namespace {

std::vector<std::int16_t> Mixed(Mixer& m, std::size_t n) {
    std::vector<std::int16_t> out(n);
    m.Mix(out.data(), n);
    return out;
}

TEST(Mixer, SoundsAddUpScaledByTheirVolumeAndTheMasterAndEndWithTheirSamples) {
    Mixer m;
    m.Add("a", {1000, 1000, 1000});
    m.Add("b", {30000, 30000});
    m.SetMasterVolume(0.5f);
    m.Play("a", 1);
    m.Play("a", 0.5f);
    m.Play("nothing", 1);  // unknown: silent
    EXPECT_EQ(Mixed(m, 4), (std::vector<std::int16_t>{750, 750, 750, 0}));
    EXPECT_EQ(m.voices(), 0u);
    m.SetMasterVolume(1);
    m.Play("b", 1);
    m.Play("b", 1);  // clipped, not wrapped
    EXPECT_EQ(Mixed(m, 2), (std::vector<std::int16_t>{32767, 32767}));
}

TEST(Mixer, ALoopWrapsChangesVolumeWhenLoopedAgainAndStopsAtZero) {
    Mixer m;
    m.Add("bed", {100, 200});
    m.Loop("bed", 1);
    EXPECT_EQ(Mixed(m, 5), (std::vector<std::int16_t>{100, 200, 100, 200, 100}));
    m.Loop("bed", 0.5f);  // the same loop, quieter: not a second one
    EXPECT_EQ(m.voices(), 1u);
    EXPECT_EQ(Mixed(m, 2), (std::vector<std::int16_t>{100, 50}));
    m.SetMuted(true);  // silent, and the loop goes on
    EXPECT_EQ(Mixed(m, 1), (std::vector<std::int16_t>{0}));
    m.SetMuted(false);
    EXPECT_EQ(Mixed(m, 1), (std::vector<std::int16_t>{50}));
    m.Loop("bed", 0);
    EXPECT_EQ(m.voices(), 0u);
    EXPECT_EQ(Mixed(m, 1), (std::vector<std::int16_t>{0}));
}

// Every sound the game names is made, audible, within range, and the same every time; the
// crowd's loop has no click where it wraps.
TEST(SoundSynth, EverySoundIsMadeTheSameEveryTimeAndTheCrowdLoopsWithoutASeam) {
    for (std::string_view name : {sounds::kKick, sounds::kNet, sounds::kPost, sounds::kWhistle,
                                  sounds::kCheer, sounds::kGroan, sounds::kClick, sounds::kCrowd}) {
        SCOPED_TRACE(std::string(name));
        std::vector<std::int16_t> s = SynthesiseSound(name);
        ASSERT_GT(s.size(), std::size_t(kSoundSampleRate / 100));  // at least 10 ms
        EXPECT_LT(s.size(), std::size_t(kSoundSampleRate * 5));
        int peak = 0;
        for (std::int16_t v : s) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 16000);
        EXPECT_LT(peak, 32000);  // headroom for overlaps
        EXPECT_EQ(SynthesiseSound(name), s);
    }
    std::vector<std::int16_t> crowd = SynthesiseSound(sounds::kCrowd);
    int seam = std::abs(int(crowd.front()) - int(crowd.back())), largestStep = 0;
    for (std::size_t i = 1; i < crowd.size(); ++i)
        largestStep = std::max(largestStep, std::abs(int(crowd[i]) - int(crowd[i - 1])));
    EXPECT_LE(seam, largestStep);
    EXPECT_TRUE(SynthesiseSound("trumpet").empty());
}

}  // namespace
}  // namespace fg
