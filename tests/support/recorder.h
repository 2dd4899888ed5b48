// A recording fake: a component that writes every call moment it receives into a journal, in
// order, as "label:Moment". Tests read the journal to check what the engine called and when.
#pragma once

#include <string>
#include <vector>

#include "engine/core/type_registry.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace fg::test {

class Recorder : public Component {
public:
    static const TypeInfo& Type();
    // The journal of the running test; cleared by each Journal() fixture.
    static std::vector<std::string>& journal();

    std::string label = "rec";
    bool recordSteps = true;     // FixedUpdate and Update lines
    bool recordObjects = false;  // in OnDestroy, a line "sees NAME NAME ..." of world().objects()

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        if (recordSteps) Note("FixedUpdate");
    }
    void Update() override {
        if (recordSteps) Note("Update");
    }
    void OnCollisionEnter(const Collision& c) override { Note("Collision " + c.gameObject.name()); }
    void OnTriggerEnter(Collider& other) override { Note("Trigger " + other.gameObject().name()); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnDestroy() override;

    void Ping() { Note("ping"); }
    void Pong() { Note("pong"); }
    void Schedule(const OperationBase& op, float delay) { Invoke(op, delay); }
    void Run(Routine r) { StartRoutine(std::move(r)); }
    void Note(const std::string& what) { journal().push_back(label + ":" + what); }

    static const Operation<Recorder> kPing;
    static const Operation<Recorder> kPong;
};

// Every engine and game type, and Recorder.
const TypeRegistry& TestTypes();

// Lines of the journal that contain `part`, in order.
std::vector<std::string> JournalWith(const std::string& part);

}  // namespace fg::test
