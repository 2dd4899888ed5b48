/*
 * Checks that a draw list boils down to one number that stays the same for a still frame and
 * differs after any of the small changes listed. A base list with one entry of each kind is signed
 * first; each change is then applied to a copy, which is signed again and compared with the base.
 */
#include "engine/window/frame_signature.h"

#include <gtest/gtest.h>

#include "engine/render/draw_list.h"

namespace fg {
namespace {

// Each list gets a new FrameSignature, since Add works on the object's own state and values are
// comparable only from the same start.
std::uint64_t SignatureOf(const DrawList& list) {
    FrameSignature s;
    s.Add(list);
    return s.value();
}

// A still frame repeats its signature; any change a player could see changes it.
TEST(FrameSignature, OnlyAVisibleChangeChangesIt) {
    DrawList still;
    still.items.push_back({Shape::Sphere, Material::Ball, Mat4::Translation({0, 0.25f, 0}),
                           Color{0.97f, 0.97f, 0.97f, 1}});
    still.figures.emplace_back();
    still.trails.push_back({{0, 0.02f, 0}, {1, 1, 1, 0.5f}});
    still.particles.push_back({{0, 3, 10}, {0, 1, 0}, 0.1f, {1, 0, 0, 1}});
    const std::uint64_t base = SignatureOf(still);
    EXPECT_EQ(SignatureOf(still), base);

    struct Change {
        const char* what;
        void (*apply)(DrawList&);
    };
    const Change changes[] = {
        {"the ball moves", [](DrawList& l) { l.items[0].model.at(0, 3) += 0.001f; }},
        {"a colour", [](DrawList& l) { l.items[0].color.g = 0.5f; }},
        {"the camera turns", [](DrawList& l) { l.camera.forward.x = 0.01f; }},
        {"the ball turns", [](DrawList& l) { l.items[0].model.at(0, 1) = 0.1f; }},
        {"one more item", [](DrawList& l) { l.items.push_back(l.items[0]); }},
        {"a footballer moves", [](DrawList& l) { l.figures[0].bones[kHead].at(1, 3) += 0.001f; }},
        {"his shirt", [](DrawList& l) { l.figures[0].colors[0].r = 0.5f; }},
        {"a trail fades", [](DrawList& l) { l.trails[0].color[3] = 0.4f; }},
        {"a piece of confetti falls", [](DrawList& l) { l.particles[0].position.y -= 0.01f; }},
    };
    for (const Change& c : changes) {
        // A fresh copy for each change keeps the changes from adding up, so a failure points at
        // one field.
        DrawList changed = still;
        c.apply(changed);
        EXPECT_NE(SignatureOf(changed), base) << c.what;
    }
}

}  // namespace
}  // namespace fg
