// The menu promotion of the loading scene: the step that ends the loading scene, either at once
// (to build index 1) or through a full-screen panel that advertises another title, whose two
// controls both lead on to build index 1.
#pragma once

#include <string>
#include <vector>

#include "config/MenuPromotion.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace fg {

// Its live instance is MenuPromotion::mee, reached as GamePromotion::mee too.
class GamePromotion : public MenuPromotion {
public:
    static const TypeInfo& Type();

    Handle<GameObject> GamePromotion_obj;  // the panel
    std::vector<Handle<Image>> GameInfo;   // picture slots; only the first one is used
    Handle<Text> AddTitleTxt;
    Handle<Text> InfoTxt;

    void Awake() override;
    void OnDestroy() override;

    void ShowMenuAd(bool gameDataArrived) override;
    void CallNextScene();
    // The panel's open control: leaves for build index 1 and opens the promoted title's page.
    void OpenUrl();
    // The panel's close control: leaves for build index 1; with forceOpen exactly "yes" opens
    // the page of the first of the two promoted titles that is not installed.
    void CloseMenuad();

    const std::string& menuadUrl() const { return MenuadUrl; }

private:
    static void ResetStatics() { mee = nullptr; }
    std::string MenuadUrl;
};

}  // namespace fg
