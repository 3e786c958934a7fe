#pragma once

#include <QDBusConnection>
#include <QObject>

class QVariant;

namespace veldrin {

// Whether the desktop asks for reduced motion: the settings portal's
// "org.gnome.desktop.interface" "enable-animations" set to false. Nothing waits for the
// portal: each question answers with the last value read and asks the portal again, so a
// change shows from the next question on. Without a portal animations stay on.
class DesktopMotion : public QObject {
  public:
    explicit DesktopMotion(QDBusConnection connection = QDBusConnection::sessionBus());

    bool reducesMotion();

  private:
    void read();
    void apply(const QVariant& value);

    QDBusConnection connection_;
    bool reducesMotion_ = false;
};

}  // namespace veldrin
