// The scenes of a run: the build order of scenes/build.json and each scene file, read and
// checked once at start-up (engine/core/scene_compiler.h), then instantiated from that checked
// form (engine/core/compiled_scene.h) on every load. A folder that a note says was checked
// before, unchanged (engine/core/scene_check_notes.h), is read but each scene compiled only
// when first instantiated.
//
// Format (docs/scenes.md has the whole reference):
//   build.json   {"scenes": ["loading.json", "level01.json", ...], "pages": ["TestMyAds.json"]}
//                build index = position, the pages after the scenes; "pages" may be left out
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
//
// Every value is checked against its field's kind and limits; a scene is bounded in size
// (kMaxSceneObjects, kMaxObjectDepth, kMaxComponentsPerObject, and the text its prefabs expand
// to), so any input ends in a library or a SceneError, in time linear in the expanded scene.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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

inline constexpr int kMaxSceneObjects = 10000;
inline constexpr int kMaxObjectDepth = 64;  // levels of children, prefabs included
inline constexpr int kMaxComponentsPerObject = 64;
inline constexpr std::size_t kMaxObjectNameLength = 256;

// A file of a scene folder by its path inside it ("build.json", "level01.json",
// "prefabs/ball.json"): its text, or nullopt when there is no such file.
using SceneFileReader = std::function<std::optional<std::string>(const std::string& path)>;

class SceneLibrary {
public:
    // Reads `dir`/build.json and every scene and prefab it uses; throws SceneError. With a
    // `notesFolder`, keeps there a note of the folder once it is checked, and trusts such a
    // note. Only for `types` fixed in the program (its build id stands for them).
    static SceneLibrary Load(const std::filesystem::path& dir, const TypeRegistry& types,
                             const std::filesystem::path& notesFolder = {});
    // The same from texts in memory, keyed by path inside the folder ("build.json",
    // "prefabs/p.json"); depends on nothing else.
    static SceneLibrary FromTexts(const std::map<std::string, std::string>& files,
                                  const TypeRegistry& types);
    // The same from any reader of the folder's files.
    static SceneLibrary Read(const SceneFileReader& files, const TypeRegistry& types);
    SceneLibrary(SceneLibrary&&) noexcept;
    SceneLibrary& operator=(SceneLibrary&&) noexcept;
    ~SceneLibrary();

    // Every scene of the build order, the pages included.
    int count() const;
    // The loading scene and the levels ("scenes"): the build indices the level flow steps
    // through. The pages (developer screens, reached by name) follow them.
    int levelOrderCount() const;
    const std::string& name(int index) const;
    // The build index of a scene name, or -1.
    int IndexOf(std::string_view name) const;
    const std::filesystem::path& dir() const { return mDir; }

    // Creates the scene's objects with their fields set, then wakes them all (Awake, OnEnable).
    std::vector<GameObject*> Instantiate(int index, ObjectStore& store) const;

private:
    SceneLibrary();
    // A library of files already checked: each scene compiled when first needed.
    static SceneLibrary ReadChecked(std::shared_ptr<const std::map<std::string, std::string>> files,
                                    const TypeRegistry& types);
    // Appends a scene of build.json's list, not yet compiled.
    void Append(std::string file);
    SceneFileReader TextReader() const;
    // The compiled scene, compiled now when it is not yet.
    const CompiledScene& Scene(int index) const;
    // Creates the objects and sets their fields without waking anything.
    std::vector<GameObject*> Build(int index, ObjectStore& store) const;

    std::filesystem::path mDir;
    std::vector<std::string> mNames, mFiles;                      // by build index
    mutable std::vector<std::unique_ptr<CompiledScene>> mScenes;  // null: not yet compiled
    std::unique_ptr<std::mutex> mCompiling;                       // guards the compiles of Scene
    // What a scene not yet compiled is compiled from.
    std::shared_ptr<const std::map<std::string, std::string>> mTexts;
    const TypeRegistry* mTypes = nullptr;
    int mLevelOrderCount = 0;  // the scenes before the pages
};

}  // namespace fg
