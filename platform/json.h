// Reading the remote game-data documents: JSON whose first element by position (the first
// member's value of a root object, or element 0 of a root array) is the row array, each row an
// object with "mkey" and "mvalues". Values are handed over as their text forms:
//   string  its content              5      "5"         2.5    "2.5" (shortest round trip)
//   true    "True"                   false  "False"     null   ""
//   array or object: its compact JSON text
// The text is read through the engine's bounded JSON reader (size and depth limits); work and
// memory are linear in its size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fg {

struct GameDataRow {
    std::string key;    // the text form of "mkey"
    std::string value;  // the text form of "mvalues"
};

struct GameDataRows {
    std::vector<GameDataRow> rows;  // the rows before the first fault, in document order
    // Empty when the whole document was read; otherwise what is wrong and where, in one line
    // ("row 3 has no \"mvalues\"", "not valid JSON: ...").
    std::string fault;
};

// The rows of a document of at most `maxBytes`.
GameDataRows ReadGameDataRows(std::string_view text, std::size_t maxBytes);

// The text of a value as an integer of 32 bits, or a float of 32 bits, as the configuration
// takes them: optional blanks around an optional sign and the digits ("1.5e3" for a float);
// false when the text is anything else or out of range.
bool ParseInt32(std::string_view text, int& out);
bool ParseFloat32(std::string_view text, float& out);

}  // namespace fg
