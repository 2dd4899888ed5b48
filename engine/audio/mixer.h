// Mixes the playing sounds into one mono stream. A sound played once ends with its samples; a
// loop wraps until it is looped at volume 0. The master volume scales the mix; muting silences
// it while the sounds go on (unmuting resumes them where they are). Not thread-safe: the SDL
// speaker calls it under its audio device's lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fg {

class Mixer {
public:
    // Makes `name` playable; a name added again replaces its samples for voices started later.
    void Add(std::string name, std::vector<std::int16_t> samples);
    // As Audio::Play and Audio::Loop (platform/audio.h); unknown names play nothing.
    void Play(std::string_view name, float volume);
    void Loop(std::string_view name, float volume);

    void SetMasterVolume(float volume);  // 0..1, clamped
    float masterVolume() const { return mMaster; }
    void SetMuted(bool muted) { mMuted = muted; }
    bool muted() const { return mMuted; }

    // Writes the next `count` samples of the mix, clipped to the 16-bit range, and advances.
    void Mix(std::int16_t* out, std::size_t count);
    std::size_t voices() const { return mVoices.size(); }

private:
    struct Voice {
        const std::vector<std::int16_t>* samples;
        const std::string* name;
        std::size_t position = 0;
        float volume = 1;
        bool loop = false;
    };
    std::map<std::string, std::vector<std::int16_t>, std::less<>> mSounds;
    std::vector<Voice> mVoices;
    std::vector<float> mScratch;
    float mMaster = 1;
    bool mMuted = false;
};

}  // namespace fg
