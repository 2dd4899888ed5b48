// The menu promotion as the launch reaches it: once the documents (and the promoted picture) are
// read, the downloader hands the loading scene over to it. promo/GamePromotion is it; declaring
// it here keeps config/ free of promo/ headers.
#pragma once

#include "platform/scene.h"

namespace fg {

class MenuPromotion : public Component {
public:
    // The live promotion (GamePromotion::mee), set when it wakes; null before and after.
    static inline MenuPromotion* mee = nullptr;

    // Hides the logo; with NeedMenuAd exactly "yes" shows the panel with the promoted title's
    // picture and texts, otherwise leaves for build index 1. `gameDataArrived` (the launch's
    // per-game document was read) is only logged.
    virtual void ShowMenuAd(bool gameDataArrived) = 0;
};

}  // namespace fg
