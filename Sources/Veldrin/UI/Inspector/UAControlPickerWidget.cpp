#include "Veldrin/UI/Inspector/UAControlPickerWidget.h"

#include <QHBoxLayout>

#include "Veldrin/UI/Inspector/ChooserPopUpButton.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

UAControlPickerWidget::UAControlPickerWidget(const UAMixerCatalog& catalog, QWidget* parent)
    : QWidget(parent), catalog_(catalog), button_(new ChooserPopUpButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The menu keeps its own size; the row's spare room stays empty.
    layout->addWidget(button_, 0, Qt::AlignLeft);
    button_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    button_->setEntries([this] {
        const auto picker = model();
        return picker ? picker->entries() : std::vector<MenuEntry>{};
    });
    refresh();
}

UAControlPickerWidget::~UAControlPickerWidget() = default;

void UAControlPickerWidget::setPicker(std::string title, CapturedField<std::string> selection,
                                      std::optional<std::vector<UAControl>> options,
                                      std::optional<UAChannel> channel) {
    ControlEngine* engine = selection.mapping().engine();
    inputs_ =
        Inputs{std::move(title), std::move(selection), std::move(options), std::move(channel)};
    configSubscription_ = {};
    if (engine) {
        configSubscription_ =
            engine->publishedConfig().changed.connect([this](const AppConfig&) { refresh(); });
    }
    refresh();
}

std::optional<UAControlPicker> UAControlPickerWidget::model() const {
    if (!inputs_) return std::nullopt;
    return UAControlPicker(inputs_->title, inputs_->selection, inputs_->options, inputs_->channel,
                           catalog_);
}

void UAControlPickerWidget::refresh() {
    const auto picker = model();
    button_->setEnabled(picker.has_value());
    if (!picker) return;
    button_->setTitle(picker->currentLabel());
    button_->setAccessibleDescription(QString::fromStdString(picker->title()));
}

}  // namespace veldrin
