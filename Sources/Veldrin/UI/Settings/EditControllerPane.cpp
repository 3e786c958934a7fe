#include "Veldrin/UI/Settings/EditControllerPane.h"
#include "Veldrin/UI/Settings/AppRestartAction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "Veldrin/UI/Settings/ControlsEditorSections.h"
#include "Veldrin/UI/Settings/SaveStatus.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "VeldrinCore/Devices/ControllerLearner.h"

namespace veldrin {

namespace {

using Model = EditControllerModel;

std::unique_ptr<Model> makeEditModel(const SettingsContext& context) {
    Model::Services services{*context.engine, context.controllerSetup.makeLearner()};
    services.show = context.show;
    services.canRestart = AppRestartAction::available(context.restart);
    services.restart = AppRestartAction::make(context.restart);
    return std::make_unique<Model>(std::move(services));
}

}  // namespace

EditControllerPane::EditControllerPane(const SettingsContext& context, QWidget* parent)
    : QWidget(parent), model_(makeEditModel(context)) {
    setObjectName("editControllerPage");
    model_->pageShown();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(SettingsForm::kPageMargin, SettingsForm::kPageMargin,
                               SettingsForm::kPageMargin, SettingsForm::kPageMargin);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    layout->addStretch(1);

    header_ = form->addSection(QString::fromStdString(model_->shown().header));
    header_->setObjectName("controller");
    name_ = header_->addTextFieldRow(QString::fromUtf8(Model::kName), "name",
                                     [this](const std::string& text) { model_->setName(text); });

    editor_ = new ControlsEditorSections(model_->learner(), false);
    form->addWidget(editor_);

    SettingsSection* saving = form->addSection({}, QString::fromUtf8(Model::kFooter));
    saving->setObjectName("saving");
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QString::fromUtf8(Model::kCancel));
    cancel->setObjectName("cancel");
    connect(cancel, &QPushButton::clicked, this, [this] { model_->cancel(); });
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    save_ = new QPushButton;
    save_->setObjectName("save");
    save_->setDefault(true);
    connect(save_, &QPushButton::clicked, this, [this] { model_->save(); });
    buttons->addWidget(save_);
    column->addLayout(buttons);
    column->addWidget(new SaveStatus(
        {model_->learner(), model_->canRestart(), AppRestartAction::make(context.restart), {}}));
    saving->addWideRow(block);

    // The page's default button: Return saves while it can.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (save_->isEnabled()) save_->click();
        });
    }

    observers_ = model_->observe([this] { refresh(); });
    refresh();
}

EditControllerPane::~EditControllerPane() {
    observers_.clear();
    model_->pageGone();
}

void EditControllerPane::refresh() {
    const Model::Shown shown = model_->shown();
    header_->header()->setText(QString::fromStdString(shown.header));
    if (!name_->hasFocus()) SettingsForm::showText(*name_, shown.name);
    save_->setText(QString::fromStdString(shown.saveTitle));
    save_->setEnabled(shown.canSave);
}

}  // namespace veldrin
