#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Veldrin/UI/Inspector/InspectorSlot.h"
#include "Veldrin/UI/Inspector/KeyedRows.h"
#include "Veldrin/UI/Models/Inspector/KnobRow.h"
#include "VeldrinCore/Foundation/Signal.h"

class QHideEvent;
class QShowEvent;

namespace veldrin {

class SettingsPage;

// The knob rows of an outside party, drawn from its model at every display: warning rows with
// a button to the party's settings page, pop-up menus, toggles, number steppers, text fields
// and captions. Rows that stay keep their widgets. What the party needs while the rows are on
// screen (a user count, a started emulation, name loads) hangs on `appeared`/`disappeared`.
class KnobRowsView : public InspectorSlot {
  public:
    struct Kind {
        std::function<std::vector<KnobRow>(ControlEngine&, const KnobInspector&)> rows;
        std::function<void()> appeared;
        std::function<void()> disappeared;
        // After each display, with the control shown.
        std::function<void(const KnobInspector&)> displayed;
        // Calls `changed` whenever what the rows show of the party changes, for as long as the
        // returned connections are kept.
        std::function<std::vector<Connection>(std::function<void()> changed)> watch;
    };

    KnobRowsView(ControlEngine& engine, Kind kind,
                 std::function<void(const SettingsPage&)> showSettingsPage,
                 QWidget* parent = nullptr);
    ~KnobRowsView() override;

    void display(const KnobInspector& inspector) override;

    const std::vector<KnobRow>& rows() const { return rows_; }
    QWidget* row(const std::string& key) const { return shown_.widget(key); }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    KeyedRows::Made make(std::size_t place);
    KeyedRows::Made makeWarning(const KnobRow& model);
    KeyedRows::Made makeMenu(const KnobRow& model);
    KeyedRows::Made makeToggle(const KnobRow& model);
    KeyedRows::Made makeNumber(const KnobRow& model);
    KeyedRows::Made makeText(const KnobRow& model);
    KeyedRows::Made makeCaption(const KnobRow& model);
    const KnobRow* current(const std::string& key) const;

    ControlEngine& engine_;
    Kind kind_;
    std::function<void(const SettingsPage&)> showSettingsPage_;
    std::vector<Connection> changes_;
    std::vector<KnobRow> rows_;
    KeyedRows shown_;
    bool isShown_ = false;
    bool isChangingUse_ = false;
    bool missedChange_ = false;
};

}  // namespace veldrin
