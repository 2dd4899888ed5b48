#include "engine/render/stadium.h"

#include <algorithm>

#include "platform/app.h"
#include "platform/world.h"

namespace fg {

namespace {

bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

Stadium* FirstStadium(const World& world) {
    for (const GameObject* o : world.objects())
        if (o->activeInHierarchy())
            if (auto* s = o->GetComponent<Stadium>()) return s;
    return nullptr;
}

}  // namespace

StadiumLook StadiumWatch::LookOf(const Stadium& s, Vector3 centre, const std::string& productName,
                                 const std::string& promotedTitle) {
    StadiumLook look;
    look.centre = centre;
    look.standColor = s.standColor;
    look.seatColor = s.seatColor;
    look.seatColor2 = s.seatColor2;
    look.roofColor = s.roofColor;
    look.boardColor = s.boardColor;
    look.boardTextColor = s.boardTextColor;
    look.crowdDensity = std::clamp(s.crowdDensity, 0.0f, 1.0f);
    look.timeOfDay = s.timeOfDay;
    look.seed = s.seed;
    for (const std::string& text : s.boardTexts)
        if (!Blank(text)) look.boardTexts.push_back(text);
    if (look.boardTexts.empty())
        for (const std::string* text : {&productName, &promotedTitle})
            if (!Blank(*text)) look.boardTexts.push_back(*text);
    if (look.boardTexts.empty()) look.boardTexts.push_back(" ");
    return look;
}

std::optional<StadiumDraw> StadiumWatch::Build(const World& world, float dt) {
    Stadium* stadium = mStadium.Get();
    if (!stadium || !stadium->gameObject().activeInHierarchy()) {
        stadium = FirstStadium(world);
        if (!stadium) {
            mStadium = nullptr;
            return std::nullopt;
        }
    }
    if (stadium != mStadium.Get()) {
        mStadium = stadium;
        mDraw = {};
        mDraw.look = LookOf(*stadium, stadium->gameObject().transform().position(),
                            world.app().productName(), world.app().promotedTitle());
        mCheerShown = false;
    } else {
        mDraw.time += dt;
        if (mDraw.sinceCheer >= 0) mDraw.sinceCheer += dt;
    }
    const GameObject* cheer = stadium->cheerOn.Get();
    bool shown = cheer && cheer->activeInHierarchy();
    if (shown && !mCheerShown) mDraw.sinceCheer = 0;
    mCheerShown = shown;
    return mDraw;
}

}  // namespace fg
