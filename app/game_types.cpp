/*
 * Gathers the type records of the engine's and the game's components into one registry, which
 * callers get by const reference. The first call to AllTypes fills it, the engine's types first
 * and then the record each listed game class gives through its static Type(). Later calls return
 * the same object.
 */
#include "app/game_types.h"

#include "ads/AdsManagerZu.h"
#include "ads/Resultmanager.h"
#include "ads/RewardAdCall.h"
#include "ads/TestMyAds.h"
#include "ads/ZuData.h"
#include "config/JsonReader.h"
#include "config/LoadImageData.h"
#include "config/PlayFabManager.h"
#include "match/CameraFollow.h"
#include "match/DontDestroyObj.h"
#include "match/Enemy.h"
#include "match/GoalKeeper.h"
#include "match/InGameUi.h"
#include "match/MatchHud.h"
#include "match/Player.h"
#include "match/PlayerController.h"
#include "match/PlayerFollow.h"
#include "messaging/MailHandler.h"
#include "messaging/ManageNotifications.h"
#include "messaging/OneSignalManager.h"
#include "promo/AppChecker.h"
#include "promo/GamePromotion.h"
#include "promo/MyToast.h"
#include "promo/RateManager.h"

namespace fg {

const TypeRegistry& AllTypes() {
    // C++ runs this initialiser once, at the first call, even when several threads arrive
    // together. Nothing is built at program start, so the order in which other files set up their
    // globals does not matter.
    static const TypeRegistry types = [] {
        TypeRegistry t;
        RegisterEngineTypes(t);
        // A new component class needs its Type() in this list and its header above; the compiler
        // does not notice one that was left out.
        for (const TypeInfo* type : {&Player::Type(),
                                     &InGameUi::Type(),
                                     &MatchHud::Type(),
                                     &Enemy::Type(),
                                     &GoalKeeper::Type(),
                                     &PlayerFollow::Type(),
                                     &CameraFollow::Type(),
                                     &PlayerController::Type(),
                                     &DontDestroyObj::Type(),
                                     &ZuData::Type(),
                                     &MyToast::Type(),
                                     &Resultmanager::Type(),
                                     &RewardAdCall::Type(),
                                     &RateManager::Type(),
                                     &MailHandler::Type(),
                                     &AdsManagerZu::Type(),
                                     &JsonReader::Type(),
                                     &LoadImageData::Type(),
                                     &GamePromotion::Type(),
                                     &AppChecker::Type(),
                                     &TestMyAds::Type(),
                                     &PlayFabManager::Type(),
                                     &ManageNotifications::Type(),
                                     &OneSignalManager::Type()})
            t.Add(*type);
        return t;
    }();
    return types;
}

}  // namespace fg
