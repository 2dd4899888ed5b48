// The device's speaker: the game asks for a named sound at a volume. The window host plays
// them through SDL2 audio; headless, nothing is opened and each request is an output of kind
// "sound" in the report. Main thread only.
#pragma once

#include <string_view>

namespace fg {

// The sounds the game has, each synthesised by engine/audio/sound_synth.h.
namespace sounds {
constexpr std::string_view kKick = "kick";        // the ball is kicked
constexpr std::string_view kNet = "net";          // the ball hits the net
constexpr std::string_view kPost = "post";        // the ball hits a post or the crossbar
constexpr std::string_view kWhistle = "whistle";  // the match starts
constexpr std::string_view kCheer = "cheer";      // a goal
constexpr std::string_view kGroan = "groan";      // a failed level
constexpr std::string_view kClick = "click";      // a button is pressed
constexpr std::string_view kCrowd = "crowd";      // the crowd's bed during play (a loop)
}  // namespace sounds

class Audio {
public:
    virtual ~Audio() = default;
    // Plays the named sound once, at `volume` from 0 (silent) to 1 (full); values outside are
    // clamped. Sounds overlap; a name the speaker does not know plays nothing.
    virtual void Play(std::string_view name, float volume) = 0;
    // Loops the named sound at `volume` until it is looped again at another volume; volume 0
    // stops it. Looping a sound that already loops changes only its volume.
    virtual void Loop(std::string_view name, float volume) = 0;

    // A speaker that plays nothing.
    static Audio& None();
};

struct NoAudio final : Audio {
    void Play(std::string_view, float) override {}
    void Loop(std::string_view, float) override {}
};

inline Audio& Audio::None() {
    static NoAudio none;
    return none;
}

}  // namespace fg
