#include "Veldrin/UI/Settings/TwisterSettingsSections.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Settings/BrightnessSlider.h"
#include "Veldrin/UI/Settings/ChannelPicker.h"
#include "Veldrin/UI/Settings/LastMessageText.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsIcons.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/StatusLine.h"
#include "Veldrin/UI/Settings/TwisterButtonSections.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

namespace {

using Model = TwisterSettingsModel;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// A wall-clock date as a time of day in the user's locale, short style.
std::string shortTime(double date) {
    const auto milliseconds = static_cast<qint64>(date * 1000);
    return QLocale()
        .toString(QDateTime::fromMSecsSinceEpoch(milliseconds).time(), QLocale::ShortFormat)
        .toStdString();
}

Model::Services withDefaults(Model::Services services) {
    if (!services.shortTime) services.shortTime = shortTime;
    return services;
}

QPushButton* smallButton(const char* title, const char* name) {
    auto* button = new QPushButton(QString::fromUtf8(title));
    button->setObjectName(name);
    button->setFont(SettingsForm::calloutFont(button->font()));
    return button;
}

// Items side by side, 8 points apart, as one row's value.
QWidget* itemsWidget(std::initializer_list<QWidget*> items) {
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    for (QWidget* item : items) line->addWidget(item, 0, Qt::AlignVCenter);
    return content;
}

// One problem: the warning symbol in the look's warning colour, then the knob it concerns (when it
// concerns one) over the problem's text.
QWidget* problemRow(const Model::Problem& problem, const QFont& base) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* icon = new QLabel;
    const int side = QFontMetrics(base).height();
    LookFollower::setPixmap(icon, [side](const QPalette& palette) {
        return SettingsIcons::icon("exclamationmark.triangle.fill", TextColors::warning(palette))
            .pixmap(side, side);
    });
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    if (problem.knob) {
        auto* knob = new QLabel(qs(*problem.knob));
        knob->setObjectName("knob");
        knob->setTextFormat(Qt::PlainText);
        QFont font = SettingsForm::calloutFont(base);
        font.setWeight(QFont::Medium);
        knob->setFont(font);
        texts->addWidget(knob);
    }
    QLabel* text = SettingsForm::secondaryLabel(qs(problem.text));
    text->setObjectName("problem");
    text->setFont(SettingsForm::calloutFont(base));
    texts->addWidget(text);
    line->addLayout(texts, 1);
    return row;
}

}  // namespace

TwisterSettingsSections::TwisterSettingsSections(Model::Services services, QWidget* parent)
    : QWidget(parent), model_(withDefaults(std::move(services))) {
    setObjectName("twister");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    makeStatusSection(form);
    problems_ = form->addSection(Model::kProblemsHeader);
    problems_->setObjectName("problems");
    problemList_ = new QWidget;
    auto* list = new QVBoxLayout(problemList_);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);
    problems_->addWideRow(problemList_);
    makeReadSection(form);
    makeManualSections(form);
    form->addWidget(new TwisterButtonSections(model_.engine()));

    observers_ = model_.observe([this] { refresh(); });
    refresh();
}

void TwisterSettingsSections::makeStatusSection(SettingsForm* form) {
    SettingsSection* section = form->addSection(Model::kHeader);
    status_ = new StatusLine;
    status_->setObjectName("status");
    QPushButton* rescan = smallButton(Model::kRescan, "rescan");
    connect(rescan, &QPushButton::clicked, this, [this] { model_.rescan(); });
    statusValue_ = itemsWidget({status_, rescan});
    statusRow_ = section->addRow("Status", statusValue_);
    section->addRow("Last message", new LastMessageText(model_.engine().lastMessage()));
    readText_ = SettingsForm::secondaryLabel();
    readText_->setObjectName("readText");
    readText_->setWordWrap(false);
    readAgain_ = smallButton(Model::kReadAgain, "readAgain");
    connect(readAgain_, &QPushButton::clicked, this, [this] { model_.readAgain(); });
    section->addRow("Its settings", itemsWidget({readText_, readAgain_}), Model::kSettingsHelp);
}

QCheckBox* TwisterSettingsSections::syncBankToggle(SettingsSection& section) {
    auto* toggle = new QCheckBox;
    toggle->setObjectName("syncBank");
    connect(toggle, &QCheckBox::toggled, this, [this](bool on) { model_.setSyncBank(on); });
    section.addRow(Model::kSyncBank, toggle, Model::kSyncBankHelp);
    return toggle;
}

void TwisterSettingsSections::makeReadSection(SettingsForm* form) {
    readOnly_ = form->addSection(Model::kReadOnlyHeader, Model::kReadOnlyFooter);
    readOnly_->setObjectName("readOnly");
    const std::array<const char*, 6> labels{Model::title(Model::Channel::encoders),
                                            Model::title(Model::Channel::pushSwitches),
                                            Model::title(Model::Channel::system),
                                            Model::title(Model::Channel::hardwareShift),
                                            "Indicator brightness",
                                            "RGB brightness"};
    for (const char* label : labels) {
        QLabel* value = SettingsForm::secondaryLabel();
        value->setWordWrap(false);
        readOnly_->addRow(label, value);
        readValues_.push_back(value);
    }
    readSync_ = syncBankToggle(*readOnly_);
}

void TwisterSettingsSections::makeManualSections(SettingsForm* form) {
    channels_ = form->addSection(Model::kChannelsHeader, Model::kChannelsFooter);
    channels_->setObjectName("channels");
    restoreFactory_ = smallButton(Model::kRestoreFactory, "restoreFactory");
    connect(restoreFactory_, &QPushButton::clicked, this, [this] { model_.restoreFactory(); });
    channels_->setHeaderAccessory(restoreFactory_);
    for (std::size_t i = 0; i < Model::kChannels.size(); ++i) {
        const Model::Channel channel = Model::kChannels[i];
        auto* picker = new ChannelPicker;
        picker->setObjectName(QStringLiteral("channel%1").arg(i + 1));
        picker->onChange = [this, channel](std::int64_t value) {
            model_.setChannel(channel, value);
        };
        const char* help = channel == Model::Channel::hardwareShift ? Model::kShiftChannelHelp : "";
        channels_->addRow(Model::title(channel), picker, QString::fromUtf8(help));
        pickers_[i] = picker;
    }

    display_ = form->addSection(Model::kDisplayHeader);
    display_->setObjectName("display");
    brightness_ = new BrightnessSlider(QString::fromUtf8(Model::kBrightnessTitle));
    brightness_->onChange = [this](int value) { model_.setIndicatorBrightness(value); };
    display_->addRow(brightness_->title(), brightness_, QString::fromUtf8(Model::kBrightnessHelp));
    manualSync_ = syncBankToggle(*display_);
}

void TwisterSettingsSections::refresh() {
    const Model::Shown shown = model_.shown();
    status_->setStatus(shown.status);
    const QString detail = qs(shown.statusDetail);
    statusRow_->setToolTip(detail);
    statusValue_->setToolTip(detail);
    readText_->setText(qs(shown.readText));
    readAgain_->setEnabled(shown.canReadAgain);
    showProblems(shown.problems);

    readOnly_->setVisible(shown.isRead);
    channels_->setVisible(!shown.isRead);
    display_->setVisible(!shown.isRead);
    for (std::size_t i = 0; i < readValues_.size() && i < shown.readRows.size(); ++i) {
        readValues_[i]->setText(qs(shown.readRows[i].second));
    }
    for (std::size_t i = 0; i < pickers_.size(); ++i) pickers_[i]->setChannel(shown.channels[i]);
    restoreFactory_->setEnabled(shown.canRestoreFactory);
    brightness_->setValue(shown.indicatorBrightness);
    for (QCheckBox* toggle : {readSync_, manualSync_}) {
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(shown.syncBank);
    }
}

// The problem rows are made again only when the problems changed.
void TwisterSettingsSections::showProblems(const std::vector<Model::Problem>& problems) {
    problems_->setVisible(!problems.empty());
    if (problems == shownProblems_) return;
    shownProblems_ = problems;
    auto* list = static_cast<QVBoxLayout*>(problemList_->layout());
    while (QLayoutItem* item = list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& problem : problems) list->addWidget(problemRow(problem, font()));
}

}  // namespace veldrin
