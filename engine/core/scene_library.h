// The scenes of a run: the build order of scenes/build.json and each scene file, read and
// checked once at start-up, then instantiated from that checked form on every load.
//
// Format (docs/scenes.md has the whole reference):
//   build.json   {"scenes": ["loading.json", "level01.json", ...]}   build index = position
//   scene file   {"objects": [OBJECT, ...]}
//   OBJECT       {"name": "Ball", "tag": "Untagged", "active": true, "position": [x, y, z],
//                 "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//                 "components": [{"type": "Rigidbody", "mass": 0.45}, ...],
//                 "children": [OBJECT, ...]}
//             or {"prefab": "match_screen", "name": ..., "position": ..., (any OBJECT key but
//                 components and children), "overrides": {"Path/To/Child": {"Type": {...}}}}
// A prefab is prefabs/NAME.json holding one OBJECT. References to objects are names; inside a
// prefab they are looked up first among the prefab's own objects, then outwards; "A/B" names
// B under A.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fg {

class GameObject;
class ObjectStore;
class TypeRegistry;

// A scene or build order that cannot be used; the message names the file, object and field.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CompiledScene;

class SceneLibrary {
public:
    // Reads `dir`/build.json and every scene and prefab it uses; throws SceneError.
    static SceneLibrary Load(const std::filesystem::path& dir, const TypeRegistry& types);
    SceneLibrary(SceneLibrary&&) noexcept;
    SceneLibrary& operator=(SceneLibrary&&) noexcept;
    ~SceneLibrary();

    int count() const;
    const std::string& name(int index) const;
    // The build index of a scene name, or -1.
    int IndexOf(std::string_view name) const;
    const std::filesystem::path& dir() const { return mDir; }

    // Creates the scene's objects with their fields set, then wakes them all (Awake, OnEnable).
    std::vector<GameObject*> Instantiate(int index, ObjectStore& store) const;

private:
    SceneLibrary();
    // Creates the objects and sets their fields without waking anything.
    std::vector<GameObject*> Build(int index, ObjectStore& store) const;
    std::filesystem::path mDir;
    std::vector<std::unique_ptr<CompiledScene>> mScenes;
};

}  // namespace fg
