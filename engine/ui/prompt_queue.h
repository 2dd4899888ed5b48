// Prompts one at a time, in the order they were asked: the panels marked modal (the promotion,
// the rate prompt) and the device's own two-button dialogs. The first in line is presented; a
// later one waits, neither drawn nor hit by the pointer, until every prompt before it has been
// answered (hidden, destroyed, or its dialog's button pressed). Presentation only: the game
// activates and hides its panels, and the device shows and answers its dialogs, as they always
// did; the queue only decides which of them the player sees.
//
//   frame  what happens                      presented   waiting
//   1      the device shows dialog A         A
//   4      the game shows modal panel P      A           P
//   5      the device shows dialog B         A           P, B
//   9      A is answered                     P           B
//   12     the game hides P                  B
//   15     B is answered
//
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/handle.h"
#include "platform/ui.h"

namespace fg {

// The device's dialogs since the launch: how many it has put on its screen, and how many of
// them were answered (it answers them first come, first served).
struct DeviceDialogTally {
    std::uint64_t shown = 0, answered = 0;
};

class PromptQueue {
public:
    // Called on the main thread whenever the queue takes in the device's dialogs; without one
    // the device shows none.
    using DialogSource = std::function<DeviceDialogTally()>;

    void ConnectDevice(DialogSource source) { mSource = std::move(source); }
    // A modal panel became shown: it joins the line after the dialogs the device shows now.
    void Ask(Panel& panel);
    // A modal panel was hidden: it leaves the line.
    void Drop(const Panel& panel);
    // Takes in the dialogs the device put up or had answered since the last call.
    void TakeDeviceDialogs();

    // Whether `w`, or a panel under it (on its object or a parent's), waits in line.
    bool Waits(const Widget& w) const;
    // Whether anything waits at all (the cheap test before asking about each widget).
    bool AnyWaiting() const { return mLine.size() > 1; }
    // Whether the dialog on the device's screen, if any, is the one presented.
    bool DeviceDialogPresented() const { return mLine.empty() || mLine.front().isDialog; }

private:
    struct Entry {
        bool isDialog = false;
        Handle<Panel> panel;       // a modal panel's; reads null once it is destroyed
        std::uint64_t dialog = 0;  // a device dialog's number, counting from 0
    };
    void DropGone();

    DialogSource mSource;
    std::deque<Entry> mLine;
    std::uint64_t mDialogsTaken = 0;  // the device's dialogs that have joined the line
};

}  // namespace fg
