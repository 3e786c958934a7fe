#include "Veldrin/UI/Settings/ControllerSettingsPane.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "Platform/FileManagerReveal.h"
#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Common/MenuFiller.h"
#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Settings/LPD8HardwareSection.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsIcons.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/SetupsSection.h"
#include "Veldrin/UI/Settings/StatusLine.h"
#include "Veldrin/UI/Settings/TwisterSettingsSections.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineControlMoves.h"

namespace veldrin {

namespace {

using Model = ControllerPageModel;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The file moved to the desktop's Trash; why not when it could not be.
std::optional<std::string> moveToTrash(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (file.moveToTrash()) return std::nullopt;
    const QString reason = file.exists() ? file.errorString() : QStringLiteral("It isn't there.");
    return reason.toStdString();
}

// The file selected in the file manager; without one on the session bus, its folder opened.
void revealFile(const std::string& path) {
    const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
    FileManagerReveal().reveal(
        path, [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
}

Model::Services withDesktop(Model::Services services) {
    if (!services.moveToTrash) services.moveToTrash = moveToTrash;
    if (!services.revealFile) services.revealFile = revealFile;
    return services;
}

Model::Services fromContext(const SettingsContext& context) {
    Model::Services services{*context.engine, context.devicesFolder, context.show, context.sharing};
    return services;
}

QPushButton* button(const char* title, const char* name) {
    auto* made = new QPushButton(QString::fromUtf8(title));
    made->setObjectName(name);
    return made;
}

// A symbol in `color` before a wrapping text, as one line.
QWidget* symbolLine(const char* symbol, Tone tone, QLabel* text) {
    auto* line = new QWidget;
    auto* items = new QHBoxLayout(line);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(6);
    auto* icon = new QLabel;
    const int side = text->fontMetrics().height();
    LookFollower::setPixmap(
        icon, [symbol, tone = std::move(tone), side](const QPalette& inherited) {
            return SettingsIcons::icon(symbol, tone(inherited)).pixmap(side, side);
        });
    items->addWidget(icon, 0, Qt::AlignTop);
    items->addWidget(text, 1);
    return line;
}

}  // namespace

ControllerSettingsPane::ControllerSettingsPane(const SettingsContext& context, QWidget* parent)
    : ControllerSettingsPane(fromContext(context), context.rescanMIDI, parent) {}

ControllerSettingsPane::ControllerSettingsPane(Model::Services services,
                                               std::function<void()> rescanMIDI, QWidget* parent)
    : QWidget(parent), model_(withDesktop(std::move(services))) {
    setObjectName("controllerPage");
    ControlEngine& engine = model_.engine();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(SettingsForm::kPageMargin, SettingsForm::kPageMargin,
                               SettingsForm::kPageMargin, SettingsForm::kPageMargin);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    layout->addStretch(1);

    const Model::Shown shown = model_.shown();
    if (shown.isTwister) {
        form->addWidget(new TwisterSettingsSections({engine, std::move(rescanMIDI), {}}));
    } else {
        controller_ = form->addSection(qs(shown.deviceName));
        controller_->setObjectName("controller");
        makeControllerSection(*controller_);
    }
    if (const auto hardware = engine.controlMoves().lpd8Hardware()) {
        form->addWidget(new LPD8HardwareSection(hardware));
    }
    form->addWidget(new SetupsSection(engine, engine.services().workspace));
    makeSharingSection(*form->addSection(Model::kSharingHeader, Model::kSharingFooter));

    pairing_ = form->addSection({}, Model::kPairingFooter);
    pairing_->setObjectName("pairing");
    auto* pairingLine = new QWidget;
    auto* pairingItems = new QHBoxLayout(pairingLine);
    pairingItems->setContentsMargins(0, 0, 0, 0);
    pairingLabel_ = new QLabel;
    pairingLabel_->setObjectName("pairingName");
    pairingLabel_->setTextFormat(Qt::PlainText);
    pairingItems->addWidget(pairingLabel_, 1);
    pairingToggle_ = new QCheckBox;
    pairingToggle_->setObjectName("paired");
    connect(pairingToggle_, &QCheckBox::toggled, this, [this](bool on) {
        model_.setPaired(on);
        refresh();
    });
    pairingItems->addWidget(pairingToggle_);
    pairing_->addWideRow(pairingLine);

    speed_ = form->addSection(Model::kSpeedHeader);
    speed_->setObjectName("speed");
    makeSpeedSection(*speed_);

    observers_ = model_.observe([this] { refresh(); });
    refresh();
}

void ControllerSettingsPane::makeControllerSection(SettingsSection& section) {
    status_ = new StatusLine;
    status_->setObjectName("status");
    section.addRow(Model::kStatusLabel, status_);

    auto* block = new QWidget;
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    ownDescription_ = SettingsForm::paragraphLabel();
    ownDescription_->setObjectName("ownDescription");
    ownDescription_->setFont(SettingsForm::calloutFont(ownDescription_->font()));
    lines->addWidget(symbolLine("info.circle", TextColors::primary, ownDescription_));
    auto* buttons = new QWidget;
    auto* buttonLine = new QHBoxLayout(buttons);
    buttonLine->setContentsMargins(0, 0, 0, 0);
    buttonLine->setSpacing(8);
    QPushButton* useBuiltIn = button(Model::kUseBuiltIn, "useBuiltIn");
    connect(useBuiltIn, &QPushButton::clicked, this, [this] {
        model_.useBuiltIn();
        refresh();
    });
    buttonLine->addWidget(useBuiltIn);
    QPushButton* showFile = button(Model::kShowFile, "showFile");
    connect(showFile, &QPushButton::clicked, this, [this] { model_.showFile(); });
    buttonLine->addWidget(showFile);
    buttonLine->addStretch(1);
    lines->addWidget(buttons);
    trashNote_ = SettingsForm::captionLabel(QString::fromUtf8(Model::kMovedToTrash));
    trashNote_->setObjectName("trashNote");
    lines->addWidget(trashNote_);
    trashFailureText_ = SettingsForm::captionLabel();
    trashFailureText_->setObjectName("trashFailure");
    SettingsForm::setTextColor(*trashFailureText_, TextColors::warning);
    trashFailure_ =
        symbolLine("exclamationmark.triangle.fill", TextColors::warning, trashFailureText_);
    lines->addWidget(trashFailure_);
    ownDescriptionRow_ = section.addWideRow(block);

    QPushButton* edit = button(Model::kEditControls, "editControls");
    connect(edit, &QPushButton::clicked, this, [this] { model_.editControls(); });
    controlsRow_ = section.addRow(Model::kControlsLabel, edit);
}

void ControllerSettingsPane::makeSharingSection(SettingsSection& section) {
    section.setObjectName("sharing");
    auto* line = new QWidget;
    auto* items = new QHBoxLayout(line);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(8);
    exportController_ = button(Model::kExportController, "exportController");
    exportController_->setToolTip(QString::fromUtf8(Model::kExportControllerHelp));
    connect(exportController_, &QPushButton::clicked, this, [this] { model_.exportController(); });
    items->addWidget(exportController_);
    QPushButton* exportSetup = button(Model::kExportSetup, "exportSetup");
    exportSetup->setToolTip(QString::fromUtf8(Model::kExportSetupHelp));
    connect(exportSetup, &QPushButton::clicked, this, [this] { model_.exportSetup(); });
    items->addWidget(exportSetup);
    items->addStretch(1);
    QPushButton* import = button(Model::kImport, "import");
    connect(import, &QPushButton::clicked, this, [this] { model_.importFile(); });
    items->addWidget(import);
    section.addWideRow(line);
}

void ControllerSettingsPane::makeSpeedSection(SettingsSection& section) {
    // The menus are filled as they open: a speed chosen redraws the page, and refilling a menu
    // while its entry is being chosen would delete that entry under it.
    knobSpeedMenu_ = new QMenu(this);
    connect(knobSpeedMenu_, &QMenu::aboutToShow, this, [this] {
        if (const auto menu = model_.shown().knobSpeed) fillMenu(*knobSpeedMenu_, menu->entries);
    });
    knobSpeed_ = new QPushButton;
    knobSpeed_->setObjectName("knobSpeed");
    knobSpeed_->setMenu(knobSpeedMenu_);
    knobSpeedRow_ = section.addRow(Model::kKnobSpeed, knobSpeed_);
    wheelSpeedMenu_ = new QMenu(this);
    connect(wheelSpeedMenu_, &QMenu::aboutToShow, this,
            [this] { fillMenu(*wheelSpeedMenu_, model_.shown().wheelSpeed.entries); });
    wheelSpeed_ = new QPushButton;
    wheelSpeed_->setObjectName("wheelSpeed");
    wheelSpeed_->setMenu(wheelSpeedMenu_);
    section.addRow(Model::kWheelSpeed, wheelSpeed_);
}

void ControllerSettingsPane::refresh() {
    const Model::Shown shown = model_.shown();
    if (controller_) {
        status_->setStatus(shown.status);
        controller_->setRowVisible(ownDescriptionRow_, shown.ownDescriptionNote.has_value());
        ownDescription_->setText(qs(shown.ownDescriptionNote.value_or("")));
        trashNote_->setVisible(shown.trashNote.has_value());
        trashFailureText_->setText(qs(shown.trashFailure.value_or("")));
        trashFailure_->setVisible(shown.trashFailure.has_value());
        controller_->setRowVisible(controlsRow_, shown.canEditControls);
    }
    exportController_->setVisible(shown.canExportController);
    pairing_->setVisible(shown.pairingName.has_value());
    pairingLabel_->setText(qs(shown.pairingName.value_or("")));
    {
        const QSignalBlocker blocker(pairingToggle_);
        pairingToggle_->setChecked(shown.isPaired);
    }
    speed_->setRowVisible(knobSpeedRow_, shown.knobSpeed.has_value());
    if (shown.knobSpeed) knobSpeed_->setText(qs(menuLiteral(shown.knobSpeed->title)));
    wheelSpeed_->setText(qs(menuLiteral(shown.wheelSpeed.title)));
    speed_->setFooter(qs(shown.speedFooter));
}

}  // namespace veldrin
