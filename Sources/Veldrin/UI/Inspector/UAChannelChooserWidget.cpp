#include "Veldrin/UI/Inspector/UAChannelChooserWidget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Veldrin/UI/Inspector/ChooserPopUpButton.h"
#include "Veldrin/UI/Inspector/ChooserSpinner.h"
#include "Veldrin/UI/Inspector/ChooserStyle.h"
#include "Veldrin/UI/Inspector/ChooserWarning.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"

namespace veldrin {

UAChannelChooserWidget::UAChannelChooserWidget(UAMixerCatalog& catalog, QWidget* parent)
    : QWidget(parent),
      catalog_(catalog),
      button_(new ChooserPopUpButton(this)),
      spinner_(new ChooserSpinner(this)),
      error_(new ChooserWarning(false, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(button_, 1);
    row->addWidget(spinner_);
    layout->addLayout(row);
    layout->addWidget(error_);
    button_->setEntries([this] {
        if (!mapping_) return std::vector<MenuEntry>{};
        return UAChannelChooser(catalog_, *mapping_).entries();
    });
    subscriptions_.push_back(
        catalog_.channels().changed.connect([this](const auto&) { refresh(); }));
    subscriptions_.push_back(catalog_.isLoading().changed.connect([this](bool) { refresh(); }));
    subscriptions_.push_back(
        catalog_.loadError().changed.connect([this](const auto&) { refresh(); }));
    refresh();
}

UAChannelChooserWidget::~UAChannelChooserWidget() = default;

void UAChannelChooserWidget::setMapping(std::optional<CapturedMapping> mapping) {
    mapping_ = std::move(mapping);
    configSubscription_ = {};
    if (mapping_) {
        if (ControlEngine* engine = mapping_->engine()) {
            configSubscription_ =
                engine->publishedConfig().changed.connect([this](const AppConfig&) { refresh(); });
        }
    }
    refresh();
}

void UAChannelChooserWidget::refresh() {
    button_->setEnabled(mapping_.has_value());
    if (!mapping_) return;
    const UAChannelChooser chooser(catalog_, *mapping_);
    button_->setTitle(chooser.label());
    spinner_->setVisible(chooser.isLoading());
    error_->setText(ChooserStyle::qs(chooser.error().value_or(std::string())));
}

void UAChannelChooserWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (mapping_) UAChannelChooser(catalog_, *mapping_).appear();
    refresh();
}

}  // namespace veldrin
