// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Notes whether the user's session is locked or its seat was switched away, from logind over the
// system D-Bus when it is there. The program only keeps the state; nothing acts on it.
#pragma once

#include <QObject>
#include <QString>

namespace quillmar {

class SessionWatch : public QObject {
    Q_OBJECT

public:
    SessionWatch();

    // Subscribes to this process's logind session; false when there is no system bus or no
    // session (then the state stays "present").
    bool start();
    bool watching() const { return !sessionPath_.isEmpty(); }
    bool away() const { return locked_ || inactive_; }

    // Session-change codes: 1 console connect, 2 console disconnect, 7 lock, 8 unlock.
    void sessionChanged(int code);

private slots:
    void onLock();
    void onUnlock();
    void onPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                             const QStringList& invalidated);

private:
    QString sessionPath_;
    bool locked_ = false;
    bool inactive_ = false;
};

}  // namespace quillmar
