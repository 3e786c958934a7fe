#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Veldrin/UI/Common/PendingRefresh.h"
#include "Veldrin/UI/Inspector/InspectorObjects.h"
#include "Veldrin/UI/Inspector/InspectorSlot.h"
#include "Veldrin/UI/Models/Dashboard/KnobCardInputs.h"
#include "VeldrinCore/Foundation/Signal.h"

class QScrollArea;

namespace veldrin {

class ControlSectionView;
class FormSection;
class InspectorFooterView;
class InspectorHeaderView;
class TwisterSectionView;

// The inspector panel's content: the editor of the control a dashboard window has selected,
// on the layer it selected. Header, a grouped form (the Control section, the press section
// and the Twister section) and the footer's buttons, on a rounded background. It keeps no copy
// of the mapping: everything is read again from the engine and the window's objects whenever
// they change, and every edit is written straight into the engine's configuration.
class KnobInspectorView : public QWidget {
    Q_OBJECT

  public:
    struct Setup {
        ControlEngine& engine;
        PanelState& panel;
        KnobSelection& selection;
        InspectorAttention& attention;
        KnobClipboard& clipboard;
        const LabelSources& labels;
        KeyValueStore& defaults;
        // The target rows and the press section, made by the screens that fill them.
        InspectorSlots slots = {};
        // Which icons the desktop draws; none: the icon theme's symbols and the applications
        // of the engine's workspace.
        const IconAvailability* icons = nullptr;
    };

    explicit KnobInspectorView(Setup setup, QWidget* parent = nullptr);
    ~KnobInspectorView() override;

    // Reads everything again now (the view also does so by itself, batched, after changes).
    void refresh();
    // The layer id shown; none when the controller has no control to select.
    std::optional<std::int64_t> layerID() const { return layerID_; }

    InspectorHeaderView* header() const { return header_; }
    ControlSectionView* controlSection() const { return control_; }
    FormSection* pressSection() const { return press_; }
    TwisterSectionView* twisterSection() const { return twister_; }
    InspectorFooterView* footer() const { return footer_; }
    QScrollArea* form() const { return form_; }
    InspectorSlot* targetRows() const { return targetRows_; }
    InspectorSlot* pressContent() const { return pressContent_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void observe();
    // The refresh asked for since the last one. The engine's per-control state (values, texts,
    // meters) matters here only where it is the edited layer's.
    void runPendingRefresh(bool full);
    // The edited layer's state as the engine has it now; none without a layer to edit.
    std::optional<KnobCardInputs> shownState() const;

    Setup s_;
    std::unique_ptr<IconAvailability> ownIcons_;
    std::unique_ptr<KnobIcons> catalog_;
    std::unique_ptr<InspectorObjects> objects_;
    std::optional<std::int64_t> layerID_;
    PendingRefresh pendingRefresh_{this, [this](bool full) { runPendingRefresh(full); }};
    // The edited layer's state at the last refresh.
    std::optional<KnobCardInputs> refreshedState_;

    QWidget* background_ = nullptr;
    QWidget* border_ = nullptr;
    QWidget* headerRow_ = nullptr;
    InspectorHeaderView* header_ = nullptr;
    QScrollArea* form_ = nullptr;
    ControlSectionView* control_ = nullptr;
    InspectorSlot* targetRows_ = nullptr;
    FormSection* press_ = nullptr;
    InspectorSlot* pressContent_ = nullptr;
    TwisterSectionView* twister_ = nullptr;
    QWidget* footerRow_ = nullptr;
    InspectorFooterView* footer_ = nullptr;
    std::vector<Connection> subscriptions_;
};

}  // namespace veldrin
