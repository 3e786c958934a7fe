#include "Veldrin/UI/Sharing/HueMatchView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "Veldrin/UI/Models/Sharing/HueMatchModel.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"

namespace veldrin {
namespace {

QString hueMatchText(const std::string& text) {
    return QString::fromStdString(text);
}

// The picker's options and the shown choice; a value the options lack shows "Not matched".
void fillPicker(QComboBox& popup, const HueMatchModel::Picker& picker) {
    const QSignalBlocker quiet(&popup);
    popup.clear();
    int shown = 0;
    for (const auto& option : picker.options) {
        if (option.isDivider) {
            popup.insertSeparator(popup.count());
            continue;
        }
        if (option.value == picker.chosen) shown = popup.count();
        popup.addItem(hueMatchText(option.title), hueMatchText(option.value));
    }
    popup.setCurrentIndex(shown);
}

}  // namespace

HueMatchView::HueMatchView(HueMatchModel& model, QWidget* parent)
    : SharingWindow(hueMatchText(HueMatchModel::kCancel), hueMatchText(HueMatchModel::kContinue),
                    parent),
      model_(model) {
    setMinimumSize(480, 360);
    form()->addSection()->addWideRow(SettingsForm::secondaryLabel(HueMatchModel::kIntro));
    const auto sections = model_.sections();
    for (std::size_t s = 0; s < sections.size(); ++s) {
        SettingsSection* section = form()->addSection(hueMatchText(sections[s].header));
        for (std::size_t p = 0; p < sections[s].pickers.size(); ++p) {
            auto* popup = new QComboBox;
            popup->setMinimumWidth(200);
            section->addRow(hueMatchText(sections[s].pickers[p].label), popup);
            placed_.push_back({popup, s, p});
        }
    }
    for (const Placed& placed : placed_) {
        connect(placed.popup, &QComboBox::activated, this,
                [this, placed](int index) { chosen(placed, index); });
    }
    auto* note = SettingsForm::captionLabel(HueMatchModel::kBottomNote);
    bottomBar()->insertWidget(0, note, 4);
    redraw();
}

std::vector<QComboBox*> HueMatchView::pickers() const {
    std::vector<QComboBox*> list;
    for (const Placed& placed : placed_) list.push_back(placed.popup);
    return list;
}

void HueMatchView::chosen(const Placed& placed, int index) {
    const std::string value = placed.popup->itemData(index).toString().toStdString();
    const auto sections = model_.sections();
    const auto& picker = sections.at(placed.section).pickers.at(placed.picker);
    switch (picker.kind) {
        case HueMatchModel::Picker::Kind::room: {
            const auto& rooms = model_.rooms();
            const auto room = std::find_if(rooms.begin(), rooms.end(),
                                           [&](const auto& r) { return r.name == picker.key; });
            if (room != rooms.end()) model_.choose(*room, value);
            break;
        }
        case HueMatchModel::Picker::Kind::zone:
            model_.chooseZone(picker.key, value);
            break;
        case HueMatchModel::Picker::Kind::light:
            model_.chooseLight(picker.key, value);
            break;
    }
    redraw();
}

void HueMatchView::redraw() {
    const auto sections = model_.sections();
    for (const Placed& placed : placed_) {
        fillPicker(*placed.popup, sections.at(placed.section).pickers.at(placed.picker));
    }
}

}  // namespace veldrin
