#include "engine/core/engine.h"

#include <cmath>
#include <string>

#include "engine/host/log_sink.h"
#include "platform/log.h"

namespace fg {

Engine::Engine(const TypeRegistry& types, const SceneLibrary& scenes, EngineServices services)
    : mTypes(types),
      mScenes(scenes),
      mServices(services),
      mCalls(services.tracer, &Engine::DestroyHook, this),
      mRoutines(services.log),
      mInput(services.mouseSensitivity),
      mPhysics(std::make_unique<PhysicsScene>(services.tracer, services.log)),
      mNav(std::make_unique<NavSystem>(services.tracer, services.log, services.navCache)) {
    mLogSink = dynamic_cast<LogSink*>(&services.log);
    mWorld.mEngine = this;
    mWorld.mInput = &mInput;
    mWorld.mPhysics = mPhysics.get();
    mWorld.mUi = &mUi;
    mWorld.mPrefs = &services.prefs;
    mWorld.mLog = &services.log;
    mWorld.mApp = &services.app;
    if (services.sdks) mWorld.mSdks = services.sdks;
    if (services.audio) mWorld.mAudio = services.audio;
}

Engine::~Engine() {
    // Objects go first: their components still reach physics and the UI while they end.
    mObjects.DestroyAll();
    mCalls.Clear();
    mRoutines.Clear();
}

void Engine::DestroyHook(void* engine, GameObject& object) {
    static_cast<Engine*>(engine)->mObjects.MarkForDestroy(object);
}

void Engine::SetNow(double now) {
    mCalls.SetNow(now);
    if (mLogSink) mLogSink->SetTime(now);
    if (mServices.handOver) mServices.handOver->SetTime(now);
}

// The previous launch's objects end before the reset: their destructors and OnDestroy may still
// read or clear process-wide fields, and must meet their own launch's values, never the new ones.
void Engine::Launch(int buildIndex, const std::function<void()>& configure) {
    mObjects.DestroyAll();
    mCalls.Clear();
    mRoutines.Clear();
    mPendingLoad = -1;
    mTypes.ResetStatics();
    if (configure) configure();
    LoadNow(buildIndex);
}

void Engine::RequestLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= mScenes.count()) {
        mServices.log.Error("no scene with build index " + std::to_string(buildIndex) +
                            " (the build order has " + std::to_string(mScenes.count()) + ")");
        return;
    }
    mPendingLoad = buildIndex;
}

void Engine::RequestLoad(std::string_view name) {
    int index = mScenes.IndexOf(name);
    if (index < 0) {
        mServices.log.Error("no scene named '" + std::string(name) + "' in the build order");
        return;
    }
    mPendingLoad = index;
}

void Engine::LoadNow(int buildIndex) {
    mObjects.DestroyAllButSurvivors();
    mNav->BeginSceneChange();
    mWorld.mActiveScene = {buildIndex, mScenes.name(buildIndex)};
    mServices.tracer.Line(TraceKind::Scenes, "scene load " + std::to_string(buildIndex) + " " +
                                                 mScenes.name(buildIndex));
    mScenes.Instantiate(buildIndex, mObjects);
    // After every object of the scene is created and woken, so that its colliders are known.
    mNav->BuildForScene(mObjects.objects());
}

// --- World's operations that need the engine -----------------------------------------------------

void World::SetTimeScale(float scale) {
    if (!std::isfinite(scale)) {
        mLog->Warning("time scale " + std::to_string(scale) + " refused: not a finite number");
        return;
    }
    mClock.timeScale = scale > 0 ? scale : 0;
}

int World::sceneCount() const {
    return mEngine->scenes().levelOrderCount();
}
void World::LoadScene(int buildIndex) {
    mEngine->RequestLoad(buildIndex);
}
void World::LoadScene(std::string_view name) {
    mEngine->RequestLoad(name);
}
const std::vector<GameObject*>& World::objects() const {
    return mEngine->objects().objects();
}

GameObject* World::Find(std::string_view name) const {
    for (GameObject* o : objects())
        if (o->activeInHierarchy() && o->name() == name) return o;
    return nullptr;
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    GameObject& o = mEngine->objects().Create(std::move(name), parent);
    mEngine->objects().Wake({&o});
    return o;
}

void World::Destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds > 0)
        mEngine->calls().ScheduleDestroy(object, delaySeconds);
    else
        mEngine->objects().MarkForDestroy(object);
}

void World::DontDestroyOnLoad(GameObject& object) {
    mEngine->objects().MarkSurvivor(object);
}

}  // namespace fg
