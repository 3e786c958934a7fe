#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QString>
#include <QVariantMap>

namespace veldrin::test {

// A media player on a bus connection of its own, answering MPRIS reads and commands as a
// player would: Properties.GetAll, Get and Set of "Volume", and PlayPause, which flips the
// playback status and announces it with PropertiesChanged. `refuseWith` makes reads fail with
// that error; `reads` counts them.
class FakeMprisPlayer : public QDBusVirtualObject {
  public:
    static constexpr const char* kPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";
    static constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

    explicit FakeMprisPlayer(QDBusConnection connection) : connection_(std::move(connection)) {
        connection_.registerVirtualObject(kPath, this);
    }
    ~FakeMprisPlayer() override { connection_.unregisterObject(kPath); }

    // Takes or gives up the player's bus name, as a player does when it starts and quits.
    bool appear(const QString& player) {
        return connection_.registerService("org.mpris.MediaPlayer2." + player);
    }
    void leave(const QString& player) {
        connection_.unregisterService("org.mpris.MediaPlayer2." + player);
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString interface = message.interface();
        const QString member = message.member();
        const QList<QVariant> arguments = message.arguments();
        if (interface == kProperties && member == "GetAll") {
            ++reads;
            if (!refuseWith.isEmpty()) {
                return connection.send(message.createErrorReply(refuseWith, refusal));
            }
            return connection.send(message.createReply(QVariant(properties())));
        }
        if (interface == kProperties && member == "Set" && arguments.size() == 3 &&
            arguments[1].toString() == "Volume") {
            volume = arguments[2].value<QDBusVariant>().variant().toDouble();
            ++volumeWrites;
            return connection.send(message.createReply());
        }
        if (interface == kPlayer && member == "PlayPause") {
            status = status == "Playing" ? "Paused" : "Playing";
            announce({{"PlaybackStatus", status}});
            return connection.send(message.createReply());
        }
        return connection.send(message.createErrorReply("org.freedesktop.DBus.Error.UnknownMethod",
                                                        "No such method: " + member));
    }

    // What a player announces when its state changes.
    void announce(const QVariantMap& changed) {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kProperties, "PropertiesChanged");
        signal << QString(kPlayer) << changed << QStringList();
        connection_.send(signal);
    }

    QVariantMap properties() const {
        return {{"Volume", volume}, {"PlaybackStatus", status}, {"CanControl", true}};
    }

    double volume = 0.4;
    QString status = "Paused";
    QString refuseWith;
    QString refusal;
    int reads = 0;
    int volumeWrites = 0;

  private:
    QDBusConnection connection_;
};

}  // namespace veldrin::test
