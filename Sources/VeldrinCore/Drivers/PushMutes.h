#pragma once

namespace veldrin {

struct EncoderMapping;

// Whether pressing the mapping's control mutes its target: the system volume, a console
// channel's mute or an insert's bypass, a workstation or Live mute. Drivers that show mute
// states (Komplete Kontrol, described controllers) use it.
bool pushMutes(const EncoderMapping& mapping);

}  // namespace veldrin
