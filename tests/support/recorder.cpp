#include "tests/support/recorder.h"

#include "app/game_types.h"

namespace fg::test {

const Operation<Recorder> Recorder::kPing{"Ping", &Recorder::Ping};
const Operation<Recorder> Recorder::kPong{"Pong", &Recorder::Pong};

const TypeInfo& Recorder::Type() {
    static const TypeInfo type =
        TypeBuilder<Recorder>("Recorder", "A recording fake for tests.")
            .Field("label", &Recorder::label, "prefix of its journal lines")
            .Field("recordSteps", &Recorder::recordSteps, "record FixedUpdate and Update")
            .Field("recordObjects", &Recorder::recordObjects,
                   "in OnDestroy, record the names of the world's objects")
            .Operation(kPing)
            .Operation(kPong)
            .Build();
    return type;
}

void Recorder::OnDestroy() {
    Note("OnDestroy");
    if (!recordObjects) return;
    std::string seen = "sees";
    for (const GameObject* o : world().objects()) seen += " " + o->name();
    Note(seen);
}

std::vector<std::string>& Recorder::journal() {
    static std::vector<std::string> lines;
    return lines;
}

const TypeRegistry& TestTypes() {
    static const TypeRegistry types = [] {
        TypeRegistry t;
        for (const TypeInfo* type : AllTypes().all()) t.Add(*type);
        t.Add(Recorder::Type());
        return t;
    }();
    return types;
}

std::vector<std::string> JournalWith(const std::string& part) {
    std::vector<std::string> out;
    for (auto& l : Recorder::journal())
        if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
}

}  // namespace fg::test
