#pragma once

#include <functional>
#include <optional>

#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class AppAudioMeter;
class KeyValueStore;
class Scheduler;

// The "Meters" section of the System Volume and Spotify & music player pages: the switch of the
// per-app meters ("meters.appAudio") and, while they are on and the page is shown, a warning
// when the system reports that capturing other apps' audio is denied, read again every 2.0 s.
// Where the system has no such permission (here: the sound server lets any program read a
// level) the warning never shows and nothing is read.
class AppMetersModel {
  public:
    static constexpr double kRecheckInterval = 2.0;
    static constexpr const char* kHeader = "Meters";
    static constexpr const char* kSwitch = "Meters for Spotify, the music player and System Volume";
    static constexpr const char* kFooter =
        "Shows what's playing on those knobs: in the meter view and on the Komplete Kontrol's "
        "screens, as with UA Console channels. The levels of other apps' sound are read from the "
        "sound server (PulseAudio or PipeWire), with nothing to allow; nothing is recorded. Turn "
        "off if it causes trouble with other audio apps.";
    static constexpr const char* kDeniedTitle = "System Audio Recording is off";
    static constexpr const char* kDeniedText =
        "Turn on Veldrin in Screen & System Audio Recording, under System Audio Recording Only.";

    enum class Permission { allowed, denied, notAsked };
    // The system's answer, asked without prompting; none when it can't be asked.
    using PermissionSource = std::function<std::optional<Permission>()>;

    // `meter` may be null (no sound server client): the switch still stores the preference.
    AppMetersModel(KeyValueStore& defaults, AppAudioMeter* meter, Scheduler& scheduler,
                   PermissionSource permission = {});
    AppMetersModel(const AppMetersModel&) = delete;
    AppMetersModel& operator=(const AppMetersModel&) = delete;

    // The preference, followed as it changes.
    const Published<bool>& isOn() const { return isOn_; }
    // Stores the preference, then switches the meters (which store it again, stop every
    // recording when off and tell their users).
    void setOn(bool on);

    const Published<bool>& showsWarning() const { return showsWarning_; }
    bool isRechecking() const { return static_cast<bool>(recheck_); }

    void appeared();
    void disappeared();

  private:
    void readPreference();
    void followPermission();
    void readPermission();

    KeyValueStore& defaults_;
    AppAudioMeter* meter_;
    Scheduler& scheduler_;
    PermissionSource permission_;
    Published<bool> isOn_{false};
    Published<bool> showsWarning_{false};
    bool isShown_ = false;
    Task recheck_;
    Connection preferenceWatch_;
};

}  // namespace veldrin
