#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ControlEngine;
class FaceZoom;
class KnobSelection;
class PanelState;

// What one dashboard window shows around its knob grid, read from the engine and the window's
// objects whenever asked: the header (title, connection line, icon buttons), the bank bar with
// the shown bank's name, and the keyboard zoom. It also keeps the window's selection in step
// with the hardware once the dashboard has come on screen: the controller's own bank changes
// and the control last touched select the bank and knob, Shift selects the layer the inspector
// edits, and a bank chosen here is sent to the controller.
class DashboardModel {
  public:
    struct Objects {
        ControlEngine& engine;
        PanelState& panel;
        KnobSelection& selection;
        FaceZoom& zoom;
        // How many controllers are offered to the user; none counts one.
        std::function<std::size_t()> availableControllers;
    };

    explicit DashboardModel(Objects objects);
    DashboardModel(const DashboardModel&) = delete;
    DashboardModel& operator=(const DashboardModel&) = delete;

    static constexpr const char* kAppName = "Veldrin";
    static constexpr double kDeviceWindowTitleIndent = 18;

    // The window's selected bank within the controller's banks; never written back.
    int shownBank() const;

    // --- Header ---

    enum class Title { appName, deviceMenu, shortName };
    enum class Button { inspector, meterView, shift, pin };
    struct HeaderButton {
        Button button = Button::inspector;
        std::string symbol;
        bool isOn = false;
        std::string help;
        bool operator==(const HeaderButton&) const = default;
    };
    struct Header {
        Title title = Title::appName;
        // "Veldrin", or the controller's short name (also the device menu's label).
        std::string titleText;
        double titleIndent = 0;
        bool showsStopLEDTest = false;
        // Left to right; the scenes menu follows the inspector button, the More menu comes
        // last.
        std::vector<HeaderButton> buttons;
        bool operator==(const Header&) const = default;
    };
    Header header() const;
    bool showsShiftButton() const;
    bool showsMeterButton() const;
    void press(Button button);
    void stopLEDTest();

    struct ConnectionLine {
        bool isConnected = false;
        std::string text;
        // The tooltip: the ports while connected, else what to do about it.
        std::string detail;
        // Shown in red under the line.
        std::optional<std::string> midiError;
        bool operator==(const ConnectionLine&) const = default;
    };
    ConnectionLine connectionLine() const;

    // --- Keyboard zoom (only a controller drawn as its face has it) ---

    enum class Zoom { bigger, smaller, actualSize };
    bool hasZoomShortcuts() const;
    void zoom(Zoom zoom);

    // --- Bank bar ---

    struct BankPill {
        int number = 1;
        bool isSelected = false;
        bool isOnTwister = false;
        bool showsDot = false;  // on the Twister's bank, unless that bank is the selected one
        std::string name;
        std::string tooltip;
        bool operator==(const BankPill&) const = default;
    };
    struct BankBar {
        std::vector<BankPill> pills;
        // The name as stored, untrimmed; empty (the placeholder shows) without a names entry.
        std::string fieldText;
        std::string placeholder;
        bool operator==(const BankBar&) const = default;
    };
    static constexpr const char* kBankFieldHelp = "Click to name this bank";
    static constexpr const char* kOnTwisterSuffix = " (the Twister is on this bank)";

    BankBar bankBar() const;
    void selectBank(int bank);

    // Typing a bank's name: the bank shown when editing began receives every edit until the
    // edit ends, even when the hardware changes bank meanwhile. An edit is dropped (false)
    // when the configuration holds no name entry for that bank.
    void beginBankNameEdit();
    bool editBankName(const std::string& text);
    void endBankNameEdit();
    std::optional<int> bankNameEditBank() const { return editedBank_; }

    // --- Coming on screen ---

    // Each time the dashboard comes on screen: selects the controller's bank when known,
    // resets a remembered knob the controller does not have, and from the first time on
    // follows the hardware (only changes made after this call cause reactions).
    void appear();
    bool isFollowingHardware() const { return !following_.empty(); }

    // The bank and knob of a touched control; a Shift-layer id selects its main-layer card.
    struct Position {
        int bank = 0;
        int knob = 0;
        bool operator==(const Position&) const = default;
    };
    static Position position(int slot);

  private:
    void followHardware();
    std::string shortName() const;
    bool isMenuBarPanelWithOneController() const;

    Objects o_;
    std::optional<int> editedBank_;
    std::vector<Connection> following_;
};

}  // namespace veldrin
