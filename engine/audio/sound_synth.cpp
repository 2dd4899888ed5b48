#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/audio.h"

namespace fg {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kPeak = 0.8f;  // of full scale: headroom for overlapping sounds

// A fixed noise source (xorshift), so that every run synthesises the same samples.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : mState(seed) {}
    float Next() {  // -1..1
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return float(mState) / float(UINT32_MAX) * 2 - 1;
    }

private:
    std::uint32_t mState;
};

// One-pole low-pass: `cutoff` Hz.
class LowPass {
public:
    explicit LowPass(double cutoff)
        : mA(float(1 - std::exp(-2 * kPi * cutoff / kSoundSampleRate))) {}
    float operator()(float x) { return mY += mA * (x - mY); }

private:
    float mA;
    float mY = 0;
};

// Renders `seconds` of `sample(t)` (t in seconds), normalised to kPeak.
std::vector<std::int16_t> Render(double seconds, const std::function<float(double)>& sample) {
    std::vector<float> v(std::size_t(seconds * kSoundSampleRate));
    float peak = 1e-6f;
    for (std::size_t i = 0; i < v.size(); ++i) {
        v[i] = sample(double(i) / kSoundSampleRate);
        peak = std::max(peak, std::abs(v[i]));
    }
    std::vector<std::int16_t> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) out[i] = std::int16_t(v[i] / peak * kPeak * 32767);
    return out;
}

float Decay(double t, double seconds) {
    return float(std::exp(-t / seconds));
}
// Rises over `attack` seconds, holds, and falls over the last `release` of `length`.
float Envelope(double t, double length, double attack, double release) {
    return float(std::clamp(std::min(t / attack, (length - t) / release), 0.0, 1.0));
}

// A thump: a sine falling from 150 to 50 Hz with a short click of noise.
std::vector<std::int16_t> Kick() {
    Noise noise(1);
    double phase = 0;
    return Render(0.25, [&](double t) {
        phase += 2 * kPi * (50 + 100 * std::exp(-t / 0.03)) / kSoundSampleRate;
        return float(std::sin(phase)) * Decay(t, 0.07) + 0.4f * noise.Next() * Decay(t, 0.005);
    });
}

// A soft swish: low-passed noise that swells and fades.
std::vector<std::int16_t> Net() {
    Noise noise(2);
    LowPass low(1800);
    return Render(0.4, [&](double t) { return low(noise.Next()) * Envelope(t, 0.4, 0.03, 0.3); });
}

// A metallic ping: inharmonic partials ringing down.
std::vector<std::int16_t> Post() {
    return Render(0.8, [](double t) {
        double s = std::sin(2 * kPi * 920 * t) + 0.6 * std::sin(2 * kPi * 2495 * t) +
                   0.35 * std::sin(2 * kPi * 4310 * t) * std::exp(-t / 0.05);
        return float(s) * Decay(t, 0.2);
    });
}

// A referee's pea whistle: a high tone trilled by the pea, two short blasts and a long one.
std::vector<std::int16_t> Whistle() {
    double phase = 0;
    return Render(1.0, [&](double t) {
        bool on = t < 0.15 || (t > 0.22 && t < 0.37) || t > 0.45;
        double end = t > 0.45 ? 1.0 : t > 0.22 ? 0.37 : 0.15;
        double start = t > 0.45 ? 0.45 : t > 0.22 ? 0.22 : 0.0;
        phase += 2 * kPi * (2900 + 120 * std::sin(2 * kPi * 28 * t)) / kSoundSampleRate;
        float env = on ? Envelope(t - start, end - start, 0.01, 0.03) : 0;
        return float(std::sin(phase)) * env;
    });
}

// Many voices at once: band-limited noise with a slow, irregular swell.
std::vector<std::int16_t> CrowdNoise(std::uint32_t seed, double seconds,
                                     const std::function<float(double)>& envelope) {
    Noise noise(seed);
    LowPass low(1400), lower(250);
    return Render(seconds, [&](double t) {
        float n = noise.Next();
        float band = low(n) - lower(n);  // about 250 to 1400 Hz, where voices are
        float murmur =
            0.8f + 0.2f * float(std::sin(2 * kPi * 0.5 * t) * std::sin(2 * kPi * 1.25 * t));
        return band * murmur * envelope(t);
    });
}

std::vector<std::int16_t> Cheer() {
    return CrowdNoise(3, 2.5, [](double t) {
        return Envelope(t, 2.5, 0.25, 1.5) * (1 + 0.3f * float(std::sin(2 * kPi * 3 * t)));
    });
}

// A falling "oooh": detuned voices sliding down a fifth, over crowd noise.
std::vector<std::int16_t> Groan() {
    std::vector<std::int16_t> crowd =
        CrowdNoise(4, 1.6, [](double t) { return 0.3f * Envelope(t, 1.6, 0.1, 0.8); });
    std::size_t i = 0;
    double phases[3] = {0, 0, 0};
    const double detune[3] = {1.0, 1.013, 0.987};
    return Render(1.6, [&](double t) {
        double f = 220 * std::pow(2.0, -7.0 / 12 * std::min(t / 1.2, 1.0));
        double s = 0;
        for (int v = 0; v < 3; ++v) {
            phases[v] += 2 * kPi * f * detune[v] / kSoundSampleRate;
            s += std::sin(phases[v]) + 0.3 * std::sin(2 * phases[v]);
        }
        return float(s / 3) * Envelope(t, 1.6, 0.15, 0.7) + float(crowd[i++]) / 32767;
    });
}

// A short tick.
std::vector<std::int16_t> Click() {
    return Render(0.03,
                  [](double t) { return float(std::sin(2 * kPi * 1800 * t)) * Decay(t, 0.006); });
}

// Four seconds of murmur whose ends are cross-faded, so that it loops without a seam.
std::vector<std::int16_t> Crowd() {
    constexpr double kLength = 4, kFade = 0.5;
    std::vector<std::int16_t> raw = CrowdNoise(5, kLength + kFade, [](double) { return 1.0f; });
    std::size_t n = std::size_t(kLength * kSoundSampleRate),
                fade = std::size_t(kFade * kSoundSampleRate);
    std::vector<std::int16_t> loop(raw.begin(), raw.begin() + std::ptrdiff_t(n));
    for (std::size_t i = 0; i < fade; ++i) {
        float w = float(i) / float(fade);  // the tail beyond the loop fades into its start
        loop[i] = std::int16_t(float(loop[i]) * w + float(raw[n + i]) * (1 - w));
    }
    return loop;
}

}  // namespace

std::vector<std::int16_t> SynthesiseSound(std::string_view name) {
    using namespace sounds;
    if (name == kKick) return Kick();
    if (name == kNet) return Net();
    if (name == kPost) return Post();
    if (name == kWhistle) return Whistle();
    if (name == kCheer) return Cheer();
    if (name == kGroan) return Groan();
    if (name == kClick) return Click();
    if (name == kCrowd) return Crowd();
    return {};
}

}  // namespace fg
