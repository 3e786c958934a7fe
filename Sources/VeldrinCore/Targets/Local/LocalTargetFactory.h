#pragma once

#include <string>
#include <utility>

#include "VeldrinCore/Engine/TargetFactory.h"

namespace veldrin {

class Clock;
class KeySender;
class MediaPlayers;
class OutputVolume;
class PlayerCommandRunner;
class Scheduler;
class ShortcutRunner;

// Builds the targets that act on this computer (shortcuts, shell commands and key presses)
// and hands every other kind to `others`.
class LocalTargetFactory : public TargetFactory {
  public:
    LocalTargetFactory(Scheduler& scheduler, const Clock& clock, ShortcutRunner& shortcuts,
                       KeySender& keys, TargetFactory& others)
        : scheduler_(scheduler),
          clock_(clock),
          shortcuts_(shortcuts),
          keys_(keys),
          others_(others) {}

    // The sound server and the media players behind the system-volume and media-player
    // targets; without them those kinds go to `others`.
    struct Audio {
        OutputVolume* volume = nullptr;
        MediaPlayers* players = nullptr;
        PlayerCommandRunner* runner = nullptr;
        // The bus name parts of the players of the Spotify and Music kinds.
        std::string spotifyPlayer = "spotify";
        std::string musicPlayer;
    };
    void setAudio(Audio audio) { audio_ = std::move(audio); }

    std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping& mapping,
                                              const AppConfig& config) override;

  private:
    Scheduler& scheduler_;
    const Clock& clock_;
    ShortcutRunner& shortcuts_;
    KeySender& keys_;
    TargetFactory& others_;
    Audio audio_;
};

}  // namespace veldrin
