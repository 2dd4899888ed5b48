// The bridge to Android's own classes: the current activity, its UI thread, the application
// context and the toast class. Every call may come from any thread, except where marked
// "UI thread only".
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace fg {

class AndroidContext {
public:
    virtual ~AndroidContext() = default;
};

class AndroidToast {
public:
    virtual ~AndroidToast() = default;
    // UI thread only. Toasts show one after the other, each for its duration.
    virtual void show() = 0;
};

class AndroidActivity {
public:
    virtual ~AndroidActivity() = default;
    // Runs `runnable` on Android's UI thread, once, after the runnables posted before it. The
    // UI thread is a thread of its own; it runs posted work at the main thread's hand-over
    // point of the frame (engine/core/hand_over.h), while the main thread waits for it.
    virtual void runOnUiThread(std::function<void()> runnable) = 0;
    virtual AndroidContext& getApplicationContext() = 0;
};

class Android {
public:
    virtual ~Android() = default;
    // The activity that runs the game (the player class's static "currentActivity").
    virtual AndroidActivity& currentActivity() = 0;
    // Toast.LENGTH_SHORT: two seconds.
    virtual int toastLengthShort() const = 0;
    // UI thread only: Toast.makeText(context, text, duration).
    virtual std::unique_ptr<AndroidToast> makeText(AndroidContext& context, const std::string& text,
                                                   int duration) = 0;
};

}  // namespace fg
