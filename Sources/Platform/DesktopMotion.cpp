#include "Platform/DesktopMotion.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace veldrin {

namespace {

constexpr const char* kService = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kInterface = "org.freedesktop.portal.Settings";
constexpr const char* kGroup = "org.gnome.desktop.interface";
constexpr const char* kKey = "enable-animations";

// The portal wraps the value in one or two variants, depending on its version.
QVariant unwrap(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

}  // namespace

DesktopMotion::DesktopMotion(QDBusConnection connection) : connection_(std::move(connection)) {
    read();
}

bool DesktopMotion::reducesMotion() {
    const bool current = reducesMotion_;
    read();
    return current;
}

void DesktopMotion::read() {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Read");
    call << QString(kGroup) << QString(kKey);
    auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call), this);
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, this,
        [this](QDBusPendingCallWatcher* pending) {
            const QDBusMessage reply = pending->reply();
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                apply(reply.arguments().first());
            }
            pending->deleteLater();
        });
}

void DesktopMotion::apply(const QVariant& value) {
    const QVariant setting = unwrap(value);
    if (setting.typeId() == QMetaType::Bool) reducesMotion_ = !setting.toBool();
}

}  // namespace veldrin
