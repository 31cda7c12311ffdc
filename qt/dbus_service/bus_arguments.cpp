// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/dbus_service/bus_arguments.h"

#include <QDBusMetaType>
#include <QDBusVariant>

namespace quillmar {
namespace {

// The value inside a variant, however Qt D-Bus delivered it.
QVariant unwrapped(QVariant value) {
    // Only a value whose stored type is exactly QDBusVariant is opened, and its inner value is
    // returned. So a map entry that arrives as a wrapped v, such as {"speed": <int32 3>}, becomes
    // the plain 3 that isInteger can test; every other value passes through unchanged.
    if (value.canConvert<QDBusVariant>() &&
        value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        return value.value<QDBusVariant>().variant();
    }
    return value;
}

bool isInteger(const QVariant& value) {
    // Decides by the exact stored type, not by what QVariant could convert. A string such as "3"
    // or a double is refused, and so is a bool, because Bool is not among these ids.
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
    }
}

}  // namespace

LightingRequest lightingRequestOf(const QVariantMap& changes) {
    LightingRequest request;
    // Entries come in the map's sorted key order. The first bad entry ends the loop with `problem`
    // set, and fields filled from earlier keys stay in the returned request.
    for (auto entry = changes.cbegin(); entry != changes.cend(); ++entry) {
        const QString& key = entry.key();
        const QVariant value = unwrapped(entry.value());
        // Points at the field for one of the four plain number keys, so they share one check. It
        // stays null for colour, multicolour and unknown keys, which take the branches below.
        std::optional<std::int64_t>* number = nullptr;
        if (key == QLatin1String("effect")) {
            number = &request.effect;
        } else if (key == QLatin1String("brightness")) {
            number = &request.brightness;
        } else if (key == QLatin1String("speed")) {
            number = &request.speed;
        } else if (key == QLatin1String("direction")) {
            number = &request.direction;
        }
        if (number != nullptr) {
            if (!isInteger(value)) {
                request.problem = "\"" + key.toStdString() + "\" takes a number";
                return request;
            }
            *number = value.toLongLong();
        } else if (key == QLatin1String("colour")) {
            // A negative colour is refused, but a value wider than 32 bits is clamped rather than
            // refused: 0x1FFFFFFFF becomes 0xFFFFFFFF.
            if (!isInteger(value) || value.toLongLong() < 0) {
                request.problem = "\"colour\" takes a number 0xRRGGBB (type u)";
                return request;
            }
            request.colour =
                static_cast<std::uint32_t>(std::min<qlonglong>(value.toLongLong(), 0xFFFFFFFFLL));
        } else if (key == QLatin1String("multicolour")) {
            // Only a real boolean is taken; an integer 0 or 1 sets `problem`.
            if (value.metaType().id() != QMetaType::Bool) {
                request.problem = "\"multicolour\" takes true or false (type b)";
                return request;
            }
            request.multicolour = value.toBool();
        } else {
            request.problem = "unknown key \"" + key.toStdString() +
                              "\"; the keys are effect, brightness, speed, direction, colour and "
                              "multicolour";
            return request;
        }
    }
    return request;
}

BusLightingSlot busLightingSlot(const LightingRecord& record) {
    // The colour is packed as red << 16 | green << 8 | blue. For example, red 0x12, green 0x34 and
    // blue 0x56 give 0x123456.
    return {record.effectCode,
            record.brightness,
            record.speed,
            record.direction,
            record.multicolour,
            static_cast<uint>(record.colour.red) << 16 |
                static_cast<uint>(record.colour.green) << 8 | record.colour.blue,
            record.reportRate};
}

void registerBusTypes() {
    // The list type is registered as well as the struct, so that ReadInfo's
    // QVariant::fromValue(records) can be marshalled as an array of these structures.
    qDBusRegisterMetaType<BusLightingSlot>();
    qDBusRegisterMetaType<QList<BusLightingSlot>>();
}

}  // namespace quillmar

QDBusArgument& operator<<(QDBusArgument& argument, const quillmar::BusLightingSlot& slot) {
    // The order here fixes the a(iiiibui) layout: four ints, the bool, the colour as u, then the
    // report rate. The >> operator below must read the fields in exactly this order.
    argument.beginStructure();
    argument << slot.effect << slot.brightness << slot.speed << slot.direction << slot.multicolour
             << slot.colour << slot.reportRate;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, quillmar::BusLightingSlot& slot) {
    argument.beginStructure();
    argument >> slot.effect >> slot.brightness >> slot.speed >> slot.direction >>
        slot.multicolour >> slot.colour >> slot.reportRate;
    argument.endStructure();
    return argument;
}
