// The fuzz targets' dictionaries (fuzz/NAME.dict), made from the tables the targets read, so a
// new key reaches the fuzzer with its row (a test holds the files equal to these).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fg {

// The dictionary of fuzz target `name` ("settings", "script"), one entry a line; none for a target
// without a generated dictionary.
std::optional<std::string> FuzzDictionary(std::string_view name);

}  // namespace fg
