// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the keyboard service's calls carry on the bus: SetLighting's a{sv} read into a request,
// and ReadInfo's lighting records as a(iiiibui).
#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QVariantMap>

#include "desktop/keyboard_service/keyboard_service.h"

namespace quillmar {

// Keys: "effect", "brightness", "speed", "direction" (any integer type), "colour" (u, or any
// integer type), "multicolour" (b). Anything else sets `problem`.
LightingRequest lightingRequestOf(const QVariantMap& changes);

// One lighting record as ReadInfo sends it.
struct BusLightingSlot {
    int effect = 0;
    int brightness = 0;
    int speed = 0;
    int direction = 0;
    bool multicolour = false;
    uint colour = 0;  // 0xRRGGBB
    int reportRate = 0;
};
BusLightingSlot busLightingSlot(const LightingRecord& record);

// Registers the types above with Qt D-Bus (once, before the first reply).
void registerBusTypes();

}  // namespace quillmar

QDBusArgument& operator<<(QDBusArgument& argument, const quillmar::BusLightingSlot& slot);
const QDBusArgument& operator>>(const QDBusArgument& argument, quillmar::BusLightingSlot& slot);

Q_DECLARE_METATYPE(quillmar::BusLightingSlot)
