/*
 * Builds the field table and moves values from documents, title data and launch settings into the
 * record through it. Each row points at a ZuRecord member, so writing through a row changes the
 * record itself. Remote texts go through SetFromText, which parses numbers and carries the
 * cool-down side effect; the reset and the launch values write the members directly and leave a
 * running cool-down alone. Title data is applied by titleOrder, while documents are applied in the
 * order of their own rows.
 */
#include "config/RecordTable.h"

#include <algorithm>
#include <cstdio>

#include "config/ZuLaunch.h"
#include "config/ZuRecord.h"
#include "platform/json.h"
#include "platform/log.h"

namespace fg {

namespace {
using Z = ZuRecord;
using T = RecordType;
using R = TitleRead;

// Launch values of a number field lie within these bounds.
constexpr double kIntMin = -2147483648.0, kIntMax = 2147483647.0;
constexpr double kFloatMin = -1e6, kFloatMax = 1e6;  // s

// The initialisers are positional, so each entry must follow the member order of RecordField. Two
// rows with the same title key and title order are read as one step: "yes_3" under "NeedRate" sets
// NeedRate to "yes" and RateAtNum to 3. MenuAdImage needs a higher order than needExternalAd,
// because its read depends on the flag that step has just set.
std::vector<RecordField> MakeFields() {
    // clang-format off
    return {
        // name, type, field, text default, number default, per-game key, common key,
        // title key, title read, title order, cool-down, launch value, meaning
        {"NeedMenuAd", T::Text, &Z::NeedMenuAd, "false", 0, "needMenuAd", "", "needMenuAd",
         R::Whole, 1, false, false, "\"yes\": the common document is fetched and the menu "
         "promotion shown"},
        {"NeedBannerAd", T::Text, &Z::NeedBannerAd, "false", 0, "needBannerAd", "", "",
         R::None, 0, false, false, "\"yes\": the banner is shown"},
        {"needExternalAd", T::Text, &Z::needExternalAd, "false", 0, "", "", "showexternalad",
         R::FirstPart, 13, false, false, "the title data's promotion flag: \"yes\" fetches the "
         "picture of \"externalimage\""},
        {"MenuAdUrl", T::Text, &Z::MenuAdUrl, "false", 0, "showexternalad", "showexternalad",
         "showexternalad", R::SecondPart, 13, false, false, "the promoted package id; \"null\" "
         "takes the common document's"},
        {"MenuAd2Url", T::Text, &Z::MenuAd2Url, "", 0, "showexternalad2", "showexternalad2",
         "showexternalad2", R::Whole, 2, false, false, "the second promoted package id (at "
         "launch: the deployment's \"menuAd2Url\")"},
        {"MenuAdImage", T::Text, &Z::MenuAdImage, "false", 0, "externalimage", "externalimage",
         "externalimage", R::PictureOfYes, 14, false, false, "address of the promoted title's "
         "picture"},
        {"GameToDownload", T::Text, &Z::GameToDownload, "false", 0, "", "", "downloadgame",
         R::Whole, 3, false, false, "the title offered for download"},
        {"AddDelay", T::Float, &Z::AddDelay, "", 1, "AddDelay_lc", "", "adddelay", R::Whole, 5,
         false, true, "s from an interstitial attempt to the AdMob re-request; the level-clear "
         "page's delay"},
        {"AddDelay_lf", T::Float, &Z::AddDelay_lf, "", 1, "AddDelay_lf", "", "AddDelay_lf",
         R::Whole, 6, false, true, "s, the level-failed page's interstitial delay"},
        {"AddDelay_ls", T::Float, &Z::AddDelay_ls, "", 1, "AddDelay_ls", "", "AddDelay_ls",
         R::Whole, 7, false, true, "s, the \"LS\" page's interstitial delay"},
        {"MAddDelay", T::Float, &Z::MAddDelay, "", 60, "AddtoAddDelay", "", "AddtoAddDelay",
         R::Whole, 8, true, true, "s, the interstitial cool-down; the menu's delay"},
        {"forceOpen", T::Text, &Z::forceOpen, "false", 0, "forceOpen", "", "forceOpen",
         R::Whole, 4, false, false, "\"yes\": the menu promotion opens by itself"},
        {"externalwelcome", T::Text, &Z::externalwelcome, "no", 0, "", "", "externalwelcome",
         R::Whole, 9, false, false, "\"yes\": the first-run step marks the first install"},
        {"NeedRate", T::Text, &Z::NeedRate, "no", 0, "NeedRate", "", "NeedRate", R::FirstPart,
         12, false, true, "\"yes\": the rate prompt is shown on run RateAtNum"},
        {"showads", T::Text, &Z::showads, "false", 0, "showads", "", "showads", R::Whole, 11,
         false, true, "\"yes\": interstitials are shown (with isinSale)"},
        {"isinSale", T::Text, &Z::isinSale, "false", 0, "isinSale", "", "isinSale", R::Whole,
         10, false, true, "\"yes\": the game is on sale and shows ads; \"no\": ads are bought"},
        {"infomsg", T::Text, &Z::infomsg, " ", 0, "infomsg", "", "", R::None, 0, false, false,
         "the promotion's information text"},
        {"addtitle", T::Text, &Z::addtitle, " ", 0, "addtitle", "addtitle", "", R::None, 0,
         false, false, "the promotion's title text"},
        {"RateAtNum", T::Int, &Z::RateAtNum, "", 2, "Ratenum", "", "NeedRate", R::SecondPart,
         12, false, true, "the interstitial run on which the rate prompt is shown"},
        {"RequestRaised", T::Flag, &Z::RequestRaised, "", 0, "", "", "", R::None, 0, false,
         false, "an AdMob interstitial re-request is pending"},
        {"MenuAd_Image", T::Picture, &Z::MenuAd_Image, "", 0, "", "", "", R::None, 0, false,
         false, "the promoted title's picture once fetched"},
    };
    // clang-format on
}

// Fifteen significant digits print the integer bounds in full: 2147483647 stays as it is, where
// plain %g would give 2.14748e+09. Trailing zeros are dropped, so a default of 60 prints as "60".
// The longest result fits the buffer with room to spare.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// Visitor with one overload for each pointer type of RecordField::field. A new type in that
// variant needs an overload here and in ValueOf, or std::visit does not compile.
struct ResetTo {
    const RecordField& f;
    void operator()(std::string* p) const { p->assign(f.textDefault.data(), f.textDefault.size()); }
    void operator()(int* p) const { *p = int(f.numberDefault); }
    void operator()(float* p) const { *p = float(f.numberDefault); }
    void operator()(bool* p) const { *p = f.numberDefault != 0; }
    void operator()(Sprite* p) const { *p = nullptr; }
};

struct ValueOf {
    RecordValue operator()(const std::string* p) const { return *p; }
    RecordValue operator()(const int* p) const { return *p; }
    // RecordValue has no float, so the value is widened. Widening keeps the float's rounding: a
    // stored 0.1 is reported as about 0.100000001.
    RecordValue operator()(const float* p) const { return double(*p); }
    RecordValue operator()(const bool* p) const { return *p; }
    RecordValue operator()(const Sprite* p) const { return SpriteText(*p); }
};

// The parts of `value` split at every "_".
std::vector<std::string> Split(const std::string& value) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t cut; (cut = value.find('_', from)) != std::string::npos; from = cut + 1)
        parts.push_back(value.substr(from, cut - from));
    // The rest after the last "_" is added even when empty, so there is at least one part and
    // parts[0] can be read without a check. "yes_3" gives "yes" and "3", "yes_" gives "yes" and an
    // empty text, and an empty value gives one empty part.
    parts.push_back(value.substr(from));
    return parts;
}

std::string TitleLine(std::string_view key, const std::string& value) {
    return "PlayFabManager: title data \"" + std::string(key) + "\": \"" + value + "\"";
}

// A key read whole: a text as it is, a number that does not parse leaves its field.
void ApplyWhole(const RecordField& f, const std::string& value, Log& log) {
    if (!SetFromText(f, value))
        log.Warning(TitleLine(f.titleKey, value) + " is not " + std::string(NumberWanted(f)) +
                    "; the field keeps its value");
}

// A key read in two parts: `rows` are its FirstPart and SecondPart fields.
void ApplyParts(const std::vector<const RecordField*>& rows, const std::string& value, Log& log) {
    std::vector<std::string> parts = Split(value);
    bool second = parts.size() >= 2;
    if (!second)
        log.Warning(TitleLine(rows.front()->titleKey, value) +
                    " has no \"_\" and no second part; the field of that part keeps its value");
    // Parts after the second are ignored: "yes_3_9" sets NeedRate to "yes" and RateAtNum to 3.
    for (const RecordField* f : rows) {
        // The result is not checked because the FirstPart rows are texts, which SetFromText takes
        // whatever they hold. A number read as a first part would need a warning like the one
        // below.
        if (f->titleRead == R::FirstPart) SetFromText(*f, parts[0]);
        if (f->titleRead != R::SecondPart || !second) continue;
        if (!SetFromText(*f, parts[1]))
            log.Warning(TitleLine(f->titleKey, parts[1]) + " is not " +
                        std::string(NumberWanted(*f)) + "; " + std::string(f->name) +
                        " keeps its value");
    }
}

// The picture's address, read only after a promotion flag of "yes" in the same title data.
bool ApplyPicture(const RecordField& f, const std::map<std::string, std::string>& data, Log& log) {
    // The row is looked up by name and dereferenced without a check, so renaming "needExternalAd"
    // in the table means changing it here too.
    const RecordField& flag = *FindRecordField("needExternalAd");
    // Both tests are needed. The field can still hold "yes" from an earlier result, so the key
    // must also be in this data; when it is, the step before this one has already written the
    // field.
    if (!data.contains(std::string(flag.titleKey)) || *std::get<std::string*>(flag.field) != "yes")
        return false;
    auto it = data.find(std::string(f.titleKey));
    if (it == data.end()) {
        log.Warning("PlayFabManager: title data \"" + std::string(flag.titleKey) +
                    "\" is \"yes\" but there is no \"" + std::string(f.titleKey) +
                    "\"; no picture is fetched");
        return false;
    }
    SetFromText(f, it->second);
    return true;
}

// Built by appending: GCC 12 misjudges a literal prepended to a temporary (-Wrestrict).
std::string Code(std::string_view s) {
    // A field without a key gets an empty table cell instead of a pair of backticks.
    if (s.empty()) return {};
    std::string code = "`";
    code.append(s).append("`");
    return code;
}
}  // namespace

const std::vector<RecordField>& RecordFields() {
    // Built on the first call and not changed afterwards, so the row pointers that FindRecordField
    // and DocumentField return stay valid.
    static const std::vector<RecordField> fields = MakeFields();
    return fields;
}

const RecordField* FindRecordField(std::string_view name) {
    for (const RecordField& f : RecordFields())
        if (f.name == name) return &f;
    return nullptr;
}

// The defaults must hold from the first use of the record, before any launch resets them.
const bool kDefaultsInPlace = (ZuRecord::ResetRecord(), true);

void ZuRecord::ResetRecord() {
    ResetRecordFields();
}

void ResetRecordFields() {
    // Writes the members without SetFromText, so resetting MAddDelay does not touch the
    // Addtoadddelay of a live ZuLaunch.
    for (const RecordField& f : RecordFields()) std::visit(ResetTo{f}, f.field);
}

RecordValue RecordFieldValue(const RecordField& field) {
    return std::visit([](auto* p) { return ValueOf{}(p); }, field.field);
}

std::string_view DocumentKey(const RecordField& field, DocumentKind kind) {
    return kind == DocumentKind::PerGame ? field.perGameKey : field.commonKey;
}

// Documents do not split values: a "showexternalad" row sets MenuAdUrl to its whole text, whereas
// the title data divides the same key between needExternalAd and MenuAdUrl.
const RecordField* DocumentField(DocumentKind kind, std::string_view mkey) {
    for (const RecordField& f : RecordFields()) {
        std::string_view key = DocumentKey(f, kind);
        // An empty key marks a field the document does not give. Without the first test, a
        // common-document row with an empty "mkey" would match NeedMenuAd, the first row that has
        // no common key.
        if (!key.empty() && key == mkey) return &f;
    }
    return nullptr;
}

bool SetFromText(const RecordField& field, const std::string& text) {
    switch (field.type) {
        case T::Text:
            *std::get<std::string*>(field.field) = text;
            return true;
        case T::Int:
            // Parses straight into the record, so keeping the old value on a bad number relies on
            // ParseInt32 leaving its target alone when it fails.
            return ParseInt32(text, *std::get<int*>(field.field));
        case T::Float: {
            float& value = *std::get<float*>(field.field);
            // Returns before the cool-down is touched, so a bad number changes neither the field
            // nor the running countdown.
            if (!ParseFloat32(text, value)) return false;
            // MAddDelay is the one row with coolDown set. A remote 60 also puts 60 into the live
            // Addtoadddelay, whatever was left of it; with no live ZuLaunch only the field
            // changes.
            if (ZuLaunch* live = ZuLaunch::Live(); field.coolDown && live)
                live->Addtoadddelay = value;
            return true;
        }
        case T::Flag:
        case T::Picture:
            return false;  // never remote
    }
    return false;
}

// Asked only after SetFromText has failed. Texts do not fail, and flags and pictures have no
// remote key, so the second wording is for Float.
std::string_view NumberWanted(const RecordField& field) {
    return field.type == T::Int ? "an integer" : "a number";
}

DocumentApplied ApplyDocument(
    std::string_view text, DocumentKind kind, std::size_t maxBytes,
    const std::function<void(const GameDataRow& row, const RecordField* field)>& onRow) {
    DocumentApplied out{ReadGameDataRows(text, maxBytes), 0, std::nullopt};
    for (const GameDataRow& row : out.doc.rows) {
        // Counted before the row is applied, so the number in the fault starts at 1 and includes
        // the failing row. If the third row does not parse, rowsTaken is 3 and the first two rows
        // stay applied.
        ++out.rowsTaken;
        const RecordField* field = DocumentField(kind, row.key);
        if (onRow) onRow(row, field);
        // A key the table does not know is passed over without a fault, but it still counts as
        // taken.
        if (!field || SetFromText(*field, row.value)) continue;
        out.fault = ", row " + std::to_string(out.rowsTaken) + " (\"" + row.key + "\"): \"" +
                    row.value + "\" is not " + std::string(NumberWanted(*field));
        return out;
    }
    // Reached only when the rows that were read have all been applied. A number that does not
    // parse returns earlier, so its fault is reported in place of the reading's own.
    if (!out.doc.fault.empty()) out.fault = ": " + out.doc.fault;
    return out;
}

bool ApplyTitleData(const std::map<std::string, std::string>& data, Log& log) {
    std::vector<const RecordField*> rows;
    for (const RecordField& f : RecordFields())
        if (f.titleRead != R::None) rows.push_back(&f);
    // Brings rows of equal titleOrder next to each other, which the grouping below depends on. The
    // stable sort keeps table order inside a group.
    std::stable_sort(rows.begin(), rows.end(), [](const RecordField* a, const RecordField* b) {
        return a->titleOrder < b->titleOrder;
    });
    bool picture = false;
    for (std::size_t i = 0; i < rows.size();) {
        // Finds the end of the run of rows sharing one order. Orders 11, 12, 12, 13, 13, 14 give
        // steps of one, two, two and one rows.
        std::size_t end = i + 1;
        while (end < rows.size() && rows[end]->titleOrder == rows[i]->titleOrder) ++end;
        std::vector<const RecordField*> step(rows.begin() + i, rows.begin() + end);
        // Advanced before the work, because the continue statements below skip the rest of the
        // body.
        i = end;
        // The first row speaks for the whole step: its key is looked up and its read kind chooses
        // the branch. Rows that share an order must therefore share a key, or the later ones would
        // get the wrong value or none.
        const RecordField& f = *step.front();
        if (f.titleRead == R::PictureOfYes) {
            picture = ApplyPicture(f, data, log);
            continue;
        }
        auto it = data.find(std::string(f.titleKey));
        // A missing key is no fault: its fields keep what the documents or the defaults gave them.
        if (it == data.end()) continue;
        if (f.titleRead == R::Whole)
            ApplyWhole(f, it->second, log);
        else
            ApplyParts(step, it->second, log);
    }
    return picture;
}

std::optional<std::string> LaunchValueFault(const LaunchValue& v) {
    using K = LaunchValue::Kind;
    const std::string key = "setting 'record." + v.name + "'";
    const RecordField* f = FindRecordField(v.name);
    // A field that exists but takes no launch value is reported just like a name that does not
    // exist.
    if (!f || !f->launchValue) return "unknown " + key;
    // The last case covers Float, which also accepts an integer, so a delay can be given as 2 as
    // well as 2.5. An Int field does not accept a number with a fraction.
    bool typed = f->type == T::Text  ? v.kind == K::Text
                 : f->type == T::Int ? v.kind == K::Integer
                                     : v.kind == K::Integer || v.kind == K::Number;
    if (!typed) return key + " has the wrong type (" + v.shown + ")";
    if (f->type == T::Text) return std::nullopt;
    double min = f->type == T::Int ? kIntMin : kFloatMin;
    double max = f->type == T::Int ? kIntMax : kFloatMax;
    // Written as a negated range test so that NaN is refused too, since both comparisons are false
    // for it. The integer bounds also keep the later int conversion defined: 2147483648 is turned
    // away here.
    if (!(v.number >= min && v.number <= max))
        return key + " must be from " + Num(min) + " to " + Num(max) + ", got " + v.shown;
    return std::nullopt;
}

void ApplyLaunchValues(const std::vector<LaunchValue>& values) {
    for (const LaunchValue& v : values) {
        const RecordField* f = FindRecordField(v.name);
        // Checks each value again and skips a faulty one without a message, so a caller that wants
        // the reason must call LaunchValueFault itself. If a name occurs twice, the later value
        // wins.
        if (!f || LaunchValueFault(v)) continue;
        if (f->type == T::Text)
            *std::get<std::string*>(f->field) = v.text;
        else if (f->type == T::Int)
            *std::get<int*>(f->field) = int(v.number);
        else if (f->type == T::Float)
            *std::get<float*>(f->field) = float(v.number);
    }
}

std::string RecordReference() {
    // kTypes is indexed by RecordType and kReads by TitleRead, so a change to the order or length
    // of either enum needs the same change here.
    static const char* kTypes[] = {"text", "integer", "number", "flag", "picture"};
    static const char* kReads[] = {"", "whole", "before the first `_`", "after the first `_`",
                                   "whole, under a flag of \"yes\""};
    std::string out =
        "| field | type | default | per-game key | common key | title data | title read | "
        "launch value | meaning |\n|---|---|---|---|---|---|---|---|---|\n";
    for (const RecordField& f : RecordFields()) {
        // Texts are quoted so that an empty default and a single space can be told apart in the
        // table.
        std::string def = f.type == T::Text      ? "\"" + std::string(f.textDefault) + "\""
                          : f.type == T::Flag    ? std::string(f.numberDefault ? "true" : "false")
                          : f.type == T::Picture ? std::string("none")
                                                 : Num(f.numberDefault);
        std::string doc(f.doc);
        if (f.coolDown) doc += "; a remote value also restarts the cool-down";
        // The cells must follow the nine columns of the heading above. Texts are inserted without
        // escaping, so a "|" in a field's meaning would split its cell.
        out += "| `" + std::string(f.name) + "` | " + kTypes[int(f.type)] + " | " + def + " | " +
               Code(f.perGameKey) + " | " + Code(f.commonKey) + " | " + Code(f.titleKey) + " | " +
               kReads[int(f.titleRead)] + " | " + (f.launchValue ? "yes" : "") + " | " + doc +
               " |\n";
    }
    return out;
}

}  // namespace fg
