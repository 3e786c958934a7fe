#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/DrawingMarks.h"
#include "Veldrin/UI/Models/Common/KnobScreenView.h"
#include "Veldrin/UI/Models/Dashboard/GridHover.h"
#include "Veldrin/UI/Models/Dashboard/KnobCardModel.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ControlEngine;
class FaceZoom;
class KnobSelection;
class LabelSources;
class PanelState;

// One bank of the shown controller, laid out as a grid of cards or as the controller's face:
// which layer each card shows, what each card is given, and what clicks and keys on the grid
// do. Everything is read from the engine and the window's objects when asked; the model keeps
// only the bank it shows.
class KnobGridModel {
  public:
    struct Objects {
        ControlEngine& engine;
        PanelState& panel;
        KnobSelection& selection;  // its knob is the grid's selected knob
        FaceZoom& zoom;
        const LabelSources& labels;
    };

    KnobGridModel(Objects objects, int bank);

    // Opens the inspector for the selected knob (given by the host).
    std::function<void()> openInspector;
    // The "window.screenMeters" preference.
    bool showsScreenMeters = true;

    int bank() const { return bank_; }
    // Shows bank `bank` from now on (the dashboard's shown bank changed).
    void setBank(int bank) { bank_ = bank; }
    // Calls `redraw` whenever something the grid draws from publishes a change: the engine's
    // per-control state, its touched control, the selection, the inspector's visibility and the
    // face zoom. The calls last as long as the returned connections.
    std::vector<Connection> observe(const std::function<void()>& redraw) const;
    int selectedKnob() const;
    // The slot of knob index `knob` in the shown bank.
    int slot(int knob) const;
    // The layer id the card of `knob` shows: the layer the inspector edits for the selected
    // card while the inspector is open (unless the control is locked), else the engine's
    // active layer.
    int shownID(int knob) const;

    // --- Layouts ---

    // The face is drawn when the layout has a face of a usable size and places.
    bool isFace() const;
    // The cells of the grid layout, row by row: the knob index, or none for an empty cell.
    std::vector<std::vector<std::optional<int>>> gridCells() const;

    struct FaceControlPlace {
        int knob = 0;
        GridRect frame;  // in face points, scale applied
        bool isHorizontal = false;
        std::optional<int> segments;
        bool operator==(const FaceControlPlace&) const = default;
    };
    struct BankButton {
        int bank = 0;
        GridRect frame;
        double cornerRadius = 0;
        DrawColor fill;
        DrawColor stroke;
        std::optional<DrawColor> shadow;  // radius 4, no offset
        std::string tooltip;
        bool operator==(const BankButton&) const = default;
    };
    struct FaceLayout {
        double scale = 1;
        double width = 0;  // the drawn size, zoom included
        double height = 0;
        double cornerRadius = 0;
        DrawColor bodyFill = DrawColor::primary(0.05);
        DrawColor bodyStroke = DrawColor::primary(0.18);
        std::vector<FaceControlPlace> controls;
        std::vector<GridRect> screens;  // by screen number
        std::vector<BankButton> bankButtons;
        bool operator==(const FaceLayout&) const = default;
    };
    // The face at the current zoom; none when the grid layout is drawn. Places of no usable
    // size are left out.
    std::optional<FaceLayout> faceLayout() const;
    // Records the face's drawn size for the window's resizing.
    void recordDrawnFace(double width, double height) const;
    // Makes bank `bank` the selection's bank (a face's bank button).
    void selectBank(int bank);

    // --- Cards ---

    struct CardSpec {
        std::optional<KnobCardInputs::Size> face;
        bool isHorizontal = false;
        std::optional<int> segments;
        bool isInfoBar = false;
        bool operator==(const CardSpec&) const = default;
    };
    // The card of `knob`: its inputs and context as read from the engine now.
    KnobCardModel card(int knob, const CardSpec& spec) const;
    // A grid card.
    KnobCardModel card(int knob) const;
    // The info bar under a face: the selected knob's card.
    KnobCardModel infoBar() const;
    // The screen of face screen number `i`.
    KnobScreenView faceScreen(int i) const;
    // The card's edit action: selects the knob, then opens the inspector.
    void edit(int knob);

    // --- Clicks and keys ---

    // Tells `hover` which controller, bank and zoom the grid draws before frames are
    // recorded, so frames of an earlier layout are dropped.
    void announceShown(GridHover& hover) const;
    // Installs this grid's click handler into `hover` (replacing an earlier one). True the
    // first time for `hover`: the caller then starts the window's click monitor.
    bool install(GridHover& hover);
    void cardClicked(int knob, int clickCount, GridHover::CardArea area);
    // Whether a click in `area` of the card of `knob` lands on one of the card's own buttons.
    bool isOnControl(int knob, GridHover::CardArea area) const;

    enum class Key { left, right, up, down, enter, lock };
    enum class KeyResult { handled, ignored };
    // A key press while the grid has focus; a repeated lock key does nothing.
    KeyResult keyPressed(Key key, bool isAutoRepeat = false);
    KeyResult move(int columns, int rows);

  private:
    std::optional<TargetStatus> conflictWarning(int slot, const EncoderMapping& mapping) const;
    KeyResult toggleLock();

    Objects o_;
    int bank_;
};

}  // namespace veldrin
