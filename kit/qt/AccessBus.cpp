// SPDX-License-Identifier: MIT
// Qt 6.4's bridge to AT-SPI asks the session bus once, at start, whether assistive
// tools are on: a screen reader started after the program found it silent, and lost
// its own keys while the program had the keyboard (the bridge that would pass them
// on was never made). The kit hears the bus's status change and has the bridge ask
// again, as it does when the bus itself appears; later Qt versions do this themselves.
// Nothing of it runs while the status stays as it was.
#include <QDBusConnection>
#include <QGuiApplication>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtGlobal>

#include "kit/qt/Access.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <QtGui/private/qspiaccessiblebridge_p.h>

namespace kit_detail {
namespace {

// The bridge keeps its link to the bus private; an explicit instantiation may name it.
template <typename Tag, typename Tag::Type Member>
struct Expose {
    friend typename Tag::Type Get(Tag) { return Member; }
};
struct BusLink {
    using Type = DBusConnection* QSpiAccessibleBridge::*;
    friend Type Get(BusLink);
};
template struct Expose<BusLink, &QSpiAccessibleBridge::dbusConnection>;

class StatusWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
public slots:
    void Changed(const QString& interface, const QVariantMap& changed, const QStringList&) {
        if (interface != QLatin1String("org.a11y.Status")) return;
        QSpiAccessibleBridge* bridge = QSpiAccessibleBridge::instance();
        // The link is a QObject and nothing more; its own class is not exported, so
        // it is used only as a QObject, and its type is never completed here.
        QObject* link = bridge ? reinterpret_cast<QObject*>(bridge->*Get(BusLink{})) : nullptr;
        if (!link) return;
        // The bridge reads both flags afresh; if on, it connects and comes on once
        // connected, and if off, it goes off.
        QMetaObject::invokeMethod(link, "serviceRegistered", Qt::DirectConnection);
        // Where the X server told the bus's address, the link connected at start,
        // before the bridge listened to it, and the news that it is on was lost.
        const bool on = changed.value(QStringLiteral("IsEnabled")).toBool() ||
                        changed.value(QStringLiteral("ScreenReaderEnabled")).toBool();
        if (on && !bridge->isActive() && bridge->dBusConnection().isConnected()) bridge->enabledChanged(true);
    }
};

}  // namespace

void FollowAccessStatus() {
    // Only where Qt has a bridge to AT-SPI at all (not offscreen, say).
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Any sender: naming the bus's service would cost a blocking look-up of its owner
    // at start, and a forged signal only makes the bridge read the real flags.
    bus.connect(QString(), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("PropertiesChanged"), new StatusWatch(qApp),
                SLOT(Changed(QString, QVariantMap, QStringList)));
}

}  // namespace kit_detail

#include "AccessBus.moc"
#else
void kit_detail::FollowAccessStatus() {}
#endif
