// The headless report: one JSON object of everything a player or a service would observe.
#pragma once

#include <nlohmann/json.hpp>

namespace fg {

class Session;

// scene, time, objects, config, prefs, outputs and log (see the README for the members).
nlohmann::ordered_json Report(Session& session);

}  // namespace fg
