#include "Veldrin/UI/Settings/WheelThemeChooser.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Displays/WheelThemePreview.h"
#include "Veldrin/UI/Settings/SettingsForm.h"

namespace veldrin {

// One theme's button: the framed preview over its name.
class WheelThemeChooser::Cell : public QAbstractButton {
  public:
    Cell(WheelTheme theme, QWidget* parent) : QAbstractButton(parent), theme_(theme) {
        const QString name = QString::fromUtf8(label(theme).data(), label(theme).size());
        setObjectName(QString::fromUtf8(rawValue(theme).data(), rawValue(theme).size()));
        setAccessibleName(name);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(kColumnSpacing);
        auto* frame = new QWidget(this);
        const int side = WheelThemePreview::kSide + 2 * kInset;
        frame->setFixedSize(side, side);
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* inset = new QVBoxLayout(frame);
        inset->setContentsMargins(kInset, kInset, kInset, kInset);
        inset->addWidget(new WheelThemePreview(theme, frame));
        column->addWidget(frame, 0, Qt::AlignHCenter);
        frame_ = frame;
        caption_ = new QLabel(name, this);
        caption_->setFont(SettingsForm::captionFont(font()));
        caption_->setAlignment(Qt::AlignHCenter);
        caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(caption_, 0, Qt::AlignHCenter);
    }

    WheelTheme theme() const { return theme_; }

    void showSelected(bool selected) {
        setChecked(selected);
        SettingsForm::setTextColor(
            *caption_, selected ? Tone(TextColors::primary) : Tone(SettingsForm::secondaryColor));
        update();
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!isChecked()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame =
            QRectF(frame_->geometry())
                .adjusted(kBorder / 2.0, kBorder / 2.0, -kBorder / 2.0, -kBorder / 2.0);
        painter.setPen(QPen(palette().color(QPalette::Highlight), kBorder));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, kRadius, kRadius);
    }

  private:
    WheelTheme theme_;
    QWidget* frame_ = nullptr;
    QLabel* caption_ = nullptr;
};

WheelThemeChooser::WheelThemeChooser(QWidget* parent) : QWidget(parent) {
    setObjectName("wheelThemeChooser");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    for (const WheelTheme theme : allCases<WheelTheme>()) {
        auto* cell = new Cell(theme, this);
        connect(cell, &QAbstractButton::clicked, this, [this, cell] {
            cell->showSelected(selection_ == cell->theme());
            if (onChoose) onChoose(cell->theme());
        });
        layout->addWidget(cell);
        cells_.push_back(cell);
    }
    setSelection(std::nullopt);
}

void WheelThemeChooser::setSelection(std::optional<WheelTheme> selection) {
    selection_ = selection;
    for (Cell* cell : cells_) cell->showSelected(selection == cell->theme());
}

}  // namespace veldrin
