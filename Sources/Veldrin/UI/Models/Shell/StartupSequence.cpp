#include "Veldrin/UI/Models/Shell/StartupSequence.h"

#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

StartupSequence::StartupSequence(StartupSteps& steps, const KeyValueStore& defaults,
                                 Scheduler& scheduler)
    : steps_(steps), defaults_(defaults), scheduler_(scheduler) {}

void StartupSequence::run() {
    steps_.applyAppearance();
    steps_.migrateSettings();
    const bool firstRun = steps_.isFirstRun();
    steps_.makeDeviceManager();
    const bool offerDismissed = defaults_.boolValue(kUAMapOfferDismissedKey).value_or(false);
    if (steps_.usesUA() || !offerDismissed) steps_.loadUACatalog();
    steps_.installLearnCallback();
    steps_.makeStatusItem();
    // The task is this sequence's: once it is gone, the import does not run.
    earlyImport_ = scheduler_.after(kEarlyImportDelay, [this] { steps_.importEarlyFiles(); });
    if (firstRun || defaults_.boolValue(kShowWelcomeKey).value_or(false)) steps_.showWelcome();
    steps_.installMainMenu();
}

}  // namespace veldrin
