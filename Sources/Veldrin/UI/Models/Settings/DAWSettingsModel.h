#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Settings/SettingsStatus.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Targets/Mackie/MackieSurface.h"

namespace veldrin {

class MackieControl;

// The DAW page's sections of the Mackie Control emulation: "Mackie Control" (status,
// extenders, moving the tracks and, while the DAW is connected, the V-Pot assignment, the
// cursor buttons and the units' track names) and "Setting up" (how to add the units in a DAW,
// Ardour as the example, with the ports' names). Everything shown is read from the emulation each
// time; the sections keep nothing of their own. Showing them starts the emulation.
class DAWSettingsModel {
  public:
    using Assignment = MackieSurface::Assignment;
    using Cursor = MackieSurface::Cursor;
    using Navigation = MackieSurface::Navigation;

    struct TrackButton {
        const char* symbol;
        const char* help;
        Navigation press;
    };
    static constexpr std::array<TrackButton, 4> kTrackButtons{{
        {"chevron.left.2", "The tracks before", Navigation::bankLeft},
        {"chevron.left", "One track back", Navigation::channelLeft},
        {"chevron.right", "One track on", Navigation::channelRight},
        {"chevron.right.2", "The next tracks", Navigation::bankRight},
    }};

    struct VPotOption {
        const char* title;
        Assignment assignment;
    };
    static constexpr std::array<VPotOption, 6> kVPotOptions{{
        {"Pan", Assignment::pan},
        {"Plug-in", Assignment::plugin},
        {"EQ", Assignment::eq},
        {"Sends", Assignment::sends},
        {"Instrument", Assignment::instrument},
        {"Track", Assignment::track},
    }};

    // The cursor buttons: four icons, then the text button "Name / Value" (no cursor).
    struct CursorButton {
        const char* symbol;  // empty for the text button
        const char* title;   // empty for the icon buttons
        const char* help;
        std::optional<Cursor> cursor;
    };
    static constexpr std::array<CursorButton, 5> kCursorButtons{{
        {"chevron.up", "", "Up: the previous insert slot (in Plug-in modes)", Cursor::up},
        {"chevron.down", "", "Down: the next insert slot (in Plug-in modes)", Cursor::down},
        {"chevron.left", "", "Left: the previous 8 parameters of the plug-in being edited",
         Cursor::left},
        {"chevron.right", "", "Right: the next 8 parameters of the plug-in being edited",
         Cursor::right},
        {"", "Name / Value", "The display between parameter names and values", std::nullopt},
    }};

    static constexpr const char* kHeader = "Mackie Control";
    static constexpr const char* kExtendersHelp =
        "Mackie Control XTs: each shows the DAW 8 more tracks at once, on its own port";
    static constexpr const char* kVPotsHelp =
        "What V-Pot knobs control on every track, as the DAW's assignment buttons set it";
    static constexpr const char* kFooter =
        "Knobs control the tracks the DAW shows its Mackie Control (and extenders); the buttons "
        "move them along, as a mixer's bank buttons do.";
    static constexpr const char* kSetupHeader = "Setting up";
    static constexpr const char* kSetupTitle = "In Ardour, for example";
    static constexpr const char* kSetupFooter =
        "The ports appear once a knob uses DAW Track, or this page opens, and stay from then on. "
        "Any DAW that speaks Mackie Control takes them the same way in its control surface "
        "settings. For Ableton Live, use the Ableton Live page: its own script does more than "
        "Mackie Control.";

    struct Shown {
        SettingsStatus status;
        int extenderCount = 0;
        std::string extendersText;  // "None (8 tracks)", "2 (24 tracks)"
        bool canAddExtender = false;
        bool canRemoveExtender = false;
        // The track buttons work, and the V-Pot, cursor and track-name rows exist, only while
        // the DAW is connected.
        bool isOnline = false;
        int vpotIndex = 0;  // in kVPotOptions
        std::vector<std::string> trackLines;
        // One paragraph, and a second one while extenders are in use.
        std::vector<std::string> setupSteps;

        bool operator==(const Shown&) const = default;
    };

    explicit DAWSettingsModel(MackieControl& mackie);

    Shown shown() const;
    // The emulation's changes (units, extenders, assignment, names); the handler redraws.
    [[nodiscard]] Connection observe(std::function<void()> handler);

    // Starts the emulation (once in the app's life; later calls do nothing).
    void appeared();
    void setExtenderCount(int count);
    void navigate(Navigation navigation);
    void assign(Assignment assignment);
    void cursor(Cursor cursor);
    void nameValue();

    // "Waiting for the DAW", "Connected", "Connected; waiting for extender 2, 3".
    static SettingsStatus status(bool isOnline, const std::vector<int>& offlineExtenders);

  private:
    std::vector<std::string> trackLines() const;
    std::vector<std::string> setupSteps() const;

    MackieControl& mackie_;
};

}  // namespace veldrin
