// A scenes folder checked once is trusted from its note while nothing changed; anything changed
// (a file, the note itself) is checked in full again, with the same result as without notes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/object_store.h"
#include "engine/core/scene_library.h"
#include "platform/world.h"
#include "tests/support/command.h"
#include "tests/support/headless.h"
#include "tests/support/recorder.h"

namespace fg::test {
namespace {

// Loads a scenes folder with and without a folder for notes and reduces each load to one string,
// either what was loaded or the error, so that the two ways can be compared directly. The first
// load with notes leaves a note behind, and later ones can rely on it. The change test breaks
// something between two such loads and expects the answer of a full check. SetUp writes every
// source file afresh, so it also serves to undo the previous change.
class CheckedFolder : public ::testing::Test {
public:
    void SetUp() override {
        mScenes.Write("build.json", R"({"scenes": ["a.json", "sub/b.json"]})");
        mScenes.Write("a.json", R"({"objects": [{"prefab": "p", "name": "Q"}, {"name": "R"}]})");
        mScenes.Write("sub/b.json", R"({"objects": [{"name": "S"}]})");
        mScenes.Write(
            "prefabs/p.json",
            R"({"name": "P", "components": [{"type": "Recorder", "recordSteps": false}]})");
    }

    // The scenes and the objects of the first, or the error of the load. A start loads one
    // scene: a fault elsewhere shows only if the folder was checked in full.
    std::string Outcome(bool withNotes) const {
        try {
            // An empty notes path makes the load work without notes.
            SceneLibrary lib =
                SceneLibrary::Load(mScenes.path(), TestTypes(), withNotes ? mNotes.path() : "");
            std::string seen;
            for (int i = 0; i < lib.count(); ++i) seen += lib.name(i) + " ";
            World world;
            ObjectStore store(world);
            // Each scene name is followed by a space and each object name preceded by one, so the
            // untouched folder gives "a b  Q R" with two spaces in the middle. Q is the name the
            // scene gives its copy of the prefab P.
            for (GameObject* o : lib.Instantiate(0, store)) seen += " " + o->name();
            return seen;
        } catch (const SceneError& e) {
            return std::string("error: ") + e.what();
        }
    }

    std::filesystem::path Note() const {
        for (const auto& entry : std::filesystem::directory_iterator(mNotes.path()))
            if (entry.path().extension() == ".checked") return entry.path();
        // An empty path means that no note was written, which the tests check before they read or
        // alter one.
        return {};
    }

    TempDir mScenes, mNotes;
};

TEST_F(CheckedFolder, LoadsFromItsNoteWhatAFullCheckGives) {
    std::string full = Outcome(false);
    EXPECT_EQ(full, "a b  Q R");
    EXPECT_EQ(Outcome(true), full);
    ASSERT_FALSE(Note().empty()) << "no note written";
    // The second load with notes is the one that finds a note; the first had to check everything
    // and write it.
    EXPECT_EQ(Outcome(true), full);
}

TEST_F(CheckedFolder, AnythingChangedIsCheckedInFullAgain) {
    struct Change {
        const char* what;
        std::function<void(const CheckedFolder&)> make;
    };
    const Change changes[] = {
        {"a scene broken",
         [](const CheckedFolder& f) {
             // This scene is not the one instantiated, so a load that wrongly relied on its note
             // would still answer "a b  Q R" and differ from the full check.
             f.mScenes.Write("sub/b.json", R"({"objects": [{"name": "S", "bogus": 1}]})");
         }},
        {"a prefab broken",
         [](const CheckedFolder& f) {
             f.mScenes.Write("prefabs/p.json", R"({"name": "P", "components": [{"type": "X"}]})");
         }},
        {"a prefab removed",
         [](const CheckedFolder& f) {
             std::filesystem::remove(f.mScenes.path() / "prefabs/p.json");
         }},
        {"a scene renamed in the build order",
         [](const CheckedFolder& f) {
             // No file of the new name exists, so only the build order changes, and the note's
             // earlier list of scenes no longer fits it.
             f.mScenes.Write("build.json", R"({"scenes": ["a.json", "sub/c.json"]})");
         }},
        {"the note's hash altered",
         [](const CheckedFolder& f) {
             std::string note = ReadFile(f.Note().string());
             // The hash starts after the note's first line break. Flipping the lowest bit of its
             // first character is enough to make it differ, while the scenes themselves stay good,
             // so the result must still be a normal load.
             note[note.find('\n') + 1] ^= 1;
             f.mNotes.Write(f.Note().filename().string(), note);
         }},
        {"the note lists a file outside the folder",
         [](const CheckedFolder& f) {
             // The extra line is added to an otherwise genuine note, so the path leading out of
             // the folder is all that is wrong with it.
             f.mNotes.Write(f.Note().filename().string(),
                            ReadFile(f.Note().string()) + "../outside.json\n");
         }},
    };
    for (const Change& change : changes) {
        // Restores the files altered or removed by the previous change; googletest itself calls
        // this only once for the whole loop.
        SetUp();
        // Writes the note while everything is still good, as the change has to come after the
        // check it makes outdated.
        ASSERT_EQ(Outcome(true), "a b  Q R") << change.what;
        ASSERT_FALSE(Note().empty()) << change.what;
        change.make(*this);
        EXPECT_EQ(Outcome(true), Outcome(false)) << change.what;
        // Without this the next round could find an old or altered note, and the check that one
        // was written would prove nothing.
        for (const auto& entry : std::filesystem::directory_iterator(mNotes.path()))
            std::filesystem::remove(entry.path());
    }
}

}  // namespace
}  // namespace fg::test
