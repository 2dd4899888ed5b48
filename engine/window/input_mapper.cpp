#include "engine/window/input_mapper.h"

#include <algorithm>

namespace fg {

namespace {
constexpr std::int64_t kMouse = -1;
bool Held(const std::array<bool, std::size_t(Key::Count)>& held, Key a, Key b) {
    return held[std::size_t(a)] || held[std::size_t(b)];
}
}  // namespace

InputMapper::Track* InputMapper::FindTrack(std::int64_t source) {
    for (Track& t : mTracks)
        if (t.source == source) return &t;
    return nullptr;
}

InputMapper::Track& InputMapper::MouseTrack(bool fromTouch) {
    Track* t = FindTrack(kMouse);
    if (!t) {
        t = &mTracks.emplace_back();
        t->source = kMouse;
        t->pointer = true;
    }
    if (!t->down && t->edges.empty()) t->touch = !fromTouch;  // decided at each fresh press
    return *t;
}

int InputMapper::FreeTouchId() const {
    for (int id = 0;; ++id)
        if (std::none_of(mTracks.begin(), mTracks.end(),
                         [id](const Track& t) { return t.touchId == id; }))
            return id;
}

void InputMapper::MouseDown(Vector2 window, bool fromTouch) {
    Vector2 s = mBox.ToScreen(window);
    Track& t = MouseTrack(fromTouch);
    t.edges.push_back({true, s});
    t.position = s;
    mPointer = s;
    mHasPointer = true;
}

void InputMapper::MouseMove(Vector2 window, bool /*fromTouch*/) {
    Vector2 s = mBox.ToScreen(window);
    mPointer = s;
    mHasPointer = true;
    if (Track* t = FindTrack(kMouse); t && (t->down || !t->edges.empty())) {
        t->position = s;
        t->moved = true;
    }
}

void InputMapper::MouseUp(Vector2 window, bool fromTouch) {
    Vector2 s = mBox.ToScreen(window);
    Track& t = MouseTrack(fromTouch);
    t.edges.push_back({false, s});
    t.position = s;
    mPointer = s;
    mHasPointer = true;
}

void InputMapper::FingerDown(std::int64_t finger, Vector2 window) {
    Track* t = FindTrack(finger);
    if (!t) {
        t = &mTracks.emplace_back();
        t->source = finger;
    }
    t->position = mBox.ToScreen(window);
    t->edges.push_back({true, t->position});
}

void InputMapper::FingerMove(std::int64_t finger, Vector2 window) {
    if (Track* t = FindTrack(finger)) {
        t->position = mBox.ToScreen(window);
        t->moved = true;
    }
}

void InputMapper::FingerUp(std::int64_t finger, Vector2 window) {
    if (Track* t = FindTrack(finger)) {
        t->position = mBox.ToScreen(window);
        t->edges.push_back({false, t->position});
    }
}

void InputMapper::KeyDown(Key key, bool repeat) {
    if (key == Key::Count) return;
    if (!repeat && !mHeld[std::size_t(key)]) mPressed.push_back(key);
    mHeld[std::size_t(key)] = true;
}

void InputMapper::KeyUp(Key key) {
    if (key != Key::Count) mHeld[std::size_t(key)] = false;
}

void InputMapper::ReleaseAll() {
    for (Track& t : mTracks) {
        bool willBeDown = t.edges.empty() ? t.down : t.edges.back().down;
        if (willBeDown) t.edges.push_back({false, t.position});
    }
    mHeld.fill(false);
}

// Reports one phase of a track; returns the edge it reported, if any.
const InputMapper::Edge* InputMapper::Report(Track& t, InputFrame& frame) {
    while (!t.edges.empty() && t.edges.front().down == t.down) t.edges.pop_front();  // no change
    if (!t.edges.empty()) {
        mReported = t.edges.front();
        t.edges.pop_front();
        const Edge& e = mReported;
        t.down = e.down;
        t.moved = e.down && t.edges.empty() && !(t.position == e.position);
        if (t.pointer) frame.pointerEvents.push_back({0, e.down, e.position});
        if (t.touch) {
            if (e.down) t.touchId = FreeTouchId();
            frame.touches.push_back(
                {t.touchId, e.down ? TouchPhase::Began : TouchPhase::Ended, e.position});
            if (!e.down) t.touchId = -1;
        }
        return &mReported;
    }
    if (t.down && t.touch)
        frame.touches.push_back(
            {t.touchId, t.moved ? TouchPhase::Moved : TouchPhase::Stationary, t.position});
    t.moved = false;
    return nullptr;
}

InputFrame InputMapper::TakeFrame() {
    InputFrame frame;
    std::optional<Vector2> pointer;
    for (Track& t : mTracks) {
        const Edge* e = Report(t, frame);
        if (t.source == kMouse) pointer = e ? e->position : t.down ? t.position : mPointer;
    }
    std::erase_if(mTracks,
                  [](const Track& t) { return t.source != kMouse && !t.down && t.edges.empty(); });
    if (!pointer && mHasPointer) pointer = mPointer;
    frame.pointer = pointer;
    frame.keysPressed = std::move(mPressed);
    mPressed.clear();
    frame.keysHeld = mHeld;
    using enum Key;
    frame.axes[std::size_t(Axis::Horizontal)] =
        float(Held(mHeld, Right, D)) - float(Held(mHeld, Left, A));
    frame.axes[std::size_t(Axis::Vertical)] =
        float(Held(mHeld, Up, W)) - float(Held(mHeld, Down, S));
    return frame;
}

}  // namespace fg
