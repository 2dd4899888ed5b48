// The scene compiler: a scene file and the prefabs it uses, read, expanded and checked into the
// checked form (engine/core/compiled_scene.h); every fault is a SceneError naming the file, the
// object, the component and the field. The scene library (engine/core/scene_library.h) keeps the
// compiled scenes of a folder and instantiates them.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/compiled_scene.h"
#include "engine/core/scene_library.h"

namespace fg {

class TypeRegistry;

// One file of the folder parsed as JSON; a missing file or bad JSON is a SceneError.
nlohmann::json ParseSceneFile(const SceneFileReader& files, const std::string& path);
// A JSON value shortened for a message (at most 40 characters).
std::string DescribeSceneValue(const nlohmann::json& j);
// A relative path below the folder, ending in ".json", without "." or ".." segments.
bool IsScenePath(const std::string& path);

// Compiles the scenes of one folder; the prefabs read for one scene serve the next. Not
// thread-safe; `files` and `types` must outlive it.
class SceneCompiler {
public:
    SceneCompiler(const SceneFileReader& files, const TypeRegistry& types)
        : mFiles(files), mTypes(types) {}

    std::unique_ptr<CompiledScene> Compile(const std::string& name, const std::string& file);

private:
    struct Pending {
        int object;
        const nlohmann::json* components;  // in the scene's document or in mExpanded
        std::string where;
    };

    // `parts`, when given, holds the object's components and children in place of `object`.
    void Expand(const nlohmann::json& object, int parent, int scope, const std::string& where,
                const nlohmann::json* parts = nullptr);
    void ExpandPrefab(const nlohmann::json& instance, int parent, int scope,
                      const std::string& where);
    void ApplyOverrides(nlohmann::json& root, const nlohmann::json& overrides,
                        const std::string& where);
    PlannedComponent CompileComponent(const nlohmann::json& c, int object,
                                      const std::string& where);
    PlannedValue CompileValue(const FieldInfo& f, const nlohmann::json& v, int object,
                              const std::string& where);
    PlannedAction PlanAction(const nlohmann::json& v, int object, const std::string& where) const;
    int Resolve(const std::string& ref, int object, const std::string& where) const;
    int FindIn(const std::string& name, const Scope& s, int under, const std::string& where) const;
    struct PrefabDoc {
        nlohmann::json root;
        std::size_t bytes;  // of its text
    };
    const PrefabDoc& Prefab(const std::string& name, const std::string& where);
    // Counts `units` (bytes of prefab text copied, children and components searched) against
    // the scene's bound.
    void Spend(std::size_t units, const std::string& at);

    const SceneFileReader& mFiles;
    const TypeRegistry& mTypes;
    std::unique_ptr<CompiledScene> mScene;
    std::vector<Pending> mPending;
    std::deque<nlohmann::json> mExpanded;  // the prefab copies of the scene, with their overrides
    std::map<std::string, PrefabDoc> mPrefabs;
    // The objects of each name, in index order.
    std::unordered_map<std::string, std::vector<int>> mByName;
    std::size_t mSpent = 0;
    int mDepth = 0;
};

}  // namespace fg
