#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Veldrin/UI/Models/Common/ColorContrast.h"
#include "Veldrin/UI/Settings/ExperimentalTag.h"

// Measuring what a person sees in a window's picture: every text on what it is drawn on (4.5:1),
// and a control's shape on what is around it (3:1). Translucent windows are measured over a
// black and over a white desktop.
namespace veldrin::test::look_contrast {

inline Color8 toColor8(const QColor& color) {
    return {color.red(), color.green(), color.blue(), color.alphaF()};
}

// `pixel` of a window's picture as it shows over `desktop`.
inline QColor seenOver(const QColor& pixel, const QColor& desktop) {
    const double a = pixel.alphaF();
    return QColor::fromRgbF(static_cast<float>(pixel.redF() * a + desktop.redF() * (1 - a)),
                            static_cast<float>(pixel.greenF() * a + desktop.greenF() * (1 - a)),
                            static_cast<float>(pixel.blueF() * a + desktop.blueF() * (1 - a)));
}

// The colours of a widget's visible part in the window's picture (translucent pixels over
// `desktop`), by lightness: each shade's average colour and its share of the pixels, the most
// common first.
inline std::vector<std::pair<QColor, double>> shades(const QImage& window, const QRect& area,
                                                     const QColor& desktop) {
    std::map<int, std::vector<QColor>> byLightness;
    const QRect inside = area.intersected(window.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor seen = seenOver(window.pixelColor(x, y), desktop);
            byLightness[seen.lightness() / 4].push_back(seen);
        }
    }
    std::vector<std::pair<QColor, double>> found;
    const double total = static_cast<double>(std::max(1, inside.width() * inside.height()));
    for (const auto& [bucket, colors] : byLightness) {
        double r = 0, g = 0, b = 0;
        for (const QColor& c : colors) {
            r += c.redF();
            g += c.greenF();
            b += c.blueF();
        }
        const auto n = static_cast<double>(colors.size());
        found.emplace_back(QColor::fromRgbF(static_cast<float>(r / n), static_cast<float>(g / n),
                                            static_cast<float>(b / n)),
                           n / total);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return found;
}

// What the text is drawn on: the most common colour of the widget's visible part.
inline QColor background(const QImage& window, const QRect& area, const QColor& desktop) {
    const auto found = shades(window, area, desktop);
    return found.empty() ? desktop : found.front().first;
}

// What a button's text is drawn on: its face, which the style may shade from top to bottom;
// every shade that covers a tenth of it or more (its text covers less). Measured inside the
// button's frame.
inline std::vector<QColor> buttonFace(const QImage& window, const QRect& area,
                                      const QColor& desktop) {
    std::vector<QColor> face;
    for (const auto& [color, share] : shades(window, area, desktop)) {
        if (share >= 0.1 || face.empty()) face.push_back(color);
    }
    return face;
}

// The pixel of `area` that stands out most from `behind`: the ink of a text a widget paints
// itself (a badge), whose colour no palette tells.
inline QColor mostContrasting(const QImage& window, const QRect& area, const QColor& behind,
                              const QColor& desktop) {
    QColor best = behind;
    double bestRatio = 1;
    const QRect inside = area.intersected(window.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor seen = seenOver(window.pixelColor(x, y), desktop);
            const double ratio = ColorContrast::ratio(toColor8(seen), toColor8(behind));
            if (ratio > bestRatio) {
                bestRatio = ratio;
                best = seen;
            }
        }
    }
    return best;
}

// The colour a widget's text is painted in, with the opacity of any fading effect on the way
// to its window; nothing for a widget that shows no text or paints its text itself.
inline std::optional<QColor> textColor(const QWidget& widget) {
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

inline std::string describe(const QWidget& widget) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) text = label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) text = button->text();
    if (const auto* box = qobject_cast<const QComboBox*>(&widget)) text = box->currentText();
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
        text = field->text().isEmpty() ? field->placeholderText() : field->text();
    }
    if (const auto* tag = qobject_cast<const ExperimentalTag*>(&widget)) text = tag->text();
    std::ostringstream out;
    out << widget.metaObject()->className() << " '" << widget.objectName().toStdString() << "' \""
        << text.left(40).toStdString() << "\"";
    return out.str();
}

// Every visible, enabled text in `window`, measured on what it is drawn on: the lines that read
// below 4.5:1. Text that is disabled is left out, as the guidelines leave it out. A badge that
// paints its own text is measured by its ink in the picture. At least `atLeast` texts are
// expected: a window measured while still empty would pass.
inline std::vector<std::string> unreadableTexts(QWidget& window, int atLeast = 11) {
    QApplication::processEvents();
    const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal scale = picture.devicePixelRatio();
    std::vector<std::string> failures;
    int measured = 0;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || !widget->isEnabled()) continue;
        const QRegion shown = widget->visibleRegion();
        if (shown.isEmpty()) continue;
        const bool paintsItsText = qobject_cast<const ExperimentalTag*>(widget) != nullptr;
        const auto color = textColor(*widget);
        if (!color && !paintsItsText) continue;
        ++measured;
        const QRect area(widget->mapTo(&window, shown.boundingRect().topLeft()) * scale,
                         shown.boundingRect().size() * scale);
        const bool isButton = qobject_cast<const QPushButton*>(widget) != nullptr;
        for (const QColor desktop : {QColor(Qt::black), QColor(Qt::white)}) {
            const std::vector<QColor> behinds =
                isButton ? buttonFace(picture, area.adjusted(3, 3, -3, -3), desktop)
                         : std::vector<QColor>{background(picture, area, desktop)};
            std::optional<std::string> failure;
            for (const QColor& behind : behinds) {
                const QColor ink = color ? *color : mostContrasting(picture, area, behind, desktop);
                const double ratio = ColorContrast::ratio(toColor8(ink), toColor8(behind));
                if (ratio >= ColorContrast::kTextMinimum) continue;
                std::ostringstream line;
                line << describe(*widget) << ": " << ink.name(QColor::HexArgb).toStdString()
                     << " on " << behind.name().toStdString() << " reads at " << ratio << ":1";
                failure = line.str();
                break;
            }
            if (!failure) continue;
            failures.push_back(*failure);
            break;
        }
    }
    EXPECT_GE(measured, atLeast) << "texts found in " << window.objectName().toStdString();
    return failures;
}

// How a control's shape stands out where its edge crosses row `y` of `area` in the picture:
// from the left of `area` (what is around the control), the first pixel that differs and the
// three after it, at their strongest against the colour there. The weaker over a black and a
// white desktop.
inline double edgeContrast(const QImage& picture, const QRect& area, int y) {
    double weakest = 21;
    for (const QColor desktop : {QColor(Qt::black), QColor(Qt::white)}) {
        const QColor around = seenOver(picture.pixelColor(area.left(), y), desktop);
        double strongest = 1;
        int edge = -1;
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor seen = seenOver(picture.pixelColor(x, y), desktop);
            if (edge < 0 && seen.rgb() == around.rgb()) continue;
            if (edge < 0) edge = x;
            if (x > edge + 3) break;
            strongest = std::max(strongest, ColorContrast::ratio(toColor8(seen), toColor8(around)));
        }
        weakest = std::min(weakest, strongest);
    }
    return weakest;
}

}  // namespace veldrin::test::look_contrast
