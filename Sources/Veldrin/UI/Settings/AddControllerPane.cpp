#include "Veldrin/UI/Settings/AddControllerPane.h"
#include "Veldrin/UI/Settings/AppRestartAction.h"

#include <QComboBox>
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

using Model = AddControllerModel;

QString addPaneText(const char* text) {
    return QString::fromUtf8(text);
}

std::unique_ptr<Model> makeAddModel(const SettingsContext& context) {
    Model::Services services{context.controllerSetup.makeLearner(), context.scheduler};
    services.requestedPort = context.controllerSetup.requestedPort;
    services.chooseAndImport = context.sharing.chooseAndImport;
    services.devicesFolder = context.devicesFolder;
    return std::make_unique<Model>(std::move(services));
}

}  // namespace

AddControllerPane::AddControllerPane(const SettingsContext& context, QWidget* parent)
    : QWidget(parent), model_(makeAddModel(context)) {
    setObjectName("addControllerPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(SettingsForm::kPageMargin, SettingsForm::kPageMargin,
                               SettingsForm::kPageMargin, SettingsForm::kPageMargin);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    layout->addStretch(1);

    device_ = form->addSection(addPaneText(Model::kHeader), addPaneText(Model::kFooter));
    device_->setObjectName("device");
    QLabel* none = SettingsForm::secondaryLabel(addPaneText(Model::kNoDevices));
    none->setObjectName("noDevices");
    noDevicesRow_ = device_->addWideRow(none);
    picker_ = new QComboBox;
    picker_->setObjectName("devicePicker");
    connect(picker_, &QComboBox::activated, this, [this](int index) { model_->choose(index); });
    pickerRow_ = device_->addRow(addPaneText(Model::kDevice), picker_);
    name_ = device_->addTextFieldRow(addPaneText(Model::kName), "name",
                                     [this](const std::string& text) { model_->setName(text); });
    nameRow_ = name_->parentWidget();

    import_ = form->addSection({}, addPaneText(Model::kImportFooter));
    import_->setObjectName("import");
    auto* importLine = new QWidget;
    auto* importItems = new QHBoxLayout(importLine);
    importItems->setContentsMargins(0, 0, 0, 0);
    QLabel* shared = SettingsForm::secondaryLabel(addPaneText(Model::kShared));
    importItems->addWidget(shared, 1);
    auto* importButton = new QPushButton(addPaneText(Model::kImport));
    importButton->setObjectName("importButton");
    connect(importButton, &QPushButton::clicked, this, [this] { model_->importShared(); });
    importItems->addWidget(importButton);
    import_->addWideRow(importLine);

    learning_ = new QWidget;
    learning_->setObjectName("learning");
    auto* learningColumn = new QVBoxLayout(learning_);
    learningColumn->setContentsMargins(0, 0, 0, 0);
    learningColumn->setSpacing(SettingsForm::kSectionSpacing);
    editor_ = new ControlsEditorSections(model_->learner(), true);
    learningColumn->addWidget(editor_);
    auto* saving = new SettingsSection({}, QString::fromStdString(model_->editorFooter()));
    saving->setObjectName("saving");
    auto* block = new QWidget;
    auto* blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    startOver_ = new QPushButton(addPaneText(Model::kStartOver));
    startOver_->setObjectName("startOver");
    connect(startOver_, &QPushButton::clicked, this, [this] { model_->startOver(); });
    buttons->addWidget(startOver_);
    buttons->addStretch(1);
    save_ = new QPushButton(addPaneText(Model::kSave));
    save_->setObjectName("save");
    save_->setDefault(true);
    save_->setAutoDefault(true);
    connect(save_, &QPushButton::clicked, this, [this] { model_->save(); });
    buttons->addWidget(save_);
    blockColumn->addLayout(buttons);
    blockColumn->addWidget(new SaveStatus({model_->learner(),
                                           AppRestartAction::available(context.restart),
                                           AppRestartAction::make(context.restart),
                                           {}}));
    saving->addWideRow(block);
    learningColumn->addWidget(saving);
    form->addWidget(learning_);

    // The page's default button: Return saves while it can.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (learning_->isVisible() && save_->isEnabled()) save_->click();
        });
    }

    observers_ = model_->observe([this] { refresh(); });
    model_->pageShown();
    refresh();
}

AddControllerPane::~AddControllerPane() {
    observers_.clear();
    model_->pageGone();
}

void AddControllerPane::refresh() {
    const Model::Shown shown = model_->shown();
    device_->setRowVisible(noDevicesRow_, !shown.showsPicker);
    device_->setRowVisible(pickerRow_, shown.showsPicker);
    SettingsForm::fillPopup(*picker_, shown.options, shown.selectedOption);
    device_->setRowVisible(nameRow_, shown.showsName);
    if (!name_->hasFocus()) SettingsForm::showText(*name_, shown.name);
    import_->setVisible(shown.showsImport);
    learning_->setVisible(shown.showsEditor);
    startOver_->setEnabled(shown.canStartOver);
    save_->setEnabled(shown.canSave);
}

}  // namespace veldrin
