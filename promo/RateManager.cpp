#include "promo/RateManager.h"

#include <string>

#include "messaging/MailHandler.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/pref_keys.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace fg {

RateManager* RateManager::mee = nullptr;
int RateManager::RateCountt = 0;

namespace {
constexpr Color kChosen{1, 1, 1, 1};
constexpr Color kUnchosen{0.5f, 0.5f, 0.5f, 1};
constexpr int kStars = 5;
constexpr int kStoreRating = 4;  // the fewest stars that go to the store

// A star control's operation, "RateCount(n)": calls RateCount(n).
class StarControl final : public OperationBase {
public:
    constexpr StarControl(const char* name, int star) : OperationBase(name), mStar(star) {}
    void Call(Component& target) const override {
        static_cast<RateManager&>(target).RateCount(mStar);
    }

private:
    int mStar;
};

constexpr StarControl kStar0("RateCount(0)", 0), kStar1("RateCount(1)", 1),
    kStar2("RateCount(2)", 2), kStar3("RateCount(3)", 3), kStar4("RateCount(4)", 4);
const Operation<RateManager> kOpen("OpenRate", &RateManager::OpenRate);
const Operation<RateManager> kSubmit("OnSubmitRate", &RateManager::OnSubmitRate);
const Operation<RateManager> kClose("CloseRate", &RateManager::CloseRate);

void SendFeedback(World& world, const std::string& text) {
    if (MailHandler::mee)
        MailHandler::mee->SendMail(text, [] { return RateManager::RateCountt; });
    else
        world.log().Error("RateManager: no MailHandler in the scene: rating not mailed");
}
}  // namespace

const TypeInfo& RateManager::Type() {
    static const TypeInfo type =
        TypeBuilder<RateManager>("RateManager",
                                 "The rate prompt: five stars, submit and close; ratings are "
                                 "mailed, four or five stars open the store page.")
            .Field("starImage", &RateManager::starImage, "the five stars, the first star first")
            .Field("submitBtns", &RateManager::submitBtns,
                   "the submit control, made interactable once a star is chosen")
            .Field("RateHolder", &RateManager::RateHolder, "the stars and the submit control")
            .Field("Rateobjj", &RateManager::Rateobjj, "the whole panel")
            .Operation(kOpen)
            .Operation(kStar0)
            .Operation(kStar1)
            .Operation(kStar2)
            .Operation(kStar3)
            .Operation(kStar4)
            .Operation(kSubmit)
            .Operation(kClose)
            .ResetStatics(&RateManager::ResetStatics)
            .Build();
    return type;
}

void RateManager::Start() {
    mee = this;
    if (starImage.size() != std::size_t(kStars))
        world().log().Error("RateManager on " + gameObject().name() +
                            ": starImage needs exactly 5 images, has " +
                            std::to_string(starImage.size()));
}

void RateManager::OnDestroy() {
    if (mee == this) mee = nullptr;
}

void RateManager::OpenRate() {
    if (GameObject* panel = Rateobjj.Get()) panel->SetActive(true);
}

void RateManager::RateCount(int num) {
    for (int i = 0; i < kStars && std::size_t(i) < starImage.size(); ++i) {
        Image* star = starImage[std::size_t(i)].Get();
        if (!star) continue;
        star->color = kUnchosen;
        if (i <= num) star->color = kChosen;
    }
    RateCountt = num + 1;
    if (Button* submit = submitBtns.Get()) submit->interactable = true;
}

void RateManager::OnSubmitRate() {
    if (GameObject* holder = RateHolder.Get()) holder->SetActive(false);
    if (RateCountt < kStoreRating) return;
    world().app().OpenURL("market://details?id=" + world().app().packageId());
    world().prefs().SetString(pref::kRated, "true");
    if (GameObject* panel = Rateobjj.Get()) panel->SetActive(false);
    SendFeedback(world(), "No Issues \n Rated stars : " + std::to_string(RateCountt));
}

void RateManager::CloseRate() {
    if (GameObject* panel = Rateobjj.Get()) panel->SetActive(false);
    if (world().prefs().GetString(pref::kRated) == "true") return;
    if (RateCountt == 0) return;
    SendFeedback(world(), "Skipped \n Rated stars : " + std::to_string(RateCountt));
}

}  // namespace fg
