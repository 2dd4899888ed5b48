// The engine: owns the world the game sees, its objects, timed calls, step sequences, input,
// user interface, physics and navigation, and runs the frame (engine/core/frame.cpp). Hosts
// (headless, window, tests) create one per launch and feed it frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/hand_over.h"
#include "engine/core/object_store.h"
#include "engine/core/routines.h"
#include "engine/core/scene_library.h"
#include "engine/core/timed_calls.h"
#include "engine/core/trace.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics_scene.h"
#include "engine/ui/ui_system.h"
#include "platform/world.h"

namespace fg {

class LogSink;

// The services a host supplies; they must outlive the engine.
struct EngineServices {
    Prefs& prefs;
    Log& log;
    App& app;
    const Tracer& tracer;
    float mouseSensitivity = 0.1f;
    // The most game time one frame advances, in seconds (positive): a frame longer than this,
    // by its real length or the time scale, runs this much, so its physics steps stay bounded.
    double maxFrameTime = 1.0 / 3;
    HandOverQueue* handOver = nullptr;  // drained at step 5 of every frame
    const Sdks* sdks = nullptr;         // the device's SDKs; null: none
    NavMeshCache* navCache = nullptr;   // meshes built once; null: every scene load builds its own
    Audio* audio = nullptr;             // the speaker; null: sounds play nowhere
};

class Engine {
public:
    Engine(const TypeRegistry& types, const SceneLibrary& scenes, EngineServices services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Of(const World& world) { return *world.mEngine; }

    // Destroys the previous launch's objects with their timed calls and step sequences, then
    // resets every type's process-wide fields, runs `configure` (the host's settings for them),
    // and loads the scene at once (its Awakes run now, its Starts in the first frame).
    void Launch(int buildIndex, const std::function<void()>& configure = {});
    // Runs one frame of `unscaledDelta` seconds of real time with the host's input. Game time
    // advances by that times the time scale, at most the maximum frame time; a length that is
    // negative or not a number counts as 0.
    void Frame(double unscaledDelta, const InputFrame& input);
    // The app goes to the background (true) or comes back (false).
    void Pause(bool paused) { mObjects.Broadcast(paused); }
    // Called at step 6 of every frame; the window host draws there.
    void SetDrawHook(std::function<void()> draw) { mDraw = std::move(draw); }

    World& world() { return mWorld; }
    const SceneLibrary& scenes() const { return mScenes; }
    const TypeRegistry& types() const { return mTypes; }
    ObjectStore& objects() { return mObjects; }
    TimedCalls& calls() { return mCalls; }
    Routines& routines() { return mRoutines; }
    InputSystem& input() { return mInput; }
    UiSystem& ui() { return mUi; }
    PhysicsScene& physics() { return *mPhysics; }
    NavSystem& nav() { return *mNav; }
    std::uint64_t frameCount() const { return mFrame; }
    const Tracer& tracer() const { return mServices.tracer; }

    // World's scene requests land here.
    void RequestLoad(int buildIndex);
    void RequestLoad(std::string_view name);

private:
    void RunPhysicsSteps();
    void DeliverContacts();
    void EndOfFrame();
    void LoadNow(int buildIndex);
    void SetNow(double now);
    static void DestroyHook(void* engine, GameObject& object);

    const TypeRegistry& mTypes;
    const SceneLibrary& mScenes;
    EngineServices mServices;
    World mWorld;
    ObjectStore mObjects{mWorld};
    TimedCalls mCalls;
    Routines mRoutines;
    InputSystem mInput;
    UiSystem mUi;
    std::unique_ptr<PhysicsScene> mPhysics;
    std::unique_ptr<NavSystem> mNav;
    std::function<void()> mDraw;
    LogSink* mLogSink = nullptr;  // stamps log lines with game time, when the log is ours
    int mPendingLoad = -1;
    std::uint64_t mFrame = 0;
};

}  // namespace fg
