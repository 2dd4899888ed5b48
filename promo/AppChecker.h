// The install gift: an invitation to install the gift title each time the component is
// created, the handling of an install offer that a notification carries
// ("PACKAGE_GEMS_NAME"), and the install query the menu promotion uses too.
#pragma once

#include <string>
#include <vector>

#include "platform/popups.h"
#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace fg {

class AppChecker : public Component {
public:
    static const TypeInfo& Type();
    static AppChecker* mee;           // the live instance, set when it wakes
    static std::string GiftGameName;  // the gift title's display name (a setting)

    std::vector<std::string> bb;  // the last offer value, split at '_'

    void Awake() override;
    void OnDestroy() override;

    // Shows the gift invitation; the argument has no effect.
    void ClaimGift(bool NeedDialog);
    void OnDialogClose(MessageState result);
    // An offer value at once: records the package and checks it 0.5 s later.
    void crossCheckExternal(const std::string& PackageIDD);
    // The same value 1 s later: records it and checks again with the offer's own amount.
    void CheckAppinstalledExternal(const std::string& PackageIDD);
    Routine CheckAppinstalledExternalTask(std::string PackageIDD);
    Routine ExternalCheckAppinstalled(int coinns);
    // Whether an app with this package id is installed and launchable; a failed or refused
    // query answers false.
    bool IsAppInstalled(const std::string& bundleID);

private:
    static void ResetStatics();
    void ShowDialog(const DialogRequest& request, bool listen);
};

}  // namespace fg
