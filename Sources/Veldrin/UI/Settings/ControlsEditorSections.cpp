#include "Veldrin/UI/Settings/ControlsEditorSections.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Settings/ControlRows.h"
#include "Veldrin/UI/Settings/SelectedControlSection.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"

namespace veldrin {

namespace {

using Model = ControlsEditorModel;

// The hint before the first control: a pointing hand before the sentence, secondary.
QWidget* hintLine(QWidget* parent) {
    auto* line = new QWidget;
    auto* items = new QHBoxLayout(line);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(8);
    QLabel* text = SettingsForm::secondaryLabel(QString::fromUtf8(Model::kHint));
    text->setObjectName("hint");
    auto* hand = new QLabel;
    const int side = text->fontMetrics().height() + 4;
    LookFollower::setPixmap(hand, [parent, side](const QPalette& inherited) {
        return SettingsForm::symbolPixmap(Model::kHintSymbol,
                                          SettingsForm::secondaryColor(inherited), side,
                                          parent->devicePixelRatioF());
    });
    items->addWidget(hand, 0, Qt::AlignTop);
    items->addWidget(text, 1);
    return line;
}

QToolButton* stepButton(const QString& text, const char* name) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(false);
    return button;
}

}  // namespace

ControlsEditorSections::ControlsEditorSections(ControllerLearner& learner, bool isNew,
                                               QWidget* parent)
    : QWidget(parent), model_(learner, isNew) {
    setObjectName("controlsEditor");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SettingsForm::kSectionSpacing);

    controls_ = new SettingsSection(QString::fromUtf8(Model::kHeader),
                                    QString::fromStdString(model_.shown().footer));
    controls_->setObjectName("controls");
    column->addWidget(controls_);
    hintRow_ = controls_->addWideRow(hintLine(this));
    rows_ = new ControlRows(model_);
    rowsRow_ = controls_->addWideRow(rows_);

    auto* stepper = new QWidget;
    auto* items = new QHBoxLayout(stepper);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(4);
    columns_ = new QLabel;
    columns_->setObjectName("columns");
    items->addWidget(columns_, 1);
    fewer_ = stepButton(QStringLiteral("\u2212"), "fewerColumns");
    more_ = stepButton(QStringLiteral("+"), "moreColumns");
    connect(fewer_, &QToolButton::clicked, this,
            [this] { model_.setColumns(model_.shown().columns - 1); });
    connect(more_, &QToolButton::clicked, this,
            [this] { model_.setColumns(model_.shown().columns + 1); });
    items->addWidget(fewer_);
    items->addWidget(more_);
    stepperRow_ = controls_->addWideRow(stepper);

    selected_ = new SelectedControlSection(model_);
    column->addWidget(selected_);

    observers_ = model_.observe([this] { refresh(); });
    refresh();
}

void ControlsEditorSections::refresh() {
    const Model::Shown shown = model_.shown();
    controls_->setRowVisible(hintRow_, shown.showsHint);
    controls_->setRowVisible(rowsRow_, !shown.showsHint);
    controls_->setRowVisible(stepperRow_, !shown.showsHint);
    rows_->refresh();
    columns_->setText(QString::fromStdString(shown.columnsTitle));
    fewer_->setEnabled(shown.columns > Model::kLeastColumns);
    more_->setEnabled(shown.columns < Model::kMostColumns);
    selected_->refresh(shown.selected);
}

}  // namespace veldrin
