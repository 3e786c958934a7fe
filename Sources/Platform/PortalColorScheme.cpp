#include "Platform/PortalColorScheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace veldrin {

namespace {

// The portal wraps the value in one or two variants, depending on its version.
QVariant unwrapped(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

}  // namespace

PortalColorScheme::PortalColorScheme(QDBusConnection bus) : bus_(std::move(bus)) {
    bus_.connect(kService, kPath, kInterface, "SettingChanged", this,
                 SLOT(settingChanged(QDBusMessage)));
    QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Read");
    read << QString(kNamespace) << QString(kKey);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                    update(reply.arguments().first());
                }
            });
}

void PortalColorScheme::settingChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 3) return;
    if (arguments[0].toString() == kNamespace && arguments[1].toString() == kKey) {
        update(arguments[2]);
    }
}

void PortalColorScheme::update(const QVariant& value) {
    const QVariant scheme = unwrapped(value);
    bool isNumber = false;
    const uint number = scheme.toUInt(&isNumber);
    const bool dark = isNumber && number == 1;
    if (dark == prefersDark_) return;
    prefersDark_ = dark;
    changed.notify(dark);
}

}  // namespace veldrin
