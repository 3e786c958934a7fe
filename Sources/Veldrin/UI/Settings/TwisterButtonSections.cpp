#include "Veldrin/UI/Settings/TwisterButtonSections.h"

#include <QVBoxLayout>

#include "Veldrin/UI/Settings/LearnedButtonRows.h"

namespace veldrin {

TwisterButtonSections::TwisterButtonSections(ControlEngine& engine, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The form's spacing between sections.
    layout->setSpacing(18);
    layout->addWidget(new LearnedButtonRows(engine, LearnedButtonModel::Which::shift));
    layout->addWidget(new LearnedButtonRows(engine, LearnedButtonModel::Which::meter));
}

}  // namespace veldrin
