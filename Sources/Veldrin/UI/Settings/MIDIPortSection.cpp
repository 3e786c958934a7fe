#include "Veldrin/UI/Settings/MIDIPortSection.h"

#include <QLabel>
#include <QVBoxLayout>

#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"

namespace veldrin {

MIDIPortSection::MIDIPortSection(VirtualMIDIPort* port, QWidget* parent)
    : QWidget(parent), model_(port) {
    setObjectName("midiPort");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    SettingsSection* section = form->addSection(MIDIPortModel::kHeader, MIDIPortModel::kFooter);
    QLabel* name = SettingsForm::secondaryLabel(MIDIPortModel::portName());
    name->setObjectName("portName");
    name->setWordWrap(false);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    section->addRow(MIDIPortModel::kRow, name);
}

void MIDIPortSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.appeared();
}

}  // namespace veldrin
