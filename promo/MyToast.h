// The toast bridge: shows a short Android toast through the bridge to Android's classes.
#pragma once

#include <string>

#include "platform/registry.h"
#include "platform/scene.h"

namespace fg {

class Android;
class AndroidActivity;
class Log;

class MyToast : public Component {
public:
    static const TypeInfo& Type();
    static MyToast* mee;  // the live instance, set when it starts; null before and after

    void Start() override;
    void OnDestroy() override;

    // Shows `_msg` as a short toast; outside Android it does nothing. Callable from any thread
    // (the main thread, an ad network's callback thread): it only posts the request, which
    // carries its own text and activity, so concurrent requests never see each other's text.
    // Toasts appear on Android's UI thread in the order they were requested.
    void MyShowToastMethod(const std::string& _msg);
    // Posts the toast to Android's UI thread.
    void showToastOnUiThread(const std::string& toastString);
    // Loads the scene with that name (for controls).
    void OpenScene(const std::string& _scn);

private:
    // On Android's UI thread, for one request. Static: it reaches nothing of the component,
    // which may be gone by the time the UI thread gets to it.
    static void showToast(Android& android, AndroidActivity& currentActivity,
                          const std::string& toastString, Log& log);
    static void ResetStatics() { mee = nullptr; }
};

}  // namespace fg
