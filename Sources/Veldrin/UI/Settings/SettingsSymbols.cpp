#include "Veldrin/UI/Settings/SettingsSymbols.h"

#include <QFile>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>
#include <QTextStream>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>

#include "Veldrin/UI/Common/SymbolPainter.h"
#include "Veldrin/UI/Models/Common/KnobIcons.h"
#include "Veldrin/UI/Models/Common/SymbolIcons.h"

namespace veldrin::SettingsSymbols {

namespace {

// Draws in a unit square: (0, 0) top left, (1, 1) bottom right; `cut` erases what was drawn.
class Pen {
  public:
    Pen(QPainter& painter, const QColor& color) : p_(painter), color_(color) {}

    void stroke(const QPainterPath& path, double width = 0.09) {
        QPen pen(color_, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p_.strokePath(path, pen);
    }
    void fill(const QPainterPath& path) { p_.fillPath(path, color_); }
    void cut(const std::function<void()>& draw) {
        p_.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        draw();
        p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    void line(QPointF from, QPointF to, double width = 0.09) {
        QPainterPath path(from);
        path.lineTo(to);
        stroke(path, width);
    }
    QPainterPath circle(QPointF centre, double radius) const {
        QPainterPath path;
        path.addEllipse(centre, radius, radius);
        return path;
    }
    QPainterPath rounded(QRectF rect, double radius) const {
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        return path;
    }
    QPainterPath polygon(std::initializer_list<QPointF> points) const {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points)));
        path.closeSubpath();
        return path;
    }

  private:
    QPainter& p_;
    QColor color_;
};

constexpr QPointF kCentre{0.5, 0.5};

void gear(Pen& pen) {
    for (int tooth = 0; tooth < 8; ++tooth) {
        const double angle = tooth * std::numbers::pi / 4;
        const QPointF direction(std::cos(angle), std::sin(angle));
        pen.line(kCentre + direction * 0.3, kCentre + direction * 0.44, 0.13);
    }
    pen.stroke(pen.circle(kCentre, 0.3), 0.1);
    pen.stroke(pen.circle(kCentre, 0.11), 0.08);
}

void halfFilledCircle(Pen& pen) {
    pen.stroke(pen.circle(kCentre, 0.42), 0.08);
    QPainterPath left;
    left.moveTo(kCentre);
    left.arcTo(QRectF(0.08, 0.08, 0.84, 0.84), 90, 180);
    left.closeSubpath();
    pen.fill(left);
}

void masks(Pen& pen) {
    QPainterPath front;
    front.addEllipse(QRectF(0.05, 0.08, 0.55, 0.66));
    pen.stroke(front, 0.08);
    QPainterPath back;
    back.addEllipse(QRectF(0.4, 0.26, 0.55, 0.66));
    pen.stroke(back, 0.08);
    for (QPointF eye :
         {QPointF(0.22, 0.34), QPointF(0.42, 0.34), QPointF(0.58, 0.52), QPointF(0.78, 0.52)}) {
        pen.fill(pen.circle(eye, 0.05));
    }
}

void shieldWithLock(Pen& pen) {
    QPainterPath shield;
    shield.moveTo(0.5, 0.04);
    shield.lineTo(0.88, 0.18);
    shield.cubicTo(0.88, 0.62, 0.72, 0.84, 0.5, 0.96);
    shield.cubicTo(0.28, 0.84, 0.12, 0.62, 0.12, 0.18);
    shield.closeSubpath();
    pen.stroke(shield, 0.08);
    pen.fill(pen.rounded(QRectF(0.36, 0.46, 0.28, 0.22), 0.04));
    QPainterPath shackle;
    shackle.moveTo(0.41, 0.47);
    shackle.lineTo(0.41, 0.39);
    shackle.arcTo(QRectF(0.41, 0.3, 0.18, 0.18), 180, -180);
    shackle.lineTo(0.59, 0.47);
    pen.stroke(shackle, 0.06);
}

void plusCircle(Pen& pen) {
    pen.stroke(pen.circle(kCentre, 0.42), 0.08);
    pen.line({0.5, 0.3}, {0.5, 0.7});
    pen.line({0.3, 0.5}, {0.7, 0.5});
}

void checkmarkCircle(Pen& pen) {
    pen.fill(pen.circle(kCentre, 0.46));
    pen.cut([&] {
        QPainterPath mark({0.29, 0.52});
        mark.lineTo(0.44, 0.66);
        mark.lineTo(0.71, 0.36);
        pen.stroke(mark, 0.11);
    });
}

void flask(Pen& pen) {
    QPainterPath body;
    body.moveTo(0.38, 0.08);
    body.lineTo(0.38, 0.38);
    body.lineTo(0.12, 0.84);
    body.quadTo(0.08, 0.94, 0.2, 0.94);
    body.lineTo(0.8, 0.94);
    body.quadTo(0.92, 0.94, 0.88, 0.84);
    body.lineTo(0.62, 0.38);
    body.lineTo(0.62, 0.08);
    pen.stroke(body, 0.08);
    pen.line({0.3, 0.08}, {0.7, 0.08}, 0.08);
    pen.fill(pen.polygon({{0.27, 0.6}, {0.73, 0.6}, {0.86, 0.86}, {0.14, 0.86}}));
}

void dial(Pen& pen, double pointerDegrees) {
    pen.stroke(pen.circle(kCentre, 0.4), 0.08);
    const double angle = pointerDegrees * std::numbers::pi / 180;
    pen.line(kCentre, kCentre + QPointF(std::cos(angle), -std::sin(angle)) * 0.27);
    pen.fill(pen.circle(kCentre, 0.07));
}

void pianoKeys(Pen& pen) {
    pen.stroke(pen.rounded(QRectF(0.08, 0.16, 0.84, 0.68), 0.08), 0.07);
    for (double x : {0.29, 0.5, 0.71}) pen.line({x, 0.52}, {x, 0.84}, 0.06);
    for (double x : {0.29, 0.71}) pen.fill(pen.rounded(QRectF(x - 0.07, 0.16, 0.14, 0.38), 0.02));
}

void grid(Pen& pen) {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            pen.fill(pen.rounded(QRectF(0.08 + column * 0.3, 0.08 + row * 0.3, 0.24, 0.24), 0.04));
        }
    }
}

void verticalSliders(Pen& pen) {
    const double knobs[] = {0.62, 0.32, 0.52};
    for (int i = 0; i < 3; ++i) {
        const double x = 0.2 + 0.3 * i;
        pen.line({x, 0.08}, {x, 0.92}, 0.07);
        pen.fill(pen.rounded(QRectF(x - 0.1, knobs[i] - 0.06, 0.2, 0.12), 0.03));
    }
}

void speaker(Pen& pen) {
    pen.fill(pen.polygon(
        {{0.06, 0.36}, {0.24, 0.36}, {0.46, 0.16}, {0.46, 0.84}, {0.24, 0.64}, {0.06, 0.64}}));
    for (double radius : {0.2, 0.36}) {
        const QRectF around(0.42 - radius, 0.5 - radius, 2 * radius, 2 * radius);
        QPainterPath wave;
        wave.arcMoveTo(around, 45);
        wave.arcTo(around, 45, -90);
        pen.stroke(wave, 0.08);
    }
}

void notes(Pen& pen) {
    QPainterPath beam;
    beam.addPolygon(QPolygonF(
        {QPointF(0.3, 0.14), QPointF(0.9, 0.06), QPointF(0.9, 0.18), QPointF(0.3, 0.26)}));
    pen.fill(beam);
    pen.line({0.32, 0.18}, {0.32, 0.74}, 0.07);
    pen.line({0.88, 0.1}, {0.88, 0.66}, 0.07);
    for (QPointF head : {QPointF(0.22, 0.76), QPointF(0.78, 0.68)}) {
        QPainterPath note;
        note.addEllipse(head, 0.13, 0.1);
        pen.fill(note);
    }
}

void lightbulb(Pen& pen) {
    QPainterPath bulb;
    bulb.addEllipse(QRectF(0.2, 0.04, 0.6, 0.6));
    bulb.addRect(QRectF(0.34, 0.5, 0.32, 0.2));
    pen.fill(bulb.simplified());
    pen.line({0.36, 0.8}, {0.64, 0.8}, 0.08);
    pen.line({0.4, 0.92}, {0.6, 0.92}, 0.08);
}

void ceilingLamp(Pen& pen) {
    pen.line({0.5, 0.04}, {0.5, 0.3}, 0.07);
    QPainterPath shade;
    shade.moveTo(0.08, 0.66);
    shade.cubicTo(0.1, 0.3, 0.9, 0.3, 0.92, 0.66);
    shade.closeSubpath();
    pen.fill(shade);
    pen.fill(pen.circle({0.5, 0.76}, 0.12));
}

void connector(Pen& pen) {
    pen.fill(pen.rounded(QRectF(0.24, 0.3, 0.4, 0.4), 0.06));
    pen.line({0.08, 0.4}, {0.24, 0.4}, 0.07);
    pen.line({0.08, 0.6}, {0.24, 0.6}, 0.07);
    pen.line({0.64, 0.5}, {0.94, 0.5}, 0.1);
}

void link(Pen& pen) {
    for (double offset : {-0.14, 0.14}) {
        QPainterPath chain;
        chain.addRoundedRect(QRectF(-0.28, -0.12, 0.56, 0.24), 0.12, 0.12);
        QTransform place;
        place.translate(0.5 + offset, 0.5 - offset);
        place.rotate(-45);
        pen.stroke(place.map(chain), 0.08);
    }
}

void keyboard(Pen& pen) {
    pen.stroke(pen.rounded(QRectF(0.04, 0.22, 0.92, 0.56), 0.08), 0.07);
    for (int row = 0; row < 2; ++row) {
        for (int key = 0; key < 5; ++key) {
            pen.fill(pen.circle({0.2 + key * 0.15, 0.36 + row * 0.14}, 0.035));
        }
    }
    pen.line({0.3, 0.65}, {0.7, 0.65}, 0.07);
}

void stack(Pen& pen) {
    for (int layer = 2; layer >= 0; --layer) {
        const double y = 0.2 + layer * 0.16;
        QPainterPath diamond =
            pen.polygon({{0.5, y - 0.16}, {0.92, y + 0.06}, {0.5, y + 0.28}, {0.08, y + 0.06}});
        if (layer == 0) {
            pen.fill(diamond);
        } else {
            pen.stroke(diamond, 0.07);
        }
    }
}

void terminal(Pen& pen) {
    pen.stroke(pen.rounded(QRectF(0.06, 0.14, 0.88, 0.72), 0.1), 0.07);
    QPainterPath prompt({0.24, 0.36});
    prompt.lineTo(0.38, 0.48);
    prompt.lineTo(0.24, 0.6);
    pen.stroke(prompt, 0.08);
    pen.line({0.46, 0.62}, {0.7, 0.62}, 0.08);
}

void pie(Pen& pen) {
    QPainterPath rest;
    rest.moveTo(kCentre);
    rest.arcTo(QRectF(0.1, 0.1, 0.8, 0.8), 90, 270);
    rest.closeSubpath();
    pen.stroke(rest, 0.08);
    QPainterPath slice;
    slice.moveTo(0.56, 0.44);
    slice.arcTo(QRectF(0.16, 0.04, 0.8, 0.8), 0, 90);
    slice.closeSubpath();
    pen.fill(slice);
}

void trash(Pen& pen) {
    pen.line({0.12, 0.22}, {0.88, 0.22}, 0.08);
    QPainterPath handle;
    handle.moveTo(0.36, 0.22);
    handle.lineTo(0.38, 0.1);
    handle.lineTo(0.62, 0.1);
    handle.lineTo(0.64, 0.22);
    pen.stroke(handle, 0.07);
    QPainterPath can;
    can.moveTo(0.2, 0.3);
    can.lineTo(0.26, 0.92);
    can.lineTo(0.74, 0.92);
    can.lineTo(0.8, 0.3);
    pen.stroke(can, 0.08);
    for (const double x : {0.4, 0.6}) pen.line({x, 0.42}, {x, 0.8}, 0.06);
}

// A push button seen from above: a rounded housing with a round button in it.
void programmableButton(Pen& pen) {
    pen.stroke(pen.rounded(QRectF(0.1, 0.1, 0.8, 0.8), 0.22), 0.08);
    pen.fill(pen.circle({0.5, 0.5}, 0.2));
}

// A pad: a filled square with rounded corners.
void filledSquare(Pen& pen) {
    pen.fill(pen.rounded(QRectF(0.14, 0.14, 0.72, 0.72), 0.12));
}

// A button: a wide capsule outline with a bar across its middle.
void horizontalButton(Pen& pen) {
    pen.stroke(pen.rounded(QRectF(0.08, 0.3, 0.84, 0.4), 0.2), 0.08);
    pen.line({0.32, 0.5}, {0.68, 0.5}, 0.08);
}

// An arrow pointing left, or right when `right`.
void arrow(Pen& pen, bool right) {
    const double tip = right ? 0.86 : 0.14;
    const double back = right ? 0.56 : 0.44;
    pen.line({right ? 0.14 : 0.86, 0.5}, {tip, 0.5}, 0.09);
    QPainterPath head({back, 0.22});
    head.lineTo(tip, 0.5);
    head.lineTo(back, 0.78);
    pen.stroke(head, 0.09);
}

// A hand whose index finger points up to the left: the finger, three folded fingers and the
// palm, outlined.
void pointingHand(Pen& pen) {
    QPainterPath hand;
    hand.moveTo(0.16, 0.2);
    hand.cubicTo(0.1, 0.12, 0.2, 0.06, 0.27, 0.13);
    hand.lineTo(0.55, 0.44);
    hand.cubicTo(0.6, 0.38, 0.7, 0.4, 0.71, 0.47);
    hand.cubicTo(0.76, 0.42, 0.85, 0.46, 0.84, 0.54);
    hand.cubicTo(0.9, 0.52, 0.95, 0.6, 0.9, 0.67);
    hand.cubicTo(0.86, 0.8, 0.75, 0.9, 0.6, 0.9);
    hand.cubicTo(0.48, 0.9, 0.4, 0.84, 0.33, 0.74);
    hand.lineTo(0.2, 0.6);
    hand.cubicTo(0.15, 0.54, 0.22, 0.46, 0.29, 0.52);
    hand.lineTo(0.38, 0.6);
    hand.lineTo(0.16, 0.2);
    pen.stroke(hand, 0.07);
}

using Drawing = std::function<void(Pen&)>;

const std::map<std::string_view, Drawing>& drawings() {
    static const std::map<std::string_view, Drawing> table{
        {"gearshape", gear},
        {"circle.lefthalf.filled", halfFilledCircle},
        {"theatermasks", masks},
        {"lock.shield", shieldWithLock},
        {"plus.circle", plusCircle},
        {"checkmark.circle.fill", checkmarkCircle},
        {"flask", flask},
        {"dial.medium", [](Pen& pen) { dial(pen, 90); }},
        {"dial.low", [](Pen& pen) { dial(pen, 210); }},
        {"pianokeys", pianoKeys},
        {"square.grid.3x3.fill", grid},
        {"slider.vertical.3", verticalSliders},
        {"speaker.wave.2.fill", speaker},
        {"music.quarternote.3", notes},
        {"lightbulb.fill", lightbulb},
        {"lamp.ceiling.fill", ceilingLamp},
        {"cable.connector.horizontal", connector},
        {"link", link},
        {"keyboard", keyboard},
        {"square.stack.3d.up.fill", stack},
        {"terminal", terminal},
        {"chart.pie", pie},
        {"trash", trash},
        {"button.programmable", programmableButton},
        {"square.fill", filledSquare},
        {"button.horizontal", horizontalButton},
        {"arrow.left", [](Pen& pen) { arrow(pen, false); }},
        {"arrow.right", [](Pen& pen) { arrow(pen, true); }},
        {"hand.point.up.left", pointingHand},
    };
    return table;
}

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The "Icon=" value of a desktop entry's main group.
QString desktopEntryIcon(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&file);
    bool inMainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        } else if (inMainGroup && line.startsWith(QLatin1String("Icon="))) {
            return line.mid(5).trimmed();
        }
    }
    return {};
}

// The icon named by the application's desktop entry; null without one.
QIcon lookUpAppIcon(std::string_view appID) {
    const QString desktopID = QString::fromStdString(KnobIcons::desktopFileID(appID));
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopID);
    if (path.isEmpty()) return {};
    const QString name = desktopEntryIcon(path);
    if (name.isEmpty()) return {};
    if (name.startsWith('/')) return QIcon(name);
    return QIcon::fromTheme(name);
}

}  // namespace

void paint(QPainter& painter, std::string_view symbol, const QRectF& box, const QColor& color) {
    // The marks the rest of the app draws too (warnings, the "not allowed" cross, the note of a
    // missing app) look the same here.
    if (SymbolPainter::paint(painter, symbol, box, color)) return;
    const double side = std::min(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    const auto& table = drawings();
    const auto found = table.find(symbol);
    if (found == table.end()) {
        if (const auto theme = SymbolIcons::themeIconName(symbol)) {
            const QIcon icon = QIcon::fromTheme(qs(*theme));
            if (!icon.isNull()) {
                icon.paint(&painter, square.toAlignedRect());
                return;
            }
        }
    }
    // Drawn apart first, so a mark cut out of a shape shows what lies beneath.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int pixels = std::max(1, static_cast<int>(std::ceil(side * ratio)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter drawing(&image);
        drawing.setRenderHint(QPainter::Antialiasing);
        drawing.scale(pixels, pixels);
        Pen pen(drawing, color);
        (found == table.end() ? table.at("dial.medium") : found->second)(pen);
    }
    image.setDevicePixelRatio(ratio);
    painter.drawImage(square.topLeft(), image);
}

QIcon appIcon(std::string_view appID) {
    // Looked up once per application: the sidebar asks at every repaint.
    static std::map<std::string, QIcon, std::less<>> known;
    if (const auto found = known.find(appID); found != known.end()) return found->second;
    const QIcon icon = lookUpAppIcon(appID);
    known.emplace(std::string(appID), icon);
    return icon;
}

void paintIcon(QPainter& painter, std::string_view icon, const QRectF& box, const QColor& color) {
    if (const auto id = KnobIcons::appID(icon)) {
        const QIcon image = appIcon(*id);
        if (!image.isNull()) {
            const QRectF square(box.center().x() - 9, box.center().y() - 9, 18, 18);
            image.paint(&painter, square.toAlignedRect());
            return;
        }
        paint(painter, "music.note", box.adjusted(2.5, 1.5, -2.5, -1.5), color);
        return;
    }
    paint(painter, icon, QRectF(box.center().x() - 8.5, box.center().y() - 8.5, 17, 17), color);
}

}  // namespace veldrin::SettingsSymbols
