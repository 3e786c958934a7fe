#include "VeldrinCore/Targets/Local/LocalTargetFactory.h"

#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/Local/KeyboardTarget.h"
#include "VeldrinCore/Targets/Local/MediaAppVolumeTarget.h"
#include "VeldrinCore/Targets/Local/ShortcutTarget.h"
#include "VeldrinCore/Targets/Local/SystemVolumeTarget.h"

namespace veldrin {

std::shared_ptr<ControlTarget> LocalTargetFactory::makeTarget(const EncoderMapping& mapping,
                                                              const AppConfig& config) {
    switch (mapping.kind) {
        case TargetKind::shortcut:
            return std::make_shared<ShortcutTarget>(mapping, ShortcutTarget::Runner::shortcuts,
                                                    scheduler_, clock_, shortcuts_);
        case TargetKind::command:
            return std::make_shared<ShortcutTarget>(mapping, ShortcutTarget::Runner::commands,
                                                    scheduler_, clock_, shortcuts_);
        case TargetKind::keyboard:
            return std::make_shared<KeyboardTarget>(mapping, scheduler_, clock_, keys_, shortcuts_);
        case TargetKind::systemVolume:
            if (!audio_.volume) break;
            return std::make_shared<SystemVolumeTarget>(*audio_.volume);
        case TargetKind::spotifyVolume:
        case TargetKind::appleMusicVolume: {
            if (!audio_.players || !audio_.runner) break;
            const bool spotify = mapping.kind == TargetKind::spotifyVolume;
            const std::string& player = spotify ? audio_.spotifyPlayer : audio_.musicPlayer;
            if (player.empty()) break;
            return std::make_shared<MediaAppVolumeTarget>(
                spotify ? MediaAppVolumeTarget::App::spotify : MediaAppVolumeTarget::App::music,
                player, scheduler_, clock_, *audio_.players, *audio_.runner);
        }
        default:
            break;
    }
    return others_.makeTarget(mapping, config);
}

}  // namespace veldrin
