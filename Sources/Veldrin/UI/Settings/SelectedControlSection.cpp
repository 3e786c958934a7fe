#include "Veldrin/UI/Settings/SelectedControlSection.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSwitch.h"

namespace veldrin {

namespace {

using Model = ControlsEditorModel;

QPushButton* symbolButton(const char* title, const char* symbol, Tone tone, const char* name,
                          QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(title));
    button->setObjectName(name);
    const int side = parent->fontMetrics().height();
    LookFollower::setIcon(
        button, [symbol, tone = std::move(tone), side](const QPalette& inherited) {
            return QIcon(SettingsForm::symbolPixmap(symbol, tone(inherited), side, 2.0));
        });
    return button;
}

QColor buttonText(const QPalette& inherited) {
    return inherited.color(QPalette::ButtonText);
}

}  // namespace

SelectedControlSection::SelectedControlSection(ControlsEditorModel& model, QWidget* parent)
    : SettingsSection(QStringLiteral(" "), {}, parent), model_(model) {
    setObjectName("selectedControl");
    sends_ = SettingsForm::secondaryLabel();
    sends_->setObjectName("sends");
    sends_->setWordWrap(false);
    addRow(Model::kSends, sends_);

    type_ = new QComboBox;
    type_->setObjectName("type");
    for (const auto& option : Model::kTypeOptions) type_->addItem(QString::fromUtf8(option.title));
    connect(type_, &QComboBox::activated, this, [this](int index) {
        if (id_) model_.setType(index, *id_);
    });
    addRow(Model::kType, type_);

    name_ = addTextFieldRow(Model::kName, "controlName", [this](const std::string& text) {
        if (id_) model_.setName(text, *id_);
    });

    lights_ = new SettingsSwitch;
    lights_->setObjectName("lightsFollow");
    connect(lights_, &SettingsSwitch::clicked, this, [this](bool on) {
        if (id_) model_.setLightsFollow(on, *id_);
    });
    addRow(Model::kLightsFollow, lights_, QString::fromUtf8(Model::kLightsFollowHelp));

    startsRow_ = new SettingsSwitch;
    startsRow_->setObjectName("startsRow");
    connect(startsRow_, &SettingsSwitch::clicked, this, [this](bool on) {
        if (id_) model_.setStartsRow(on, *id_);
    });
    addRow(Model::kStartsRow, startsRow_);

    auto* buttons = new QWidget;
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    earlier_ = symbolButton(Model::kEarlier, Model::kEarlierSymbol, buttonText, "earlier", this);
    connect(earlier_, &QPushButton::clicked, this, [this] {
        if (id_) model_.moveEarlier(*id_);
    });
    line->addWidget(earlier_);
    later_ = symbolButton(Model::kLater, Model::kLaterSymbol, buttonText, "later", this);
    connect(later_, &QPushButton::clicked, this, [this] {
        if (id_) model_.moveLater(*id_);
    });
    line->addWidget(later_);
    line->addStretch(1);
    remove_ = symbolButton(Model::kRemove, Model::kRemoveSymbol,
                           LookFollower::fixed(SettingsForm::red()), "remove", this);
    LookFollower::setTone(remove_, LookFollower::fixed(SettingsForm::red()),
                          {QPalette::ButtonText});
    connect(remove_, &QPushButton::clicked, this, [this] {
        if (id_) model_.remove(*id_);
    });
    line->addWidget(remove_);
    addWideRow(buttons);
    setVisible(false);
}

void SelectedControlSection::refresh(
    const std::optional<ControlsEditorModel::SelectedControl>& control) {
    setVisible(control.has_value());
    if (!control) {
        id_.reset();
        return;
    }
    const bool another = id_ != control->id;
    id_ = control->id;
    header()->setText(QString::fromStdString(control->header));
    sends_->setText(QString::fromStdString(control->sends));
    {
        const QSignalBlocker blocker(type_);
        type_->setCurrentIndex(control->typeOption.value_or(-1));
    }
    name_->setPlaceholderText(QString::fromStdString(control->namePlaceholder));
    // While the user types, the field keeps what was typed (the stored name is trimmed).
    if (another || !name_->hasFocus()) SettingsForm::showText(*name_, control->name);
    {
        const QSignalBlocker lightsBlocker(lights_);
        lights_->setChecked(control->lightsFollow);
        const QSignalBlocker rowBlocker(startsRow_);
        startsRow_->setChecked(control->startsRow);
    }
    startsRow_->setEnabled(control->canMarkRow);
    earlier_->setEnabled(control->canMoveEarlier);
    later_->setEnabled(control->canMoveLater);
}

}  // namespace veldrin
