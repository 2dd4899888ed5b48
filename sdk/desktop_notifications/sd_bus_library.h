// libsystemd's sd-bus, loaded when the first notification is sent over a bus rather than when
// the program starts, so that a run that sends none (every headless one by default) maps
// neither it nor the libraries it brings (libcap, libgcrypt, libgpg-error, lz4, zstd, lzma).
#pragma once

#include <systemd/sd-bus.h>

#include <string>

namespace fg {

// The functions of sd-bus that the notifier calls, by the library's own names minus their
// "sd_bus_" prefix.
struct SdBusLibrary {
    decltype(&sd_bus_new) bus_new;
    decltype(&sd_bus_set_address) set_address;
    decltype(&sd_bus_set_bus_client) set_bus_client;
    decltype(&sd_bus_set_method_call_timeout) set_method_call_timeout;
    decltype(&sd_bus_start) start;
    decltype(&sd_bus_is_open) is_open;
    decltype(&sd_bus_flush_close_unref) flush_close_unref;
    decltype(&sd_bus_call_method) call_method;
    decltype(&sd_bus_error_free) error_free;
    decltype(&sd_bus_message_unref) message_unref;
    // What the worker needs to hear the service's signals (a notification clicked or closed).
    decltype(&sd_bus_match_signal) match_signal;
    decltype(&sd_bus_process) process;
    decltype(&sd_bus_get_fd) get_fd;
    decltype(&sd_bus_get_events) get_events;
    decltype(&sd_bus_message_read) message_read;
    decltype(&sd_bus_message_get_sender) message_get_sender;
    // What the app's own name on the bus needs (org.freedesktop.Application: a click on a
    // notification after the game has quit starts it).
    decltype(&sd_bus_request_name) request_name;
    decltype(&sd_bus_add_object_vtable) add_object_vtable;
    decltype(&sd_bus_reply_method_return) reply_method_return;
    decltype(&sd_bus_reply_method_errorf) reply_method_errorf;
    // The vtable format's marker, which an object's vtable must point to (the header's
    // SD_BUS_VTABLE_START names it, which would link the library at start).
    const unsigned* object_vtable_format;
};

// Any thread: the library, loaded on the first call of the process; null when it cannot be,
// and then `error` says why. Never unloaded.
const SdBusLibrary* LoadSdBus(std::string& error);

// The same from the library file `file`, loaded afresh: the library, or `error` saying why not.
bool LoadSdBusFrom(const char* file, SdBusLibrary& library, std::string& error);

}  // namespace fg
