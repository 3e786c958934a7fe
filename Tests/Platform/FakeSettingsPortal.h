#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QString>

namespace veldrin::test {

// A settings portal that knows one value: whether desktop animations are on. `reads` counts
// the reads it answered.
class FakeSettingsPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
  public:
    bool animations = true;
    int reads = 0;

  public Q_SLOTS:
    QDBusVariant Read(const QString& group, const QString& key) {
        ++reads;
        if (group == "org.gnome.desktop.interface" && key == "enable-animations") {
            // Wrapped twice, as the portal's older Read does.
            return QDBusVariant(QVariant::fromValue(QDBusVariant(animations)));
        }
        return QDBusVariant(QString());
    }
};

}  // namespace veldrin::test
