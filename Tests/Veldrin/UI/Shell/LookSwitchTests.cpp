#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Support/DeviceManagerFixture.h"
#include "Support/EngineFixture.h"
#include "Support/FakeDesktopColorScheme.h"
#include "Support/FakeKeySender.h"
#include "Support/RecordingTarget.h"
#include "Veldrin/UI/Inspector/InspectorRowsSetup.h"
#include "Veldrin/UI/Inspector/KnobInspectorView.h"
#include "Veldrin/UI/LookContrast.h"
#include "Veldrin/UI/Models/Common/ColorContrast.h"
#include "Veldrin/UI/Models/Common/LabelSources.h"
#include "Veldrin/UI/Models/Dashboard/ControlAttention.h"
#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"
#include "Veldrin/UI/Models/Shell/AppAppearance.h"
#include "Veldrin/UI/Settings/SettingsPanes.h"
#include "Veldrin/UI/Settings/SettingsWindowController.h"
#include "Veldrin/UI/Shell/AppearanceApplier.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin::test::look_switch_tests {
namespace {

using namespace look_contrast;

// --- The two windows ---

// The inspector of a knob that turns the system volume, with the real target rows and press
// section; or of the first control of `layout` with `config`.
struct Inspector {
    EngineFixture f;
    ControlEngine& engine;
    PanelState panel;
    KnobSelection selection;
    InspectorAttention attention{f.scheduler};
    KnobClipboard clipboard;
    LabelSources labels;
    std::unique_ptr<KnobInspectorView> view;

    explicit Inspector(const AppConfig& config = configWith(0,
                                                            [](EncoderMapping& m) {
                                                                m.kind = TargetKind::systemVolume;
                                                            }),
                       ControllerLayout layout = ControllerLayout::twister())
        : engine(makeEngine(config, std::move(layout))),
          panel(f.defaults, std::nullopt),
          selection(f.defaults, std::nullopt) {
        view = std::make_unique<KnobInspectorView>(KnobInspectorView::Setup{
            engine, panel, selection, attention, clipboard, labels, f.defaults,
            makeInspectorSlots(std::make_shared<InspectorRowsSetup>())});
        view->resize(340, 760);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        selection.setKnob(0);
        settle();
    }
    ControlEngine& makeEngine(const AppConfig& config, ControllerLayout layout) {
        f.targets.make = [](const EncoderMapping&) {
            return std::make_shared<RecordingReportingTarget>();
        };
        return f.make(config, true, std::move(layout));
    }
    // The target of control `id` as it was built last.
    RecordingReportingTarget& target(int id) const {
        return *f.targets.last<RecordingReportingTarget>(id);
    }
    void settle() {
        f.scheduler.advance(1.0);
        QApplication::processEvents();
        QApplication::processEvents();
    }
};

// The settings window over a device manager's controllers, its Appearance page giving the app
// its look through the applier, as the app's start-up wires it.
struct Settings {
    DeviceManagerFixture devices;
    FakeKeySender keys;
    std::unique_ptr<SettingsWindowController> controller;

    explicit Settings(AppearanceApplier& applier) {
        devices.make();
        SettingsContext context{devices.defaults, devices.scheduler};
        context.engine = &devices.manager->main();
        context.devices = devices.manager.get();
        context.keys = &keys;
        context.applyAppearance = [this, &applier] {
            applier.apply(AppAppearanceSetting::current(devices.defaults));
        };
        controller =
            std::make_unique<SettingsWindowController>(std::move(context), builtInSettingsPanes());
    }
    QWidget& window() const { return *controller->window(); }
    void choose(const char* look) {
        auto* segment = window().findChild<QPushButton*>(QString::fromUtf8(look));
        ASSERT_NE(segment, nullptr) << look;
        QTest::mouseClick(segment, Qt::LeftButton);
        QApplication::processEvents();
    }
};

void savePicture(QWidget& window, const QString& name) {
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    window.grab().save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/") + name + ".png");
}

// The user opens the inspector and the settings window in one look, then switches the look on
// the Appearance page, and back: every text of both windows reads at 4.5:1 on what it is drawn
// on, right after each switch, as it does after a fresh start.
TEST(LiveLookSwitch, EveryTextOfTheInspectorAndTheSettingsWindowReadsAfterEachSwitch) {
    const QPalette before = QApplication::palette();
    FakeDesktopColorScheme desktop;
    AppearanceApplier applier(desktop);
    for (const bool startsDark : {false, true}) {
        Settings settings(applier);
        settings.devices.defaults.setString(AppAppearanceSetting::kKey,
                                            startsDark ? "dark" : "light");
        applier.apply(AppAppearanceSetting::current(settings.devices.defaults));
        Inspector inspector;
        settings.controller->show(SettingsPage::appearance());
        QApplication::processEvents();

        const std::string start = startsDark ? "dark" : "light";
        EXPECT_EQ(unreadableTexts(*inspector.view), std::vector<std::string>{})
            << "inspector at a start in " << start;
        EXPECT_EQ(unreadableTexts(settings.window()), std::vector<std::string>{})
            << "settings at a start in " << start;

        for (const bool dark : {!startsDark, startsDark}) {
            const std::string look = dark ? "dark" : "light";
            settings.choose(dark ? "dark" : "light");
            ASSERT_EQ(applier.isDark(), dark);
            inspector.settle();
            EXPECT_EQ(unreadableTexts(*inspector.view), std::vector<std::string>{})
                << "inspector switched to " << look << " from a start in " << start;
            EXPECT_EQ(unreadableTexts(settings.window()), std::vector<std::string>{})
                << "settings switched to " << look << " from a start in " << start;
            if (dark != startsDark) {
                savePicture(*inspector.view,
                            QString::fromStdString("inspector-switched-to-" + look));
                savePicture(settings.window(),
                            QString::fromStdString("settings-appearance-switched-to-" + look));
            }
        }
    }
    QApplication::setPalette(before);
}

// The look given by the applier as the Appearance page gives it.
void applyLook(AppearanceApplier& applier, bool dark) {
    applier.apply(dark ? AppAppearance::dark : AppAppearance::light);
    ASSERT_EQ(applier.isDark(), dark);
    QApplication::processEvents();
}

std::string lookName(bool dark) {
    return dark ? "dark" : "light";
}

// An inspector for every kind of target, each reporting a problem in its status line ("Choose
// an app", as Other Apps says before an app is chosen) besides the warnings of its own rows:
// every text reads at 4.5:1 in the look the inspector was made in and after a switch to the
// other one, the warnings included.
TEST(LiveLookSwitch, EveryTargetKindsStatusLineAndWarningsReadInBothLooks) {
    const QPalette before = QApplication::palette();
    FakeDesktopColorScheme desktop;
    AppearanceApplier applier(desktop);
    for (const bool startsDark : {false, true}) {
        applyLook(applier, startsDark);
        Inspector inspector;
        for (const auto& entry : EnumTable<TargetKind>::entries) {
            if (entry.value == TargetKind::none) continue;
            inspector.f.assign(0, entry.value);
            inspector.settle();
            if (auto target = inspector.f.targets.last<RecordingReportingTarget>(0)) {
                target->fireStatus(TargetStatus::error("Choose an app"));
            }
            inspector.settle();
            const std::string kind(entry.raw);
            EXPECT_EQ(unreadableTexts(*inspector.view), std::vector<std::string>{})
                << kind << " at a start in " << lookName(startsDark);
            applyLook(applier, !startsDark);
            inspector.settle();
            EXPECT_EQ(unreadableTexts(*inspector.view), std::vector<std::string>{})
                << kind << " switched to " << lookName(!startsDark);
            if (entry.value == TargetKind::appLink) {
                savePicture(*inspector.view, QString::fromStdString("inspector-other-apps-" +
                                                                    lookName(!startsDark)));
            }
            applyLook(applier, startsDark);
        }
    }
    QApplication::setPalette(before);
}

// One bank of each kind of control the header previews (a knob with a ring, a plain knob, an
// endless knob, a fader and a pad), first turning the system volume, then free.
ControllerLayout previewLayout() {
    ControllerLayout layout;
    layout.deviceName = "Preview Box";
    layout.shortName = "Previews";
    layout.bankCount = 1;
    layout.controlsPerBank = 10;
    layout.columns = 5;
    const std::vector<ControlKind> kinds{ControlKind::knobWithRing, ControlKind::knob,
                                         ControlKind::endlessKnob, ControlKind::fader,
                                         ControlKind::pad};
    layout.controlKinds = kinds;
    layout.controlKinds.insert(layout.controlKinds.end(), kinds.begin(), kinds.end());
    layout.configKey = "VeldrinCore.config.previews.v1";
    return layout;
}

// The header's preview of each kind of control, assigned (at half its level) and free, shows
// the control's shape at 3:1 or better against the window around it, in both looks, at a start
// and after a switch: across its middle, and for a fader in the empty track above the handle.
TEST(LiveLookSwitch, TheHeaderPreviewShowsEveryControlsShapeInBothLooks) {
    const QPalette before = QApplication::palette();
    FakeDesktopColorScheme desktop;
    AppearanceApplier applier(desktop);
    AppConfig config;
    for (int id = 0; id < 5; ++id) {
        EncoderMapping mapping = config.mapping(id);
        mapping.kind = TargetKind::systemVolume;
        config.setMapping(mapping);
    }
    const char* kindNames[] = {"ring knob", "plain knob", "endless knob", "fader", "pad"};
    for (const bool startsDark : {false, true}) {
        applyLook(applier, startsDark);
        Inspector inspector(config, previewLayout());
        for (int id = 0; id < 5; ++id) inspector.target(id).fireExternalChange(0.5);
        inspector.settle();
        for (const bool dark : {startsDark, !startsDark}) {
            if (dark != startsDark) {
                applyLook(applier, dark);
                inspector.settle();
            }
            const std::string when = dark == startsDark ? "at a start in " + lookName(dark)
                                                        : "switched to " + lookName(dark);
            QWidget* header = inspector.view->findChild<QWidget*>("inspectorHeader");
            ASSERT_NE(header, nullptr);
            QImage sheet(header->width(), header->height() * 10, QImage::Format_ARGB32);
            sheet.fill(Qt::transparent);
            QPainter sheetPainter(&sheet);
            for (int id = 0; id < 10; ++id) {
                inspector.selection.setKnob(id);
                inspector.settle();
                const QImage picture =
                    inspector.view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
                const QWidget* preview = inspector.view->findChild<QWidget*>("ringPreview");
                ASSERT_NE(preview, nullptr);
                const qreal scale = picture.devicePixelRatio();
                const QRect area(preview->mapTo(inspector.view.get(), QPoint(0, 0)) * scale,
                                 preview->size() * scale);
                const bool fader = id % 5 == 3;
                const int y = fader ? area.top() + static_cast<int>(7 * scale) : area.center().y();
                EXPECT_GE(edgeContrast(picture, area, y), 3.0)
                    << kindNames[id % 5] << (id < 5 ? ", assigned, " : ", free, ") << when;
                sheetPainter.drawImage(
                    QPoint(0, id * header->height()),
                    picture.copy(QRect(header->mapTo(inspector.view.get(), QPoint(0, 0)) * scale,
                                       header->size() * scale)));
            }
            sheetPainter.end();
            QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
            sheet.save(QString::fromStdString(
                std::string(VELDRIN_UI_SNAPSHOT_DIR) + "/inspector-previews-" +
                (dark == startsDark ? "start-" : "switched-to-") + lookName(dark) + ".png"));
        }
    }
    QApplication::setPalette(before);
}

}  // namespace
}  // namespace veldrin::test::look_switch_tests
