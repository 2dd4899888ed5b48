// The configuration record's table: docs/record.md is generated from it, and its key columns
// must name each remote key once, or a row would set only the first of two fields.
#include <gtest/gtest.h>

#include <set>

#include "config/RecordTable.h"
#include "config/ZuRecord.h"
#include "tests/support/command.h"
#include "tests/support/generated_doc.h"

namespace fg::test {
namespace {

TEST(RecordTable, TheDocumentMatchesTheTable) {
    EXPECT_TRUE(GeneratedPartMatches("docs/record.md", "--record", "the record's table",
                                     RecordReference()));
}

TEST(RecordTable, EachKeyOfASourceNamesOneField) {
    std::set<std::string_view> names, perGame, common, wholeTitle, firstParts;
    for (const RecordField& f : RecordFields()) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        EXPECT_FALSE(f.doc.empty()) << f.name;
        bool whole = f.titleRead == TitleRead::Whole || f.titleRead == TitleRead::PictureOfYes;
        EXPECT_TRUE(f.perGameKey.empty() || perGame.insert(f.perGameKey).second) << f.name;
        EXPECT_TRUE(f.commonKey.empty() || common.insert(f.commonKey).second) << f.name;
        EXPECT_TRUE(!whole || wholeTitle.insert(f.titleKey).second) << f.name;
        EXPECT_TRUE(f.titleRead != TitleRead::FirstPart || firstParts.insert(f.titleKey).second)
            << f.name;
        EXPECT_EQ(f.titleKey.empty(), f.titleRead == TitleRead::None) << f.name;
    }
    // A key read in two parts has its first part, and shares its order with nothing else.
    for (const RecordField& f : RecordFields()) {
        EXPECT_TRUE(f.titleRead != TitleRead::SecondPart || firstParts.contains(f.titleKey))
            << f.name;
        if (f.titleRead == TitleRead::None) continue;
        for (const RecordField& g : RecordFields()) {
            bool sameStep = g.titleOrder == f.titleOrder && g.titleRead != TitleRead::None;
            EXPECT_TRUE(!sameStep || g.titleKey == f.titleKey) << f.name << " and " << g.name;
        }
    }
}

// The reset brings back every field the documents, the title data or a launch may change.
TEST(RecordTable, TheResetBringsBackEveryDefault) {
    ZuRecord::ResetRecord();
    std::vector<RecordValue> defaults;
    for (const RecordField& f : RecordFields()) defaults.push_back(RecordFieldValue(f));
    for (const RecordField& f : RecordFields()) SetFromText(f, "7");
    ZuRecord::RequestRaised = true;
    ZuRecord::ResetRecord();
    for (std::size_t i = 0; i < RecordFields().size(); ++i)
        EXPECT_EQ(RecordFieldValue(RecordFields()[i]), defaults[i]) << RecordFields()[i].name;
    EXPECT_EQ(ZuRecord::infomsg, " ");
    EXPECT_EQ(ZuRecord::MAddDelay, 60.0f);
}

struct DocumentRow {
    DocumentKind kind;
    const char* mkey;
    const char* field;  // null: the document has no such key
};

TEST(RecordTable, DocumentKeysFindTheirFields) {
    for (DocumentRow c : {DocumentRow{DocumentKind::PerGame, "AddDelay_lc", "AddDelay"},
                          DocumentRow{DocumentKind::PerGame, "Ratenum", "RateAtNum"},
                          DocumentRow{DocumentKind::PerGame, "showexternalad", "MenuAdUrl"},
                          DocumentRow{DocumentKind::Common, "externalimage", "MenuAdImage"},
                          DocumentRow{DocumentKind::Common, "isinSale", nullptr},
                          DocumentRow{DocumentKind::PerGame, "isinsale", nullptr},
                          DocumentRow{DocumentKind::PerGame, "", nullptr}}) {
        const RecordField* f = DocumentField(c.kind, c.mkey);
        if (!c.field) {
            EXPECT_EQ(f, nullptr) << c.mkey;
            continue;
        }
        ASSERT_NE(f, nullptr) << c.mkey;
        EXPECT_EQ(f->name, c.field);
    }
}

}  // namespace
}  // namespace fg::test
