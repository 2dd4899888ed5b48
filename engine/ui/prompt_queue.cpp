#include "engine/ui/prompt_queue.h"

#include <algorithm>

namespace fg {

void PromptQueue::Ask(Panel& panel) {
    TakeDeviceDialogs();
    Drop(panel);  // shown again while still in line: it goes to the back
    mLine.push_back({false, &panel, 0});
}

void PromptQueue::Drop(const Panel& panel) {
    std::erase_if(mLine, [&](const Entry& e) { return e.panel.Get() == &panel; });
    DropGone();
}

void PromptQueue::TakeDeviceDialogs() {
    DropGone();
    if (!mSource) return;
    DeviceDialogTally tally = mSource();
    for (; mDialogsTaken < tally.shown; ++mDialogsTaken)
        mLine.push_back({true, nullptr, mDialogsTaken});
    std::erase_if(mLine, [&](const Entry& e) { return e.isDialog && e.dialog < tally.answered; });
}

void PromptQueue::DropGone() {
    // A panel destroyed with its scene is answered: nobody can press it any more.
    std::erase_if(mLine, [](const Entry& e) { return !e.isDialog && !e.panel; });
}

bool PromptQueue::Waits(const Widget& w) const {
    if (!AnyWaiting()) return false;
    for (const GameObject* o = &w.gameObject(); o; o = o->parent())
        for (std::size_t i = 1; i < mLine.size(); ++i)
            if (const Panel* p = mLine[i].panel.Get(); p && &p->gameObject() == o) return true;
    return false;
}

}  // namespace fg
