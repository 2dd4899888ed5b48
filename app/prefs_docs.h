// docs/prefs.md's table, made from the preference keys' table (platform/pref_keys.h).
#pragma once

#include <string>

namespace fg {

// Markdown: one row per key with its type, owner and what writes it.
std::string PrefsReference();

}  // namespace fg
