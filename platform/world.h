// The engine services a component reaches through Component::world(): time, scenes, finding
// and destroying objects, input, physics, user interface, preferences, the log and app facts.
// Everything here is main-thread only unless its own header says otherwise.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/sdks.h"

namespace fg {

class App;
class Input;
class Log;
class PhysicsScene;
class Prefs;
class Ui;
class Engine;

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
};

// Game time. Everything the game times uses it; it stands still while timeScale is 0.
struct GameClock {
    double time = 0;       // seconds since launch, scaled
    double fixedTime = 0;  // game time of the last physics step
    float deltaTime = 0;   // scaled length of this frame
    float timeScale = 1;
    bool inFixedStep = false;  // inside the fixed updates of a physics step
    static constexpr float kFixedDeltaTime = 0.02f;
};

// Game times closer than this count as equal: they are sums of frame times, which round.
constexpr double kTimeSlack = 1e-6;

class World {
public:
    // Seconds of game time; inside a physics step, that step's time.
    float time() const { return float(mClock.inFixedStep ? mClock.fixedTime : mClock.time); }
    // The scaled frame time; inside a physics step, the step length.
    float deltaTime() const {
        return mClock.inFixedStep ? GameClock::kFixedDeltaTime : mClock.deltaTime;
    }
    float fixedDeltaTime() const { return GameClock::kFixedDeltaTime; }
    float timeScale() const { return mClock.timeScale; }
    // Scales game time from the next frame on; 0 pauses it, negative values count as 0. A
    // scale that is not a finite number is refused with a warning: the scale stays as it was.
    // However large the scale, a frame advances game time by at most the maximum frame time.
    void SetTimeScale(float scale);
    const GameClock& clock() const { return mClock; }

    Input& input() const { return *mInput; }
    PhysicsScene& physics() const { return *mPhysics; }
    Ui& ui() const { return *mUi; }
    Prefs& prefs() const { return *mPrefs; }
    Log& log() const { return *mLog; }
    App& app() const { return *mApp; }
    // The device's speaker (platform/audio.h); one that plays nothing when the host has none.
    Audio& audio() const { return *mAudio; }
    // The third-party SDKs of the device (ad networks, Android bridge, popups); each may be null.
    const Sdks& sdks() const { return *mSdks; }

    const SceneInfo& activeScene() const { return mActiveScene; }
    // The loading scene and the levels; the pages that follow them in the build order (screens
    // reached by name, such as the ad test page) are not counted.
    int sceneCount() const;
    // Requests a scene load; it takes effect at the end of this frame and destroys every object
    // of the current scene that was not marked to survive. The last request of a frame wins.
    // An index or name that is not in the build order is logged as an error and ignored.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);

    // Every live object, in creation order.
    const std::vector<GameObject*>& objects() const;
    // The first object active in the hierarchy with this name, or null.
    GameObject* Find(std::string_view name) const;
    // The first, or every, component of type T on objects active in the hierarchy, in creation
    // order of their objects.
    template <class T>
    T* FindObjectOfType() const {
        for (GameObject* o : objects())
            if (o->activeInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (GameObject* o : objects())
            if (o->activeInHierarchy())
                for (auto& c : o->components())
                    if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }

    // A new empty object at the root (or under `parent`) of the current scene.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Destroys the object and its children: with no delay at the end of this frame, otherwise
    // once `delaySeconds` of game time have passed (processed with the timed calls). Destroying
    // twice is harmless.
    void Destroy(GameObject& object, float delaySeconds = 0);
    // The object (a root object) survives scene loads until the app ends.
    void DontDestroyOnLoad(GameObject& object);

private:
    friend class Engine;
    friend class ObjectStore;
    GameClock mClock;
    SceneInfo mActiveScene;
    Engine* mEngine = nullptr;
    Input* mInput = nullptr;
    PhysicsScene* mPhysics = nullptr;
    Ui* mUi = nullptr;
    Prefs* mPrefs = nullptr;
    Log* mLog = nullptr;
    App* mApp = nullptr;
    const Sdks* mSdks = &Sdks::None();
    Audio* mAudio = &Audio::None();
};

}  // namespace fg
