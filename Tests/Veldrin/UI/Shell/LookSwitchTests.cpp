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

// --- Measuring what a person sees ---

Color8 toColor8(const QColor& color) {
    return {color.red(), color.green(), color.blue(), color.alphaF()};
}

// The colour a widget's text is painted in, with the opacity of any fading effect on the way
// to its window; nothing for a widget that shows no text.
std::optional<QColor> textColor(const QWidget& widget) {
    auto colorOf = [&widget](QPalette::ColorRole role) { return widget.palette().color(role); };
    std::optional<QColor> color;
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (!label->text().trimmed().isEmpty()) color = colorOf(label->foregroundRole());
    } else if (const auto* box = qobject_cast<const QComboBox*>(&widget)) {
        // An editable box's text is its line edit's, measured as such.
        if (!box->isEditable() && !box->currentText().isEmpty())
            color = colorOf(QPalette::ButtonText);
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        if (!button->text().trimmed().isEmpty()) {
            const bool besideWindow =
                qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button);
            // The app's segmented buttons (style sheets) show the chosen one in the highlight.
            const bool chosenSegment =
                button->isChecked() && !besideWindow && button->testAttribute(Qt::WA_StyleSheet);
            color = colorOf(chosenSegment  ? QPalette::HighlightedText
                            : besideWindow ? QPalette::WindowText
                                           : QPalette::ButtonText);
        }
    } else if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
        if (!field->text().isEmpty()) {
            color = colorOf(QPalette::Text);
        } else if (!field->placeholderText().isEmpty()) {
            color = colorOf(QPalette::PlaceholderText);
        }
    } else if (const auto* edit = qobject_cast<const QPlainTextEdit*>(&widget)) {
        if (!edit->toPlainText().isEmpty()) color = colorOf(QPalette::Text);
    }
    if (!color) return std::nullopt;
    double opacity = color->alphaF();
    for (const QWidget* w = &widget; w; w = w->parentWidget()) {
        if (const auto* fade = qobject_cast<const QGraphicsOpacityEffect*>(w->graphicsEffect())) {
            if (fade->isEnabled()) opacity *= fade->opacity();
        }
        if (w->isWindow()) break;
    }
    color->setAlphaF(static_cast<float>(opacity));
    return color;
}

// What the text is drawn on: the most common colour of the widget's visible part in the
// window's picture (translucent pixels over `desktop`).
QColor background(const QImage& window, const QRect& area, const QColor& desktop) {
    std::map<int, std::vector<QColor>> byLightness;
    const QRect inside = area.intersected(window.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = window.pixelColor(x, y);
            const double a = pixel.alphaF();
            const QColor seen = QColor::fromRgbF(
                static_cast<float>(pixel.redF() * a + desktop.redF() * (1 - a)),
                static_cast<float>(pixel.greenF() * a + desktop.greenF() * (1 - a)),
                static_cast<float>(pixel.blueF() * a + desktop.blueF() * (1 - a)));
            byLightness[seen.lightness() / 4].push_back(seen);
        }
    }
    const std::vector<QColor>* most = nullptr;
    for (const auto& [bucket, colors] : byLightness) {
        if (!most || colors.size() > most->size()) most = &colors;
    }
    if (!most) return desktop;
    double r = 0, g = 0, b = 0;
    for (const QColor& c : *most) {
        r += c.redF();
        g += c.greenF();
        b += c.blueF();
    }
    const auto n = static_cast<double>(most->size());
    return QColor::fromRgbF(static_cast<float>(r / n), static_cast<float>(g / n),
                            static_cast<float>(b / n));
}

std::string describe(const QWidget& widget) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) text = label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) text = button->text();
    if (const auto* box = qobject_cast<const QComboBox*>(&widget)) text = box->currentText();
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
        text = field->text().isEmpty() ? field->placeholderText() : field->text();
    }
    std::ostringstream out;
    out << widget.metaObject()->className() << " '" << widget.objectName().toStdString() << "' \""
        << text.left(40).toStdString() << "\"";
    return out.str();
}

// Every visible, enabled text in `window`, measured on what it is drawn on: the lines that read
// below 4.5:1. Text that is disabled is left out, as the guidelines leave it out.
std::vector<std::string> unreadableTexts(QWidget& window) {
    QApplication::processEvents();
    const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal scale = picture.devicePixelRatio();
    std::vector<std::string> failures;
    int measured = 0;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || !widget->isEnabled()) continue;
        const QRegion shown = widget->visibleRegion();
        if (shown.isEmpty()) continue;
        const auto color = textColor(*widget);
        if (!color) continue;
        ++measured;
        const QRect area(widget->mapTo(&window, shown.boundingRect().topLeft()) * scale,
                         shown.boundingRect().size() * scale);
        for (const QColor desktop : {QColor(Qt::black), QColor(Qt::white)}) {
            const QColor behind = background(picture, area, desktop);
            const double ratio = ColorContrast::ratio(toColor8(*color), toColor8(behind));
            if (ratio >= ColorContrast::kTextMinimum) continue;
            std::ostringstream line;
            line << describe(*widget) << ": " << color->name(QColor::HexArgb).toStdString()
                 << " on " << behind.name().toStdString() << " reads at " << ratio << ":1";
            failures.push_back(line.str());
            break;
        }
    }
    EXPECT_GT(measured, 10) << "texts found in " << window.objectName().toStdString();
    return failures;
}

// --- The two windows ---

// The inspector of a knob that turns the system volume, with the real target rows and press
// section.
struct Inspector {
    EngineFixture f;
    ControlEngine& engine;
    PanelState panel;
    KnobSelection selection;
    InspectorAttention attention{f.scheduler};
    KnobClipboard clipboard;
    LabelSources labels;
    std::unique_ptr<KnobInspectorView> view;

    Inspector()
        : engine(makeEngine()),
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
    ControlEngine& makeEngine() {
        f.targets.make = [](const EncoderMapping&) {
            return std::make_shared<RecordingReportingTarget>();
        };
        return f.make(configWith(0, [](EncoderMapping& m) { m.kind = TargetKind::systemVolume; }),
                      true, ControllerLayout::twister());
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

}  // namespace
}  // namespace veldrin::test::look_switch_tests
