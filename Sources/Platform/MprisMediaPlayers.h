#pragma once

#include <QDBusConnection>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "VeldrinCore/Targets/Local/MediaPlayers.h"

namespace veldrin {

class MprisReceiver;
class PulseAudioClient;

// Media players over MPRIS on the session bus: reads are one Properties.GetAll of the player
// interface, commands a Properties.Set of "Volume" or a PlayPause call, each with a 2 s time
// limit and never starting a player that isn't running. A player whose client ignores MPRIS
// volume has its volume read and set on its playback stream at the sound server instead,
// found by the stream's program name.
class MprisMediaPlayers : public MediaPlayers {
  public:
    static constexpr const char* kBusPrefix = "org.mpris.MediaPlayer2.";
    static constexpr const char* kPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
    static constexpr int kTimeoutMilliseconds = 2000;

    // `streamPlayers`: player → program name of its playback stream (Spotify: "spotify").
    MprisMediaPlayers(QDBusConnection connection, PulseAudioClient* sound,
                      std::map<std::string, std::string> streamPlayers);
    ~MprisMediaPlayers() override;

    bool isRunning(const std::string& player) const override;
    void readVolumeAndState(const std::string& player,
                            std::function<void(PlayerCommandResult)> done) override;
    std::shared_ptr<const Prepared> prepare(const std::string& text) override;
    void execute(const Prepared& command, std::function<void(PlayerCommandResult)> done) override;

    // A failed call's error as a player error.
    static PlayerCommandError errorOf(const std::string& name, const std::string& message);

  private:
    friend class MprisReceiver;
    struct Command;
    void ownerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void propertiesChanged(const QString& sender, const QString& interface,
                           const QVariantMap& changed, const QStringList& invalidated);
    std::optional<std::string> streamProgram(const std::string& player) const;
    std::optional<double> streamVolume(const std::string& program) const;
    bool setStreamVolume(const std::string& program, double volume);
    void later(std::function<void()> job);

    QDBusConnection connection_;
    PulseAudioClient* sound_;
    std::map<std::string, std::string> streamPlayers_;
    std::unique_ptr<MprisReceiver> receiver_;
    // Unique bus names of the players seen, for telling which player sent a signal.
    mutable std::map<std::string, std::string> owners_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace veldrin
