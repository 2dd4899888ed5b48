// The configuration record's fields as one table: each row gives a field's name, type and launch
// default, its key in the per-game document, the common document and the title data, how the
// title data's text is read, and what setting it does beside the field. The reset at each
// launch, the report, both documents, the title data, the deployment's launch values and
// docs/record.md are all read from this table, so a new remote key is one row.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/json.h"
#include "platform/launch_value.h"
#include "platform/picture.h"

namespace fg {

class Log;

enum class RecordType { Text, Int, Float, Flag, Picture };

// How a title-data value is read. "NeedRate": "yes_3" holds two fields, split at "_".
enum class TitleRead {
    None,          // the title data does not give this field
    Whole,         // the whole value
    FirstPart,     // the text before the first "_"
    SecondPart,    // the text after the first "_", up to a second one
    PictureOfYes,  // the whole value, read only when the promotion flag (needExternalAd) is
                   // "yes"; the picture at that address is then fetched
};

struct RecordField {
    std::string_view name;  // the field, and its member in the report's "config"
    RecordType type;
    std::variant<std::string*, int*, float*, bool*, Sprite*> field;
    std::string_view textDefault;  // the launch default of a Text
    double numberDefault;          // of an Int, a Float (s for the delays) or a Flag
    std::string_view perGameKey;   // "mkey" in the per-game document; empty: none
    std::string_view commonKey;    // "mkey" in the common document; empty: none
    std::string_view titleKey;     // key in the title data; empty: none
    TitleRead titleRead;
    // Title-data keys are applied in this order (a key read in two parts at its FirstPart row),
    // so their warnings come in it.
    int titleOrder;
    bool coolDown;     // a remote value also restarts the interstitial cool-down (Addtoadddelay)
    bool launchValue;  // a deployment may give its launch value ("record" settings)
    std::string_view doc;
};

// Every field, in the order of the report's "config".
const std::vector<RecordField>& RecordFields();
const RecordField* FindRecordField(std::string_view name);

// Every field back to its launch default.
void ResetRecordFields();

// The field's value as the report shows it: a text, a whole number, a number, a flag, or the
// picture's description (platform/picture.h).
using RecordValue = std::variant<std::string, int, double, bool>;
RecordValue RecordFieldValue(const RecordField& field);

// --- The documents ---
enum class DocumentKind { PerGame, Common };
std::string_view DocumentKey(const RecordField& field, DocumentKind kind);
// The field a document row of `mkey` sets; null when the document has no such key.
const RecordField* DocumentField(DocumentKind kind, std::string_view mkey);
// Sets `field` from a row's text, with its side effect; false (the field unchanged) when a
// number does not parse.
bool SetFromText(const RecordField& field, const std::string& text);
// "an integer" or "a number": what a row's text failed to be.
std::string_view NumberWanted(const RecordField& field);

// The largest document the launch reads; the web client's own cap decides first.
constexpr std::size_t kMaxDocumentBytes = 8 << 20;

struct DocumentApplied {
    GameDataRows doc;       // every row read, with the reading's own fault
    std::size_t rowsTaken;  // rows looked at; the rows from here on are not applied
    // What stopped the rows: ", row N (\"KEY\"): \"VALUE\" is not a number" or ": " and the
    // reading's fault; nothing when the document was applied whole.
    std::optional<std::string> fault;
};
// Reads a document (at most `maxBytes`) and applies its rows in order with their side effects,
// stopping at the first row whose number does not parse. `onRow` is called before each row is
// applied, with its field (null: the document has no such key).
DocumentApplied ApplyDocument(
    std::string_view text, DocumentKind kind, std::size_t maxBytes,
    const std::function<void(const GameDataRow& row, const RecordField* field)>& onRow);

// --- The title data ---
// Applies the title data's keys in their order; each fault is one warning on `log` and passed
// over. True when the promoted picture is now to be fetched (MenuAdImage set from
// "externalimage" under a "yes" flag).
bool ApplyTitleData(const std::map<std::string, std::string>& data, Log& log);

// --- Launch values from the deployment's settings ---
// The fault of a launch value, as "setting 'record.NAME' ..." text, or nothing when it fits
// its field: a launch-value field of that name, of its type, within its range.
std::optional<std::string> LaunchValueFault(const LaunchValue& value);
// Applies values that LaunchValueFault took.
void ApplyLaunchValues(const std::vector<LaunchValue>& values);

// docs/record.md's table, one row per field.
std::string RecordReference();

}  // namespace fg
