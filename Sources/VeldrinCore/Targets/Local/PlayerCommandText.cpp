#include "VeldrinCore/Targets/Local/PlayerCommandText.h"

#include <charconv>

namespace veldrin {

std::string PlayerCommandText::volumeText(const std::string& player, int volume) {
    return player + " volume " + std::to_string(volume);
}

std::string PlayerCommandText::playPauseText(const std::string& player) {
    return player + " playpause";
}

bool PlayerCommandText::isPlayerName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '.' || name.back() == '.') {
        return false;
    }
    char previous = 0;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain && !(c == '.' && previous != '.')) return false;
        previous = c;
    }
    return true;
}

std::optional<PlayerCommandText> PlayerCommandText::parse(std::string_view text) {
    const auto space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    PlayerCommandText command;
    const auto player = text.substr(0, space);
    if (!isPlayerName(player)) return std::nullopt;
    command.player = std::string(player);
    const auto rest = text.substr(space + 1);
    if (rest == "playpause") {
        command.action = Action::playPause;
        return command;
    }
    constexpr std::string_view volumeWord = "volume ";
    if (!rest.starts_with(volumeWord)) return std::nullopt;
    const auto number = rest.substr(volumeWord.size());
    int volume = -1;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), volume);
    if (error != std::errc() || end != number.data() + number.size() || volume < 0 ||
        volume > 100) {
        return std::nullopt;
    }
    command.action = Action::volume;
    command.volume = volume;
    return command;
}

}  // namespace veldrin
