// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/dbus_service/keyboard_bus_object.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

#include "desktop/keyboard_service/service_names.h"
#include "interface_xml.h"
#include "qt/dbus_service/bus_arguments.h"

namespace quillmar {
namespace {

const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Copies by the view's size, so the text need not end in a null.
QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The <interface> element of the installed XML: what introspection shows of our object.
QString interfaceElement() {
    // Keeps the text from "<interface " through the matching "</interface>" and adds a newline. If
    // either marker is missing, introspection answers an empty string.
    const QString xml = QString::fromUtf8(kInterfaceXmlFile);
    const qsizetype begin = xml.indexOf(QLatin1String("<interface "));
    const QLatin1String end("</interface>");
    const qsizetype stop = xml.indexOf(end, begin);
    return begin < 0 || stop < 0 ? QString() : xml.mid(begin, stop + end.size() - begin) + '\n';
}

// The reply names the member and both signatures. For example: "SetActiveProfile takes (i), not
// (s)".
QDBusMessage invalidArguments(const QDBusMessage& message, const QString& expected) {
    return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                    QStringLiteral("%1 takes (%2), not (%3)")
                                        .arg(message.member(), expected, message.signature()));
}

}  // namespace

// Get, GetAll and PropertiesChanged all read values from this one map, so these keys are the
// property names the bus sees.
QVariantMap servicePropertyValues(const ServiceProperties& properties) {
    return {
        {QStringLiteral("Connected"), properties.connected},
        {QStringLiteral("Model"), QString::fromStdString(properties.model)},
        {QStringLiteral("ActiveProfile"), properties.activeProfile},
        {QStringLiteral("ReportRate"), properties.reportRate},
        {QStringLiteral("Effect"), properties.effect},
        {QStringLiteral("Brightness"), properties.brightness},
        {QStringLiteral("Speed"), properties.speed},
        {QStringLiteral("UnappliedEdits"), properties.unappliedEdits},
        {QStringLiteral("CanUndo"), properties.canUndo},
        {QStringLiteral("CanRedo"), properties.canRedo},
    };
}

KeyboardBusObject::KeyboardBusObject(KeyboardService& service, QDBusConnection bus)
    : service_(service), bus_(std::move(bus)) {
    // The types are registered before any reply can be sent. The listener forwards every change
    // the service reports to announce.
    registerBusTypes();
    service_.setChangeListener(
        [this](const ServiceProperties& properties, std::vector<std::string_view> names) {
            announce(properties, names);
        });
}

KeyboardBusObject::~KeyboardBusObject() {
    // The listener is cleared first, so the service cannot call back into this object while it is
    // being destroyed.
    service_.setChangeListener({});
    // Only a successful publish took the name and the path, so only then are they given back.
    if (published_) {
        bus_.unregisterService(qt(kServiceBusName));
        bus_.unregisterObject(qt(kServiceObjectPath));
    }
}

bool KeyboardBusObject::publish(QString& error) {
    if (!bus_.isConnected()) {
        error = QStringLiteral("there is no session bus (%1)").arg(bus_.lastError().message());
        return false;
    }
    if (!bus_.registerVirtualObject(qt(kServiceObjectPath), this)) {
        error = QStringLiteral("the object %1 could not be registered").arg(qt(kServiceObjectPath));
        return false;
    }
    // If the name is taken, the object registration is undone. A failed publish therefore leaves
    // nothing on the bus, and published_ stays false.
    if (!bus_.registerService(qt(kServiceBusName))) {
        bus_.unregisterObject(qt(kServiceObjectPath));
        error = QStringLiteral("the name %1 is taken by another program (%2)")
                    .arg(qt(kServiceBusName), bus_.lastError().message());
        return false;
    }
    published_ = true;
    return true;
}

QString KeyboardBusObject::introspect(const QString& /*path*/) const {
    // Built on the first introspection and then shared. Every path gets the same element, because
    // the path argument is ignored.
    static const QString element = interfaceElement();
    return element;
}

bool KeyboardBusObject::handleMessage(const QDBusMessage& message,
                                      const QDBusConnection& /*connection*/) {
    // Returning false leaves signals, replies and other interfaces to Qt D-Bus.
    if (message.type() != QDBusMessage::MethodCallMessage) {
        return false;
    }
    if (message.interface() == kPropertiesInterface) {
        return handleProperties(message);
    }
    // A call that names no interface is taken as one of ours.
    if (message.interface().isEmpty() || message.interface() == qt(kServiceInterface)) {
        return handleCall(message);
    }
    return false;
}

bool KeyboardBusObject::handleProperties(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    // The values are read from the service's current properties at each call.
    const QVariantMap values = servicePropertyValues(service_.properties());
    const QString member = message.member();
    if (member == QLatin1String("GetAll") && message.signature() == QLatin1String("s")) {
        // GetAll on another interface gets an empty map, not an error.
        if (args.at(0).toString() != qt(kServiceInterface)) {
            bus_.send(message.createReply(QVariant::fromValue(QVariantMap{})));
            return true;
        }
        bus_.send(message.createReply(QVariant::fromValue(values)));
        return true;
    }
    if (member == QLatin1String("Get") && message.signature() == QLatin1String("ss")) {
        const QString name = args.at(1).toString();
        // Both a foreign interface and an unknown name get UnknownProperty.
        if (args.at(0).toString() != qt(kServiceInterface) || !values.contains(name)) {
            bus_.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                QStringLiteral("there is no property %1.%2").arg(args.at(0).toString(), name)));
            return true;
        }
        // The value is wrapped in a QDBusVariant so the reply carries a v.
        bus_.send(message.createReply(QVariant::fromValue(QDBusVariant(values.value(name)))));
        return true;
    }
    // Set is refused whatever its arguments are.
    if (member == QLatin1String("Set")) {
        bus_.send(
            message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                                     QStringLiteral("the properties can only be read; "
                                                    "use the methods to change the keyboard")));
        return true;
    }
    // Other Properties members, and Get or GetAll with the wrong signature, are not handled here.
    return false;
}

bool KeyboardBusObject::handleCall(const QDBusMessage& message) {
    const QString member = message.member();
    const QString signature = message.signature();
    const QVariantList args = message.arguments();
    // On a mismatch, expect sends InvalidArgs itself. The branch then skips the service call, but
    // the call still counts as handled.
    const auto expect = [&](const char* wanted) {
        if (signature == QLatin1String(wanted)) {
            return true;
        }
        bus_.send(invalidArguments(message, QLatin1String(wanted)));
        return false;
    };
    // The answer is sent when the keyboard worker's job has ended.
    message.setDelayedReply(true);
    // The lambda holds its own copy of the message, so the reply can be built after handleCall has
    // returned.
    const auto answer = [this, message](ServiceReply result) { reply(message, result); };

    if (member == QLatin1String("SetActiveProfile")) {
        if (expect("i")) {
            service_.setActiveProfile(args.at(0).toInt(), answer);
        }
    } else if (member == QLatin1String("SetReportRate")) {
        if (expect("i")) {
            service_.setReportRate(args.at(0).toInt(), answer);
        }
    } else if (member == QLatin1String("SetLighting")) {
        if (expect("a{sv}")) {
            // An a{sv} arrives as a QDBusArgument, so it has to be cast into a map.
            const auto changes = qdbus_cast<QVariantMap>(args.at(0));
            service_.setLighting(lightingRequestOf(changes), answer);
        }
    } else if (member == QLatin1String("SetKeyColour")) {
        if (expect("su")) {
            service_.setKeyColour(args.at(0).toString().toStdString(), args.at(1).toUInt(), answer);
        }
    } else if (member == QLatin1String("Backup")) {
        if (expect("s")) {
            service_.backup(args.at(0).toString().toStdString(), answer);
        }
    } else if (member == QLatin1String("Restore")) {
        if (expect("s")) {
            service_.restore(args.at(0).toString().toStdString(), answer);
        }
    } else if (member == QLatin1String("Apply")) {
        if (expect("")) {
            service_.apply(answer);
        }
    } else if (member == QLatin1String("FocusedApplicationChanged")) {
        if (expect("s")) {
            service_.focusedApplicationChanged(args.at(0).toString().toStdString(), answer);
        }
    } else if (member == QLatin1String("Undo")) {
        if (expect("")) {
            service_.undo(answer);
        }
    } else if (member == QLatin1String("Redo")) {
        if (expect("")) {
            service_.redo(answer);
        }
    } else if (member == QLatin1String("Refresh")) {
        if (expect("")) {
            service_.refresh(answer);
        }
    } else if (member == QLatin1String("ReadInfo")) {
        if (expect("")) {
            // A failed job takes the same error path as every other call. On success the reply
            // carries, in order, the device path, the active profile, the macro space as u, the
            // effects as bytes (ay), then the lighting records.
            service_.readInfo([this, message](ServiceReply result, const ServiceInfo& info) {
                if (!result.ok()) {
                    reply(message, result);
                    return;
                }
                QList<BusLightingSlot> records;
                for (const LightingRecord& record : info.records) {
                    records.push_back(busLightingSlot(record));
                }
                QDBusMessage infoReply = message.createReply();
                infoReply << QString::fromStdString(info.devicePath) << info.activeProfile
                          << static_cast<uint>(info.macroSpace)
                          << QByteArray(reinterpret_cast<const char*>(info.effects.data()),
                                        static_cast<qsizetype>(info.effects.size()))
                          << QVariant::fromValue(records);
                bus_.send(infoReply);
            });
        }
    } else {
        // The delayed flag is cleared again, so Qt D-Bus may answer this unknown member itself.
        message.setDelayedReply(false);
        return false;
    }
    return true;
}

void KeyboardBusObject::reply(const QDBusMessage& message, const ServiceReply& answer) {
    // Success gets an empty reply. A failure maps to its error name through serviceErrorName, with
    // the service's message as the text.
    if (answer.ok()) {
        bus_.send(message.createReply());
        return;
    }
    bus_.send(message.createErrorReply(qt(serviceErrorName(answer.error)),
                                       QString::fromStdString(answer.message)));
}

void KeyboardBusObject::announce(const ServiceProperties& properties,
                                 const std::vector<std::string_view>& names) {
    // Nothing is announced before publish has succeeded.
    if (!published_) {
        return;
    }
    const QVariantMap values = servicePropertyValues(properties);
    QVariantMap changed;
    for (const std::string_view name : names) {
        // Only the names the service reported are sent. For example, names {"Brightness"} give
        // {"Brightness": current value}.
        changed.insert(qt(name), values.value(qt(name)));
    }
    QDBusMessage signal = QDBusMessage::createSignal(qt(kServiceObjectPath), kPropertiesInterface,
                                                     QStringLiteral("PropertiesChanged"));
    // The invalidated list stays empty, because every changed value is sent in the map.
    signal << qt(kServiceInterface) << changed << QStringList{};
    bus_.send(signal);
}

}  // namespace quillmar
