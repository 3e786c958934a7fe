#include "Veldrin/UI/Inspector/AppChooserWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "Veldrin/UI/Inspector/AppChooserDialog.h"
#include "Veldrin/UI/Inspector/AppIcon.h"
#include "Veldrin/UI/Inspector/ChooserStyle.h"
#include "Veldrin/UI/Inspector/ChooserWarning.h"
#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "Veldrin/UI/Models/Inspector/AppChooser.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

using ChooserStyle::qs;

AppChooserWidget::AppChooserWidget(const Workspace& workspace, QWidget* parent)
    : QWidget(parent),
      workspace_(workspace),
      icon_(new QLabel(this)),
      name_(new QLabel(this)),
      button_(new QPushButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    icon_->setFixedSize(16, 16);
    layout->addWidget(icon_);
    name_->setTextFormat(Qt::PlainText);
    layout->addWidget(name_, 1);
    auto* missing = new ChooserWarning(true, this);
    missing->setText(qs(AppChooser::kNotFound));
    notFound_ = missing;
    layout->addWidget(notFound_, 1);
    button_->setFont(ChooserStyle::caption(button_->font()));
    layout->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, [this] { openChooser(); });
    refresh();
}

AppChooserWidget::~AppChooserWidget() = default;

void AppChooserWidget::setField(std::optional<CapturedField<std::string>> field) {
    field_ = std::move(field);
    configSubscription_ = {};
    if (field_) {
        if (ControlEngine* engine = field_->mapping().engine()) {
            configSubscription_ =
                engine->publishedConfig().changed.connect([this](const AppConfig&) { refresh(); });
        }
    }
    refresh();
}

void AppChooserWidget::refresh() {
    const std::string id = field_ ? field_->value().value_or(std::string()) : std::string();
    const AppChooser chooser(workspace_, id);
    const auto name = chooser.appName();
    icon_->setVisible(name.has_value());
    name_->setVisible(name.has_value());
    if (name) {
        const QIcon icon = AppIcon::icon(chooser.appIcon().value_or(std::string()));
        icon_->setPixmap(icon.pixmap(16, 16));
        name_->setText(qs(*name));
    }
    notFound_->setVisible(chooser.isMissing());
    notFound_->setToolTip(qs(id));
    button_->setText(qs(menuLiteral(chooser.buttonTitle())));
    button_->setEnabled(field_.has_value());
}

void AppChooserWidget::openChooser() {
    if (!field_ || panel_) return;
    // The field as it is now: the panel's choice goes there, whatever the inspector shows by
    // the time the user picks.
    panel_ = AppChooserDialog::choose(
        workspace_, [field = *field_](const std::string& id) { field.write(id); }, this);
}

}  // namespace veldrin
