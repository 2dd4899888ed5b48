#include "match/MatchHud.h"

#include "match/InGameUi.h"
#include "platform/world.h"

namespace fg {

const TypeInfo& MatchHud::Type() {
    static const TypeInfo type =
        TypeBuilder<MatchHud>("MatchHud",
                              "The level number in the pre-match title and, in play, a line "
                              "with the level and the score (the Caption on the same object).")
            .Field("title", &MatchHud::title, "the pre-match title, given the level number")
            .Field("scoreLabel", &MatchHud::scoreLabel, "the word before the score in play")
            .Build();
    return type;
}

namespace {
std::string LevelName(const World& world) {
    return "LEVEL " + std::to_string(world.activeScene().buildIndex);
}
}  // namespace

void MatchHud::Awake() {
    mMatch = GetComponent<InGameUi>();
    mLine = GetComponent<Caption>();
    if (title) {
        title->text = LevelName(world());
        if (Text* recorded = title->GetComponent<Text>()) recorded->SetEnabled(false);
    }
    if (mLine) mLine->SetEnabled(false);
}

void MatchHud::Update() {
    if (!mMatch || !mLine) return;
    bool inPlay = mMatch->inPlay();
    if (mLine->enabled() != inPlay) mLine->SetEnabled(inPlay);
    if (inPlay && mMatch->Score != mShownScore) Refresh(mMatch->Score);
}

void MatchHud::Refresh(int score) {
    mShownScore = score;
    mLine->text = LevelName(world()) + "    " + scoreLabel + " " + std::to_string(score);
}

}  // namespace fg
