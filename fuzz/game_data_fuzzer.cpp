// A game-data document as the web client hands it over: its rows, and each value read as the
// configuration's integers and floats read it. Nothing may escape: every fault is a row count
// and a fault text.
#include <cstdint>

#include "fuzz/scratch_dir.h"
#include "platform/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fg::GameDataRows rows = fg::ReadGameDataRows(fg::fuzz::AsText(data, size), 1 << 20);
    for (const fg::GameDataRow& row : rows.rows) {
        int integer = 0;
        float number = 0;
        fg::ParseInt32(row.value, integer);
        fg::ParseFloat32(row.value, number);
    }
    return 0;
}
