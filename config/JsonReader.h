// The game-data downloader of the loading scene: fetches the per-game document at every launch
// and, when it switches the menu promotion on, the common document; applies their rows to the
// configuration record and moves the launch on (to build index 1, or to the picture and the
// menu promotion).
//
// A reply that cannot be read whole (not JSON, not of the document's shape, a row without
// "mkey" or "mvalues", a number that does not parse) keeps the rows before the fault applied,
// logs one error line naming the fault and the row, and the launch goes on as after a whole
// document.
#pragma once

#include <string>

#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace fg {

class JsonReader : public Component {
public:
    static const TypeInfo& Type();
    static JsonReader* _instance;  // the live instance, set when it wakes
    // True once the per-game document has arrived in this run; false after a failed request.
    static bool IsNetAvailable;
    // The documents' addresses; empty: the deployment's (GameSettings).
    std::string Json_CommonUrl;
    std::string Json_MGameUrl;

    void Awake() override;
    void OnDestroy() override;

    // Starts the per-game download and returns at once. Called once, by ZuData when it starts.
    void StartData();
    Routine DownloadGameData();
    Routine DownloadCommonGameData();

private:
    static void ResetStatics();
    const std::string& GameDataUrl() const;
    const std::string& CommonDataUrl() const;
    // Logs and applies the rows of `reply` with the per-game (or common) keys; false when the
    // reply could not be read whole, after its error line.
    bool ApplyRows(const std::string& reply, bool perGame);
    void LogStale();
};

}  // namespace fg
