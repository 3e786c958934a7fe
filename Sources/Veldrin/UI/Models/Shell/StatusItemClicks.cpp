#include "Veldrin/UI/Models/Shell/StatusItemClicks.h"

namespace veldrin {

StatusItemClicks::Outcome StatusItemClicks::outcome(const Click& click,
                                                    const Situation& situation) {
    if (click.isRightButton || click.withControl) return Outcome::showAppMenu;
    if (situation.panelShown) return Outcome::closePanel;
    if (situation.panelDevicesEmpty && situation.anyDeviceWindowShown) {
        return Outcome::raiseWindows;
    }
    if (situation.lastAutoClose && situation.now - *situation.lastAutoClose <= kAutoCloseGrace) {
        return Outcome::nothing;
    }
    return Outcome::showPanel;
}

}  // namespace veldrin
