#include "Veldrin/UI/Inspector/FormSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "Veldrin/UI/Inspector/InspectorStyle.h"

namespace veldrin {
namespace {

// The section's box: a faint rounded fill with a fainter outline.
class Box : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor text = InspectorStyle::primary(this);
        const double r = FormSection::kCornerRadius;
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
        painter.fillPath(path, InspectorStyle::withAlpha(text, 0.045));
        painter.setPen(QPen(InspectorStyle::withAlpha(text, 0.09), 1));
        painter.drawPath(path);
    }
};

}  // namespace

FormSection::FormSection(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    title_ = new QLabel(title);
    title_->setObjectName("sectionTitle");
    QFont font = InspectorStyle::headline(this);
    title_->setFont(font);
    title_->setContentsMargins(2, 0, 0, 0);
    column->addWidget(title_);

    box_ = new Box;
    box_->setObjectName("sectionBox");
    rows_ = new QVBoxLayout(box_);
    rows_->setContentsMargins(10, 8, 10, 8);
    rows_->setSpacing(kRowSpacing);
    column->addWidget(box_);

    footer_ = new QVBoxLayout;
    footer_->setContentsMargins(2, 1, 2, 0);
    footer_->setSpacing(4);
    column->addLayout(footer_);
}

void FormSection::setTitle(const QString& title) {
    if (title_->text() != title) title_->setText(title);
}

QString FormSection::title() const {
    return title_->text();
}

QWidget* FormSection::addLabelledRow(const QString& label, QWidget* content, const QString& help) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* name = new QLabel(label);
    name->setObjectName("rowLabel");
    layout->addWidget(name);
    layout->addStretch(1);
    layout->addWidget(content);
    if (!help.isEmpty()) row->setToolTip(help);
    rows_->addWidget(row);
    return row;
}

}  // namespace veldrin
