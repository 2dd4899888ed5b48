// The game's start for benchmarks that measure what a player plays after it.
#pragma once

#include "app/script_driver.h"
#include "app/session.h"
#include "platform/world.h"

namespace fg::bench {

// Launches `session` from the loading scene and plays it as a player does until the first
// level has loaded: the first run's two dialogs (the gift, the notifications) answered, then
// the menu promotion, which holds the launch and shows once they are, closed. False when level 1
// has not loaded after kLaunchLimit seconds, or a dialog or the promotion was not there to answer.
inline bool LaunchToFirstLevel(Session& session) {
    constexpr double kLaunchLimit = 10;  // s; the shipped launch takes about one
    session.Launch(0);
    ScriptDriver driver(
        session,
        Script::Parse("0.2 dialog no\n0.4 dialog yes\n0.8 click PromotionClose\n", "launch", 60));
    try {
        while (session.world().activeScene().buildIndex != 1) {
            if (driver.realTime() >= kLaunchLimit) return false;
            driver.Frame();
        }
    } catch (const ScriptError&) {
        return false;
    }
    return true;
}

}  // namespace fg::bench
