// docs/scenes.md lists every component and field the scene loader accepts, with their defaults.
#include <gtest/gtest.h>

#include "app/game_types.h"
#include "app/scene_docs.h"
#include "tests/support/command.h"
#include "tests/support/generated_doc.h"

namespace fg::test {
namespace {

TEST(SceneDocs, TheComponentReferenceMatchesTheComponentTables) {
    EXPECT_TRUE(GeneratedPartMatches("docs/scenes.md", "", "the component tables",
                                     ComponentReference(AllTypes())));
}

TEST(SceneDocs, EveryFieldIsDocumented) {
    for (const TypeInfo* t : AllTypes().all()) {
        EXPECT_FALSE(t->doc.empty()) << t->name;
        for (const FieldInfo& f : t->fields)
            EXPECT_FALSE(f.doc.empty()) << t->name << "." << f.name;
    }
}

}  // namespace
}  // namespace fg::test
