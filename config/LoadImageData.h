// The picture loader of the loading scene: fetches the promoted title's picture, shows it on
// its own object's Image, stores it in the configuration record and opens the menu promotion.
// A failed download, or a reply that is not a picture one can decode within the size limit,
// yields a small placeholder picture, and the steps go on as with a real one.
#pragma once

#include <string>

#include "platform/picture.h"
#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace fg {

class LoadImageData : public Component {
public:
    static const TypeInfo& Type();
    static LoadImageData* mee;  // the live instance, set when it starts

    std::string url;  // the picture's address; every LoadImageNow replaces it

    void Start() override;
    void OnDestroy() override;

    // Fetches the picture at `NewUrl` and returns at once; `SpriteObj` only names the current
    // picture in a log line. Each call runs a sequence of its own.
    void LoadImageNow(const std::string& NewUrl, const Sprite& SpriteObj);
    Routine StartData(Sprite SpriteObj);

private:
    static void ResetStatics() { mee = nullptr; }
};

}  // namespace fg
