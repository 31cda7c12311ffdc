// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The running desktop program's D-Bus service
// (packaging/dbus/example.quillmar.Quillmar.Keyboard1.xml) as quillmar-cli calls it, over the
// user's session bus with sd-bus. Every call returns nothing on success, or the D-Bus error the
// program (or the bus) answered with.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sd_bus;

namespace quillmar {

inline constexpr const char* kServiceName = "example.quillmar.Quillmar";
inline constexpr const char* kServiceObject = "/example/quillmar/Quillmar";
inline constexpr const char* kServiceInterface = "example.quillmar.Quillmar.Keyboard1";
inline constexpr std::string_view kServiceErrorNoKeyboard =
    "example.quillmar.Quillmar.Error.NoKeyboard";

struct ServiceError {
    std::string name;  // empty when the bus itself failed
    std::string message;
};

// One lighting record of ReadInfo's "slots", as sent.
struct ServiceSlot {
    std::int32_t effect = 0;
    std::int32_t brightness = 0;
    std::int32_t speed = 0;
    std::int32_t direction = 0;
    bool multicolour = false;
    std::uint32_t colour = 0;  // 0xRRGGBB
    std::int32_t reportRate = 0;
};

// ReadInfo's answer.
struct ServiceInfo {
    std::string path;
    std::int32_t activeProfile = -1;
    std::uint32_t macroSpace = 0;
    std::vector<std::uint8_t> effects;
    std::vector<ServiceSlot> slots;
};

// SetLighting's dictionary, in the order the keys are sent.
using ServiceValue = std::variant<std::int32_t, std::uint32_t, bool>;
using ServiceChanges = std::vector<std::pair<std::string, ServiceValue>>;

class ServiceClient {
public:
    // The user's session bus; nothing when there is none to connect to.
    static std::optional<ServiceClient> openSessionBus();

    // Someone owns the program's bus name (false also when the bus does not answer).
    bool serviceRunning();

    std::optional<ServiceError> readInfo(ServiceInfo& info);
    std::optional<ServiceError> intProperty(const char* name, std::int32_t& value);
    std::optional<ServiceError> boolProperty(const char* name, bool& value);
    std::optional<ServiceError> stringProperty(const char* name, std::string& value);
    // A method with one argument and no answer: SetActiveProfile, SetReportRate (i); Backup,
    // Restore (s).
    std::optional<ServiceError> call(const char* method, std::int32_t argument);
    std::optional<ServiceError> call(const char* method, const std::string& argument);
    std::optional<ServiceError> setLighting(const ServiceChanges& changes);

private:
    struct CloseBus {
        void operator()(sd_bus* bus) const;
    };
    explicit ServiceClient(sd_bus* bus);

    std::unique_ptr<sd_bus, CloseBus> bus_;
};

}  // namespace quillmar
