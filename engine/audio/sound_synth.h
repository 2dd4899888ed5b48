// The game's sounds, made from tones and noise by fixed recipes when the speaker opens: no
// recorded samples. The same name gives the same samples every time.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace fg {

constexpr int kSoundSampleRate = 22050;  // Hz, mono

// The named sound (platform/audio.h's sounds) as 16-bit samples at kSoundSampleRate; empty for a
// name the game does not have. "crowd" is made to loop without a seam.
std::vector<std::int16_t> SynthesiseSound(std::string_view name);

}  // namespace fg
