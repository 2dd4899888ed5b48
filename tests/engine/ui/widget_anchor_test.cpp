// Widgets anchored to the screen's real edges: on a taller screen they are hit where they are
// drawn, at the same distance from the top or bottom edge; centred ones stay where the
// 1080 x 1920 screen puts them, so a press in its coordinates means the same spot; a backdrop as
// tall as the screen covers the whole window.
#include <gtest/gtest.h>

#include "engine/ui/ui_system.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

const char* kScene = R"({"objects": [
  {"name": "Backdrop", "components": [{"type": "Panel", "rect": [0, 0, 1080, 1920]}]},
  {"name": "Top", "components": [{"type": "Button", "rect": [40, 1790, 1000, 90],
                                  "anchor": "top"}]},
  {"name": "Middle", "components": [{"type": "Button", "rect": [340, 900, 400, 120]}]},
  {"name": "Bottom", "components": [{"type": "Button", "rect": [40, 20, 1000, 90],
                                     "anchor": "bottom"}]}
]})";

struct HitCase {
    const char* what;
    ScreenEdges edges;
    Vector2 point;      // screen pixels of the 1080 x 1920 screen, beyond it on the edges
    const char* named;  // the button hit, or "" for none
};

TEST(WidgetAnchor, AnchoredWidgetsAreHitWhereTheEdgesPutThem) {
    HeadlessGame game(kScene);
    game.Frame();
    const HitCase cases[] = {
        {"no edges: the top button at its rectangle", {}, {540, 1835}, "Top"},
        {"300 above: the top button moved up with the edge", {300, 300}, {540, 2135}, "Top"},
        {"300 above: the backdrop where it was", {300, 300}, {540, 1835}, "Backdrop"},
        {"300 above: the backdrop reaches the top", {300, 300}, {540, 2215}, "Backdrop"},
        {"past the filled edge: nothing", {300, 300}, {540, 2225}, ""},
        {"300 below: the bottom button moved down", {300, 300}, {540, -235}, "Bottom"},
        {"300 below: the backdrop where it was", {300, 300}, {540, 65}, "Backdrop"},
        {"centred: the same spot on every screen", {300, 300}, {540, 960}, "Middle"},
        {"no edge below: the bottom button stays", {120, 0}, {540, 65}, "Bottom"},
    };
    UiSystem& ui = game.engine().ui();
    for (const HitCase& c : cases) {
        ui.SetScreenEdges(c.edges);
        Widget* hit = ui.WidgetAt(c.point);
        EXPECT_EQ(hit ? hit->gameObject().name() : "", c.named) << c.what;
    }
}

}  // namespace
}  // namespace fg::test
