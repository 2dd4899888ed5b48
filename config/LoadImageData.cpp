#include "config/LoadImageData.h"

#include "config/JsonReader.h"
#include "config/MenuPromotion.h"
#include "config/ZuData.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/outside_failure.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace fg {

LoadImageData* LoadImageData::mee = nullptr;

const TypeInfo& LoadImageData::Type() {
    static const TypeInfo type =
        TypeBuilder<LoadImageData>("LoadImageData",
                                   "The picture loader: fetches the promoted title's picture "
                                   "and opens the menu promotion with it.")
            .Field("url", &LoadImageData::url, "address of the picture")
            .ResetStatics(&LoadImageData::ResetStatics)
            .Build();
    return type;
}

void LoadImageData::Start() {
    mee = this;
}

void LoadImageData::OnDestroy() {
    if (mee == this) mee = nullptr;
}

void LoadImageData::LoadImageNow(const std::string& NewUrl, const Sprite& SpriteObj) {
    url = NewUrl;
    world().log().Error(SpriteText(SpriteObj) + "-----");
    StartRoutine(StartData(SpriteObj));
}

Routine LoadImageData::StartData(Sprite /*SpriteObj*/) {
    world().log().Error("start data " + url);
    HttpClient* http = world().sdks().http;
    std::shared_ptr<const WebRequest> get = http ? http->Get(url, ReplyKind::Picture) : nullptr;
    if (get) co_await WaitFor{*get};
    DecodedPicture decoded;
    if (!get || get->failed()) {
        decoded = {PlaceholderPicture(), get ? get->error() : "this device has no web client"};
    } else {
        decoded = DecodePicture(get->text());
    }
    // The outcome decides nothing: a placeholder goes on like a picture. Saying why is ours.
    if (!decoded.fault.empty())
        LogOutsideFailure(world().log(), FailureCost::GoesOn, "LoadImageData: " + decoded.fault);
    Sprite sprite = decoded.sprite;
    if (auto* image = GetComponent<Image>()) {
        image->picture = sprite;
        sprite = image->picture;
    }
    ZuData::MenuAd_Image = sprite;
    if (JsonReader::IsNetAvailable && MenuPromotion::mee)
        MenuPromotion::mee->ShowMenuAd(JsonReader::IsNetAvailable);
}

}  // namespace fg
