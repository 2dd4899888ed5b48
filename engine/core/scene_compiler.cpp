#include "engine/core/scene_compiler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <variant>

#include "engine/core/outside_text.h"
#include "engine/core/type_registry.h"
#include "engine/json/json_reader.h"
#include "platform/registry.h"

namespace fg {

using Json = nlohmann::json;

namespace {

std::string Describe(const Json& j) {
    std::string s = j.dump();
    return s.size() > 40 ? std::string(WholeCharacters(s, 37)) + "..." : s;
}

// The text of all prefab copies a scene may expand to: a bound on the work of one scene.
constexpr std::size_t kMaxExpandedBytes = 16 << 20;

Json ParseFile(const SceneFileReader& files, const std::string& path) {
    std::optional<std::string> text;
    try {
        text = files(path);
        if (!text) throw SceneError(path + ": cannot be read");
        return ParseJson(*text, path);
    } catch (const JsonError& e) {
        throw SceneError(e.what());
    }
}

bool Numbers(const Json& j, std::size_t min, std::size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max) return false;
    for (auto& e : j)
        if (!e.is_number()) return false;
    return true;
}

// The texts of `v`, an array; throws naming `at` and the index of an entry that is no text, or
// when there are more than a list-of-texts field takes.
std::vector<std::string> TextList(const Json& v, const std::string& at) {
    if (v.size() > kMaxTextListEntries)
        throw SceneError(at + ": at most " + std::to_string(kMaxTextListEntries) +
                         " entries, got " + std::to_string(v.size()));
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string())
            throw SceneError(at + ": index " + std::to_string(i) + ": expected text, got " +
                             Describe(v[i]));
        texts.push_back(v[i]);
    }
    return texts;
}

// Every number of `v` (a number, or an array of them) as an int or float holds it, and within
// `limits`; throws naming `at` otherwise.
void CheckNumbers(const Json& v, bool whole, const Limits& limits, const std::string& at) {
    const double range =
        whole ? double(std::numeric_limits<int>::max()) : double(std::numeric_limits<float>::max());
    for (const Json& n : v.is_array() ? v : Json::array({v})) {
        double d = n.get<double>();
        if (!(std::abs(d) <= range))
            throw SceneError(at + ": must fit a 32-bit " + (whole ? "integer" : "float") +
                             ", got " + Describe(v));
        if (!limits.Admits(d))
            throw SceneError(at + ": must be " + (v.is_array() ? "in each coordinate " : "") +
                             limits.Text() + ", got " + Describe(v));
    }
}

// An object's keys but its components and children.
Json TopKeys(const Json& object) {
    Json top = Json::object();
    for (auto& [key, value] : object.items())
        if (key != "components" && key != "children") top[key] = value;
    return top;
}

float F(const Json& j, std::size_t i) {
    return j[i].get<float>();
}

// The limits of the object keys position, rotation and scale.
constexpr Limits kPositionLimits = Between(-1e5, 1e5);      // m
constexpr Limits kRotationLimits = Between(-36000, 36000);  // deg
constexpr Limits kScaleLimits = Above(0, 1e4);

}  // namespace

Json ParseSceneFile(const SceneFileReader& files, const std::string& path) {
    return ParseFile(files, path);
}

std::string DescribeSceneValue(const Json& j) {
    return Describe(j);
}

bool IsScenePath(const std::string& path) {
    if (path.size() > kMaxObjectNameLength || !path.ends_with(".json") || path.starts_with("/"))
        return false;
    std::stringstream segments(path);
    for (std::string seg; std::getline(segments, seg, '/');)
        if (seg.empty() || seg == "." || seg == ".." || seg.find('\\') != std::string::npos)
            return false;
    return true;
}

const SceneCompiler::PrefabDoc& SceneCompiler::Prefab(const std::string& name,
                                                      const std::string& where) {
    auto it = mPrefabs.find(name);
    if (it != mPrefabs.end()) return it->second;
    if (name.empty() || name.size() > kMaxObjectNameLength ||
        name.find_first_of("/\\.") != std::string::npos)
        throw SceneError(where + ": prefab name '" + std::string(WholeCharacters(name, 40)) +
                         "' is not a plain name");
    std::string shown = "prefabs/" + name + ".json";
    std::optional<std::string> text;
    try {
        text = mFiles(shown);
        if (!text) throw SceneError(where + ": unknown prefab '" + name + "' (no " + shown + ")");
        Json j = ParseJson(*text, shown);
        if (!j.is_object()) throw SceneError(shown + ": a prefab holds one object");
        return mPrefabs.emplace(name, PrefabDoc{std::move(j), text->size()}).first->second;
    } catch (const JsonError& e) {
        throw SceneError(e.what());
    }
}

void SceneCompiler::Spend(std::size_t units, const std::string& at) {
    mSpent += units;
    if (mSpent > kMaxExpandedBytes)
        throw SceneError(at + ": the scene expands to more than " +
                         std::to_string(kMaxExpandedBytes >> 20) + " MiB of prefab text");
}

std::unique_ptr<CompiledScene> SceneCompiler::Compile(const std::string& name,
                                                      const std::string& file) {
    mScene = std::make_unique<CompiledScene>();
    mScene->name = name;
    mScene->file = file;
    mPending.clear();
    mExpanded.clear();
    mByName.clear();
    mSpent = 0;
    Json doc = ParseFile(mFiles, file);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw SceneError(file + ": a scene file is an object with an \"objects\" list");
    for (auto& [key, value] : doc.items())
        if (key != "objects") throw SceneError(file + ": unknown key '" + key + "'");
    mScene->scopes.push_back({0, 0, -1});
    for (const Json& o : doc["objects"]) Expand(o, -1, 0, file);
    mScene->scopes[0].end = int(mScene->objects.size());
    for (int i = 0; i < int(mScene->objects.size()); ++i)
        mByName[mScene->objects[i].name].push_back(i);
    for (Pending& p : mPending) {
        const Json& components = *p.components;
        if (!components.is_array()) throw SceneError(p.where + ": \"components\" must be a list");
        if (components.size() > std::size_t(kMaxComponentsPerObject))
            throw SceneError(p.where + ": more than " + std::to_string(kMaxComponentsPerObject) +
                             " components");
        for (const Json& c : components)
            mScene->objects[p.object].components.push_back(CompileComponent(c, p.object, p.where));
    }
    return std::move(mScene);
}

void SceneCompiler::Expand(const Json& object, int parent, int scope, const std::string& where,
                           const Json* parts) {
    if (!object.is_object()) throw SceneError(where + ": an object must be a JSON object");
    if (object.contains("prefab")) return ExpandPrefab(object, parent, scope, where);
    const Json& tree = parts ? *parts : object;
    if (!object.contains("name") || !object["name"].is_string())
        throw SceneError(where + ": every object needs a \"name\" text");
    if (object["name"].get_ref<const std::string&>().size() > kMaxObjectNameLength)
        throw SceneError(where + ": an object name is at most " +
                         std::to_string(kMaxObjectNameLength) + " characters, got " +
                         Describe(object["name"]));

    PlannedObject o;
    o.name = object["name"];
    o.parent = parent;
    o.scope = scope;
    o.depth = parent >= 0 ? mScene->objects[parent].depth + 1 : 0;
    o.path = parent >= 0 ? mScene->objects[parent].path + "/" + o.name : o.name;
    std::string at = where + ": object '" + o.path + "'";
    if (o.depth >= kMaxObjectDepth)
        throw SceneError(at + ": objects nested more than " + std::to_string(kMaxObjectDepth) +
                         " deep");
    if (mScene->objects.size() >= std::size_t(kMaxSceneObjects))
        throw SceneError(at + ": a scene holds at most " + std::to_string(kMaxSceneObjects) +
                         " objects");
    for (auto& item : object.items()) {
        // Named, not structured bindings: clang 14 cannot capture those in the lambda below.
        const std::string& key = item.key();
        const Json& v = item.value();
        auto bad = [&](const char* want) {
            return SceneError(at + ": \"" + key + "\" must be " + want + ", got " + Describe(v));
        };
        if (key == "name" || key == "components" || key == "children") continue;
        if (key == "tag") {
            if (!v.is_string()) throw bad("a text");
            o.tag = v;
        } else if (key == "active") {
            if (!v.is_boolean()) throw bad("true or false");
            o.active = v;
        } else if (key == "position" || key == "scale" || key == "rotation") {
            if (!Numbers(v, 3, 3)) throw bad("[x, y, z]");
            CheckNumbers(v, false,
                         key == "position" ? kPositionLimits
                         : key == "scale"  ? kScaleLimits
                                           : kRotationLimits,
                         at + ": \"" + key + "\"");
            Vector3 vec{F(v, 0), F(v, 1), F(v, 2)};
            if (key == "position")
                o.position = vec;
            else if (key == "scale")
                o.scale = vec;
            else
                o.rotation = Quaternion::Euler(vec);
        } else {
            throw SceneError(at + ": unknown key '" + key + "'");
        }
    }
    int index = int(mScene->objects.size());
    mScene->objects.push_back(std::move(o));
    if (tree.contains("components")) mPending.push_back({index, &tree["components"], at});
    if (tree.contains("children")) {
        if (!tree["children"].is_array()) throw SceneError(at + ": \"children\" must be a list");
        for (const Json& child : tree["children"]) Expand(child, index, scope, where);
    }
    mScene->objects[index].end = int(mScene->objects.size());
}

void SceneCompiler::ExpandPrefab(const Json& instance, int parent, int scope,
                                 const std::string& where) {
    if (!instance["prefab"].is_string()) throw SceneError(where + ": \"prefab\" must be a name");
    std::string name = instance["prefab"];
    std::string at = where + ": prefab '" + name + "'";
    if (++mDepth > 8) throw SceneError(at + ": prefabs nested more than 8 deep (a cycle?)");
    const PrefabDoc& doc = Prefab(name, where);
    Spend(doc.bytes, at);
    // An instance without overrides changes only the prefab's top keys: its components and
    // children are read from the prefab's document, not copied.
    bool whole = instance.contains("overrides") || doc.root.contains("prefab");
    Json& root = mExpanded.emplace_back(whole ? doc.root : TopKeys(doc.root));
    for (auto& [key, v] : instance.items()) {
        if (key == "prefab") continue;
        if (key == "overrides") {
            ApplyOverrides(root, v, at);
        } else if (key == "components" || key == "children") {
            throw SceneError(at + ": \"" + key +
                             "\" cannot be added to a prefab instance; "
                             "use \"overrides\"");
        } else {
            root[key] = v;
        }
    }
    int scopeIndex = int(mScene->scopes.size());
    int begin = int(mScene->objects.size());
    mScene->scopes.push_back({begin, begin, scope});
    Expand(root, parent, scopeIndex, where + " (prefab " + name + ")", whole ? nullptr : &doc.root);
    mScene->scopes[scopeIndex].end = int(mScene->objects.size());
    --mDepth;
}

// overrides: {"": {"InGameUi": {"Score": 10}}, "Panel/Next": {"Button": {"label": "Go"}}}
void SceneCompiler::ApplyOverrides(Json& root, const Json& overrides, const std::string& at) {
    if (!overrides.is_object()) throw SceneError(at + ": \"overrides\" must be an object");
    for (auto& [path, byType] : overrides.items()) {
        Json* target = &root;
        std::stringstream segments(path);
        for (std::string seg; std::getline(segments, seg, '/');) {
            if (seg.empty()) continue;
            Json* next = nullptr;
            if (target->contains("children") && (*target)["children"].is_array()) {
                Spend((*target)["children"].size(), at);
                for (Json& child : (*target)["children"])
                    if (child.is_object() && child.contains("name") && child["name"] == seg)
                        next = &child;
            }
            if (!next)
                throw SceneError(at + ": overrides name '" + path + "', which the prefab lacks");
            target = next;
        }
        if (!byType.is_object())
            throw SceneError(at + ": overrides of '" + path + "' must be an object");
        for (auto& [type, fields] : byType.items()) {
            Json* component = nullptr;
            if (target->contains("components") && (*target)["components"].is_array()) {
                Spend((*target)["components"].size(), at);
                for (Json& c : (*target)["components"])
                    if (c.is_object() && c.contains("type") && c["type"] == type && !component)
                        component = &c;
            }
            if (!component)
                throw SceneError(at + ": overrides a " + type + " on '" + path +
                                 "', which has none");
            if (!fields.is_object())
                throw SceneError(at + ": overrides of " + type + " must be an object");
            for (auto& [field, value] : fields.items()) (*component)[field] = value;
        }
    }
}

PlannedComponent SceneCompiler::CompileComponent(const Json& c, int object,
                                                 const std::string& where) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        throw SceneError(where + ": every component needs a \"type\" name");
    std::string typeName = c["type"];
    const TypeInfo* type = mTypes.Find(typeName);
    if (!type) throw SceneError(where + ": unknown component type '" + typeName + "'");
    PlannedComponent planned{type, {}, true};
    std::string at = where + ": component '" + typeName + "'";
    for (auto& [key, v] : c.items()) {
        if (key == "type") continue;
        if (key == "enabled") {
            if (!v.is_boolean())
                throw SceneError(at + ": \"enabled\" must be true or false, got " + Describe(v));
            planned.enabled = v;
            continue;
        }
        const FieldInfo* f = type->FindField(key);
        if (!f) throw SceneError(at + ": unknown field '" + key + "'");
        planned.fields.push_back({f, CompileValue(*f, v, object, at + ": field '" + key + "'")});
    }
    return planned;
}

PlannedValue SceneCompiler::CompileValue(const FieldInfo& f, const Json& v, int object,
                                         const std::string& at) {
    auto bad = [&]() {
        return SceneError(at + ": expected " + std::string(FieldKindName(f.kind)) + ", got " +
                          Describe(v));
    };
    switch (f.kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) throw bad();
            return FieldValue(v.get<bool>());
        case FieldKind::Int:
            if (!v.is_number_integer()) throw bad();
            CheckNumbers(v, true, f.limits, at);
            return FieldValue(v.get<int>());
        case FieldKind::Float:
            if (!v.is_number()) throw bad();
            CheckNumbers(v, false, f.limits, at);
            return FieldValue(v.get<float>());
        case FieldKind::String:
            if (!v.is_string()) throw bad();
            return FieldValue(v.get<std::string>());
        case FieldKind::TextList:
            if (!v.is_array()) throw bad();
            return FieldValue(TextList(v, at));
        case FieldKind::Vector2:
            if (!Numbers(v, 2, 2)) throw bad();
            CheckNumbers(v, false, f.limits, at);
            return FieldValue(Vector2{F(v, 0), F(v, 1)});
        case FieldKind::Vector3:
            if (!Numbers(v, 3, 3)) throw bad();
            CheckNumbers(v, false, f.limits, at);
            return FieldValue(Vector3{F(v, 0), F(v, 1), F(v, 2)});
        case FieldKind::Rect:
            if (!Numbers(v, 4, 4)) throw bad();
            CheckNumbers(v, false, {}, at);
            if (v[2].get<double>() < 0 || v[3].get<double>() < 0)
                throw SceneError(at + ": width and height must be at least 0, got " + Describe(v));
            return FieldValue(Rect{F(v, 0), F(v, 1), F(v, 2), F(v, 3)});
        case FieldKind::Color:
            if (!Numbers(v, 3, 4)) throw bad();
            CheckNumbers(v, false, Between(0, 1), at);
            return FieldValue(Color{F(v, 0), F(v, 1), F(v, 2), v.size() == 4 ? F(v, 3) : 1.0f});
        case FieldKind::Enum: {
            if (!v.is_string()) throw bad();
            for (std::size_t i = 0; i < f.enumNames.size(); ++i)
                if (f.enumNames[i] == v.get<std::string>()) return FieldValue(int(i));
            std::string names;
            for (auto& n : f.enumNames) names += (names.empty() ? "" : ", ") + n;
            throw SceneError(at + ": '" + v.get<std::string>() + "' is not one of " + names);
        }
        case FieldKind::Object:
            if (v.is_null()) return FieldValue(static_cast<GameObject*>(nullptr));
            if (!v.is_string()) throw bad();
            return ObjectIndex{Resolve(v, object, at)};
        case FieldKind::ComponentRef:
            if (v.is_null()) return FieldValue(static_cast<Component*>(nullptr));
            if (!v.is_string()) throw bad();
            return ComponentIndex{Resolve(v, object, at)};
        case FieldKind::ComponentList: {
            if (!v.is_array()) throw bad();
            ComponentIndexList list;
            for (const Json& item : v) {
                if (!item.is_string()) throw bad();
                list.indices.push_back(Resolve(item, object, at));
            }
            return list;
        }
        case FieldKind::Action:
            return PlanAction(v, object, at);
    }
    throw bad();
}

// "Type.operation", or {"target": object, "call": "Type.operation", "argument": text}: the
// argument is checked here, so a button never calls an operation with one it does not take.
PlannedAction SceneCompiler::PlanAction(const Json& v, int object, const std::string& at) const {
    auto bad = [&]() {
        return SceneError(at + ": expected " + std::string(FieldKindName(FieldKind::Action)) +
                          ", got " + Describe(v));
    };
    std::string call;
    int target = -1;
    std::optional<std::string> argument;
    if (v.is_string()) {
        call = v;
    } else if (v.is_object() && v.contains("call") && v["call"].is_string()) {
        call = v["call"];
        for (auto& [key, value] : v.items())
            if (key != "call" && key != "target" && key != "argument")
                throw SceneError(at + ": unknown key '" + key + "' (call, target, argument)");
        if (v.contains("target")) {
            if (!v["target"].is_string()) throw bad();
            target = Resolve(v["target"], object, at);
        }
        if (v.contains("argument")) {
            if (!v["argument"].is_string()) throw bad();
            argument = v["argument"].get<std::string>();
        }
    } else {
        throw bad();
    }
    auto dot = call.find('.');
    const TypeInfo* type = dot == std::string::npos ? nullptr : mTypes.Find(call.substr(0, dot));
    if (!type)
        throw SceneError(at + ": '" + call + "' does not name a component type and operation");
    const std::string name = call.substr(dot + 1);
    const OperationBase* op = type->FindOperation(name);
    const OperationWithArgumentBase* withArgument = type->FindOperationWithArgument(name);
    if (!op && !withArgument)
        throw SceneError(at + ": " + type->name + " has no operation '" + name + "'");
    if (argument && !withArgument)
        throw SceneError(at + ": " + call + " takes no argument, not '" + *argument + "'");
    if (!argument && !op)
        throw SceneError(at + ": " + call + " needs an \"argument\": " + withArgument->parameter());
    if (argument && !withArgument->Accepts(*argument))
        throw SceneError(at + ": " + call + ": '" + *argument + "' is not " +
                         withArgument->parameter());
    // Of two operations of one name, the one the action's argument (or its lack) picks.
    if (argument) return PlannedAction{target, type, nullptr, call, withArgument, *argument};
    return PlannedAction{target, type, op, call, nullptr, ""};
}

// Objects are in pre-order, so a scope and the descendants of `under` are each a range of
// indices, and the objects of a name within them a range of the sorted mByName list.
int SceneCompiler::FindIn(const std::string& name, const Scope& s, int under,
                          const std::string& at) const {
    auto named = mByName.find(name);
    if (named == mByName.end()) return -1;
    int begin = s.begin, end = s.end;
    if (under >= 0) {
        begin = std::max(begin, under + 1);
        end = std::min(end, mScene->objects[under].end);
    }
    const std::vector<int>& all = named->second;
    auto first = std::lower_bound(all.begin(), all.end(), begin);
    auto last = std::lower_bound(first, all.end(), end);
    int matches = int(last - first);
    int found = matches > 0 ? *first : -1;
    if (matches > 1)
        throw SceneError(at + ": '" + name + "' names " + std::to_string(matches) +
                         " objects; use a path such as Parent/" + name);
    return found;
}

int SceneCompiler::Resolve(const std::string& ref, int object, const std::string& at) const {
    std::vector<std::string> segments;
    std::stringstream in(ref);
    for (std::string seg; std::getline(in, seg, '/');)
        if (!seg.empty()) segments.push_back(seg);
    if (segments.empty()) throw SceneError(at + ": empty object name");
    // The innermost scope that knows the first name wins.
    for (int s = mScene->objects[object].scope; s >= 0; s = mScene->scopes[s].parent) {
        const Scope& scope = mScene->scopes[s];
        int found = FindIn(segments[0], scope, -1, at);
        for (std::size_t i = 1; found >= 0 && i < segments.size(); ++i)
            found = FindIn(segments[i], scope, found, at);
        if (found >= 0) return found;
    }
    throw SceneError(at + ": no object named '" + ref + "'");
}

}  // namespace fg
