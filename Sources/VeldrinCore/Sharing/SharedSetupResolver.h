#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/ControllerLayout.h"
#include "VeldrinCore/Sharing/SharedControl.h"
#include "VeldrinCore/Sharing/SharedImportReview.h"
#include "VeldrinCore/Targets/UA/UAChannel.h"

namespace veldrin {

struct SharedFile;

// The resolution pass of an import: places a shared setup's controls on this controller, binds
// the names the exporting computer wrote to this computer's UA Console channels, Hue lights
// and OBS scenes, takes out what only meant something over there (its scenes and setups) and
// lists every command, shortcut, key press, app and audio output the controls would use here.
//
// Every command-carrying field is listed on its own, in full: a command or shortcut control's
// press, turn and status, a status shortcut of any other control, and the press, long press,
// double press and wheel items of every control.
class SharedSetupResolver {
  public:
    // The Hue light, room or zone ("<id>" or "group:<n>") that a control with these names
    // should drive on this computer, or none.
    using FindHue = std::function<std::optional<std::string>(const SharedControl::Names&)>;

    struct Result {
        std::vector<SharedControl> controls;  // the controls that fit, mappings rewritten
        SharedImportReview review;
    };

    // `uaChannels`: this computer's UA Console catalogue; `obsScenes`: OBS's scene names now.
    SharedSetupResolver(ControllerLayout layout, std::vector<UAChannel> uaChannels,
                        std::vector<std::string> obsScenes);

    // Reads the file; calls `findHue` once for every placed Hue control whose names hold
    // "hue". Controls outside this controller's banks and controls are left out altogether.
    Result resolve(const SharedFile& file, const FindHue& findHue) const;

    // The text that opens every entry of a control: "<bank name> · <control name>", with
    // " (Shift)" for the Shift layer; a bank without a name in the file is "Bank <n>".
    std::string placeText(const SharedFile& file, const SharedControl& control, int slot) const;

  private:
    class Pass;

    ControllerLayout layout_;
    std::vector<UAChannel> uaChannels_;
    std::vector<std::string> obsScenes_;
};

}  // namespace veldrin
