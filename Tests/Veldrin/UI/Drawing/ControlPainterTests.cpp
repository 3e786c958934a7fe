#include "Veldrin/UI/Common/ControlPainter.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

namespace veldrin {
namespace {

QImage blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

template <typename View>
QImage drawn(const View& view, int width, int height) {
    QImage image = blank(width, height);
    QPainter painter(&image);
    ControlPainter(painter, DrawingPalette::dark()).paint(view, QSizeF(width, height));
    return image;
}

LEDRingView ring(int value, RingStyle style) {
    LEDRingView view;
    view.value = static_cast<std::uint8_t>(value);
    view.isValueKnown = true;
    view.style = style;
    return view;
}

// The brightness of the LED disc at LED index `i` of a 64 × 64 ring (radius 25 about the
// centre, LED 0 at the lower left).
int ledGrey(const QImage& image, int i) {
    const double phi = (-135.0 + 27.0 * i) * M_PI / 180;
    const QPoint at(static_cast<int>(std::lround(32 + 25 * std::sin(phi))),
                    static_cast<int>(std::lround(32 - 25 * std::cos(phi))));
    return qGray(image.pixel(at));
}

TEST(ControlPainter, ValueZeroInABarLightsTheLowerLeftLEDOnly) {
    const QImage image = drawn(ring(0, RingStyle::bar), 64, 64);
    EXPECT_GT(ledGrey(image, 0), 200);
    for (int i : {1, 5, 9, 10}) EXPECT_LT(ledGrey(image, i), 90) << "LED " << i;
}

TEST(ControlPainter, TheSwitchArcSitsAtTheBottom) {
    LEDRingView view = ring(127, RingStyle::bar);
    view.switchLED = true;
    view.switchColor = DrawColor::led(0);  // red
    const QImage image = drawn(view, 64, 64);
    const QColor bottom = image.pixelColor(32, 57);
    EXPECT_GT(bottom.red(), 180);
    EXPECT_LT(bottom.green(), 120);
    const QColor top = image.pixelColor(32, 7);  // the lit top LED: white, not red
    EXPECT_GT(top.green(), 180);
}

TEST(ControlPainter, ATrianglePadPointsRight) {
    LEDRingView view;
    view.isPad = true;
    view.padShape = "triangle";
    const auto pad = view.pad(64, 64);
    const QImage image = drawn(view, 64, 64);
    const Rect r = pad.rect;
    auto alphaAt = [&](double x, double y) {
        return qAlpha(image.pixel(static_cast<int>(x), static_cast<int>(y)));
    };
    EXPECT_GT(alphaAt(r.maxX() - 4, r.midY()), 200) << "the tip on the right";
    EXPECT_GT(alphaAt(r.x + 4, r.y + 4), 200) << "the upper left corner";
    EXPECT_GT(alphaAt(r.x + 4, r.maxY() - 4), 200) << "the lower left corner";
    EXPECT_EQ(alphaAt(r.maxX() - 4, r.y + 4), 0) << "nothing at the upper right";
    EXPECT_EQ(alphaAt(r.maxX() - 4, r.maxY() - 4), 0) << "nothing at the lower right";
}

// Sheets of every drawing for a look by eye, in a light and a dark appearance; written to the
// build folder, checked only for having been written.
class Sheet {
  public:
    Sheet(const DrawingPalette& palette, QColor window)
        : image_(blank(10 * kCell, 7 * kCell)), painter_(&image_), palette_(palette) {
        image_.fill(window);
        painter_.setRenderHint(QPainter::Antialiasing);
    }

    template <typename View>
    void put(int column, int row, const View& view, QSizeF size = QSizeF(64, 64)) {
        painter_.save();
        painter_.translate(column * kCell + (kCell - size.width()) / 2,
                           row * kCell + (kCell - size.height()) / 2);
        ControlPainter painter(painter_, palette_);
        if constexpr (std::is_same_v<View, KnobCapView>) {
            painter.paint(view);
        } else {
            painter.paint(view, size);
        }
        painter_.restore();
    }

    bool save(const QString& path) {
        painter_.end();
        return image_.save(path);
    }

    static constexpr int kCell = 80;

  private:
    QImage image_;
    QPainter painter_;
    DrawingPalette palette_;
};

void fill(Sheet& sheet, bool onFace) {
    const std::vector<RingStyle> styles{RingStyle::dot, RingStyle::bar, RingStyle::blendedBar,
                                        RingStyle::spread};
    const std::vector<int> values{0, 64, 127};
    for (std::size_t s = 0; s < styles.size(); ++s) {
        for (std::size_t v = 0; v < values.size(); ++v) {
            LEDRingView view = ring(values[v], styles[s]);
            view.fillsPlace = onFace;
            view.switchLED = v == 1;
            view.onColor = DrawColor::twister(64);
            view.offColor = DrawColor::twister(84);
            sheet.put(static_cast<int>(v), static_cast<int>(s), view);
        }
    }
    for (int k = 0; k < 3; ++k) {
        LEDRingView plain = ring(40 * k + 20, RingStyle::bar);
        plain.fillsPlace = onFace;
        plain.knobStyle = k == 0 ? "pot" : k == 1 ? "encoder" : "ring";
        plain.isDimmed = k == 2;
        plain.onColor = DrawColor::twister(43);
        sheet.put(3 + k, 0, plain);
    }

    const std::vector<std::string> shapes{"square",      "wide",        "tall",    "round",
                                          "small",       "ring",        "diamond", "triangle",
                                          "smallSquare", "triangleLeft"};
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        for (int state = 0; state < 3; ++state) {
            LEDRingView pad;
            pad.isPad = true;
            pad.fillsPlace = onFace;
            pad.padShape = shapes[i];
            pad.switchLED = state != 1;
            pad.padHasRim = state == 2;
            pad.onColor = DrawColor::twister(1 + 12 * static_cast<int>(i));
            sheet.put(static_cast<int>(i), 4 + state, pad);
        }
    }

    LEDRingView fader = ring(90, RingStyle::bar);
    fader.isFader = true;
    sheet.put(3, 1, fader, QSizeF(40, 76));
    FaceFaderView slot;
    slot.level = 0.6;
    slot.color = DrawColor::twister(43);
    sheet.put(4, 1, slot, QSizeF(20, 76));
    FaceFaderView lights = slot;
    lights.segments = 6;
    sheet.put(5, 1, lights, QSizeF(20, 76));
    lights.isHorizontal = true;
    sheet.put(6, 1, lights, QSizeF(76, 20));

    for (int k = 0; k < 3; ++k) {
        KnobCapView cap;
        cap.value = k * 0.5;
        cap.glows = k == 1;
        cap.color = DrawColor::twister(84);
        sheet.put(3 + k, 2, cap, QSizeF(32, 32));
    }

    for (int k = 0; k < 4; ++k) {
        KnobScreenView screen;
        screen.name = k == 0 ? "Vocals" : "A long name for the knob's screen";
        screen.value = 0.3 * k;
        screen.isOn = k != 2;
        screen.color = DrawColor::twister(22);
        if (k > 0) screen.meter = 0.35 * k;
        sheet.put(3 + k, 3, screen, QSizeF(76, 76));
    }
}

TEST(ControlPainter, WritesSheetsOfEveryDrawingInLightAndDark) {
    QDir().mkpath(VELDRIN_DRAWINGS_DIR);
    Sheet light(DrawingPalette::light(), QColor(236, 236, 236));
    fill(light, false);
    EXPECT_TRUE(light.save(QString(VELDRIN_DRAWINGS_DIR) + "/controls-light.png"));
    Sheet dark(DrawingPalette::dark(), QColor(40, 40, 42));
    fill(dark, false);
    EXPECT_TRUE(dark.save(QString(VELDRIN_DRAWINGS_DIR) + "/controls-dark.png"));
    Sheet lightFace(DrawingPalette::light(), QColor(236, 236, 236));
    fill(lightFace, true);
    EXPECT_TRUE(lightFace.save(QString(VELDRIN_DRAWINGS_DIR) + "/face-light.png"));
    Sheet darkFace(DrawingPalette::dark(), QColor(40, 40, 42));
    fill(darkFace, true);
    EXPECT_TRUE(darkFace.save(QString(VELDRIN_DRAWINGS_DIR) + "/face-dark.png"));
}

}  // namespace
}  // namespace veldrin
