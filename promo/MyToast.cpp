#include "promo/MyToast.h"

#include "platform/android.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/world.h"

namespace fg {

MyToast* MyToast::mee = nullptr;

const TypeInfo& MyToast::Type() {
    static const TypeInfo type =
        TypeBuilder<MyToast>("MyToast", "The toast bridge: short Android toasts for rewards.")
            .ResetStatics(&MyToast::ResetStatics)
            .Build();
    return type;
}

void MyToast::Start() {
    mee = this;
}

void MyToast::OnDestroy() {
    if (mee == this) mee = nullptr;
}

void MyToast::MyShowToastMethod(const std::string& _msg) {
    if (world().app().platform() != "Android") return;
    showToastOnUiThread(_msg);
}

void MyToast::showToastOnUiThread(const std::string& toastString) {
    Android* android = world().sdks().android;
    if (!android) return;
    AndroidActivity& currentActivity = android->currentActivity();
    Log& log = world().log();
    currentActivity.runOnUiThread([android, &currentActivity, toastString, &log] {
        showToast(*android, currentActivity, toastString, log);
    });
}

void MyToast::showToast(Android& android, AndroidActivity& currentActivity,
                        const std::string& toastString, Log& log) {
    log.Info("Running on UI thread");
    AndroidContext& context = currentActivity.getApplicationContext();
    int duration = android.toastLengthShort();
    android.makeText(context, toastString, duration)->show();
}

void MyToast::OpenScene(const std::string& _scn) {
    world().LoadScene(_scn);
}

}  // namespace fg
