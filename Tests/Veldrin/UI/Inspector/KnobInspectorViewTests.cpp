#include "Veldrin/UI/Inspector/KnobInspectorView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "Support/EngineFixture.h"
#include "Support/RecordingTarget.h"
#include "Veldrin/UI/Inspector/ControlSectionView.h"
#include "Veldrin/UI/Inspector/FormSection.h"
#include "Veldrin/UI/Inspector/InspectorFooterView.h"
#include "Veldrin/UI/Inspector/InspectorHeaderView.h"
#include "Veldrin/UI/Inspector/NumberFieldWidget.h"
#include "Veldrin/UI/Inspector/TwisterSectionView.h"
#include "Veldrin/UI/Models/Common/LabelSources.h"
#include "Veldrin/UI/Models/Dashboard/ControlAttention.h"
#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "Veldrin/UI/Shell/AppearanceApplier.h"

namespace veldrin {
namespace {

// A slot standing in for the rows other screens fill: it shows which layer id it was given.
class LabelSlot : public InspectorSlot {
  public:
    explicit LabelSlot(const char* name) : label_(new QLabel(this)) { setObjectName(name); }
    void display(const KnobInspector& inspector) override {
        shownID = inspector.id();
        needsAttention = inspector.needsAttention();
        label_->setText(QStringLiteral("Rows of layer %1").arg(shownID));
        label_->adjustSize();
        setMinimumHeight(label_->height());
    }
    std::int64_t shownID = -1;
    bool needsAttention = false;

  private:
    QLabel* label_;
};

// One inspector on screen (offscreen) with its window's objects around it.
struct Inspected {
    test::EngineFixture f;
    ControlEngine& engine;
    PanelState panel;
    KnobSelection selection;
    InspectorAttention attention{f.scheduler};
    KnobClipboard clipboard;
    LabelSources labels;
    std::unique_ptr<KnobInspectorView> view;

    explicit Inspected(const AppConfig& config = {},
                       ControllerLayout layout = ControllerLayout::twister(),
                       InspectorSlots slots = {})
        : engine(makeEngine(config, std::move(layout))),
          panel(f.defaults, std::nullopt),
          selection(f.defaults, std::nullopt) {
        view = std::make_unique<KnobInspectorView>(KnobInspectorView::Setup{
            engine, panel, selection, attention, clipboard, labels, f.defaults, std::move(slots)});
        view->resize(340, 520);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        settle();
    }

    ControlEngine& makeEngine(const AppConfig& config, ControllerLayout layout) {
        f.targets.make = [](const EncoderMapping&) {
            return std::make_shared<test::RecordingReportingTarget>();
        };
        return f.make(config, true, std::move(layout));
    }

    // Past the engine's target rebuild, and the view's batched redraw.
    void settle() {
        f.scheduler.advance(1.0);
        QApplication::processEvents();
    }
    void select(int bank, int knob, bool shift = false) {
        selection.setBank(bank);
        selection.setKnob(knob);
        selection.setEditsShift(shift);
        QApplication::processEvents();
    }
    EncoderMapping mapping(std::int64_t id) const { return engine.config().mapping(id); }
    std::shared_ptr<test::RecordingReportingTarget> target(int id) const {
        return f.targets.last<test::RecordingReportingTarget>(id);
    }
    InspectorHeaderView& header() const { return *view->header(); }
    ControlSectionView& control() const { return *view->controlSection(); }
    TwisterSectionView& twister() const { return *view->twisterSection(); }
    InspectorFooterView& footer() const { return *view->footer(); }
    bool isShown(const QWidget* widget) const { return widget && widget->isVisibleTo(view.get()); }
};

AppConfig withMapping(AppConfig config, std::int64_t id,
                      const std::function<void(EncoderMapping&)>& edit) {
    EncoderMapping mapping = config.mapping(id);
    edit(mapping);
    config.setMapping(mapping);
    return config;
}

// Pictures for a person to look at; written under the build folder, never compared.
void snapshot(KnobInspectorView& view, const QPalette& palette, const QString& name) {
    view.setPalette(palette);
    QApplication::processEvents();
    view.refresh();
    QApplication::processEvents();
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    view.grab().save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/") + name + ".png");
}

TEST(KnobInspectorView, SnapshotsOfAFreeALockedAShiftAndAClashingKnobInLightAndDark) {
    AppConfig config;
    config.bankNames = {"", "Mix", "", ""};
    config = withMapping(config, 1, [](EncoderMapping& m) {
        m.lock();
        m.name = "Ableton";
    });
    config = withMapping(config, 2, [](EncoderMapping& m) {
        m.kind = TargetKind::systemVolume;
        m.offColor = 0;
        m.onColor = 50;
        m.icon = "speaker.wave.2.fill";
    });
    config =
        withMapping(config, 256 + 2, [](EncoderMapping& m) { m.kind = TargetKind::spotifyVolume; });
    for (const std::int64_t slot : {3, 4, 5, 6}) {
        config = withMapping(config, slot, [](EncoderMapping& m) { m.encoderCC = 3; });
    }
    config = withMapping(config, 3, [](EncoderMapping& m) { m.kind = TargetKind::uaConsole; });
    // Drawn with a desktop's icon theme, as a user's session has one.
    const QString theme = QIcon::themeName();
    QIcon::setThemeName("Adwaita");
    for (const bool dark : {false, true}) {
        const QPalette palette =
            dark ? AppearanceApplier::darkPalette() : AppearanceApplier::lightPalette();
        const QString look = dark ? "dark" : "light";
        Inspected x(config);
        x.target(2)->fireExternalChange(0.62);
        x.target(2)->fireIndicator(true);
        x.target(3)->fireStatus(TargetStatus::error("UAD Console isn't running"));
        x.select(0, 0);
        snapshot(*x.view, palette, "inspector-free-" + look);
        x.select(0, 1);
        snapshot(*x.view, palette, "inspector-locked-" + look);
        x.select(0, 0, true);
        snapshot(*x.view, palette, "inspector-shift-" + look);
        x.select(0, 2, true);
        snapshot(*x.view, palette, "inspector-shift-assigned-" + look);
        x.select(0, 2);
        snapshot(*x.view, palette, "inspector-assigned-" + look);
        x.select(0, 3);
        snapshot(*x.view, palette, "inspector-clash-" + look);
    }
    QIcon::setThemeName(theme);
}

}  // namespace
}  // namespace veldrin
