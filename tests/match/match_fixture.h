// A small match: a ball with Player on a plane, the shipped match screen, a follow camera, goal
// and border triggers, optional defenders. Frames are one physics step each.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "match/InGameUi.h"
#include "match/Player.h"
#include "match/PlayerFollow.h"
#include "platform/physics.h"
#include "tests/support/headless.h"

namespace fg::test {

inline std::string ShippedFile(const std::string& relative) {
    std::ifstream in(std::string(FG_SOURCE_DIR) + "/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `extra` is appended to the object list (a leading comma is added).
inline std::string MatchScene(const std::string& extra = "", const std::string& playerFields = "") {
    return R"({"objects": [
        {"name": "Ground", "components": [{"type": "PlaneCollider"}]},
        {"name": "Ball", "position": [0, 0.25, 0], "components": [
            {"type": "Rigidbody", "mass": 60, "useGravity": false},
            {"type": "SphereCollider", "radius": 0.25},
            {"type": "Player")" +
           playerFields + R"(}]},
        {"name": "Goal", "tag": "Goal", "position": [0, 1, 40],
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [7, 2, 1]}]},
        {"name": "Side", "tag": "Borders", "position": [40, 1, 0],
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 80]}]},
        {"name": "Leg", "tag": "RightLeg", "position": [0, 0.25, -1],
         "components": [{"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]},
        {"name": "Camera", "position": [0, 3, -6],
         "components": [{"type": "PlayerFollow", "PlayerTransform": "Ball"}]},
        {"prefab": "match_screen"})" +
           (extra.empty() ? "" : ", " + extra) + "]}";
}

inline GameSetup MatchSetup(const std::string& scene, int levels = 1) {
    GameSetup s;
    s.scenes.push_back({"loading.json", R"({"objects": []})"});
    for (int i = 1; i <= levels; ++i)
        s.scenes.push_back({"level" + std::to_string(i) + ".json", scene});
    s.files["prefabs/match_screen.json"] = ShippedFile("scenes/prefabs/match_screen.json");
    s.launchScene = 1;
    s.trace = "forces,calls";
    return s;
}

class Match : public HeadlessGame {
public:
    explicit Match(const std::string& scene = MatchScene(), int levels = 1)
        : HeadlessGame(MatchSetup(scene, levels)) {
        Frame();  // Start
    }
    Player& player() { return Get<Player>("Ball"); }
    InGameUi& ui() { return *world().FindObjectOfType<InGameUi>(); }
    // Trace lines of forces on the ball of this mode ("Impulse", "VelocityChange").
    std::vector<std::string> Forces(const std::string& mode) const {
        std::vector<std::string> out;
        for (auto& t : traces())
            if (t.starts_with("force Ball " + mode)) out.push_back(t);
        return out;
    }
    // A finger swipe: press, one move, release, each a frame (step) apart, then `hold` extra
    // held frames before the release.
    void Swipe(Vector2 from, Vector2 to, int hold = 0) {
        Frame(FingerDown(from));
        Frame(FingerMove(to));
        for (int i = 0; i < hold; ++i) Frame(FingerHeld(to));
        Frame(FingerUp(to));
    }
    void EnterTrigger(const std::string& name) {
        player().OnTriggerEnter(*Get(name).GetComponent<Collider>());
    }
};

}  // namespace fg::test
