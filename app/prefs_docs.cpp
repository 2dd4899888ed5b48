#include "app/prefs_docs.h"

#include "platform/pref_keys.h"

namespace fg {

std::string PrefsReference() {
    std::string out = "| key | type | owner | written |\n|---|---|---|---|\n";
    for (const PrefKey* key : kPrefKeys)
        out += "| `" + std::string(key->key) + "` | " +
               (key->type == PrefType::Integer ? "integer" : "text") + " | `" +
               std::string(key->owner) + "` | " + std::string(key->writtenBy) + " |\n";
    return out;
}

}  // namespace fg
