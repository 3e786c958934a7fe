#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

// The failure of a player command or of a player read: a number and the sentence to show.
struct PlayerCommandError {
    // The player is not running (its name has no owner on the bus).
    static constexpr std::int64_t kNotRunning = -600;
    // The bus refused this process access to the player.
    static constexpr std::int64_t kAccessDenied = -1743;
    // No better number is known.
    static constexpr std::int64_t kUnknown = -1;

    std::int64_t code = kUnknown;
    std::string message;
    bool operator==(const PlayerCommandError&) const = default;
};

// A command's or a read's result: on success an optional text, else the error.
struct PlayerCommandResult {
    std::optional<std::string> text;
    std::optional<PlayerCommandError> error;

    bool ok() const { return !error.has_value(); }
    static PlayerCommandResult success(std::optional<std::string> text = std::nullopt) {
        return {std::move(text), std::nullopt};
    }
    static PlayerCommandResult failure(std::int64_t code, std::string message) {
        return {std::nullopt, PlayerCommandError{code, std::move(message)}};
    }
};

// The desktop's media players, each named by its bus name's last part ("spotify" for
// org.mpris.MediaPlayer2.spotify). Every callback and signal arrives on the main loop.
class MediaPlayers {
  public:
    // A command made ready to send; made once per command text and kept.
    class Prepared {
      public:
        virtual ~Prepared() = default;
    };

    virtual ~MediaPlayers() = default;

    virtual bool isRunning(const std::string& player) const = 0;
    // Reads the player's volume (0…100) and playback state as one text, "57|Playing".
    virtual void readVolumeAndState(const std::string& player,
                                    std::function<void(PlayerCommandResult)> done) = 0;
    // Makes a command text (see PlayerCommandText) ready to send; null when it is not one.
    virtual std::shared_ptr<const Prepared> prepare(const std::string& text) = 0;
    // Sends a prepared command. A player that is not running is never started: the command
    // then does nothing and succeeds.
    virtual void execute(const Prepared& command,
                         std::function<void(PlayerCommandResult)> done) = 0;

    // A player appeared on the bus (true) or left it (false).
    Signal<const std::string&, bool> runningChanged;
    // A player's playback state changed; the state text when it said.
    Signal<const std::string&, const std::optional<std::string>&> playbackChanged;
};

}  // namespace veldrin
