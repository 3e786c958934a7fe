#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

#include "VeldrinCore/Platform/DesktopColorScheme.h"

namespace veldrin {

// The desktop's colour scheme from the desktop portal's settings: "color-scheme" in the
// "org.freedesktop.appearance" namespace, where 1 means dark and anything else (0 no
// preference, 2 light, no portal) light. Read once without waiting when made, then followed
// through the portal's SettingChanged signal.
class PortalColorScheme : public QObject, public DesktopColorScheme {
    Q_OBJECT

  public:
    static constexpr const char* kService = "org.freedesktop.portal.Desktop";
    static constexpr const char* kPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* kInterface = "org.freedesktop.portal.Settings";
    static constexpr const char* kNamespace = "org.freedesktop.appearance";
    static constexpr const char* kKey = "color-scheme";

    explicit PortalColorScheme(QDBusConnection bus = QDBusConnection::sessionBus());

    bool prefersDark() const override { return prefersDark_; }

  public Q_SLOTS:
    // The portal's SettingChanged signal: namespace, key and value.
    void settingChanged(const QDBusMessage& message);

  private:
    void update(const QVariant& value);

    QDBusConnection bus_;
    bool prefersDark_ = false;
};

}  // namespace veldrin
