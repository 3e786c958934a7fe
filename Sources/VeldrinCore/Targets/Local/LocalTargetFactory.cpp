#include "VeldrinCore/Targets/Local/LocalTargetFactory.h"

#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/Local/KeyboardTarget.h"
#include "VeldrinCore/Targets/Local/ShortcutTarget.h"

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
        default:
            return others_.makeTarget(mapping, config);
    }
}

}  // namespace veldrin
