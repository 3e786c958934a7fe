#include "Veldrin/UI/Inspector/HueResourceChooserWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Inspector/ChooserPopUpButton.h"
#include "Veldrin/UI/Inspector/ChooserSpinner.h"
#include "Veldrin/UI/Inspector/ChooserStyle.h"
#include "Veldrin/UI/Inspector/ChooserWarning.h"
#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"

namespace veldrin {

using ChooserStyle::qs;

HueResourceChooserWidget::HueResourceChooserWidget(HueBridgeClient& hue,
                                                   std::function<void()> openHueSettings,
                                                   QWidget* parent)
    : QWidget(parent),
      hue_(hue),
      openHueSettings_(std::move(openHueSettings)),
      prompt_(new QWidget(this)),
      connect_(new QPushButton(qs(menuLiteral(HueResourceChooser::kConnect)), prompt_)),
      chooser_(new QWidget(this)),
      button_(new ChooserPopUpButton(chooser_)),
      spinner_(new ChooserSpinner(chooser_)),
      error_(new ChooserWarning(false, chooser_)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(prompt_);
    layout->addWidget(chooser_);

    auto* promptLayout = new QVBoxLayout(prompt_);
    promptLayout->setContentsMargins(0, 0, 0, 0);
    promptLayout->setSpacing(4);
    auto* note = new QLabel(qs(HueResourceChooser::kNotPaired), prompt_);
    note->setFont(ChooserStyle::caption(note->font()));
    LookFollower::setTone(note, TextColors::secondary);
    promptLayout->addWidget(note);
    connect_->setFont(ChooserStyle::caption(connect_->font()));
    promptLayout->addWidget(connect_, 0, Qt::AlignLeft);
    connect(connect_, &QPushButton::clicked, this, [this] {
        if (const auto chooser = model()) chooser->connectBridge();
    });

    auto* chooserLayout = new QVBoxLayout(chooser_);
    chooserLayout->setContentsMargins(0, 0, 0, 0);
    chooserLayout->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(button_, 1);
    row->addWidget(spinner_);
    chooserLayout->addLayout(row);
    chooserLayout->addWidget(error_);
    button_->setEntries([this] {
        const auto chooser = model();
        return chooser ? chooser->entries() : std::vector<MenuEntry>{};
    });

    subscriptions_.push_back(hue_.resources.changed.connect([this](const auto&) { refresh(); }));
    subscriptions_.push_back(hue_.isLoadingResources.changed.connect([this](bool) { refresh(); }));
    subscriptions_.push_back(
        hue_.resourcesError.changed.connect([this](const auto&) { refresh(); }));
    refresh();
}

HueResourceChooserWidget::~HueResourceChooserWidget() = default;

void HueResourceChooserWidget::setField(std::optional<CapturedField<std::string>> field) {
    field_ = std::move(field);
    configSubscription_ = {};
    if (field_) {
        if (ControlEngine* engine = field_->mapping().engine()) {
            configSubscription_ =
                engine->publishedConfig().changed.connect([this](const AppConfig&) { refresh(); });
        }
    }
    wasPaired_ = false;
    refresh();
}

std::optional<HueResourceChooser> HueResourceChooserWidget::model() const {
    if (!field_) return std::nullopt;
    return HueResourceChooser(hue_, *field_, openHueSettings_);
}

void HueResourceChooserWidget::refresh() {
    auto chooser = model();
    const bool paired = chooser && chooser->isPaired();
    prompt_->setVisible(chooser && !paired);
    chooser_->setVisible(paired);
    if (!paired) {
        wasPaired_ = false;
        return;
    }
    button_->setTitle(chooser->label());
    spinner_->setVisible(chooser->isLoading());
    error_->setText(qs(chooser->error().value_or(std::string())));
    // The menu's form coming on screen asks for the resources.
    if (!wasPaired_ && isVisible()) {
        wasPaired_ = true;
        chooser->appear();
    }
}

void HueResourceChooserWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    wasPaired_ = false;
    refresh();
}

}  // namespace veldrin
