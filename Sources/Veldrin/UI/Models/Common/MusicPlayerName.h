#pragma once

#include <optional>
#include <string>
#include <string_view>

// The name screens give the configured music player (the MPRIS player the "Music" targets
// drive): the name of its desktop entry where one is installed, else "Music player". The app
// sets it once at start, before any screen shows; the names handed out stay valid until the
// next `set`.
namespace veldrin::MusicPlayerName {

inline constexpr std::string_view kFallback = "Music player";

// The player's desktop name, as the app last set it; none when unknown.
std::optional<std::string_view> desktopName();
// The desktop name, else "Music player".
std::string_view shown();
// Keeps `name` (an empty or blank one counts as unknown).
void set(std::optional<std::string> name);

}  // namespace veldrin::MusicPlayerName
