// The checked form of a scene, as the scene compiler (engine/core/scene_compiler.h) makes it
// and the scene library instantiates it: every object in pre-order with its components, each
// field's value checked and references to objects and components resolved to indices.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/math.h"
#include "platform/registry.h"

namespace fg {

struct ObjectIndex {
    int index;
};
struct ComponentIndex {
    int index;
};
struct ComponentIndexList {
    std::vector<int> indices;
};
struct PlannedAction {
    int object;  // -1: the first component of `type` in the scene
    const TypeInfo* type;
    const OperationBase* op;  // null for an operation with an argument
    std::string text;
    const OperationWithArgumentBase* withArgument = nullptr;
    std::string argument;
};
using PlannedValue =
    std::variant<FieldValue, ObjectIndex, ComponentIndex, ComponentIndexList, PlannedAction>;

struct PlannedField {
    const FieldInfo* field;
    PlannedValue value;
};
struct PlannedComponent {
    const TypeInfo* type;
    std::vector<PlannedField> fields;
    bool enabled = true;
};
struct PlannedObject {
    std::string name, tag = "Untagged";
    bool active = true;
    Vector3 position, scale{1, 1, 1};
    Quaternion rotation;
    int parent = -1;
    int end = 0;       // one past the index of its last descendant (objects are in pre-order)
    int depth = 0;     // 0 at the top of the scene
    int scope = 0;     // index into CompiledScene::scopes
    std::string path;  // for messages: "Defender1/Pelvis"
    std::vector<PlannedComponent> components;
};
// A name scope: the whole scene, or one prefab instance (a contiguous range of objects).
struct Scope {
    int begin, end, parent;
};
struct CompiledScene {
    std::string name;
    std::string file;
    std::vector<PlannedObject> objects;
    std::vector<Scope> scopes;
};

}  // namespace fg
