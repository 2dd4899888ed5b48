#include "engine/app/settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace fg {

namespace {
using Json = nlohmann::ordered_json;

template <class T>
void Take(const Json& j, const std::string& file, const std::string& key, T& out) {
    try {
        out = j.get<T>();
    } catch (const Json::exception&) {
        throw SettingsError(file + ": setting '" + key + "' has the wrong type (" + j.dump() + ")");
    }
}
}  // namespace

Settings Settings::Load(const std::filesystem::path& path) {
    std::string file = path.string();
    std::ifstream in(path);
    if (!in) throw SettingsError(file + ": cannot be read");
    Json doc;
    try {
        doc = Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw SettingsError(file + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object()) throw SettingsError(file + ": settings are a JSON object");
    Settings s;
    for (auto& [key, v] : doc.items()) {
        if (key == "productName") Take(v, file, key, s.productName);
        else if (key == "packageId") Take(v, file, key, s.packageId);
        else if (key == "platform") Take(v, file, key, s.platform);
        else if (key == "deviceId") Take(v, file, key, s.deviceId);
        else if (key == "screenWidth") Take(v, file, key, s.screenWidth);
        else if (key == "screenHeight") Take(v, file, key, s.screenHeight);
        else if (key == "mouseSensitivity") Take(v, file, key, s.mouseSensitivity);
        else if (key == "startTime") Take(v, file, key, s.startTime);
        else if (key == "menuAd2Url") Take(v, file, key, s.menuAd2Url);
        else if (key == "installedApps") Take(v, file, key, s.installedApps);
        else if (key == "ads") s.ads.Read(v, file);
        else if (key.starts_with("_")) continue;  // comments
        else throw SettingsError(file + ": unknown setting '" + key + "'");
    }
    return s;
}

}  // namespace fg
