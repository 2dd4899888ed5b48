// The headless engine fixture: a small set of scene files (inline JSON) in a temporary folder,
// a session on them, and helpers to step frames with input and look at the result.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "platform/world.h"

namespace fg::test {

// A temporary folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return mPath; }
    // Writes `text` to a file under the folder, creating sub-folders.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path mPath;
};

struct GameSetup {
    // Scene files in build order: {"level.json", "{...}"}; extra files (prefabs) in `files`.
    std::vector<std::pair<std::string, std::string>> scenes;
    std::map<std::string, std::string> files;
    const TypeRegistry* types = nullptr;  // null: every engine and game type
    int launchScene = 0;
    std::string trace;                                 // "forces,calls"
    std::shared_ptr<NavMeshCache> navCache = nullptr;  // null: each scene load builds its mesh
};

class HeadlessGame {
public:
    // `settings`: the deployment settings of the session.
    explicit HeadlessGame(GameSetup setup, Settings settings = {});
    // One scene, launched at once.
    explicit HeadlessGame(const std::string& sceneJson, const TypeRegistry* types = nullptr);

    static constexpr double kDt = 0.02;  // one physics step per frame

    void Frame(const InputFrame& input = {}, double dt = kDt) {
        mSession->engine().Frame(dt, input);
    }
    void Frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) Frame({}, dt);
    }

    Session& session() { return *mSession; }
    World& world() { return mSession->world(); }
    Engine& engine() { return mSession->engine(); }
    // Any live object of that name, shown or not; fails the test when there is none.
    GameObject& Get(const std::string& name);
    template <class T>
    T& Get(const std::string& name) {
        T* c = Get(name).GetComponent<T>();
        EXPECT_NE(c, nullptr) << name << " lacks the component";
        return *c;
    }
    bool Exists(const std::string& name);
    // Log texts in order (no times); trace lines when tracing.
    std::vector<std::string> LogTexts() const;
    const std::vector<std::string>& traces() const { return mTraces; }

private:
    TempDir mDir;
    std::vector<std::string> mTraces;  // before the session: its teardown may still trace
    std::unique_ptr<Session> mSession;
};

// Input helpers: a finger (touch 0 and pointer button 0) at a screen point.
InputFrame FingerDown(Vector2 p);
InputFrame FingerMove(Vector2 p);
InputFrame FingerUp(Vector2 p);
InputFrame FingerHeld(Vector2 p);
InputFrame MouseDown(Vector2 p);
InputFrame MouseUp(Vector2 p);
InputFrame KeyPress(Key key);

// Every shipped level (build index 1 on) as a one-scene setup with all the shipped prefabs,
// by its file name, in build order.
std::vector<std::pair<std::string, GameSetup>> ShippedLevels();

}  // namespace fg::test
