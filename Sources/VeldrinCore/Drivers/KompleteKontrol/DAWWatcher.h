#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class Workspace;

// Watches the desktop's applications and keeps the display name of the first running digital
// audio workstation. Keyboards that a DAW drives itself (Komplete Kontrol, SL MkIII) step aside
// while one runs. Main thread only; lives as long as its driver.
class DAWWatcher {
  public:
    // One workstation as it is recognised. `bundlePrefix` is the start of its application
    // identifier as the workstation names itself (also the Flatpak id where there is one);
    // `linuxNames` are the desktop-file ids (without ".desktop") and program names of its Linux
    // build, matched whole; empty where there is no Linux build.
    struct KnownDAW {
        std::string_view bundlePrefix;
        std::span<const std::string_view> linuxNames;
    };

    // The workstations looked for, in the order they are tried.
    static std::span<const KnownDAW> knownDAWs();

    // Follows the workspace's launches and quits from now on, and looks once.
    explicit DAWWatcher(Workspace& workspace);
    DAWWatcher(const DAWWatcher&) = delete;
    DAWWatcher& operator=(const DAWWatcher&) = delete;

    // Called after `runningDAW` changed.
    std::function<void()> onChange;

    // The display name of the first running DAW ("a DAW" when it has none), or none.
    const std::optional<std::string>& runningDAW() const { return runningDAW_; }

    // Looks again; calls `onChange` when the answer differs.
    void refresh();

    // The first running application, in the workspace's order, that is a known DAW.
    static std::optional<std::string> find(const Workspace& workspace);

    // Whether an application identifier names one of the known DAWs.
    static bool isDAW(std::string_view identifier);

  private:
    Workspace& workspace_;
    std::optional<std::string> runningDAW_;
    Connection launched_;
    Connection quit_;
};

}  // namespace veldrin
