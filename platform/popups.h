// The native-popup plug-in: a two-button dialog with a result listener. Dialogs are shown on
// Android's UI thread; results come back to the main thread, where the listener runs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/handle.h"

namespace fg {

// The result of a native popup. The game shows only two-button dialogs (YES or NO).
enum class MessageState {
    OK = 0,
    YES = 1,
    NO = 2,
    RATED = 3,
    REMIND = 4,
    DECLINED = 5,
    CLOSED = 6
};
const char* MessageStateName(MessageState state);

struct DialogRequest {
    // A dialog of only a title and a message has the buttons "Yes" and "No".
    DialogRequest(std::string title_, std::string message_, std::string yes_ = "Yes",
                  std::string no_ = "No", std::string link_ = "")
        : title(std::move(title_)),
          message(std::move(message_)),
          yes(std::move(yes_)),
          no(std::move(no_)),
          link(std::move(link_)) {}

    std::string title;
    std::string message;
    std::string yes;
    std::string no;
    std::string link;  // opened when the positive button is pressed; empty: none
};

class NativeDialog {
public:
    virtual ~NativeDialog() = default;
    // Main thread. The listener gets one result on the main thread, at the hand-over point of
    // the frame after the button was pressed, unless its owner is gone by then. Without a
    // listener the dialog still closes and its result is dropped. A dialog reports at most once.
    virtual void SetListener(std::function<void(MessageState)> listener, LifeWatch owner) = 0;
};

class NativePopups {
public:
    virtual ~NativePopups() = default;
    // Shows the dialog on the UI thread (after the work posted to it before) and returns its
    // handle.
    virtual std::shared_ptr<NativeDialog> CreateDialog(const DialogRequest& request) = 0;
};

}  // namespace fg
