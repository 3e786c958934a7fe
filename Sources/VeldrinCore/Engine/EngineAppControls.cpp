#include "VeldrinCore/Engine/EngineAppControls.h"

#include <algorithm>
#include <string>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Engine/EngineActions.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineFeedback.h"
#include "VeldrinCore/Engine/EngineLayers.h"

namespace veldrin {

namespace {

std::string quotedScene(const std::string& name) {
    return "\u201C" + name + "\u201D";
}

// `n` brought into 0 … count − 1, wrapping both ways; count must be positive.
std::int64_t wrapped(std::int64_t n, std::int64_t count) {
    return ((n % count) + count) % count;
}

}  // namespace

void EngineAppControls::appPressed(const EncoderMapping& pressed) {
    if (pressed.appPress == AppPress::none) return;
    // A copy: switching a setup replaces the configuration that held the one passed in.
    const EncoderMapping m = pressed;
    auto& hooks = uses_.actions.hooks();
    const int id = static_cast<int>(m.id);
    const std::int64_t bank = uses_.banks.twisterBank()->value_or(static_cast<int>(m.bank()));
    const std::int64_t bankCount = uses_.driver.layout().bankCount;

    switch (m.appPress) {
        case AppPress::none:
            return;
        case AppPress::switchSetup:
            if (m.appSetup && hooks.switchToSetup) hooks.switchToSetup(*m.appSetup);
            break;
        case AppPress::nextSetup:
        case AppPress::previousSetup: {
            const int delta = m.appPress == AppPress::nextSetup ? 1 : -1;
            const auto setup = step(hooks.setupList(), hooks.activeSetupID(), delta);
            if (setup && hooks.switchToSetup) hooks.switchToSetup(setup->id);
            break;
        }
        case AppPress::recallScene:
            if (m.appScene) recall(*m.appScene, id);
            break;
        case AppPress::nextScene:
        case AppPress::previousScene: {
            const int delta = m.appPress == AppPress::nextScene ? 1 : -1;
            const auto scene = step(hooks.sceneList(), hooks.currentSceneID(), delta);
            if (scene) recall(scene->id, id);
            break;
        }
        case AppPress::saveScene:
            if (hooks.saveSnapshot) {
                if (const auto saved = hooks.saveSnapshot()) {
                    uses_.actions.report(id, "Saved " + quotedScene(saved->name));
                }
            }
            break;
        case AppPress::toggleShift:
            uses_.banks.setShifted(!uses_.layers.isShifted());
            break;
        case AppPress::toggleMeterView:
            uses_.banks.setMeterView(!uses_.banks.isMeterView());
            break;
        // A layout without banks has nowhere to go.
        case AppPress::nextBank:
            if (bankCount > 0) showBank(wrapped(bank + 1, bankCount));
            break;
        case AppPress::previousBank:
            if (bankCount > 0) showBank(wrapped(bank - 1, bankCount));
            break;
        case AppPress::goToBank:
            if (bankCount > 0) showBank(std::clamp<std::int64_t>(m.appBank, 0, bankCount - 1));
            break;
    }
    uses_.feedback.showAppControls();
}

void EngineAppControls::recall(const Uuid& sceneID, int id) {
    auto& hooks = uses_.actions.hooks();
    const auto scenes = hooks.sceneList();
    const auto scene = std::find_if(scenes.begin(), scenes.end(),
                                    [&](const auto& entry) { return entry.id == sceneID; });
    if (scene == scenes.end() || !hooks.restoreSnapshot) return;
    const std::string name = scene->name;
    hooks.restoreSnapshot(sceneID);
    uses_.actions.report(id, "Scene " + quotedScene(name));
}

// Shows `bank` on the controller (told only while connected) and takes it as the shown bank.
void EngineAppControls::showBank(std::int64_t bank) {
    uses_.banks.goToBank(static_cast<int>(bank));
}

}  // namespace veldrin
