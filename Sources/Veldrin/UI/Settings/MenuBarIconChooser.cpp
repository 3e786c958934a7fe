#include "Veldrin/UI/Settings/MenuBarIconChooser.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "Veldrin/UI/Shell/TrayIconRenderer.h"

namespace veldrin {

// One style's button.
class MenuBarIconChooser::Cell : public QAbstractButton {
  public:
    Cell(MenuBarIconStyle style, QWidget* parent) : QAbstractButton(parent), style_(style) {
        const QString name = QString::fromUtf8(label(style).data(), label(style).size());
        setObjectName(QString::fromUtf8(rawValue(style).data(), rawValue(style).size()));
        setToolTip(name);
        setAccessibleName(name);
        setCheckable(true);
        setFixedSize(kCellWidth, kCellHeight);
        setCursor(Qt::PointingHandCursor);
    }

    MenuBarIconStyle style() const { return style_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor text = palette().color(QPalette::WindowText);
        QColor fill = palette().color(QPalette::Highlight);
        QColor ink = Qt::white;
        if (!isChecked()) {
            fill = text;
            fill.setAlphaF(kTintOpacity);
            ink = text;
        }
        QPainterPath cell;
        cell.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        painter.fillPath(cell, fill);
        const qreal ratio = devicePixelRatioF();
        QImage image = TrayIconRenderer::render(MenuBarIcon::drawing(true, style_), ink,
                                                ratio * kImageSide / MenuBarIcon::kSize);
        image.setDevicePixelRatio(ratio);
        const QPointF origin((width() - kImageSide) / 2.0, (height() - kImageSide) / 2.0);
        painter.drawImage(origin, image);
    }

  private:
    MenuBarIconStyle style_;
};

MenuBarIconChooser::MenuBarIconChooser(QWidget* parent) : QWidget(parent) {
    setObjectName("menuBarIconChooser");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    for (const MenuBarIconStyle style : allCases<MenuBarIconStyle>()) {
        auto* cell = new Cell(style, this);
        // The click stores the style; the redraw that follows sets the checks.
        connect(cell, &QAbstractButton::clicked, this, [this, cell] {
            cell->setChecked(selection_ == cell->style());
            if (onChoose) onChoose(cell->style());
        });
        layout->addWidget(cell);
        cells_.push_back(cell);
    }
}

void MenuBarIconChooser::setSelection(std::optional<MenuBarIconStyle> selection) {
    selection_ = selection;
    for (Cell* cell : cells_) cell->setChecked(selection == cell->style());
}

}  // namespace veldrin
