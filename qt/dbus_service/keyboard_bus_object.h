// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard service on the session bus: the object /example/quillmar/Quillmar with the
// interface example.quillmar.Quillmar.Keyboard1 and its properties, under the bus name
// example.quillmar.Quillmar. It only translates: arguments from the bus into KeyboardService
// calls, their answers into replies or errors (each sent when the keyboard worker's job has
// ended), and every property change into PropertiesChanged.
#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>

#include "desktop/keyboard_service/keyboard_service.h"

namespace quillmar {

class KeyboardBusObject : public QDBusVirtualObject {
    Q_OBJECT
public:
    KeyboardBusObject(KeyboardService& service, QDBusConnection bus);
    ~KeyboardBusObject() override;

    // Registers the object and takes the bus name. False, with the reason in `error`, when there
    // is no session bus or another program holds the name; the program then runs without it.
    bool publish(QString& error);

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

private:
    bool handleCall(const QDBusMessage& message);
    bool handleProperties(const QDBusMessage& message);
    void reply(const QDBusMessage& message, const ServiceReply& answer);
    void announce(const ServiceProperties& properties, const std::vector<std::string_view>& names);

    KeyboardService& service_;
    QDBusConnection bus_;
    bool published_ = false;
};

// The interface's property values, by name, as the bus carries them.
QVariantMap servicePropertyValues(const ServiceProperties& properties);

}  // namespace quillmar
