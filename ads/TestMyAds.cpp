#include "ads/TestMyAds.h"

#include "ads/ZuData.h"
#include "config/PlayFabManager.h"
#include "messaging/OneSignalManager.h"
#include "platform/log.h"
#include "platform/world.h"

namespace fg {

namespace {
constexpr float kCallAdDelay = 0.5f;  // s

const Operation<TestMyAds> kCallAdIntilize{"CallAd_intilize", &TestMyAds::CallAd_intilize};
const Operation<TestMyAds> kCallAd{"CallAd", &TestMyAds::CallAd};
const Operation<TestMyAds> kCallAdBanner{"CallAd_Banner", &TestMyAds::CallAd_Banner};
const Operation<TestMyAds> kCloseBanner{"Close_Banner", &TestMyAds::Close_Banner};
const Operation<TestMyAds> kIronIntilize{"iron_intilize", &TestMyAds::iron_intilize};
const Operation<TestMyAds> kIronLoad{"iron_load", &TestMyAds::iron_load};
const Operation<TestMyAds> kCallAdIron{"CallAd_iron", &TestMyAds::CallAd_iron};
const Operation<TestMyAds> kUnityAdsIntilize{"unityAds_intilize", &TestMyAds::unityAds_intilize};
const Operation<TestMyAds> kCallAdUnity{"CallAd_unity", &TestMyAds::CallAd_unity};
const OperationWithArgument<TestMyAds, RewardType_enum> kCallAdReward{
    "CallAd_reward", &TestMyAds::CallAd_reward, RewardAdCall::kKindParameter,
    &RewardAdCall::ReadKind};
const Operation<TestMyAds> kMenupage{"Menupage", &TestMyAds::Menupage};
const Operation<TestMyAds> kLspage{"lspage", &TestMyAds::lspage};
const Operation<TestMyAds> kLcpage{"lcpage", &TestMyAds::lcpage};
const Operation<TestMyAds> kLfpage{"lfpage", &TestMyAds::lfpage};
const Operation<TestMyAds> kUppage{"uppage", &TestMyAds::uppage};
const Operation<TestMyAds> kIngamepage{"ingamepage", &TestMyAds::ingamepage};
const Operation<TestMyAds> kTestNotifiaction{"Test_notifiaction", &TestMyAds::Test_notifiaction};
const Operation<TestMyAds> kClientGetTitleData{"ClientGetTitleData",
                                               &TestMyAds::ClientGetTitleData};
const Operation<TestMyAds> kSetUserData{"SetUserData", &TestMyAds::SetUserData};
const Operation<TestMyAds> kGetUserData{"GetUserData", &TestMyAds::GetUserData};
const Operation<TestMyAds> kGetingPlayFabIdForUser{"GetingPlayFabIdForUser",
                                                   &TestMyAds::GetingPlayFabIdForUser};

}  // namespace

const TypeInfo& TestMyAds::Type() {
    static const TypeInfo type =
        TypeBuilder<TestMyAds>("TestMyAds",
                               "The ad test page: buttons that call the ad operations of the "
                               "configuration component one at a time.")
            .Operation(kCallAdIntilize)
            .Operation(kCallAd)
            .Operation(kCallAdBanner)
            .Operation(kCloseBanner)
            .Operation(kIronIntilize)
            .Operation(kIronLoad)
            .Operation(kCallAdIron)
            .Operation(kUnityAdsIntilize)
            .Operation(kCallAdUnity)
            .Operation(kCallAdReward)
            .Operation(kMenupage)
            .Operation(kLspage)
            .Operation(kLcpage)
            .Operation(kLfpage)
            .Operation(kUppage)
            .Operation(kIngamepage)
            .Operation(kTestNotifiaction)
            .Operation(kClientGetTitleData)
            .Operation(kSetUserData)
            .Operation(kGetUserData)
            .Operation(kGetingPlayFabIdForUser)
            .Build();
    return type;
}

void TestMyAds::WarnNotAlive(const char* button, const char* component) const {
    std::string text = "TestMyAds.";
    text += button;
    text += ": no ";
    text += component;
    text += " is alive; open the page from a launched game";
    world().log().Warning(text);
}

ZuData* TestMyAds::Configuration(const char* button) const {
    if (!ZuData::mee) WarnNotAlive(button, "configuration component (ZuData)");
    return ZuData::mee;
}

void TestMyAds::CallAd_intilize() {
    if (ZuData* z = Configuration("CallAd_intilize")) z->AdInit();
}

void TestMyAds::CallAd() {
    if (ZuData* z = Configuration("CallAd")) z->Show_Ad(kCallAdDelay, "LC");
}

void TestMyAds::CallAd_Banner() {
    if (ZuData* z = Configuration("CallAd_Banner")) z->RequestBanner();
}

void TestMyAds::Close_Banner() {
    if (ZuData* z = Configuration("Close_Banner")) z->CloseAdmob_banner();
}

void TestMyAds::iron_intilize() {
    if (ZuData* z = Configuration("iron_intilize")) z->InitIron();
}

void TestMyAds::iron_load() {
    if (ZuData* z = Configuration("iron_load")) z->LoadIronSourceInterstitial();
}

void TestMyAds::CallAd_iron() {
    if (ZuData* z = Configuration("CallAd_iron")) z->ShowIronSourceInterstitial();
}

void TestMyAds::unityAds_intilize() {
    if (ZuData* z = Configuration("unityAds_intilize")) z->InitUnityAds();
}

void TestMyAds::CallAd_unity() {
    if (ZuData* z = Configuration("CallAd_unity")) z->showads_unity();
}

void TestMyAds::CallAd_reward(RewardType_enum R_type) {
    if (ZuData* z = Configuration("CallAd_reward")) z->ShowIronSourceRewardVideo(R_type);
}

void TestMyAds::Menupage() {
    if (ZuData* z = Configuration("Menupage")) z->Show_Ad(ZuData::MAddDelay, "LC");
}

void TestMyAds::lspage() {
    if (ZuData* z = Configuration("lspage")) z->Show_Ad(ZuData::AddDelay_ls, "LS");
}

void TestMyAds::lcpage() {
    if (ZuData* z = Configuration("lcpage")) z->Show_Ad(ZuData::AddDelay, "LC");
}

void TestMyAds::lfpage() {
    if (ZuData* z = Configuration("lfpage")) z->Show_Ad(ZuData::AddDelay_lf, "LC");
}

void TestMyAds::Test_notifiaction() {
    if (OneSignalManager::mee)
        OneSignalManager::mee->manualNotification();
    else
        WarnNotAlive("Test_notifiaction", "push manager (OneSignalManager)");
}

PlayFabManager* TestMyAds::Cloud(const char* button) const {
    PlayFabManager* cloud = world().FindObjectOfType<PlayFabManager>();
    if (!cloud) WarnNotAlive(button, "cloud component (PlayFabManager)");
    return cloud;
}

void TestMyAds::ClientGetTitleData() {
    if (PlayFabManager* c = Cloud("ClientGetTitleData")) c->ClientGetTitleData();
}

void TestMyAds::SetUserData() {
    if (PlayFabManager* c = Cloud("SetUserData")) c->SetUserData();
}

void TestMyAds::GetUserData() {
    if (PlayFabManager* c = Cloud("GetUserData")) c->GetUserData();
}

void TestMyAds::GetingPlayFabIdForUser() {
    if (PlayFabManager* c = Cloud("GetingPlayFabIdForUser")) c->GetingPlayFabIdForUser();
}

}  // namespace fg
