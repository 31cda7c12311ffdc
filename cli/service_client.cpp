// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/service_client.h"

#include <systemd/sd-bus.h>

#include <cstdlib>
#include <cstring>

namespace quillmar {
namespace {

// A restore writes every profile and the macros; the bus's 25 s default is too short for it.
constexpr std::uint64_t kCallTimeoutUs = 120'000'000;

// Deleter that lets a reply message sit in a unique_ptr, so the reference sd_bus_call_method hands
// back is dropped on every return path.
struct UnrefMessage {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, UnrefMessage>;

// An sd_bus_error that frees itself.
struct BusError {
    // Starts as SD_BUS_ERROR_NULL, so sd_bus_error_is_set stays false unless a failed call stores
    // a name in it; take relies on that to tell a named error from a bare errno.
    sd_bus_error error = SD_BUS_ERROR_NULL;
    BusError() = default;
    // Copies are deleted because two copies would each free the same name and message strings in
    // their destructors.
    BusError(const BusError&) = delete;
    BusError& operator=(const BusError&) = delete;
    ~BusError() { sd_bus_error_free(&error); }

    // What a failed call (result < 0) answered.
    ServiceError take(int result) const {
        // The peer or the bus named the error: its name is passed on, and a missing message falls
        // back to the name so the text is not empty.
        if (sd_bus_error_is_set(&error) != 0) {
            std::string name = error.name;
            return {name, error.message != nullptr ? error.message : name};
        }
        // Only the result is known here: sd-bus returns negative errno values, so -result picks
        // the strerror text. For example, a call that outlasts kCallTimeoutUs fails with
        // -ETIMEDOUT and gets ETIMEDOUT's text.
        return {"", std::string("the session bus failed: ") + std::strerror(-result)};
    }
};

// The call itself succeeded, but the reply did not match the expected signature; the name stays
// empty like a bus failure, and result is the negative errno from the sd_bus_message_read* step
// that failed.
ServiceError badAnswer(const char* method, int result) {
    return {"", std::string("the desktop program's answer to ") + method +
                    " could not be read: " + std::strerror(-result)};
}

}  // namespace

// Flushing before closing writes out anything still queued on the connection before it is
// released.
void ServiceClient::CloseBus::operator()(sd_bus* bus) const {
    sd_bus_flush_close_unref(bus);
}

// Private, so clients come from openSessionBus, which builds one only after sd_bus_open_user has
// succeeded.
ServiceClient::ServiceClient(sd_bus* bus) : bus_(bus) {}

std::optional<ServiceClient> ServiceClient::openSessionBus() {
    sd_bus* bus = nullptr;
    // On failure the function returns early; no connection was handed over, so nothing has to be
    // closed.
    if (sd_bus_open_user(&bus) < 0) {
        return std::nullopt;
    }
    // The connection is owned by the client before any other step, so CloseBus releases it on
    // every later path.
    ServiceClient client(bus);
    // This applies to every call on the connection: none of the methods below pass a timeout of
    // their own, and setLighting's sd_bus_call with 0 takes this default.
    sd_bus_set_method_call_timeout(bus, kCallTimeoutUs);
    return client;
}

bool ServiceClient::serviceRunning() {
    BusError error;
    sd_bus_message* raw = nullptr;
    // Asks the bus daemon, not the program, so this answers even when the program is absent; any
    // failure is treated as "not running" and its error text is dropped.
    if (sd_bus_call_method(bus_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "NameHasOwner", &error.error, &raw, "s",
                           kServiceName) < 0) {
        return false;
    }
    const Message reply(raw);
    int owned = 0;
    // A read result of 0 means the reply held no boolean, and that also counts as not running.
    return sd_bus_message_read(reply.get(), "b", &owned) > 0 && owned != 0;
}

std::optional<ServiceError> ServiceClient::readInfo(ServiceInfo& info) {
    BusError error;
    sd_bus_message* raw = nullptr;
    const int called = sd_bus_call_method(bus_.get(), kServiceName, kServiceObject,
                                          kServiceInterface, "ReadInfo", &error.error, &raw, "");
    if (called < 0) {
        return error.take(called);
    }
    const Message reply(raw);
    sd_bus_message* m = reply.get();
    const char* path = nullptr;
    // The reply is read strictly in order: path, active profile and macro space first, then the
    // byte array, then the slot array; each read advances the message.
    int r = sd_bus_message_read(m, "siu", &path, &info.activeProfile, &info.macroSpace);
    if (r < 0) {
        return badAnswer("ReadInfo", r);
    }
    // path points into reply's buffer, which is freed when reply leaves scope, so it is copied
    // into a std::string here.
    info.path = path;
    const void* effects = nullptr;
    std::size_t count = 0;
    // read_array returns a pointer into the message, not a copy; for 'y' the byte count equals the
    // element count, and assign below copies the bytes out.
    if ((r = sd_bus_message_read_array(m, 'y', &effects, &count)) < 0) {
        return badAnswer("ReadInfo", r);
    }
    const auto* bytes = static_cast<const std::uint8_t*>(effects);
    info.effects.assign(bytes, bytes + count);
    if ((r = sd_bus_message_enter_container(m, 'a', "(iiiibui)")) < 0) {
        return badAnswer("ReadInfo", r);
    }
    // info is filled step by step, so an early return leaves the fields read so far already
    // written.
    info.slots.clear();
    // sd_bus_message_read returns 0 at the end of the entered array, which ends the loop; a
    // negative value is a malformed record.
    for (;;) {
        ServiceSlot slot;
        // D-Bus booleans are read into an int; it becomes slot.multicolour below.
        int multicolour = 0;
        r = sd_bus_message_read(m, "(iiiibui)", &slot.effect, &slot.brightness, &slot.speed,
                                &slot.direction, &multicolour, &slot.colour, &slot.reportRate);
        if (r < 0) {
            return badAnswer("ReadInfo", r);
        }
        if (r == 0) {
            break;
        }
        slot.multicolour = multicolour != 0;
        info.slots.push_back(slot);
    }
    // Leaving the container completes the array read; a failure here is reported like any other
    // bad answer.
    if ((r = sd_bus_message_exit_container(m)) < 0) {
        return badAnswer("ReadInfo", r);
    }
    return std::nullopt;
}

// The property is read as D-Bus type i; a property of another type makes the call fail, and that
// failure comes back through take.
std::optional<ServiceError> ServiceClient::intProperty(const char* name, std::int32_t& value) {
    BusError error;
    const int r = sd_bus_get_property_trivial(bus_.get(), kServiceName, kServiceObject,
                                              kServiceInterface, name, &error.error, 'i', &value);
    if (r < 0) {
        return error.take(r);
    }
    return std::nullopt;
}

std::optional<ServiceError> ServiceClient::boolProperty(const char* name, bool& value) {
    BusError error;
    // sd-bus writes a D-Bus boolean into an int, so it is read into flag, and value is written
    // only on success.
    int flag = 0;
    const int r = sd_bus_get_property_trivial(bus_.get(), kServiceName, kServiceObject,
                                              kServiceInterface, name, &error.error, 'b', &flag);
    if (r < 0) {
        return error.take(r);
    }
    value = flag != 0;
    return std::nullopt;
}

std::optional<ServiceError> ServiceClient::stringProperty(const char* name, std::string& value) {
    BusError error;
    char* text = nullptr;
    const int r = sd_bus_get_property_string(bus_.get(), kServiceName, kServiceObject,
                                             kServiceInterface, name, &error.error, &text);
    if (r < 0) {
        return error.take(r);
    }
    // sd_bus_get_property_string allocates the returned string with malloc and gives it to the
    // caller, so owned frees it after the copy on the next line.
    const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    value = text;
    return std::nullopt;
}

std::optional<ServiceError> ServiceClient::call(const char* method, std::int32_t argument) {
    BusError error;
    sd_bus_message* raw = nullptr;
    const int r = sd_bus_call_method(bus_.get(), kServiceName, kServiceObject, kServiceInterface,
                                     method, &error.error, &raw, "i", argument);
    // The reply is wrapped before r is checked, so it is released on every path; these methods
    // answer nothing, so its content is never read.
    const Message reply(raw);
    if (r < 0) {
        return error.take(r);
    }
    return std::nullopt;
}

std::optional<ServiceError> ServiceClient::call(const char* method, const std::string& argument) {
    BusError error;
    sd_bus_message* raw = nullptr;
    const int r = sd_bus_call_method(bus_.get(), kServiceName, kServiceObject, kServiceInterface,
                                     method, &error.error, &raw, "s", argument.c_str());
    const Message reply(raw);
    if (r < 0) {
        return error.take(r);
    }
    return std::nullopt;
}

std::optional<ServiceError> ServiceClient::setLighting(const ServiceChanges& changes) {
    sd_bus_message* raw = nullptr;
    // The message is built by hand because the number and types of the a{sv} entries are known
    // only at run time, which one varargs format string cannot express.
    int r = sd_bus_message_new_method_call(bus_.get(), &raw, kServiceName, kServiceObject,
                                           kServiceInterface, "SetLighting");
    // Owning the message at once releases the half-built call on any failure below.
    const Message call(raw);
    const auto failed = [](int result) {
        return ServiceError{
            "", std::string("SetLighting could not be sent: ") + std::strerror(-result)};
    };
    // The creation result is checked first; the array is opened only when creation succeeded.
    if (r < 0 || (r = sd_bus_message_open_container(call.get(), 'a', "{sv}")) < 0) {
        return failed(r);
    }
    // Entries are appended in the vector's order, and a key given twice is sent twice.
    for (const auto& [key, value] : changes) {
        if ((r = sd_bus_message_open_container(call.get(), 'e', "sv")) < 0 ||
            (r = sd_bus_message_append_basic(call.get(), 's', key.c_str())) < 0) {
            return failed(r);
        }
        // The variant's alternative picks the D-Bus type: std::int32_t goes as i, std::uint32_t as
        // u (for example a colour 0x00FF00), and bool as b.
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            r = sd_bus_message_append(call.get(), "v", "i", *number);
        } else if (const auto* unsignedNumber = std::get_if<std::uint32_t>(&value)) {
            r = sd_bus_message_append(call.get(), "v", "u", *unsignedNumber);
        } else {
            // bool is the only alternative left; D-Bus booleans are appended as the int 1 or 0.
            r = sd_bus_message_append(call.get(), "v", "b", std::get<bool>(value) ? 1 : 0);
        }
        // Closes this key's dict entry ('e') before the next one is opened.
        if (r < 0 || (r = sd_bus_message_close_container(call.get())) < 0) {
            return failed(r);
        }
    }
    // Closes the outer array; the message has to be complete before it is sent.
    if ((r = sd_bus_message_close_container(call.get())) < 0) {
        return failed(r);
    }
    BusError error;
    sd_bus_message* reply = nullptr;
    // A timeout of 0 uses the connection's default set in openSessionBus.
    r = sd_bus_call(bus_.get(), call.get(), 0, &error.error, &reply);
    const Message answer(reply);
    if (r < 0) {
        return error.take(r);
    }
    return std::nullopt;
}

}  // namespace quillmar
