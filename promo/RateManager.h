// The rate prompt: five stars, a submit control and a close control. Four or five stars and
// submit open the game's store page, mark the game as rated and mail the rating; fewer hide the
// stars and leave only close. Close mails a chosen rating as skipped, unless the game is rated.
//
//   state                 entered by                       left by
//   hidden                start; submit with 4-5; close    the panel's object is shown
//   open, no star         the panel's object is shown      a star; close
//   open, star chosen     a star                           another star; submit; close
//   open, stars hidden    submit with 1-3 stars            close
#pragma once

#include <vector>

#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace fg {

class RateManager : public Component {
public:
    static const TypeInfo& Type();
    static RateManager* mee;  // the live instance, set when it starts; null before and after
    static int RateCountt;    // the stars chosen, 1..5; 0 until the first; never reset in a run

    std::vector<Handle<Image>> starImage;  // exactly five, the first star first
    Handle<Button> submitBtns;             // made interactable once a star is chosen
    Handle<GameObject> RateHolder;         // the stars and the submit control
    Handle<GameObject> Rateobjj;           // the whole panel

    void Start() override;
    void OnDestroy() override;

    // Opens the panel by showing `Rateobjj`, and nothing else: the entry by which the ad pacing
    // and scripts (`call RateManager.OpenRate`) open it.
    void OpenRate();
    // The star controls: star n (from 0) passes n. Tints stars 0..num white, the others grey.
    void RateCount(int num);
    void OnSubmitRate();
    void CloseRate();

private:
    static void ResetStatics() {
        mee = nullptr;
        RateCountt = 0;
    }
};

}  // namespace fg
