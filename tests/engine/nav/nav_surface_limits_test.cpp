// A NavMeshSurface the mesh build cannot take is refused when the scenes are read, with one
// message naming the file, the object, the component and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/scene_library.h"
#include "tests/engine/nav/nav_fixture.h"
#include "tests/support/command.h"

namespace fg::test {
namespace {

// The surface text is a whole JSON object set into the scene. The message is compared in full, so
// rewording an error or changing a limit in the loader means changing the table too.
struct SurfaceCase {
    const char* name;
    std::string surface;  // the surface object
    std::string message;
};

// The plain TEST below may share this name: the table's cases run as Nav/SurfaceLimits, a suite of
// their own.
class SurfaceLimits : public testing::TestWithParam<SurfaceCase> {};

TEST_P(SurfaceLimits, AreCheckedWhenTheSceneIsRead) {
    try {
        // Building the game reads the scene, so the SceneError has to come out of this
        // constructor; no frame is run.
        NavGame game(NavScene(AgentObject("Runner", {0, 0, 0}), GetParam().surface));
        FAIL() << "accepted";
    } catch (const SceneError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// Cells are size / cellSize: 1e30 / 0.2 gives 5e30, and 30 / 0.01 gives 3000, over 2048 although
// 0.01 is itself an allowed cellSize. The widest agent is 127 cells * 0.2 m = 25.4 m. In the
// prefab case both positions are under the limit alone, but parent and child add up to 6e4 + 6e4 =
// 120000 m.
INSTANTIATE_TEST_SUITE_P(
    Nav, SurfaceLimits,
    testing::Values(
        SurfaceCase{
            "HugeSize", SurfaceObject(R"(, "size": [1e30, 20])"),
            "nav.json: object 'Ground': component 'NavMeshSurface': field 'size': [1e+30, 20] is a "
            "grid of [5e+30, 100] cells of cellSize 0.2 m; each side must be 1 to 2048 cells"},
        SurfaceCase{
            "TinySize", SurfaceObject(R"(, "size": [20, 1e-30])"),
            "nav.json: object 'Ground': component 'NavMeshSurface': field 'size': [20, 1e-30] is a "
            "grid of [100, 5e-30] cells of cellSize 0.2 m; each side must be 1 to 2048 cells"},
        SurfaceCase{
            "FineCellsOverALargeField", SurfaceObject(R"(, "size": [30, 30], "cellSize": 0.01)"),
            "nav.json: object 'Ground': component 'NavMeshSurface': field 'size': [30, 30] is a "
            "grid of [3000, 3000] cells of cellSize 0.01 m; each side must be 1 to 2048 cells"},
        SurfaceCase{
            "TinyCell", SurfaceObject(R"(, "cellSize": 1e-30)"),
            "nav.json: object 'Ground': component 'NavMeshSurface': field 'cellSize': must be from "
            "0.01 to 10 m, got 1e-30"},
        SurfaceCase{"WideAgent", SurfaceObject(R"(, "agentRadius": 30)"),
                    "nav.json: object 'Ground': component 'NavMeshSurface': field 'agentRadius': "
                    "must be from "
                    "0 to 127 cells of cellSize 0.2 m (25.4 m), got 30"},
        SurfaceCase{"TallAgent", SurfaceObject(R"(, "agentHeight": 1e30)"),
                    "nav.json: object 'Ground': component 'NavMeshSurface': field 'agentHeight': "
                    "must be from "
                    "0.3 to 25 m, got 1e+30"},
        SurfaceCase{
            "InAPrefabFarAway",
            R"({"name": "Pitch", "position": [0, 0, 6e4], "children": [{"name": "Ground", )"
            R"("position": [0, 0, 6e4], "components": [{"type": "NavMeshSurface"}]}]})",
            "nav.json: object 'Pitch/Ground': component 'NavMeshSurface': the object's world "
            "position (0, 0, 120000) is more than 100000 m from the origin"}),
    CaseName<SurfaceCase>);

TEST(SurfaceLimits, SimRefusesTheSceneWithExitCodeTwo) {
    TempDir dir;
    dir.Write("build.json", R"({"scenes": ["pitch.json"]})");
    // The scene is listed as pitch.json in build.json, and that name has to open the message
    // below.
    dir.Write("pitch.json", NavScene("", SurfaceObject(R"(, "size": [1e30, 1e30])")));
    CommandResult r = RunFlickgoal("sim --seconds 1 --scenes " + dir.path().string());
    EXPECT_EQ(r.exitCode, 2);
    // Only the text up to the field is fixed here; the table above covers the rest of the wording.
    EXPECT_TRUE(
        r.err.starts_with("flickgoal sim: pitch.json: object 'Ground': component "
                          "'NavMeshSurface': field 'size': "))
        << r.err;
    // Together with the prefix check this leaves room for one line on stderr and nothing before or
    // after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
}  // namespace fg::test
