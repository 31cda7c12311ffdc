// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/session_watch.h"

#include <unistd.h>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QVariantMap>

namespace quillmar {
namespace {

// These name logind on the system bus: its manager object maps a process to its session object,
// and that session's Lock and Unlock signals and its property changes are what start() subscribes
// to.
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

}  // namespace

SessionWatch::SessionWatch() = default;

bool SessionWatch::start() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        return false;
    }
    QDBusInterface manager(kService, kManagerPath, kManagerInterface, bus);
    // The timeout is in milliseconds, so GetSessionByPID waits at most one second and start()
    // cannot hang when logind does not answer.
    manager.setTimeout(1000);
    if (!manager.isValid()) {
        return false;
    }
    const QDBusReply<QDBusObjectPath> reply =
        manager.call(QStringLiteral("GetSessionByPID"), static_cast<quint32>(::getpid()));
    if (!reply.isValid()) {
        return false;
    }
    sessionPath_ = reply.value().path();
    bus.connect(kService, sessionPath_, kSessionInterface, QStringLiteral("Lock"), this,
                SLOT(onLock()));
    bus.connect(kService, sessionPath_, kSessionInterface, QStringLiteral("Unlock"), this,
                SLOT(onUnlock()));
    // PropertiesChanged carries changes for every interface of the session object;
    // onPropertiesChanged keeps only those of the Session interface.
    bus.connect(kService, sessionPath_, kPropertiesInterface, QStringLiteral("PropertiesChanged"),
                this, SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    return true;
}

// Lock and activity are kept in separate flags, so away() stays true while either holds: lock (7),
// then active again (1), is still away until unlock (8). Any other code changes nothing.
void SessionWatch::sessionChanged(int code) {
    switch (code) {
        case 1:
            inactive_ = false;
            break;
        case 2:
            inactive_ = true;
            break;
        case 7:
            locked_ = true;
            break;
        case 8:
            locked_ = false;
            break;
        default:
            break;
    }
}

void SessionWatch::onLock() {
    sessionChanged(7);
}

void SessionWatch::onUnlock() {
    sessionChanged(8);
}

void SessionWatch::onPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                       const QStringList& /*invalidated*/) {
    if (interfaceName != kSessionInterface) {
        return;
    }
    // One change may carry both LockedHint and Active; each is handled on its own, true LockedHint
    // as lock (7), false as unlock (8).
    if (const auto it = changed.find(QStringLiteral("LockedHint")); it != changed.end()) {
        sessionChanged(it->toBool() ? 7 : 8);
    }
    // Active turning false means the seat switched to another session, handled as a console
    // disconnect (2).
    if (const auto it = changed.find(QStringLiteral("Active")); it != changed.end()) {
        sessionChanged(it->toBool() ? 1 : 2);
    }
}

}  // namespace quillmar
