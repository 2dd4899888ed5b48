// Turns the window's mouse, finger and key events into the engine's InputFrame, so that the
// game sees what it would see on a phone. Pure logic: the window host feeds it SDL's events,
// tests feed it directly.
//
// The mouse is a finger: its left button is pointer button 0 and, while pressed, touch 0. A
// finger reports one phase per frame, so presses and releases queue and each takes a frame of
// its own; moves in between merge into one Moved at the latest position:
//
//   events during the frame       the frame's touch 0       pointer events
//   press                         Began                     button 0 down
//   move, move                    Moved (last position)     -
//   nothing, button held          Stationary                -
//   release                       Ended                     button 0 up
//   press, release                Began; Ended next frame   down; up next frame
//   move, release                 Ended (release point)     button 0 up
//
// Mouse events that the system made up from a touch screen (`fromTouch`) move the pointer and
// its button only: the real finger events carry the touches. Real fingers take the smallest
// touch id not in use and follow the same one-phase-per-frame rule.
//
// Keys: the frame a key goes down it is in keysPressed (repeats are not presses); keysHeld
// follows the keys. Arrows and WASD give "Horizontal" (right +1) and "Vertical" (up +1);
// "Mouse X"/"Mouse Y" stay unset for the engine to derive from the pointer travel.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/render/letterbox.h"

namespace fg {

class InputMapper {
public:
    // Window points map through this to screen points; set it again when the window resizes.
    void SetLetterbox(const Letterbox& box) { mBox = box; }

    // Window points, origin top left, y down.
    void MouseDown(Vector2 window, bool fromTouch = false);
    void MouseMove(Vector2 window, bool fromTouch = false);
    void MouseUp(Vector2 window, bool fromTouch = false);
    void FingerDown(std::int64_t finger, Vector2 window);
    void FingerMove(std::int64_t finger, Vector2 window);
    void FingerUp(std::int64_t finger, Vector2 window);
    void KeyDown(Key key, bool repeat = false);
    void KeyUp(Key key);
    // The window lost the input focus: every held key, button and finger is let go.
    void ReleaseAll();

    // The input of one frame; queued presses and releases wait for the following frames.
    InputFrame TakeFrame();

private:
    struct Edge {
        bool down;
        Vector2 position;  // screen
    };
    // A finger, or the mouse's button 0: its queued edges and where it is.
    struct Track {
        std::int64_t source = 0;  // SDL finger id; -1 for the mouse
        int touchId = -1;         // touch id while down, else -1
        bool pointer = false;     // drives pointer button 0
        bool touch = true;        // reports a touch (not for mouse events made from a touch)
        bool down = false;        // as reported so far
        bool moved = false;       // moved since the last report
        Vector2 position;         // latest, screen
        std::deque<Edge> edges;
    };
    Track* FindTrack(std::int64_t source);
    Track& MouseTrack(bool fromTouch);
    int FreeTouchId() const;
    const Edge* Report(Track& t, InputFrame& frame);

    Letterbox mBox;
    std::vector<Track> mTracks;
    Edge mReported;
    Vector2 mPointer;
    bool mHasPointer = false;
    std::vector<Key> mPressed;
    std::array<bool, std::size_t(Key::Count)> mHeld{};
};

}  // namespace fg
