#include "Veldrin/UI/Settings/DAWSettingsSections.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsIcons.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/StatusLine.h"

namespace veldrin {
namespace {

QWidget* buttonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QWidget* button : buttons) layout->addWidget(button);
    return row;
}

QToolButton* iconButton(const char* symbol, const char* help) {
    auto* button = new QToolButton;
    LookFollower::setIcon(button, [symbol](const QPalette& inherited) {
        return SettingsIcons::icon(symbol, inherited.color(QPalette::ButtonText));
    });
    button->setToolTip(QString::fromUtf8(help));
    return button;
}

QString lines(const std::vector<std::string>& texts) {
    QStringList list;
    for (const auto& text : texts) list << QString::fromStdString(text);
    return list.join('\n');
}

}  // namespace

DAWSettingsSections::DAWSettingsSections(MackieControl& mackie, QWidget* parent)
    : QWidget(parent), model_(mackie) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    control_ = form->addSection(DAWSettingsModel::kHeader, DAWSettingsModel::kFooter);
    buildControlSection();
    SettingsSection* setup =
        form->addSection(DAWSettingsModel::kSetupHeader, DAWSettingsModel::kSetupFooter);
    extenderStep_ = SettingsForm::paragraphLabel();
    extenderStep_->setObjectName("extenderStep");
    auto* column = new QWidget;
    auto* steps = new QVBoxLayout(column);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(6);
    steps->addWidget(SettingsForm::headlineLabel(DAWSettingsModel::kSetupTitle));
    QLabel* mainStep =
        SettingsForm::paragraphLabel(QString::fromStdString(model_.shown().setupSteps.front()));
    steps->addWidget(mainStep);
    steps->addWidget(extenderStep_);
    setup->addWideRow(column);

    observer_ = model_.observe([this] { refresh(); });
    refresh();
}

void DAWSettingsSections::buildControlSection() {
    status_ = new StatusLine;
    status_->setObjectName("status");
    control_->addRow("Status", status_);

    extenders_ = SettingsForm::secondaryLabel();
    extenders_->setObjectName("extenders");
    extenders_->setWordWrap(false);
    fewerExtenders_ = new QToolButton;
    fewerExtenders_->setText(QString::fromUtf8("−"));
    fewerExtenders_->setObjectName("fewerExtenders");
    moreExtenders_ = new QToolButton;
    moreExtenders_->setText("+");
    moreExtenders_->setObjectName("moreExtenders");
    connect(fewerExtenders_, &QToolButton::clicked, this,
            [this] { model_.setExtenderCount(model_.shown().extenderCount - 1); });
    connect(moreExtenders_, &QToolButton::clicked, this,
            [this] { model_.setExtenderCount(model_.shown().extenderCount + 1); });
    control_->addRow("Extenders", buttonRow({extenders_, fewerExtenders_, moreExtenders_}),
                     DAWSettingsModel::kExtendersHelp);

    auto* tracks = new QWidget;
    auto* trackLayout = new QHBoxLayout(tracks);
    trackLayout->setContentsMargins(0, 0, 0, 0);
    trackLayout->setSpacing(4);
    for (const auto& track : DAWSettingsModel::kTrackButtons) {
        QToolButton* button = iconButton(track.symbol, track.help);
        button->setObjectName(QStringLiteral("track ") + track.symbol);
        connect(button, &QToolButton::clicked, this,
                [this, press = track.press] { model_.navigate(press); });
        trackButtons_.push_back(button);
        trackLayout->addWidget(button);
    }
    control_->addRow("Tracks", tracks);

    vpots_ = new QComboBox;
    vpots_->setObjectName("vpots");
    vpots_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const auto& option : DAWSettingsModel::kVPotOptions) vpots_->addItem(option.title);
    connect(vpots_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= static_cast<int>(DAWSettingsModel::kVPotOptions.size())) return;
        model_.assign(DAWSettingsModel::kVPotOptions[static_cast<std::size_t>(index)].assignment);
        // The menu shows what Logic Pro lights, not the choice, until Logic Pro answers.
        refresh();
    });
    vpotRow_ = control_->addRow("V-Pots", vpots_, DAWSettingsModel::kVPotsHelp);

    auto* cursor = new QWidget;
    auto* cursorLayout = new QHBoxLayout(cursor);
    cursorLayout->setContentsMargins(0, 0, 0, 0);
    cursorLayout->setSpacing(4);
    for (const auto& button : DAWSettingsModel::kCursorButtons) {
        QAbstractButton* widget = nullptr;
        if (button.cursor) {
            widget = iconButton(button.symbol, button.help);
            widget->setObjectName(QStringLiteral("cursor ") + button.symbol);
            connect(widget, &QAbstractButton::clicked, this,
                    [this, which = *button.cursor] { model_.cursor(which); });
        } else {
            widget = new QPushButton(button.title);
            widget->setObjectName("nameValue");
            widget->setToolTip(button.help);
            connect(widget, &QAbstractButton::clicked, this, [this] { model_.nameValue(); });
        }
        cursorLayout->addWidget(widget);
    }
    cursorRow_ = control_->addRow("Cursor", cursor);

    names_ = SettingsForm::secondaryLabel();
    names_->setObjectName("trackNames");
    names_->setWordWrap(false);
    names_->setTextFormat(Qt::PlainText);
    names_->setFont(SettingsForm::monospacedCaptionFont(names_->font()));
    namesRow_ = control_->addWideRow(names_);
}

void DAWSettingsSections::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.appeared();
}

void DAWSettingsSections::refresh() {
    const DAWSettingsModel::Shown shown = model_.shown();
    status_->setStatus(shown.status);
    extenders_->setText(QString::fromStdString(shown.extendersText));
    fewerExtenders_->setEnabled(shown.canRemoveExtender);
    moreExtenders_->setEnabled(shown.canAddExtender);
    for (QToolButton* button : trackButtons_) button->setEnabled(shown.isOnline);
    {
        const QSignalBlocker blocker(vpots_);
        vpots_->setCurrentIndex(shown.vpotIndex);
    }
    control_->setRowVisible(vpotRow_, shown.isOnline);
    control_->setRowVisible(cursorRow_, shown.isOnline);
    names_->setText(lines(shown.trackLines));
    control_->setRowVisible(namesRow_, shown.isOnline);
    extenderStep_->setText(shown.setupSteps.size() > 1 ? QString::fromStdString(shown.setupSteps[1])
                                                       : QString());
    extenderStep_->setVisible(shown.setupSteps.size() > 1);
}

}  // namespace veldrin
