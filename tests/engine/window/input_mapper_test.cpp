// The window's mouse, fingers and keys as the game sees them, frame by frame.
#include "engine/window/input_mapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fg {
namespace {

// The switch has no default, so a compiler that warns of unhandled enum values can point out a new
// phase; "?" is for a value outside the enum.
const char* PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

// "t0 Began 540,960; down 540,960": the frame's touches, then its pointer events.
std::string Describe(const InputFrame& f) {
    std::ostringstream s;
    const char* sep = "";
    // Touches are written in the frame's own order, not sorted by id, so the expected strings
    // check that order too.
    for (const Touch& t : f.touches) {
        s << sep << 't' << t.fingerId << ' ' << PhaseName(t.phase) << ' ' << t.position.x << ','
          << t.position.y;
        sep = "; ";
    }
    // Only presses and releases of the pointer are written. Its position, `pointer`, is left out
    // and has a test of its own below.
    for (const PointerEvent& e : f.pointerEvents) {
        s << sep << (e.down ? "down " : "up ") << e.position.x << ',' << e.position.y;
        sep = "; ";
    }
    return s.str();
}

using Events = std::function<void(InputMapper&)>;
struct Step {
    Events events;
    std::string seen;  // Describe() of the frame that follows the events
};
// The steps share one mapper, so each frame depends on the steps before it.
struct MapperCase {
    const char* what;
    std::vector<Step> steps;
};

// The window is 540 x 960: half the screen's size, so window (270, 480) is screen (540, 960).
InputMapper HalfSizeMapper() {
    InputMapper m;
    m.SetLetterbox(Letterbox::Fit(540, 960, 1080, 1920));
    return m;
}
// A frame without input still needs a callable, because calling an empty std::function throws.
const Events kNothing = [](InputMapper&) {};

class MapperFrames : public ::testing::TestWithParam<MapperCase> {};

TEST_P(MapperFrames, ReportOnePhasePerFingerPerFrame) {
    InputMapper m = HalfSizeMapper();
    int frame = 0;
    for (const Step& step : GetParam().steps) {
        step.events(m);
        EXPECT_EQ(Describe(m.TakeFrame()), step.seen) << "frame " << frame;
        ++frame;
    }
}

// Window y runs down and screen y runs up, so a window point (x, y) is expected as (2x, (960 - y)
// * 2): (270, 380) becomes (540, 1160).
INSTANTIATE_TEST_SUITE_P(
    Fingers, MapperFrames,
    ::testing::Values(MapperCase{"a swipe: press, hold, moves, release",
                                 {{[](InputMapper& m) {
                                       m.MouseDown({270, 480});
                                   },
                                   "t0 Began 540,960; down 540,960"},
                                  {kNothing, "t0 Stationary 540,960"},
                                  {[](InputMapper& m) {
                                       // Two moves in one frame make one Moved at the last place:
                                       // (960 - 280) * 2 = 1360.
                                       m.MouseMove({270, 380});
                                       m.MouseMove({270, 280});
                                   },
                                   "t0 Moved 540,1360"},
                                  {kNothing, "t0 Stationary 540,1360"},
                                  {[](InputMapper& m) {
                                       m.MouseUp({270, 280});
                                   },
                                   "t0 Ended 540,1360; up 540,1360"},
                                  {kNothing, ""}}},
                      MapperCase{"a click within one frame takes two",
                                 {{[](InputMapper& m) {
                                       // A finger has one phase per frame, so the release waits
                                       // for the next frame. Reporting both at once would lose the
                                       // press or the release.
                                       m.MouseDown({100, 900});
                                       m.MouseUp({100, 900});
                                   },
                                   "t0 Began 200,120; down 200,120"},
                                  {kNothing, "t0 Ended 200,120; up 200,120"},
                                  {kNothing, ""}}},
                      MapperCase{"moves between the press and the next frame are a move",
                                 {{[](InputMapper& m) {
                                       // The press is reported where it happened and the move
                                       // waits a frame, so a drag starts from its true first
                                       // point.
                                       m.MouseDown({270, 480});
                                       m.MouseMove({280, 470});
                                   },
                                   "t0 Began 540,960; down 540,960"},
                                  {kNothing, "t0 Moved 560,980"},
                                  {[](InputMapper& m) {
                                       // A move and a release need no second frame: the finger
                                       // ends at the release point, (600, 1020), and the move is
                                       // not reported by itself.
                                       m.MouseMove({290, 460});
                                       m.MouseUp({300, 450});
                                   },
                                   "t0 Ended 600,1020; up 600,1020"}}},
                      MapperCase{"hovering without the button reports no finger",
                                 {{[](InputMapper& m) {
                                       m.MouseMove({10, 10});
                                   },
                                   ""},
                                  {[](InputMapper& m) {
                                       // A release without a press makes neither a touch nor an
                                       // "up".
                                       m.MouseUp({10, 10});
                                   },
                                   ""}}},
                      MapperCase{"mouse events made from a touch screen are the pointer alone",
                                 {{[](InputMapper& m) {
                                       // The flag marks a mouse event made from a touch. It gives
                                       // pointer events but no touch, as the finger events report
                                       // the touch and it would otherwise count twice.
                                       m.MouseDown({270, 480}, true);
                                   },
                                   "down 540,960"},
                                  {[](InputMapper& m) {
                                       // The frame reads as empty because a move is no press or
                                       // release, yet the "up" that follows is at the new place.
                                       m.MouseMove({270, 470}, true);
                                   },
                                   ""},
                                  {[](InputMapper& m) {
                                       m.MouseUp({270, 470}, true);
                                   },
                                   "up 540,980"}}},
                      MapperCase{"real fingers are touches with the smallest free id",
                                 {{[](InputMapper& m) {
                                       m.FingerDown(77, {270, 480});
                                   },
                                   "t0 Began 540,960"},
                                  {[](InputMapper& m) {
                                       // The window's own ids, 77 and 78, become 0 and 1. Both
                                       // fingers report in the same frame, each with its own
                                       // phase.
                                       m.FingerDown(78, {100, 100});
                                       m.FingerMove(77, {270, 470});
                                   },
                                   "t0 Moved 540,980; t1 Began 200,1720"},
                                  {[](InputMapper& m) {
                                       m.FingerUp(77, {270, 470});
                                   },
                                   "t0 Ended 540,980; t1 Stationary 200,1720"},
                                  {[](InputMapper& m) {
                                       // Id 0 is free again, since the frame before reported its
                                       // end, so finger 79 takes it. It is still listed after
                                       // finger 1, which has been down longer.
                                       m.FingerDown(79, {0, 960});
                                   },
                                   "t1 Stationary 200,1720; t0 Began 0,0"},
                                  {[](InputMapper& m) {
                                       m.FingerUp(78, {100, 100});
                                       m.FingerUp(79, {0, 960});
                                   },
                                   "t1 Ended 200,1720; t0 Ended 0,0"},
                                  {kNothing, ""}}},
                      MapperCase{
                          "losing the focus lets the finger go",
                          {{[](InputMapper& m) {
                                m.MouseDown({270, 480});
                            },
                            "t0 Began 540,960; down 540,960"},
                           {[](InputMapper& m) { m.ReleaseAll(); }, "t0 Ended 540,960; up 540,960"},
                           {[](InputMapper& m) { m.ReleaseAll(); }, ""}}}),
    [](const auto& testInfo) {
        // GoogleTest allows only letters, digits and underscores in these names, so every other
        // character becomes an underscore: "a swipe: press" gives "a_swipe__press". Two cases must
        // not end up with the same name.
        std::string n = testInfo.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(InputMapper, ThePointerFollowsTheMouseAndStaysWithAQueuedPress) {
    InputMapper m = HalfSizeMapper();
    EXPECT_FALSE(m.TakeFrame().pointer.has_value());  // no mouse seen yet: the pointer is unmoved
    m.MouseMove({135, 240});
    EXPECT_EQ(m.TakeFrame().pointer, (Vector2{270, 1440}));
    m.MouseDown({270, 480});
    // This move is queued behind the press, so the pointer stays at the press for one frame and
    // reaches (540, 1160) in the next. Otherwise the press would be seen at a place the mouse had
    // not yet reached.
    m.MouseMove({270, 380});
    EXPECT_EQ(m.TakeFrame().pointer, (Vector2{540, 960}));  // where the press was reported
    EXPECT_EQ(m.TakeFrame().pointer, (Vector2{540, 1160}));
}

TEST(InputMapper, KeysArePressedOnceHeldUntilReleasedAndDriveTheAxes) {
    InputMapper m = HalfSizeMapper();
    m.KeyDown(Key::Space);
    m.KeyDown(Key::Space, true);  // auto-repeat
    InputFrame f = m.TakeFrame();
    EXPECT_EQ(f.keysPressed, (std::vector<Key>{Key::Space}));
    EXPECT_TRUE(f.keysHeld[std::size_t(Key::Space)]);
    // Even without the repeat flag, a key that is already down is not pressed again; only KeyUp
    // makes a new press possible.
    m.KeyDown(Key::Space);  // still held: not a new press
    f = m.TakeFrame();
    EXPECT_TRUE(f.keysPressed.empty());
    m.KeyUp(Key::Space);
    EXPECT_FALSE(m.TakeFrame().keysHeld[std::size_t(Key::Space)]);

    // Opposite keys cancel, and two keys for the same direction count once: with Down, W and Up
    // held the axis is 0, where adding up the keys would give 1.
    struct {
        std::vector<Key> held;
        float horizontal, vertical;
    } axes[] = {
        {{}, 0, 0},
        {{Key::Right}, 1, 0},
        {{Key::A}, -1, 0},
        {{Key::Up, Key::D}, 1, 1},
        {{Key::S}, 0, -1},
        {{Key::Left, Key::Right}, 0, 0},
        {{Key::Down, Key::W, Key::Up}, 0, 0},
    };
    for (auto& c : axes) {
        for (Key k : c.held) m.KeyDown(k);
        f = m.TakeFrame();
        // The axes are optionals, and an empty one does not equal 0, so the first row also checks
        // that the keyboard axes are set when no key is held.
        EXPECT_EQ(f.axes[std::size_t(Axis::Horizontal)], c.horizontal);
        EXPECT_EQ(f.axes[std::size_t(Axis::Vertical)], c.vertical);
        EXPECT_FALSE(
            f.axes[std::size_t(Axis::MouseX)].has_value());  // the engine's, from the pointer
        EXPECT_FALSE(f.axes[std::size_t(Axis::MouseY)].has_value());
        // The rows share the mapper, so keys left down would carry over into the next row.
        for (Key k : c.held) m.KeyUp(k);
    }
}

TEST(InputMapper, LosingTheFocusLetsHeldKeysGo) {
    InputMapper m = HalfSizeMapper();
    m.KeyDown(Key::W);
    // This frame takes in the press, so what follows tests a key that is held and not one just
    // pressed.
    m.TakeFrame();
    m.ReleaseAll();
    InputFrame f = m.TakeFrame();
    EXPECT_FALSE(f.keysHeld[std::size_t(Key::W)]);
    // No KeyUp was sent: ReleaseAll alone has to bring the axis back to 0.
    EXPECT_EQ(f.axes[std::size_t(Axis::Vertical)], 0);
}

}  // namespace
}  // namespace fg
