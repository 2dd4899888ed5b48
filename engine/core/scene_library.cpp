#include "engine/core/scene_library.h"

#include <algorithm>
#include <map>
#include <variant>

#include "engine/core/object_store.h"
#include "engine/core/outside_text.h"
#include "engine/core/scene_check_notes.h"
#include "engine/core/scene_compiler.h"
#include "engine/core/type_registry.h"
#include "engine/json/json_reader.h"
#include "engine/nav/nav_geometry.h"
#include "platform/nav.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace fg {

using Json = nlohmann::json;

namespace {

// A NavMeshSurface's fields (and its object's position) together size the mesh build's grid:
// only the build can say which combinations it takes.
void CheckNavSurfaces(const CompiledScene& scene, const std::vector<GameObject*>& objs) {
    for (std::size_t i = 0; i < objs.size(); ++i)
        if (const auto* surface = objs[i]->GetComponent<NavMeshSurface>())
            if (auto fault = FindNavSettingsFault(SettingsOf(*surface)))
                throw SceneError(scene.file + ": object '" + scene.objects[i].path +
                                 "': component 'NavMeshSurface': " + fault->Text());
}

}  // namespace

// --- The library --------------------------------------------------------------------------------

SceneLibrary::SceneLibrary() : mCompiling(std::make_unique<std::mutex>()) {}
SceneLibrary::SceneLibrary(SceneLibrary&&) noexcept = default;
SceneLibrary& SceneLibrary::operator=(SceneLibrary&&) noexcept = default;
SceneLibrary::~SceneLibrary() = default;

SceneLibrary SceneLibrary::Load(const std::filesystem::path& dir, const TypeRegistry& types,
                                const std::filesystem::path& notesFolder) {
    if (std::error_code ec; !std::filesystem::is_regular_file(dir / "build.json", ec))
        throw SceneError((dir / "build.json").string() + ": cannot be read");
    SceneCheckNotes notes(notesFolder);
    if (!notesFolder.empty()) {
        std::optional<SceneTexts> checked;
        try {
            checked = notes.Checked(
                dir, ReadTextFile(dir / "build.json", "build.json", JsonLimits{}.maxBytes));
        } catch (const JsonError&) {
            // the full read below says what is wrong with it
        }
        if (checked) {
            SceneLibrary lib =
                ReadChecked(std::make_shared<const SceneTexts>(std::move(*checked)), types);
            lib.mDir = dir;
            return lib;
        }
    }
    SceneTexts read;
    SceneLibrary lib = Read(
        [&dir, &read](const std::string& path) -> std::optional<std::string> {
            std::error_code ec;
            if (!std::filesystem::exists(dir / path, ec)) return std::nullopt;
            return read[path] = ReadTextFile(dir / path, path, JsonLimits{}.maxBytes);
        },
        types);
    notes.Remember(read);
    lib.mDir = dir;
    return lib;
}

SceneLibrary SceneLibrary::FromTexts(const std::map<std::string, std::string>& files,
                                     const TypeRegistry& types) {
    return Read(
        [&files](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        },
        types);
}

namespace {

Json ReadBuildOrder(const SceneFileReader& files) {
    Json build = ParseSceneFile(files, "build.json");
    if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array() ||
        build["scenes"].empty())
        throw SceneError("build.json: needs a non-empty \"scenes\" list");
    for (auto& [key, value] : build.items())
        if (key != "scenes" && key != "pages")
            throw SceneError("build.json: unknown key '" + key + "'");
    if (build.contains("pages") && !build["pages"].is_array())
        throw SceneError("build.json: \"pages\" is a list of file names, got " +
                         DescribeSceneValue(build["pages"]));
    return build;
}

// The file of one entry of build.json's lists, checked against the scenes before it.
std::string SceneFileOf(const Json& entry, const SceneLibrary& before) {
    if (!entry.is_string())
        throw SceneError("build.json: each scene is a file name, got " + DescribeSceneValue(entry));
    std::string file = entry;
    if (!IsScenePath(file))
        throw SceneError("build.json: '" + std::string(WholeCharacters(file, 40)) +
                         "' is not a .json file inside the scenes folder");
    std::string name = std::filesystem::path(file).stem().string();
    if (before.IndexOf(name) >= 0)
        throw SceneError("build.json: scene '" + name + "' is listed twice");
    return file;
}

// The build order's entries: the scenes (the loading scene and the levels), then the pages.
std::vector<Json> EntriesOf(const Json& build) {
    std::vector<Json> entries(build["scenes"].begin(), build["scenes"].end());
    if (build.contains("pages"))
        entries.insert(entries.end(), build["pages"].begin(), build["pages"].end());
    return entries;
}

}  // namespace

void SceneLibrary::Append(std::string file) {
    mNames.push_back(std::filesystem::path(file).stem().string());
    mFiles.push_back(std::move(file));
    mScenes.emplace_back();
}

SceneLibrary SceneLibrary::Read(const SceneFileReader& files, const TypeRegistry& types) {
    SceneLibrary lib;
    Json build = ReadBuildOrder(files);
    SceneCompiler compiler(files, types);
    lib.mLevelOrderCount = int(build["scenes"].size());
    for (const Json& entry : EntriesOf(build)) {
        lib.Append(SceneFileOf(entry, lib));
        lib.mScenes.back() = compiler.Compile(lib.mNames.back(), lib.mFiles.back());
    }
    // A dry instantiation checks what only real components can tell (a reference to an object
    // that lacks the component); nothing wakes, so no game code runs.
    World scratch;
    for (int i = 0; i < lib.count(); ++i) {
        ObjectStore store(scratch);
        CheckNavSurfaces(*lib.mScenes[std::size_t(i)], lib.Build(i, store));
    }
    return lib;
}

SceneLibrary SceneLibrary::ReadChecked(std::shared_ptr<const SceneTexts> files,
                                       const TypeRegistry& types) {
    SceneLibrary lib;
    lib.mTexts = std::move(files);
    lib.mTypes = &types;
    Json build = ReadBuildOrder(lib.TextReader());
    lib.mLevelOrderCount = int(build["scenes"].size());
    for (const Json& entry : EntriesOf(build)) lib.Append(SceneFileOf(entry, lib));
    return lib;
}

SceneFileReader SceneLibrary::TextReader() const {
    return [texts = mTexts](const std::string& path) -> std::optional<std::string> {
        auto it = texts->find(path);
        if (it == texts->end()) return std::nullopt;
        return it->second;
    };
}

const CompiledScene& SceneLibrary::Scene(int index) const {
    std::unique_ptr<CompiledScene>& scene = mScenes.at(std::size_t(index));
    std::lock_guard lock(*mCompiling);
    if (!scene) scene = SceneCompiler(TextReader(), *mTypes).Compile(mNames[index], mFiles[index]);
    return *scene;
}

int SceneLibrary::count() const {
    return int(mNames.size());
}
int SceneLibrary::levelOrderCount() const {
    return mLevelOrderCount;
}
const std::string& SceneLibrary::name(int index) const {
    return mNames.at(std::size_t(index));
}

int SceneLibrary::IndexOf(std::string_view n) const {
    for (int i = 0; i < count(); ++i)
        if (mNames[std::size_t(i)] == n) return i;
    return -1;
}

namespace {

Component* FindTyped(GameObject& o, const TypeInfo& type) {
    for (auto& c : o.components())
        if (&c->type() == &type) return c.get();
    return nullptr;
}

Component* RefOn(GameObject& o, const FieldInfo& f, const std::string& at) {
    Component* c = f.findOn(o);
    if (!c) throw SceneError(at + ": object '" + o.name() + "' has no " + f.refType);
    return c;
}

// The first component of each type among a scene's objects, found once per type.
class FirstOfType {
public:
    explicit FirstOfType(const std::vector<GameObject*>& objs) : mObjs(objs) {}
    Component* Find(const TypeInfo& type) {
        auto [it, added] = mFound.try_emplace(&type, nullptr);
        if (added)
            for (GameObject* o : mObjs)
                if ((it->second = FindTyped(*o, type))) break;
        return it->second;
    }

private:
    const std::vector<GameObject*>& mObjs;
    std::unordered_map<const TypeInfo*, Component*> mFound;
};

FieldValue Realise(const PlannedValue& v, const FieldInfo& f, const std::vector<GameObject*>& objs,
                   FirstOfType& first, const std::string& at) {
    struct Visit {
        const FieldInfo& f;
        const std::vector<GameObject*>& objs;
        FirstOfType& first;
        const std::string& at;
        FieldValue operator()(const FieldValue& plain) const { return plain; }
        FieldValue operator()(ObjectIndex i) const { return objs[i.index]; }
        FieldValue operator()(ComponentIndex i) const { return RefOn(*objs[i.index], f, at); }
        FieldValue operator()(const ComponentIndexList& l) const {
            std::vector<Component*> list;
            for (int i : l.indices) list.push_back(RefOn(*objs[i], f, at));
            return list;
        }
        FieldValue operator()(const PlannedAction& a) const {
            Component* target = nullptr;
            if (a.object >= 0) {
                target = FindTyped(*objs[a.object], *a.type);
                if (!target)
                    throw SceneError(at + ": object '" + objs[a.object]->name() + "' has no " +
                                     a.type->name);
            } else {
                target = first.Find(*a.type);
                if (!target)
                    throw SceneError(at + ": the scene has no " + a.type->name + " for '" + a.text +
                                     "'");
            }
            return BoundAction{target, a.op, a.text, a.withArgument, a.argument};
        }
    };
    return std::visit(Visit{f, objs, first, at}, v);
}

}  // namespace

std::vector<GameObject*> SceneLibrary::Instantiate(int index, ObjectStore& store) const {
    std::vector<GameObject*> objs = Build(index, store);
    store.Wake(objs);
    return objs;
}

std::vector<GameObject*> SceneLibrary::Build(int index, ObjectStore& store) const {
    const CompiledScene& scene = Scene(index);
    std::vector<GameObject*> objs;
    objs.reserve(scene.objects.size());
    for (const PlannedObject& p : scene.objects) {
        GameObject& o = store.Create(p.name, p.parent >= 0 ? objs[p.parent] : nullptr);
        o.SetTag(p.tag);
        o.transform().SetLocalPosition(p.position);
        o.transform().SetLocalRotation(p.rotation);
        o.transform().SetLocalScale(p.scale);
        if (!p.active) store.SetActive(o, false);
        for (const PlannedComponent& c : p.components) {
            Component& added = store.Add(o, *c.type, false);
            if (!c.enabled) store.SetEnabled(added, false);
        }
        objs.push_back(&o);
    }
    FirstOfType first(objs);
    for (std::size_t i = 0; i < objs.size(); ++i) {
        const PlannedObject& p = scene.objects[i];
        for (std::size_t k = 0; k < p.components.size(); ++k) {
            Component& c = *objs[i]->components()[k];
            for (const PlannedField& f : p.components[k].fields) {
                std::string at = scene.file + ": object '" + p.path + "': component '" +
                                 c.type().name + "': field '" + f.field->name + "'";
                f.field->set(c, Realise(f.value, *f.field, objs, first, at));
            }
        }
    }
    return objs;
}

}  // namespace fg
