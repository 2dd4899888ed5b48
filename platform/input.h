// Pointer, touches, keys and named axes as the game sees them.
//
// Frame and step views. Update sees the input of its frame. FixedUpdate sees the same held
// state and positions, but press and release edges are latched so that each reaches exactly
// one physics step:
//
//   frame   steps   Update sees        FixedUpdate sees
//   f1      0       press at p1        -
//   f2      2       - (pointer at p2)  step 1: press at p1 (latched from f1), step 2: nothing
//   f3      1       release at p3      step 1: release at p3
//   f4      3       press, release     step 1: press and release, steps 2 and 3: nothing
//
// An edge carries its moment: the pointer position, the over-UI verdict and the game time of
// the frame it happened in. A step that delivers a latched edge reports those (in step 1 of f2
// the press is at p1, and IsPointerOverUi is the press's verdict), never the pointer of the
// frame the step runs in; mousePosition() is always the pointer now.
//
// A release followed by a new press before any step reaches two steps in order (the release in
// the first, the press in the next), so a handler that reads the press before the release never
// sees them swapped. Touch phases are latched the same way: the first step after a frame lists
// every touch phase since the last step, in order, each with its own position; later steps of
// the frame see the touches still down as Stationary.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/math.h"

namespace fg {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;  // screen pixels, y upwards
};

// A press or a release of a pointer button, as it happened.
struct PointerEdge {
    Vector2 position;     // screen pixels, y upwards
    bool overUi = false;  // over a user-interface element that catches the pointer, judged then
    float time = 0;       // game time of the frame it happened in, s
};

enum class Key { Space, Escape, Left, Right, Up, Down, W, A, S, D, F1, F2, Count };
// Named axes, each from -1 to 1 ("Mouse X" and "Mouse Y": the pointer travel of the frame
// times the sensitivity setting, unbounded).
enum class Axis { Horizontal, Vertical, MouseX, MouseY, Count };

// The names scenes and scripts use: "Space", "Horizontal", "Mouse X". Empty when out of range.
std::string_view KeyName(Key key);
std::string_view AxisName(Axis axis);
bool KeyFromName(std::string_view name, Key& out);
bool AxisFromName(std::string_view name, Axis& out);

class Input {
public:
    virtual ~Input() = default;
    // Pointer button 0 is the left mouse button and, on a touch screen, the first finger.
    virtual bool GetMouseButtonDown(int button) const = 0;
    virtual bool GetMouseButtonUp(int button) const = 0;
    virtual bool GetMouseButton(int button) const = 0;
    // The press (release) that GetMouseButtonDown (GetMouseButtonUp) reports, with its moment;
    // none when it reports none. A frame with two presses of a button reports the last.
    virtual std::optional<PointerEdge> GetMouseButtonDownEdge(int button) const = 0;
    virtual std::optional<PointerEdge> GetMouseButtonUpEdge(int button) const = 0;
    // The pointer now, also inside a physics step that delivers an older edge.
    virtual Vector2 mousePosition() const = 0;
    virtual std::span<const Touch> touches() const = 0;
    virtual bool GetKeyDown(Key key) const = 0;
    virtual bool GetKey(Key key) const = 0;
    virtual float GetAxis(Axis axis) const = 0;
    // The pointer is over a shown user-interface element that catches the pointer (a panel, a
    // button, an image), judged before this frame's button actions ran. In a step that delivers
    // pointer edges, whether any of them happened over one.
    virtual bool IsPointerOverUi() const = 0;
};

}  // namespace fg
