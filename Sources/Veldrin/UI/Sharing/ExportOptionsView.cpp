#include "Veldrin/UI/Sharing/ExportOptionsView.h"

#include <QLabel>

#include "Veldrin/UI/Models/Sharing/ExportOptionsModel.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/SettingsSwitch.h"

namespace veldrin {
namespace {

QString exportText(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

ExportOptionsView::ExportOptionsView(ExportOptionsModel& model, QWidget* parent)
    : SharingWindow(ExportOptionsModel::kCancel, ExportOptionsModel::kExport, parent),
      model_(model),
      shared_(nullptr) {
    setMinimumSize(480, 300);
    SettingsSection* privacy = form()->addSection(ExportOptionsModel::kPrivacy);
    const auto toggles = model_.toggles();
    for (const auto& toggle : toggles) {
        auto* onOff = new SettingsSwitch;
        onOff->setChecked(toggle.isOn);
        privacy->addRow(exportText(toggle.title), onOff);
        const auto choice = toggle.choice;
        connect(onOff, &SettingsSwitch::toggled, this, [this, choice](bool on) {
            model_.set(choice, on);
            redrawLines();
        });
        switches_.push_back(onOff);
    }
    if (toggles.empty()) {
        privacy->addWideRow(SettingsForm::secondaryLabel(ExportOptionsModel::kNothingToHide));
    }
    privacy->setFooter(ExportOptionsModel::kPrivacyFooter);

    shared_ =
        form()->addSection(ExportOptionsModel::kSharedAsTheyAre, ExportOptionsModel::kSharedFooter);
    redrawLines();
}

QStringList ExportOptionsView::sharedLines() const {
    QStringList texts;
    for (const QLabel* line : lines_) texts << line->text();
    return texts;
}

void ExportOptionsView::redrawLines() {
    for (QWidget* row : lineRows_) shared_->removeRow(row);
    lineRows_.clear();
    lines_.clear();
    const auto lines = model_.sharedLines();
    for (const auto& line : lines) {
        auto* label = new QLabel(exportText(line));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setFont(SettingsForm::calloutFont(label->font()));
        lines_.push_back(label);
        lineRows_.push_back(shared_->addWideRow(label));
    }
    shared_->setVisible(!lines.empty());
}

}  // namespace veldrin
