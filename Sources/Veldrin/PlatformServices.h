#pragma once

#include <memory>

#include "Platform/KeyFileStore.h"
#include "Platform/LinuxWorkspace.h"
#include "Platform/PosixProcessRunner.h"
#include "Platform/PosixShortcutRunner.h"
#include "Platform/QtScheduler.h"
#include "Platform/XTestKeySender.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/LogRing.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Targets/Local/KeyStrokeAppSwitcher.h"

namespace veldrin {

// The platform services the app hands to the core: time, user defaults, the log, child
// processes, key presses, the application switcher and the desktop's applications.
class PlatformServices {
  public:
    PlatformServices();
    ~PlatformServices();

    Scheduler& scheduler() { return *scheduler_; }
    const Clock& clock() const { return *scheduler_; }
    KeyValueStore& defaults() { return *defaults_; }
    const LogRing& logRing() const { return *logRing_; }
    const Logger& logger() const { return logger_; }
    ProcessRunner& processes() { return processes_; }
    ShortcutRunner& shortcuts() { return shortcuts_; }
    KeySender& keys() { return keys_; }
    AppSwitcher& appSwitcher() { return appSwitcher_; }
    Workspace& workspace() { return workspace_; }
    // The same desktop, with what only Linux answers (an application's process ids).
    const LinuxWorkspace& linuxWorkspace() const { return workspace_; }
    LinuxWorkspace& linuxWorkspace() { return workspace_; }

  private:
    std::shared_ptr<QtScheduler> scheduler_;
    std::shared_ptr<KeyFileStore> defaults_;
    std::shared_ptr<LogSink> stderrSink_;
    std::shared_ptr<LogRing> logRing_;
    Logger logger_{"Veldrin", "app"};
    PosixProcessRunner processes_;
    PosixShortcutRunner shortcuts_{processes_};
    XTestKeySender keys_;
    KeyStrokeAppSwitcher appSwitcher_{
        [this](const KeyStrokeAppSwitcher::KeyEvent& event) { keys_.postSwitcherKey(event); }};
    LinuxWorkspace workspace_;
};

}  // namespace veldrin
