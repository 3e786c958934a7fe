#include "Platform/MprisMediaPlayers.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QMetaObject>
#include <QObject>
#include <cmath>
#include <cstring>

#include "Platform/PulseAudioClient.h"
#include "VeldrinCore/Targets/Local/PlayerCommandText.h"

namespace veldrin {

// Receives the bus's signals for the adapter (D-Bus delivers to Qt slots only).
class MprisReceiver : public QObject {
    Q_OBJECT
  public:
    explicit MprisReceiver(MprisMediaPlayers& players) : players_(players) {}

  public slots:
    void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner) {
        players_.ownerChanged(name, oldOwner, newOwner);
    }
    void propertiesChanged(const QDBusMessage& message) {
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() < 2) return;
        const QVariantMap changed = qdbus_cast<QVariantMap>(arguments[1]);
        const QStringList invalidated =
            arguments.size() > 2 ? qdbus_cast<QStringList>(arguments[2]) : QStringList();
        players_.propertiesChanged(message.service(), arguments[0].toString(), changed,
                                   invalidated);
    }

  private:
    MprisMediaPlayers& players_;
};

struct MprisMediaPlayers::Command : MediaPlayers::Prepared {
    PlayerCommandText text;
    QDBusMessage message;
};

namespace {

constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";

QDBusMessage callTo(const std::string& player, const char* interface, const char* member) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromStdString(MprisMediaPlayers::kBusPrefix + player), MprisMediaPlayers::kPath,
        interface, member);
    // A command or read never starts a player that has quit.
    message.setAutoStartService(false);
    return message;
}

}  // namespace

MprisMediaPlayers::MprisMediaPlayers(QDBusConnection connection, PulseAudioClient* sound,
                                     std::map<std::string, std::string> streamPlayers)
    : connection_(std::move(connection)),
      sound_(sound),
      streamPlayers_(std::move(streamPlayers)),
      receiver_(std::make_unique<MprisReceiver>(*this)) {
    connection_.connect("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                        "NameOwnerChanged", receiver_.get(),
                        SLOT(nameOwnerChanged(QString, QString, QString)));
    connection_.connect({}, kPath, kPropertiesInterface, "PropertiesChanged", receiver_.get(),
                        SLOT(propertiesChanged(QDBusMessage)));
}

MprisMediaPlayers::~MprisMediaPlayers() {
    alive_.reset();
    connection_.disconnect("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "NameOwnerChanged", receiver_.get(),
                           SLOT(nameOwnerChanged(QString, QString, QString)));
    connection_.disconnect({}, kPath, kPropertiesInterface, "PropertiesChanged", receiver_.get(),
                           SLOT(propertiesChanged(QDBusMessage)));
}

bool MprisMediaPlayers::isRunning(const std::string& player) const {
    if (!PlayerCommandText::isPlayerName(player) || !connection_.isConnected()) return false;
    const QDBusReply<QString> owner =
        connection_.interface()->serviceOwner(QString::fromStdString(kBusPrefix + player));
    if (!owner.isValid()) return false;
    owners_[owner.value().toStdString()] = player;
    return true;
}

void MprisMediaPlayers::ownerChanged(const QString& name, const QString& oldOwner,
                                     const QString& newOwner) {
    if (!name.startsWith(kBusPrefix)) return;
    const std::string player = name.mid(static_cast<int>(std::strlen(kBusPrefix))).toStdString();
    if (!oldOwner.isEmpty()) owners_.erase(oldOwner.toStdString());
    if (!newOwner.isEmpty()) owners_[newOwner.toStdString()] = player;
    if (oldOwner.isEmpty() != newOwner.isEmpty()) runningChanged(player, !newOwner.isEmpty());
}

// Any change of the player interface is news; the play state comes along when it changed.
void MprisMediaPlayers::propertiesChanged(const QString& sender, const QString& interface,
                                          const QVariantMap& changed, const QStringList&) {
    if (interface != kPlayerInterface) return;
    const auto owner = owners_.find(sender.toStdString());
    if (owner == owners_.end()) return;
    std::optional<std::string> state;
    if (changed.contains("PlaybackStatus")) {
        state = changed.value("PlaybackStatus").toString().toStdString();
    }
    const std::string player = owner->second;
    playbackChanged(player, state);
}

PlayerCommandError MprisMediaPlayers::errorOf(const std::string& name, const std::string& message) {
    if (name == "org.freedesktop.DBus.Error.ServiceUnknown" ||
        name == "org.freedesktop.DBus.Error.NameHasNoOwner") {
        return {PlayerCommandError::kNotRunning, message};
    }
    if (name == "org.freedesktop.DBus.Error.AccessDenied") {
        return {PlayerCommandError::kAccessDenied, message};
    }
    return {PlayerCommandError::kUnknown, message.empty() ? name : message};
}

void MprisMediaPlayers::readVolumeAndState(const std::string& player,
                                           std::function<void(PlayerCommandResult)> done) {
    if (!PlayerCommandText::isPlayerName(player)) {
        later([done] { done(PlayerCommandResult::failure(PlayerCommandError::kNotRunning, "")); });
        return;
    }
    QDBusMessage message = callTo(player, kPropertiesInterface, "GetAll");
    message << QString(kPlayerInterface);
    auto* watcher = new QDBusPendingCallWatcher(
        connection_.asyncCall(message, kTimeoutMilliseconds), receiver_.get());
    std::weak_ptr<bool> alive = alive_;
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, receiver_.get(),
        [this, alive, player, done, watcher] {
            watcher->deleteLater();
            if (!alive.lock()) return;
            const QDBusMessage reply = watcher->reply();
            if (watcher->isError() || reply.arguments().isEmpty()) {
                const QDBusError error = watcher->error();
                const auto failure =
                    errorOf(error.name().toStdString(), error.message().toStdString());
                done(PlayerCommandResult{std::nullopt, failure});
                return;
            }
            const QVariantMap properties = qdbus_cast<QVariantMap>(reply.arguments().at(0));
            std::optional<double> volume;
            if (const auto program = streamProgram(player)) {
                volume = streamVolume(*program);
            } else if (properties.contains("Volume")) {
                volume = properties.value("Volume").toDouble();
            }
            // In percent, to a tenth of a percent.
            std::string text =
                volume ? QString::number(std::round(*volume * 1000) / 10, 'g', 6).toStdString()
                       : "";
            text += "|" + properties.value("PlaybackStatus").toString().toStdString();
            done(PlayerCommandResult::success(text));
        });
}

std::shared_ptr<const MediaPlayers::Prepared> MprisMediaPlayers::prepare(const std::string& text) {
    const auto parsed = PlayerCommandText::parse(text);
    if (!parsed) return nullptr;
    auto command = std::make_shared<Command>();
    command->text = *parsed;
    if (parsed->action == PlayerCommandText::Action::volume) {
        command->message = callTo(parsed->player, kPropertiesInterface, "Set");
        command->message << QString(kPlayerInterface) << QString("Volume")
                         << QVariant::fromValue(QDBusVariant(parsed->volume / 100.0));
    } else {
        command->message = callTo(parsed->player, kPlayerInterface, "PlayPause");
    }
    return command;
}

void MprisMediaPlayers::execute(const Prepared& prepared,
                                std::function<void(PlayerCommandResult)> done) {
    const auto& command = static_cast<const Command&>(prepared);
    const auto program = streamProgram(command.text.player);
    if (program && command.text.action == PlayerCommandText::Action::volume) {
        // Without a playback stream there is nothing to set: the player is silent or gone.
        setStreamVolume(*program, command.text.volume / 100.0);
        later([done] { done(PlayerCommandResult::success()); });
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(
        connection_.asyncCall(command.message, kTimeoutMilliseconds), receiver_.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, receiver_.get(), [done, watcher] {
        watcher->deleteLater();
        if (!watcher->isError()) return done(PlayerCommandResult::success());
        const QDBusError error = watcher->error();
        const auto failure = errorOf(error.name().toStdString(), error.message().toStdString());
        // A player that isn't running does nothing, as if guarded.
        if (failure.code == PlayerCommandError::kNotRunning) {
            return done(PlayerCommandResult::success());
        }
        done(PlayerCommandResult{std::nullopt, failure});
    });
}

std::optional<std::string> MprisMediaPlayers::streamProgram(const std::string& player) const {
    if (!sound_) return std::nullopt;
    const auto found = streamPlayers_.find(player);
    if (found == streamPlayers_.end()) return std::nullopt;
    return found->second;
}

std::optional<double> MprisMediaPlayers::streamVolume(const std::string& program) const {
    for (const auto& input : sound_->sinkInputs()) {
        const auto binary = input.properties.find("application.process.binary");
        if (binary != input.properties.end() && binary->second == program) return input.volume;
    }
    return std::nullopt;
}

bool MprisMediaPlayers::setStreamVolume(const std::string& program, double volume) {
    bool set = false;
    for (const auto& input : sound_->sinkInputs()) {
        const auto binary = input.properties.find("application.process.binary");
        if (binary == input.properties.end() || binary->second != program) continue;
        set = sound_->setSinkInputVolume(input.index, input.channels, volume) || set;
    }
    return set;
}

void MprisMediaPlayers::later(std::function<void()> job) {
    QMetaObject::invokeMethod(receiver_.get(), std::move(job), Qt::QueuedConnection);
}

}  // namespace veldrin

#include "MprisMediaPlayers.moc"
