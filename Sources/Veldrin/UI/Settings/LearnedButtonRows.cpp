#include "Veldrin/UI/Settings/LearnedButtonRows.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"

namespace veldrin {

namespace {

using Behavior = ShiftButton::Behavior;

QHBoxLayout* itemsRow(QWidget* owner) {
    auto* line = new QHBoxLayout(owner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    return line;
}

QPushButton* smallButton(const char* title, const char* name) {
    auto* button = new QPushButton(QString::fromUtf8(title));
    button->setObjectName(name);
    button->setFont(SettingsForm::calloutFont(button->font()));
    return button;
}

}  // namespace

LearnedButtonRows::LearnedButtonRows(ControlEngine& engine, LearnedButtonModel::Which which,
                                     QWidget* parent)
    : QWidget(parent), model_(engine, which) {
    setObjectName(which == LearnedButtonModel::Which::shift ? "shiftButton" : "meterButton");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    section_ =
        form->addSection(QString::fromUtf8(model_.header()), QString::fromUtf8(model_.footer()));

    auto* value = new QWidget;
    auto* line = itemsRow(value);
    learning_ = new QWidget;
    auto* learningLine = itemsRow(learning_);
    auto* busy = new QProgressBar;
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(40, 10);
    learningLine->addWidget(busy, 0, Qt::AlignVCenter);
    QLabel* press =
        SettingsForm::secondaryLabel(QString::fromUtf8(LearnedButtonModel::kPressButton));
    press->setObjectName("pressButton");
    press->setWordWrap(false);
    learningLine->addWidget(press);
    QPushButton* cancel = smallButton(LearnedButtonModel::kCancel, "cancel");
    connect(cancel, &QPushButton::clicked, this, [this] { model_.cancel(); });
    learningLine->addWidget(cancel);
    line->addWidget(learning_);

    learned_ = new QWidget;
    auto* learnedLine = itemsRow(learned_);
    value_ = SettingsForm::secondaryLabel();
    value_->setObjectName("value");
    value_->setWordWrap(false);
    learnedLine->addWidget(value_);
    learn_ = smallButton(LearnedButtonModel::kLearn, "learn");
    connect(learn_, &QPushButton::clicked, this, [this] { model_.learn(); });
    learnedLine->addWidget(learn_);
    clear_ = smallButton(LearnedButtonModel::kClear, "clear");
    connect(clear_, &QPushButton::clicked, this, [this] { model_.clear(); });
    learnedLine->addWidget(clear_);
    line->addWidget(learned_);
    section_->addRow(LearnedButtonModel::kButtonLabel, value, LearnedButtonModel::kButtonHelp);

    behavior_ = new QComboBox;
    behavior_->setObjectName("behavior");
    for (const char* title : model_.behaviorTitles()) behavior_->addItem(QString::fromUtf8(title));
    connect(behavior_, &QComboBox::activated, this, [this](int index) {
        model_.setBehavior(index == 1 ? Behavior::follows : Behavior::toggles);
    });
    behaviorRow_ = section_->addRow(LearnedButtonModel::kBehaviorLabel, behavior_,
                                    QString::fromUtf8(LearnedButtonModel::kBehaviorHelp));

    observers_ = model_.observe([this] { refresh(); });
    refresh();
}

void LearnedButtonRows::refresh() {
    const auto shown = model_.shown();
    learning_->setVisible(shown.isLearning);
    learned_->setVisible(!shown.isLearning);
    value_->setText(QString::fromStdString(shown.value));
    learn_->setText(QString::fromStdString(shown.learnTitle));
    clear_->setVisible(shown.canClear);
    section_->setRowVisible(behaviorRow_, shown.behavior.has_value());
    if (shown.behavior) {
        const QSignalBlocker blocker(behavior_);
        behavior_->setCurrentIndex(*shown.behavior == Behavior::follows ? 1 : 0);
    }
}

}  // namespace veldrin
