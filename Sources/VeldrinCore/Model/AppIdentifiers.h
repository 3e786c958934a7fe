#pragma once

namespace veldrin::AppIdentifiers {

// Applications are identified by their XDG desktop-file ids. These are the few the engine
// names itself: this program, and the media players whose volume and audio it follows.
inline constexpr const char* veldrin = "veldrin.desktop";
inline constexpr const char* spotify = "spotify.desktop";
// The player that stands in for "Music"; its MPRIS name is configurable.
inline constexpr const char* appleMusic = "music.desktop";

}  // namespace veldrin::AppIdentifiers
