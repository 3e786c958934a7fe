#include "Veldrin/UI/Settings/SettingsSection.h"

#include <QLineEdit>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "Veldrin/UI/Settings/SettingsForm.h"

namespace veldrin {

// The rounded box behind the rows, with a line above every shown row but the topmost.
class SettingsSection::Box : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.fillPath(outline, palette().color(QPalette::Base));
        QColor edge = palette().color(QPalette::WindowText);
        edge.setAlphaF(0.12f);
        painter.setPen(QPen(edge, 1));
        painter.drawPath(outline);

        bool first = true;
        for (int i = 0; layout() && i < layout()->count(); ++i) {
            QWidget* row = layout()->itemAt(i)->widget();
            if (!row || row->isHidden()) continue;
            if (!first) {
                const double y = row->geometry().top() - 0.5;
                painter.drawLine(QPointF(12, y), QPointF(width() - 12, y));
            }
            first = false;
        }
    }
};

SettingsSection::SettingsSection(const QString& header, const QString& footer, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    header_ = new QLabel(header);
    header_->setTextFormat(Qt::PlainText);
    header_->setFont(SettingsForm::headlineFont(header_->font()));
    header_->setContentsMargins(4, 0, 4, 0);
    header_->setVisible(!header.isEmpty());
    layout->addWidget(header_);

    box_ = new Box;
    rows_ = new QVBoxLayout(box_);
    rows_->setContentsMargins(12, 0, 12, 0);
    rows_->setSpacing(1);  // room for the lines between rows
    box_->setVisible(false);
    layout->addWidget(box_);

    footer_ = SettingsForm::captionLabel(footer);
    footer_->setContentsMargins(4, 0, 4, 0);
    footer_->setVisible(!footer.isEmpty());
    layout->addWidget(footer_);
}

QWidget* SettingsSection::addRow(const QString& label, QWidget* value, const QString& help) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 5, 0, 5);
    layout->setSpacing(12);
    auto* title = new QLabel(label);
    title->setTextFormat(Qt::PlainText);
    title->setToolTip(help);
    layout->addWidget(title, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    if (value) {
        if (!help.isEmpty()) value->setToolTip(help);
        layout->addWidget(value, 0, Qt::AlignVCenter);
    }
    return addRowWidget(row);
}

QWidget* SettingsSection::addWideRow(QWidget* content) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->addWidget(content);
    return addRowWidget(row);
}

QWidget* SettingsSection::addRowWidget(QWidget* row) {
    row->setMinimumHeight(kRowHeight);
    rows_->addWidget(row);
    // Shown at once also when added to a section on screen, so the box counts it.
    row->show();
    updateBox();
    return row;
}

void SettingsSection::setRowVisible(QWidget* row, bool visible) {
    if (row->isHidden() == !visible) return;
    row->setVisible(visible);
    updateBox();
}

void SettingsSection::moveRow(QWidget* row, int index) {
    if (rows_->indexOf(row) == index) return;
    rows_->removeWidget(row);
    rows_->insertWidget(index, row);
    box_->update();
}

QLineEdit* SettingsSection::addTextFieldRow(const QString& label, const char* name,
                                            std::function<void(const std::string&)> edited) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setMinimumWidth(kFieldWidth);
    QObject::connect(
        field, &QLineEdit::textEdited, field,
        [edited = std::move(edited)](const QString& text) { edited(text.toStdString()); });
    addRow(label, field);
    return field;
}

void SettingsSection::removeRow(QWidget* row) {
    rows_->removeWidget(row);
    row->hide();
    row->deleteLater();
    updateBox();
}

void SettingsSection::setHeaderAccessory(QWidget* accessory) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    auto* line = new QWidget;
    auto* items = new QHBoxLayout(line);
    items->setContentsMargins(0, 0, 0, 0);
    column->removeWidget(header_);
    items->addWidget(header_, 0, Qt::AlignVCenter);
    items->addStretch(1);
    items->addWidget(accessory, 0, Qt::AlignVCenter);
    header_->setVisible(true);
    column->insertWidget(0, line);
}

void SettingsSection::setFooter(const QString& text) {
    footer_->setText(text);
    footer_->setVisible(!text.isEmpty());
}

void SettingsSection::updateBox() {
    bool anyShown = false;
    for (int i = 0; i < rows_->count(); ++i) {
        QWidget* row = rows_->itemAt(i)->widget();
        if (row && !row->isHidden()) anyShown = true;
    }
    box_->setVisible(anyShown);
    box_->update();
}

}  // namespace veldrin
