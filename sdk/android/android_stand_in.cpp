#include "sdk/android/android_stand_in.h"

#include <algorithm>

#include "engine/core/hand_over.h"
#include "engine/host/outputs.h"
#include "platform/log.h"

namespace fg {

const char* MessageStateName(MessageState state) {
    switch (state) {
        case MessageState::OK:
            return "OK";
        case MessageState::YES:
            return "YES";
        case MessageState::NO:
            return "NO";
        case MessageState::RATED:
            return "RATED";
        case MessageState::REMIND:
            return "REMIND";
        case MessageState::DECLINED:
            return "DECLINED";
        case MessageState::CLOSED:
            return "CLOSED";
    }
    return "CLOSED";
}

class AndroidStandIn::Toast final : public AndroidToast {
public:
    Toast(AndroidStandIn& android, std::string text) : mAndroid(android), mText(std::move(text)) {}
    void show() override {
        if (mAndroid.OnUiThread("Toast.show")) mAndroid.ShowToast(mText);
    }

private:
    AndroidStandIn& mAndroid;
    std::string mText;
};

class AndroidStandIn::Dialog final : public NativeDialog {
public:
    explicit Dialog(DialogRequest asked) : request(std::move(asked)) {}
    void SetListener(std::function<void(MessageState)> listener, LifeWatch owner) override {
        mListener = std::move(listener);
        mOwner = std::move(owner);
    }
    // Main thread.
    void Report(MessageState state) {
        auto listener = std::move(mListener);
        mListener = {};
        if (listener && !mOwner.expired()) listener(state);
    }

    const DialogRequest request;

private:
    std::function<void(MessageState)> mListener;  // main thread only
    LifeWatch mOwner;
};

AndroidStandIn::AndroidStandIn(SdkContext context)
    : mContext(context), mUiThread(std::make_unique<SdkThread>()) {}

AndroidStandIn::~AndroidStandIn() {
    mUiThread.reset();
}

bool AndroidStandIn::OnUiThread(const char* what) {
    if (mUiThread->onThisThread()) return true;
    mContext.log.Error(std::string(what) + " was called off Android's UI thread; nothing is shown");
    return false;
}

void AndroidStandIn::runOnUiThread(std::function<void()> runnable) {
    mContext.handOver.Post(mContext.handOver.time(), std::move(runnable), mUiThread.get());
}

std::unique_ptr<AndroidToast> AndroidStandIn::makeText(AndroidContext&, const std::string& text,
                                                       int) {
    OnUiThread("Toast.makeText");
    return std::make_unique<Toast>(*this, text);
}

void AndroidStandIn::ShowToast(const std::string& text) {
    double now = mContext.handOver.time();
    double from;
    {
        std::lock_guard lock(mLock);
        while (!mToasts.empty() && mToasts.front().until <= now) mToasts.pop_front();
        from = mToasts.empty() ? now : std::max(now, mToasts.back().until);
        mToasts.push_back({text, from, from + kShortToastSeconds});
    }
    mContext.outputs.Record(now, OutputKind::Toast,
                            {{"text", text}, {"shownAt", from}, {"duration", kShortToastSeconds}});
}

std::optional<std::string> AndroidStandIn::VisibleToast(double now) const {
    std::lock_guard lock(mLock);
    for (const ShownToast& t : mToasts)
        if (t.from <= now && now < t.until) return t.text;
    return std::nullopt;
}

std::shared_ptr<NativeDialog> AndroidStandIn::CreateDialog(const DialogRequest& request) {
    auto dialog = std::make_shared<Dialog>(request);
    runOnUiThread([this, dialog] { ShowDialog(dialog); });
    return dialog;
}

void AndroidStandIn::ShowDialog(const std::shared_ptr<Dialog>& dialog) {
    const DialogRequest& r = dialog->request;
    {
        std::lock_guard lock(mLock);
        mDialogs.push_back(dialog);
        ++mDialogsShown;
    }
    mContext.outputs.Record(
        mContext.handOver.time(), OutputKind::Dialog,
        {{"title", r.title}, {"message", r.message}, {"yes", r.yes}, {"no", r.no}});
}

std::optional<DialogRequest> AndroidStandIn::VisibleDialog() const {
    std::lock_guard lock(mLock);
    if (mDialogs.empty()) return std::nullopt;
    return mDialogs.front()->request;
}

std::uint64_t AndroidStandIn::dialogsShown() const {
    std::lock_guard lock(mLock);
    return mDialogsShown;
}

std::uint64_t AndroidStandIn::dialogsAnswered() const {
    std::lock_guard lock(mLock);
    return mDialogsShown - mDialogs.size();
}

void AndroidStandIn::AnswerDialog(bool yes) {
    runOnUiThread([this, yes] { PressButton(yes); });
}

void AndroidStandIn::PressButton(bool yes) {
    std::shared_ptr<Dialog> dialog;
    {
        std::lock_guard lock(mLock);
        if (!mDialogs.empty()) {
            dialog = mDialogs.front();
            mDialogs.pop_front();
        }
    }
    if (!dialog) {
        mContext.log.Warning(std::string("dialog ") + (yes ? "yes" : "no") +
                             ": no dialog is showing");
        return;
    }
    const DialogRequest& r = dialog->request;
    double now = mContext.handOver.time();
    mContext.outputs.Record(now, OutputKind::Dialog,
                            {{"title", r.title}, {"pressed", yes ? r.yes : r.no}});
    if (yes && !r.link.empty()) mContext.outputs.Record(now, OutputKind::Link, {{"value", r.link}});
    MessageState state = yes ? MessageState::YES : MessageState::NO;
    mContext.handOver.Post(now, [dialog, state] { dialog->Report(state); });
}

}  // namespace fg
