#include "config/JsonReader.h"

#include "config/LoadImageData.h"
#include "config/MenuPromotion.h"
#include "config/RecordTable.h"
#include "config/ZuData.h"
#include "platform/app.h"
#include "platform/http.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/outside_failure.h"
#include "platform/pref_keys.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace fg {

JsonReader* JsonReader::_instance = nullptr;
bool JsonReader::IsNetAvailable = false;

namespace {
constexpr const char* kHyphens = "---------------------------";

void ShowMenuAd(World& world) {
    if (MenuPromotion::mee)
        MenuPromotion::mee->ShowMenuAd(JsonReader::IsNetAvailable);
    else
        world.log().Error("JsonReader: no GamePromotion in the scene: no menu promotion");
}

void HideLogo() {
    if (ZuData::mee && ZuData::mee->logo) ZuData::mee->logo->SetActive(false);
}
}  // namespace

const TypeInfo& JsonReader::Type() {
    static const TypeInfo type =
        TypeBuilder<JsonReader>("JsonReader",
                                "The game-data downloader: fetches the per-game and common "
                                "documents at launch and applies them to the configuration.")
            .Field("Json_CommonUrl", &JsonReader::Json_CommonUrl,
                   "address of the common document; empty: the deployment's (setting "
                   "commonDataUrl)")
            .Field("Json_MGameUrl", &JsonReader::Json_MGameUrl,
                   "address of the per-game document; empty: the deployment's (setting "
                   "gameDataUrl)")
            .ResetStatics(&JsonReader::ResetStatics)
            .Build();
    return type;
}

void JsonReader::ResetStatics() {
    _instance = nullptr;
    IsNetAvailable = false;
}

void JsonReader::Awake() {
    _instance = this;
}

void JsonReader::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

const std::string& JsonReader::GameDataUrl() const {
    return Json_MGameUrl.empty() ? world().app().game().gameDataUrl : Json_MGameUrl;
}

const std::string& JsonReader::CommonDataUrl() const {
    return Json_CommonUrl.empty() ? world().app().game().commonDataUrl : Json_CommonUrl;
}

void JsonReader::StartData() {
    StartRoutine(DownloadGameData());
}

void JsonReader::LogStale() {
    world().log().Info("Using stale data version: " +
                       world().prefs().GetString(pref::kLastDataDownloaded));
}

bool JsonReader::ApplyRows(const std::string& reply, bool perGame) {
    Log& log = world().log();
    DocumentApplied applied =
        ApplyDocument(reply, perGame ? DocumentKind::PerGame : DocumentKind::Common,
                      kMaxDocumentBytes, [&log](const GameDataRow& row, const RecordField*) {
                          log.Info(row.key + "  == " + row.value);
                      });
    if (!applied.fault) return true;
    LogOutsideFailure(log, FailureCost::GoesOn,
                      std::string("JsonReader: ") + (perGame ? "per-game" : "common") +
                          " document" + *applied.fault + "; the rows after it are not applied");
    return false;
}

Routine JsonReader::DownloadGameData() {
    co_await EndOfFrame{};
    HttpClient* http = world().sdks().http;
    std::shared_ptr<const WebRequest> get =
        http ? http->Get(GameDataUrl(), ReplyKind::Document) : nullptr;
    if (get) co_await WaitFor{*get};
    if (!get || get->failed()) {
        IsNetAvailable = false;
        LogOutsideFailure(world().log(), FailureCost::GoesOn,
                          "Download Error: " +
                              (get ? get->error() : std::string("this device has no web client")));
        LogStale();
        ShowMenuAd(world());
        co_return;
    }
    IsNetAvailable = true;
    world().log().Info("Download Json success");
    world().log().Info("Data: " + get->text());
    ApplyRows(get->text(), true);
    world().log().Error(kHyphens);
    if (ZuData::NeedMenuAd == "yes") {
        StartRoutine(DownloadCommonGameData());
        co_return;
    }
    HideLogo();
    world().LoadScene(1);
    if (ZuData::mee) ZuData::mee->StartIntilizeAds();
}

Routine JsonReader::DownloadCommonGameData() {
    co_await EndOfFrame{};
    std::shared_ptr<const WebRequest> get =
        world().sdks().http->Get(CommonDataUrl(), ReplyKind::Document);
    co_await WaitFor{*get};
    if (get->failed()) {
        LogOutsideFailure(world().log(), FailureCost::GoesOn, "Download Error: " + get->error());
        LogStale();
        // The per-game values are applied: the launch goes on as without a promotion.
        HideLogo();
        world().LoadScene(1);
        if (ZuData::mee) ZuData::mee->StartIntilizeAds();
        co_return;
    }
    world().log().Info("Download Json success " + ZuData::MenuAdUrl);
    if (ZuData::NeedMenuAd == "yes" && ZuData::MenuAdUrl == "null") ApplyRows(get->text(), false);
    world().log().Info("Download Json success  " + ZuData::MenuAdImage);
    if (ZuData::NeedMenuAd == "yes") {
        if (LoadImageData::mee)
            LoadImageData::mee->LoadImageNow(ZuData::MenuAdImage, ZuData::MenuAd_Image);
        else
            ShowMenuAd(world());
    } else {
        HideLogo();
        world().LoadScene(1);
    }
    if (ZuData::mee) ZuData::mee->StartIntilizeAds();
}

}  // namespace fg
