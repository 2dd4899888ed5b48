// What the match screen shows of the level besides its panels: the level number in the pre-match
// title, and a small line while the ball is in play with the level and the score as the match
// screen keeps it. Drawing only: it writes Captions, which no rule reads and no report holds, and
// shows or hides them.
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace fg {

class InGameUi;

// Sits on the match screen's object beside its `InGameUi`; the Caption on the same object is the
// line shown in play.
class MatchHud : public Component {
public:
    static const TypeInfo& Type();

    // The pre-match title: "LEVEL " and the level number. A Text on its object (the title the
    // match's record holds) is hidden in its favour.
    Handle<Caption> title;
    std::string scoreLabel = "SCORE";  // before the score in the line shown in play

    // Names the level in the title and hides the line until Play.
    void Awake() override;
    // After the match screen's frame: the line shows while the match is in play.
    void Update() override;

private:
    void Refresh(int score);
    Handle<InGameUi> mMatch;
    Handle<Caption> mLine;
    int mShownScore = -1;
};

}  // namespace fg
