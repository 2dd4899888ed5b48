// The install gift as the push manager reaches it: a notification's install offer
// ("arjdownload") is handed to the live gift, and the menu promotion asks it whether a title is
// installed. promo/AppChecker is it; declaring it here keeps messaging/ free of promo/ headers.
#pragma once

#include <string>

#include "platform/scene.h"

namespace fg {

class InstallGift : public Component {
public:
    // The live gift (AppChecker::mee), set when it wakes; null before and after.
    static inline InstallGift* mee = nullptr;

    // An offer value at once: records the package and checks it 0.5 s later.
    virtual void crossCheckExternal(const std::string& PackageIDD) = 0;
    // The same value 1 s later: records it and checks again with the offer's own amount.
    virtual void CheckAppinstalledExternal(const std::string& PackageIDD) = 0;
    // Whether an app with this package id is installed and launchable; a failed or refused
    // query answers false.
    virtual bool IsAppInstalled(const std::string& bundleID) = 0;
};

}  // namespace fg
