#include "Veldrin/UI/Settings/StatusLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Settings/SettingsForm.h"

namespace veldrin {

class StatusLine::Dot : public QWidget {
  public:
    static constexpr int kSide = 8;

    Dot() { setFixedSize(kSide, kSide); }

    void setDot(StatusDot dot) {
        dot_ = dot;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color());
        painter.drawEllipse(QRectF(rect()));
    }

  private:
    QColor color() const {
        switch (dot_) {
            case StatusDot::green:
                return SettingsForm::green();
            case StatusDot::orange:
                return TextColors::warning(palette());
            case StatusDot::off:
                break;
        }
        QColor off = SettingsForm::secondaryColor(palette());
        off.setAlphaF(off.alphaF() * 0.5f);
        return off;
    }

    StatusDot dot_ = StatusDot::off;
};

StatusLine::StatusLine(QWidget* parent) : QWidget(parent), circle_(new Dot) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(circle_, 0, Qt::AlignVCenter);
    text_ = SettingsForm::secondaryLabel();
    text_->setWordWrap(false);
    text_->setTextFormat(Qt::PlainText);
    layout->addWidget(text_, 0, Qt::AlignVCenter);
}

void StatusLine::setStatus(const SettingsStatus& status) {
    dot_ = status.dot;
    circle_->setDot(status.dot);
    text_->setText(QString::fromStdString(status.text));
}

QString StatusLine::text() const {
    return text_->text();
}

}  // namespace veldrin
