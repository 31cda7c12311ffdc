// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// quillmar_sni_host: the notification area of a desktop, as far as StatusNotifierItem goes, for
// process tests on a private session bus.
//   watch                  owns org.kde.StatusNotifierWatcher with a host registered; prints
//                          "watcher ready", then "item SERVICE PATH" for every item that
//                          registers and "gone SERVICE" when its owner leaves the bus
//   show SERVICE PATH      prints the item's Id, Status, tooltip title, the sizes of its icon
//                          pixmaps and its menu labels (after AboutToShow, as a host does)
//   click SERVICE PATH LABEL
//                          sends "clicked" to the menu entry whose label is LABEL (mnemonic
//                          underscores ignored), as a host does when the user picks it
// Exit code 0 on success, 1 when the item or the entry cannot be reached.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QObject>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace {

constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";
constexpr int kCallTimeoutMs = 10000;

void printLine(const QString& text) {
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

}  // namespace

// The watcher object a desktop's notification area puts on the bus.
class StatusNotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    explicit StatusNotifierWatcher(QDBusConnection bus) : bus_(bus) {
        owners_.setConnection(bus);
        owners_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        connect(&owners_, &QDBusServiceWatcher::serviceUnregistered, this,
                [this](const QString& service) {
                    for (auto it = items_.begin(); it != items_.end();) {
                        if (it->startsWith(service + QLatin1Char('/')) || *it == service) {
                            printLine(QStringLiteral("gone %1").arg(service));
                            emit StatusNotifierItemUnregistered(*it);
                            it = items_.erase(it);
                        } else {
                            ++it;
                        }
                    }
                    owners_.removeWatchedService(service);
                });
    }

    QStringList registeredItems() const { return items_; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    // The argument is a bus name (the item lives at /StatusNotifierItem) or an object path on
    // the caller's own connection.
    void RegisterStatusNotifierItem(const QString& serviceOrPath, const QDBusMessage& message) {
        QString service = serviceOrPath;
        QString path = QStringLiteral("/StatusNotifierItem");
        if (serviceOrPath.startsWith(QLatin1Char('/'))) {
            service = message.service();
            path = serviceOrPath;
        }
        items_.append(service + path);
        owners_.addWatchedService(service);
        // Registrations by a well-known name are watched through its unique owner too.
        const QString owner = bus_.interface()->serviceOwner(service).value();
        if (!owner.isEmpty() && owner != service) {
            owners_.addWatchedService(owner);
        }
        printLine(QStringLiteral("item %1 %2").arg(service, path));
        emit StatusNotifierItemRegistered(service + path);
    }
    void RegisterStatusNotifierHost(const QString& /*service*/) {}

signals:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();

private:
    QDBusConnection bus_;
    QDBusServiceWatcher owners_;
    QStringList items_;
};

namespace {

int watch() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "sni host: no session bus\n");
        return 1;
    }
    static StatusNotifierWatcher watcher(bus);
    if (!bus.registerObject(QString::fromLatin1(kWatcherPath), &watcher,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties) ||
        !bus.registerService(QString::fromLatin1(kWatcherService))) {
        std::fprintf(stderr, "sni host: cannot own %s: %s\n", kWatcherService,
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    printLine(QStringLiteral("watcher ready"));
    return QCoreApplication::exec();
}

std::optional<QList<QVariant>> call(const QString& service, const QString& path,
                                    const char* interface, const char* method,
                                    const QList<QVariant>& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, path, QString::fromLatin1(interface), QString::fromLatin1(method));
    message.setArguments(arguments);
    const QDBusMessage reply =
        QDBusConnection::sessionBus().call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "sni host: %s.%s on %s%s failed: %s\n", interface, method,
                     qPrintable(service), qPrintable(path), qPrintable(reply.errorMessage()));
        return std::nullopt;
    }
    return reply.arguments();
}

QString toolTipTitle(const QVariant& value) {
    // (s a(iiay) s s): icon name, icon pixmaps, title, text.
    const QDBusArgument argument = value.value<QDBusArgument>();
    QString iconName;
    QString title;
    QString text;
    argument.beginStructure();
    argument >> iconName;
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray pixels;
        argument.beginStructure();
        argument >> width >> height >> pixels;
        argument.endStructure();
    }
    argument.endArray();
    argument >> title >> text;
    argument.endStructure();
    return title;
}

QStringList pixmapSizes(const QVariant& value) {
    // a(iiay): width, height, ARGB32 pixels in network byte order.
    QStringList sizes;
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray pixels;
        argument.beginStructure();
        argument >> width >> height >> pixels;
        argument.endStructure();
        if (pixels.size() == static_cast<qsizetype>(width) * height * 4) {
            sizes << QStringLiteral("%1x%2").arg(width).arg(height);
        }
    }
    argument.endArray();
    return sizes;
}

struct MenuEntry {
    int id = 0;
    QString label;
};

struct Menu {
    QString path;
    QList<MenuEntry> entries;
};

QString withoutMnemonic(QString label) {
    return label.remove(QLatin1Char('_'));
}

void collectEntries(const QDBusArgument& argument, QList<MenuEntry>& entries) {
    // (i a{sv} av): id, properties, children (each a variant holding the same structure).
    int id = 0;
    QVariantMap properties;
    argument.beginStructure();
    argument >> id >> properties;
    if (properties.contains(QStringLiteral("label")) &&
        properties.value(QStringLiteral("visible"), true).toBool()) {
        entries.append({id, withoutMnemonic(properties.value(QStringLiteral("label")).toString())});
    }
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        collectEntries(child.variant().value<QDBusArgument>(), entries);
    }
    argument.endArray();
    argument.endStructure();
}

std::optional<Menu> readMenu(const QString& service, const QString& itemPath) {
    const auto menuPath = call(service, itemPath, "org.freedesktop.DBus.Properties", "Get",
                               {QString::fromLatin1(kItemInterface), QStringLiteral("Menu")});
    if (!menuPath) {
        return std::nullopt;
    }
    const QString path =
        menuPath->value(0).value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
    // A host asks the menu to bring itself up to date before showing it.
    call(service, path, kMenuInterface, "AboutToShow", {0});
    const auto layout = call(service, path, kMenuInterface, "GetLayout",
                             {0, -1, QVariant::fromValue(QStringList())});
    if (!layout || layout->size() < 2) {
        return std::nullopt;
    }
    Menu menu{path, {}};
    collectEntries(layout->at(1).value<QDBusArgument>(), menu.entries);
    return menu;
}

int show(const QString& service, const QString& path) {
    const auto properties = call(service, path, "org.freedesktop.DBus.Properties", "GetAll",
                                 {QString::fromLatin1(kItemInterface)});
    if (!properties) {
        return 1;
    }
    const QVariantMap map = qdbus_cast<QVariantMap>(properties->value(0));
    printLine(QStringLiteral("id: %1").arg(map.value(QStringLiteral("Id")).toString()));
    printLine(QStringLiteral("status: %1").arg(map.value(QStringLiteral("Status")).toString()));
    printLine(
        QStringLiteral("tooltip: %1").arg(toolTipTitle(map.value(QStringLiteral("ToolTip")))));
    printLine(
        QStringLiteral("icon pixmaps: %1")
            .arg(pixmapSizes(map.value(QStringLiteral("IconPixmap"))).join(QLatin1Char(' '))));
    const auto menu = readMenu(service, path);
    if (!menu) {
        return 1;
    }
    QStringList labels;
    for (const MenuEntry& entry : menu->entries) {
        labels << entry.label;
    }
    printLine(QStringLiteral("menu: %1").arg(labels.join(QStringLiteral(" | "))));
    return 0;
}

int click(const QString& service, const QString& path, const QString& label) {
    const auto menu = readMenu(service, path);
    if (!menu) {
        return 1;
    }
    for (const MenuEntry& entry : menu->entries) {
        if (entry.label == withoutMnemonic(label)) {
            const auto sent = call(
                service, menu->path, kMenuInterface, "Event",
                {entry.id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0U});
            if (!sent) {
                return 1;
            }
            printLine(QStringLiteral("clicked %1 (%2)").arg(entry.label).arg(entry.id));
            return 0;
        }
    }
    std::fprintf(stderr, "sni host: the menu has no entry \"%s\"\n", qPrintable(label));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 1 && args[0] == QStringLiteral("watch")) {
        return watch();
    }
    if (args.size() == 3 && args[0] == QStringLiteral("show")) {
        return show(args[1], args[2]);
    }
    if (args.size() == 4 && args[0] == QStringLiteral("click")) {
        return click(args[1], args[2], args[3]);
    }
    std::fprintf(stderr, "usage: %s watch | show SERVICE PATH | click SERVICE PATH LABEL\n",
                 argv[0]);
    return 2;
}

#include "sni_host.moc"
