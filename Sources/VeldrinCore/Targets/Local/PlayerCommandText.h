#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veldrin {

// The texts of the commands sent to media players: "<player> volume <0…100>" and
// "<player> playpause". A volume is one text per step, so the prepared commands repeat.
struct PlayerCommandText {
    enum class Action { volume, playPause };

    std::string player;
    Action action = Action::playPause;
    int volume = 0;  // 0…100, for `volume`
    bool operator==(const PlayerCommandText&) const = default;

    static std::string volumeText(const std::string& player, int volume);
    static std::string playPauseText(const std::string& player);
    // None for anything else, a player name that is no bus name part, or a volume outside
    // 0…100.
    static std::optional<PlayerCommandText> parse(std::string_view text);
    // Whether `name` may stand after "org.mpris.MediaPlayer2." in a bus name: letters, digits,
    // "_", "-" and inner dots, at most 200 characters.
    static bool isPlayerName(std::string_view name);
};

}  // namespace veldrin
