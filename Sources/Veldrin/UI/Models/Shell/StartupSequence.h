#pragma once

#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class KeyValueStore;
class Scheduler;

// The app's start-up steps; the app delegate does each, the sequence decides their order and
// conditions.
class StartupSteps {
  public:
    virtual ~StartupSteps() = default;

    virtual void applyAppearance() = 0;
    virtual void migrateSettings() = 0;
    // Whether this is the first run (asked before any engine exists).
    virtual bool isFirstRun() = 0;
    virtual void makeDeviceManager() = 0;
    // Whether any engine has a UA Console mapping on any layer.
    virtual bool usesUA() = 0;
    virtual void loadUACatalog() = 0;
    virtual void installLearnCallback() = 0;
    // Makes the tray item with its wiring and the shared importer.
    virtual void makeStatusItem() = 0;
    // Imports the files opened while launching, then any pending shared import.
    virtual void importEarlyFiles() = 0;
    virtual void showWelcome() = 0;
    virtual void installMainMenu() = 0;
};

// Runs start-up in its fixed order: the settings migration before the device manager makes
// any engine, the first-run answer read before it too, the UA Console catalog loaded unless no
// controller uses UA Console and its offer was dismissed, and the files opened while launching
// imported 3.0 s later (the delegate gone first: nothing).
class StartupSequence {
  public:
    static constexpr const char* kUAMapOfferDismissedKey = "Veldrin.uaMapOfferDismissed";
    static constexpr const char* kShowWelcomeKey = "showWelcome";
    static constexpr double kEarlyImportDelay = 3.0;

    StartupSequence(StartupSteps& steps, const KeyValueStore& defaults, Scheduler& scheduler);

    void run();

  private:
    StartupSteps& steps_;
    const KeyValueStore& defaults_;
    Scheduler& scheduler_;
    Task earlyImport_;
};

}  // namespace veldrin
