// Push notifications: starts the push SDK when it starts, logs permission and subscription
// changes, handles received and opened notifications (an opened one's install offer goes to
// the install gift), posts a test notification to this device, and draws a debug panel.
#pragma once

#include <string>

#include "platform/immediate_gui.h"
#include "platform/onesignal.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace fg {

class World;

class OneSignalManager : public Component {
public:
    static const TypeInfo& Type();
    static OneSignalManager* mee;  // the live instance, set when it starts
    std::string M_ID;              // the app id; empty: the deployment's (GameSettings::pushAppId)

    // Initialises the SDK (without one on the device, only mee and the status line are set).
    void Start() override;
    void OnDestroy() override;

    // The SDK's handlers and observers; class-level, so that they outlive the component.
    static void HandleNotificationReceived(World& world, const OSNotification& notification);
    static void HandleNotificationOpened(World& world, const OSNotificationOpenedResult& result);
    static void OneSignal_permissionObserver(World& world, const OSPermissionStateChanges& changes);
    static void OneSignal_subscriptionObserver(World& world,
                                               const OSSubscriptionStateChanges& changes);

    // The self-test: posts "Test Message" to this device, due 30 s from now.
    void manualNotification();
    // The debug panel; a host calls it once a frame while it shows.
    void OnGUIA(ImmediateGui& gui);
    // The status line of the push flows; empty when none is set.
    static const std::string& StatusLine() { return extraMessage; }

private:
    static void ResetStatics();
    void GetIds();
    void SendTags();

    static std::string extraMessage;
};

}  // namespace fg
