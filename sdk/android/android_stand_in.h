// Android's UI on a desktop: the activity with its UI thread (a real thread), toasts and the
// native-popup plug-in's two-button dialogs.
//
// Toasts show one after the other, each for Android's short duration (2 s): output "toast"
// with the text, the game time it appears (shownAt) and its duration. Dialogs: output "dialog"
// with title, message and the two button texts when it shows, and again with the title and the
// pressed button's text when the player answers (AnswerDialog); the listener then gets YES or NO
// on the main thread. The UI thread runs posted work at the main thread's hand-over point
// (engine/core/hand_over.h), so what it shows, and when, is the same on every run.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/android.h"
#include "platform/popups.h"
#include "sdk/common/ad_network_stand_in.h"

namespace fg {

class AndroidStandIn final : public Android, public NativePopups, private AndroidActivity {
public:
    static constexpr double kShortToastSeconds = 2.0;

    explicit AndroidStandIn(SdkContext context);
    ~AndroidStandIn() override;

    AndroidActivity& currentActivity() override { return *this; }
    int toastLengthShort() const override { return 0; }
    std::unique_ptr<AndroidToast> makeText(AndroidContext& context, const std::string& text,
                                           int duration) override;
    std::shared_ptr<NativeDialog> CreateDialog(const DialogRequest& request) override;

    // The player presses the positive (true) or negative button of the dialog shown longest;
    // taken up by the UI thread at the next hand-over. Without a dialog it logs a warning.
    void AnswerDialog(bool yes);
    // What is on the screen at game time `now`, for a host that draws it.
    std::optional<std::string> VisibleToast(double now) const;
    std::optional<DialogRequest> VisibleDialog() const;
    // How many dialogs have been put on the screen since the launch, and how many of those
    // have gone (answered, first come first served).
    std::uint64_t dialogsShown() const;
    std::uint64_t dialogsAnswered() const;

private:
    class Toast;
    class Dialog;
    struct ShownToast {
        std::string text;
        double from, until;
    };

    void runOnUiThread(std::function<void()> runnable) override;
    AndroidContext& getApplicationContext() override { return mApplicationContext; }
    // UI thread.
    void ShowToast(const std::string& text);
    void ShowDialog(const std::shared_ptr<Dialog>& dialog);
    void PressButton(bool yes);
    bool OnUiThread(const char* what);

    SdkContext mContext;
    AndroidContext mApplicationContext;
    mutable std::mutex mLock;  // guards what is on the screen
    std::deque<ShownToast> mToasts;
    std::deque<std::shared_ptr<Dialog>> mDialogs;
    std::uint64_t mDialogsShown = 0;
    std::unique_ptr<SdkThread> mUiThread;
};

}  // namespace fg
