#!/usr/bin/python3
"""A stand-in of the desktop's notification service for the tests: owns
org.freedesktop.Notifications on the session bus of DBUS_SESSION_BUS_ADDRESS and appends each
Notify call it receives to OUT as one JSON object a line. Prints "ready" once it owns the name;
stops when its standard input closes.

With CLICK "open", each notification that offers the default action is clicked at once: its
ActionInvoked is sent before Notify's reply. With "forged", another client of the bus sends that
signal instead, as any program on the bus could, 0.2 s before the reply.

The test's own control, on the same connection: org.flickgoal.TestControl.Click(u id) is the
player clicking notification `id` later. While the client that sent it is on the bus, the
service sends its ActionInvoked; once that client has gone, it asks the app named by the
notification's "desktop-entry" hint to open it, as a service that starts an app for a click
does: org.freedesktop.Application.ActivateAction("open-notification", [id], {}) on that name,
which the bus starts the app for. Click returns once the app has answered (or failed, an error
naming why)."""
import json
import os
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

INTERFACE = "org.freedesktop.Notifications"
CONTROL = "org.flickgoal.TestControl"
APPLICATION = "org.freedesktop.Application"


PATH = "/org/freedesktop/Notifications"


class Forger(dbus.service.Object):
    @dbus.service.signal(INTERFACE, signature="us")
    def ActionInvoked(self, notification_id, action_key):
        pass


class Service(dbus.service.Object):
    def __init__(self, bus, out, click, address):
        super().__init__(bus, PATH)
        self.out = out
        self.bus = bus
        self.count = 0
        self.shown = {}  # id: (the sender, its desktop entry)
        self.click = click
        self.forger = None
        if click == "forged":
            self.other = dbus.bus.BusConnection(address)
            self.forger = Forger(self.other, PATH)

    @dbus.service.signal(INTERFACE, signature="us")
    def ActionInvoked(self, notification_id, action_key):
        pass

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u",
                         sender_keyword="sender")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout,
               sender=None):
        self.count += 1
        entry = str(hints.get("desktop-entry", ""))
        self.shown[self.count] = (sender, entry)
        with open(self.out, "a", encoding="utf-8") as f:
            f.write(json.dumps({"app_name": str(app_name), "summary": str(summary),
                                "body": str(body), "actions": [str(a) for a in actions],
                                "desktop_entry": entry, "timeout": int(timeout)}) + "\n")
        if "default" in actions[::2]:
            if self.click == "open":
                self.ActionInvoked(dbus.UInt32(self.count), "default")
            elif self.forger:
                self.forger.ActionInvoked(dbus.UInt32(self.count), "default")
                self.other.flush()
                time.sleep(0.2)
        return dbus.UInt32(self.count)

    @dbus.service.method(INTERFACE, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body", "actions"]

    @dbus.service.method(CONTROL, in_signature="u", out_signature="s",
                         async_callbacks=("answer", "fail"))
    def Click(self, notification_id, answer, fail):
        sender, entry = self.shown.get(int(notification_id), (None, ""))
        if sender is None:
            return fail(ValueError("no notification %d was shown" % notification_id))
        if self.bus.name_has_owner(sender):
            self.ActionInvoked(dbus.UInt32(notification_id), "default")
            return answer("invoked")
        app = self.bus.get_object(entry, "/" + entry.replace(".", "/"))
        app.ActivateAction("open-notification", [dbus.UInt32(notification_id)],
                           dbus.Dictionary({}, signature="sv"), dbus_interface=APPLICATION,
                           reply_handler=lambda: answer("activated"), error_handler=fail,
                           timeout=30)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(INTERFACE, bus, do_not_queue=True)
    click = sys.argv[2] if len(sys.argv) > 2 else "none"
    Service(bus, sys.argv[1], click, os.environ["DBUS_SESSION_BUS_ADDRESS"])
    loop = GLib.MainLoop()
    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, lambda *_: loop.quit())
    print("ready", flush=True)
    loop.run()
    del name


if __name__ == "__main__":
    main()
