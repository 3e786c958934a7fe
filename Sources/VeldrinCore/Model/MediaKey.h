#pragma once

#include <array>

#include "VeldrinCore/Foundation/EnumTable.h"

namespace veldrin {

// The media keys a control can press; the raw value (also the identity) is the case name.
enum class MediaKey {
    volumeUp,
    volumeDown,
    mute,
    playPause,
    next,
    previous,
    brightnessUp,
    brightnessDown,
};

template <>
struct EnumTable<MediaKey> {
    // In the order choosers offer them.
    static constexpr std::array<EnumEntry<MediaKey>, 8> entries{{
        {MediaKey::volumeUp, "volumeUp", "Volume Up"},
        {MediaKey::volumeDown, "volumeDown", "Volume Down"},
        {MediaKey::mute, "mute", "Mute"},
        {MediaKey::playPause, "playPause", "Play/Pause"},
        {MediaKey::next, "next", "Next Track"},
        {MediaKey::previous, "previous", "Previous Track"},
        {MediaKey::brightnessUp, "brightnessUp", "Brightness Up"},
        {MediaKey::brightnessDown, "brightnessDown", "Brightness Down"},
    }};
};

}  // namespace veldrin
