#include "engine/audio/mixer.h"

#include <algorithm>

#include "engine/audio/recorded_audio.h"

namespace fg {

void Mixer::Add(std::string name, std::vector<std::int16_t> samples) {
    auto it = mSounds.find(name);
    if (it != mSounds.end()) {  // voices of the old samples end now: they point into them
        std::erase_if(mVoices, [&](const Voice& v) { return v.samples == &it->second; });
        it->second = std::move(samples);
    } else {
        mSounds.emplace(std::move(name), std::move(samples));
    }
}

void Mixer::Play(std::string_view name, float volume) {
    auto it = mSounds.find(name);
    if (it == mSounds.end() || it->second.empty()) return;
    mVoices.push_back({&it->second, &it->first, 0, ClampVolume(volume), false});
}

void Mixer::Loop(std::string_view name, float volume) {
    auto it = mSounds.find(name);
    if (it == mSounds.end() || it->second.empty()) return;
    volume = ClampVolume(volume);
    auto playing = std::find_if(mVoices.begin(), mVoices.end(),
                                [&](const Voice& v) { return v.loop && *v.name == name; });
    if (playing != mVoices.end()) {
        if (volume > 0)
            playing->volume = volume;
        else
            mVoices.erase(playing);
    } else if (volume > 0) {
        mVoices.push_back({&it->second, &it->first, 0, volume, true});
    }
}

void Mixer::SetMasterVolume(float volume) {
    mMaster = ClampVolume(volume);
}

void Mixer::Mix(std::int16_t* out, std::size_t count) {
    mScratch.assign(count, 0.0f);
    for (Voice& v : mVoices) {
        const std::vector<std::int16_t>& s = *v.samples;
        for (std::size_t i = 0; i < count; ++i) {
            if (v.position >= s.size()) {
                if (!v.loop) break;
                v.position = 0;
            }
            mScratch[i] += float(s[v.position++]) * v.volume;
        }
    }
    std::erase_if(mVoices,
                  [](const Voice& v) { return !v.loop && v.position >= v.samples->size(); });
    float gain = mMuted ? 0 : mMaster;
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::int16_t(std::clamp(mScratch[i] * gain, -32768.0f, 32767.0f));
}

}  // namespace fg
