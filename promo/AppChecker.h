// The install gift: an invitation to install the gift title each time the component is
// created, the handling of an install offer that a notification carries
// ("PACKAGE_GEMS_NAME"), and the install query the menu promotion uses too.
#pragma once

#include <string>
#include <vector>

#include "messaging/InstallGift.h"
#include "platform/popups.h"
#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace fg {

// Its live instance is InstallGift::mee, reached as AppChecker::mee too.
class AppChecker : public InstallGift {
public:
    static const TypeInfo& Type();
    static std::string GiftGameName;  // the gift title's display name (a setting)

    std::vector<std::string> bb;  // the last offer value, split at '_'

    void Awake() override;
    void OnDestroy() override;

    // Shows the gift invitation; the argument has no effect.
    void ClaimGift(bool NeedDialog);
    void OnDialogClose(MessageState result);
    void crossCheckExternal(const std::string& PackageIDD) override;
    void CheckAppinstalledExternal(const std::string& PackageIDD) override;
    Routine CheckAppinstalledExternalTask(std::string PackageIDD);
    Routine ExternalCheckAppinstalled(int coinns);
    bool IsAppInstalled(const std::string& bundleID) override;

private:
    static void ResetStatics();
    void ShowDialog(const DialogRequest& request, bool listen);
};

}  // namespace fg
