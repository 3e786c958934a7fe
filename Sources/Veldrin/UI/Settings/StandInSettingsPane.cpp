#include "Veldrin/UI/Settings/StandInSettingsPane.h"

#include <QLabel>
#include <QVBoxLayout>

#include "Veldrin/UI/Settings/SettingsForm.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

StandInSettingsPane::StandInSettingsPane(const SettingsPage& page, const ControlEngine* engine,
                                         QWidget* parent)
    : QWidget(parent) {
    setObjectName("standIn");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(SettingsForm::kPageMargin, SettingsForm::kPageMargin,
                               SettingsForm::kPageMargin, SettingsForm::kPageMargin);
    column->setSpacing(8);
    auto* heading = new QLabel(QString::fromStdString(title(page, engine)), this);
    heading->setObjectName("title");
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() + 4);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    column->addWidget(heading);
    QLabel* sentence = SettingsForm::secondaryLabel(QString::fromUtf8(kNotAvailable));
    sentence->setObjectName("notAvailable");
    sentence->setWordWrap(true);
    column->addWidget(sentence);
    column->addStretch(1);
}

std::string StandInSettingsPane::title(const SettingsPage& page, const ControlEngine* engine) {
    const std::string controller = engine ? engine->layout().deviceName : "Controller";
    switch (page.kind()) {
        case SettingsPage::Case::general:
            return "General";
        case SettingsPage::Case::appearance:
            return "Appearance";
        case SettingsPage::Case::scenes:
            return "Scenes";
        case SettingsPage::Case::permissions:
            return "Permissions";
        case SettingsPage::Case::controller:
            return controller;
        case SettingsPage::Case::addController:
            return "Add Controller";
        case SettingsPage::Case::editController:
            return "Edit " + controller;
        case SettingsPage::Case::control:
            break;
    }
    return std::string(ControlPages::title(*page.controlPage()));
}

}  // namespace veldrin
