#include "Veldrin/UI/Settings/AppearanceSettingsPane.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Settings/HUDPositionGrid.h"
#include "Veldrin/UI/Settings/MenuBarIconChooser.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/SettingsSwitch.h"
#include "Veldrin/UI/Settings/WheelThemeChooser.h"

namespace veldrin {
namespace {

using Model = AppearanceSettingsModel;

// Three checkable buttons side by side; none is checked while the stored look is none of
// theirs, which an exclusive group could not show.
QWidget* segmentRow(std::array<QPushButton*, 3>& segments) {
    auto* row = new QWidget;
    row->setObjectName("appearanceSegments");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The chosen segment in the accent colour, as a segmented control shows it.
    LookFollower::setStyleSheet(
        row, QStringLiteral(
                 "QPushButton { padding: 3px 14px; border: 1px solid palette(mid); background: "
                 "palette(button); color: palette(button-text); }"
                 "QPushButton:checked { background: palette(highlight); color: "
                 "palette(highlighted-text); "
                 "border-color: palette(highlight); }"));
    for (std::size_t i = 0; i < segments.size(); ++i) {
        auto* segment = new QPushButton(QString::fromUtf8(Model::kAppearanceSegments[i]));
        segment->setObjectName(QString::fromUtf8(rawValue(static_cast<AppAppearance>(i)).data()));
        segment->setCheckable(true);
        segment->setToolTip(QString::fromUtf8(Model::kAppearanceHelp));
        layout->addWidget(segment);
        segments[i] = segment;
    }
    return row;
}

}  // namespace

AppearanceSettingsPane::AppearanceSettingsPane(KeyValueStore& defaults,
                                               std::function<void()> applyAppearance,
                                               QWidget* parent)
    : QWidget(parent), model_(defaults, std::move(applyAppearance)) {
    setObjectName("appearance");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(SettingsForm::kPageMargin, SettingsForm::kPageMargin,
                               SettingsForm::kPageMargin, SettingsForm::kPageMargin);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    layout->addStretch(1);

    SettingsSection* look = form->addSection();
    look->addRow(Model::kAppearance, segmentRow(segments_), Model::kAppearanceHelp);
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        connect(segments_[i], &QPushButton::clicked, this, [this, i] {
            model_.setAppearance(static_cast<AppAppearance>(i));
            refresh();
        });
    }
    icons_ = new MenuBarIconChooser;
    icons_->onChoose = [this](MenuBarIconStyle style) { model_.setMenuBarIcon(style); };
    look->addRow(Model::kTrayIcon, icons_);
    themes_ = new WheelThemeChooser;
    themes_->onChoose = [this](WheelTheme theme) { model_.setWheelTheme(theme); };
    look->addRow(Model::kWheel, themes_);
    screenMeters_ = new SettingsSwitch;
    screenMeters_->setObjectName("screenMeters");
    screenMeters_->setAccessibleName(Model::kScreenMeters);
    connect(screenMeters_, &SettingsSwitch::toggled, this,
            [this](bool on) { model_.setScreenMeters(on); });
    look->addRow(Model::kScreenMeters, screenMeters_, Model::kScreenMetersHelp);

    SettingsSection* indicator = form->addSection(Model::kIndicatorHeader, Model::kIndicatorFooter);
    style_ = new QComboBox;
    style_->setObjectName("hudStyle");
    for (const HUDStyle style : allCases<HUDStyle>()) {
        style_->addItem(QString::fromUtf8(label(style).data(), label(style).size()));
    }
    connect(style_, &QComboBox::activated, this,
            [this](int index) { model_.setStyle(static_cast<HUDStyle>(index)); });
    indicator->addRow(Model::kShowKnobChanges, style_);
    position_ = new HUDPositionGrid;
    position_->onChoose = [this](HUDPosition position) { model_.setPosition(position); };
    positionRow_ = indicator->addRow(Model::kPosition, position_);
    positionRow_->setObjectName("positionRow");
    positionRow_->setGraphicsEffect(new QGraphicsOpacityEffect(positionRow_));

    watch_ = model_.observe([this] { refresh(); });
    refresh();
}

void AppearanceSettingsPane::refresh() {
    const Model::Shown shown = model_.shown();
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        segments_[i]->setChecked(shown.appearance == static_cast<AppAppearance>(i));
    }
    icons_->setSelection(shown.menuBarIcon);
    themes_->setSelection(shown.wheelTheme);
    {
        const QSignalBlocker blocker(screenMeters_);
        screenMeters_->setChecked(shown.screenMeters);
    }
    {
        const QSignalBlocker blocker(style_);
        style_->setCurrentIndex(shown.style ? static_cast<int>(*shown.style) : -1);
    }
    position_->setSelection(shown.position);
    positionRow_->setEnabled(shown.positionEnabled);
    static_cast<QGraphicsOpacityEffect*>(positionRow_->graphicsEffect())
        ->setOpacity(shown.positionEnabled ? 1.0 : kDisabledOpacity);
}

}  // namespace veldrin
