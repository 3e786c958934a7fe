#include "Veldrin/UI/Settings/ChannelPicker.h"

#include <QSignalBlocker>

#include "Veldrin/UI/Models/Settings/TwisterSettingsModel.h"

namespace veldrin {

ChannelPicker::ChannelPicker(QWidget* parent) : QComboBox(parent) {
    for (int channel = 1; channel <= 16; ++channel) {
        addItem(QString::fromStdString(TwisterSettingsModel::channelTitle(channel)), channel);
    }
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (onChange && index >= 0) onChange(itemData(index).toInt());
    });
}

void ChannelPicker::setChannel(std::int64_t channel) {
    const QSignalBlocker blocker(this);
    setCurrentIndex(channel >= 1 && channel <= 16 ? static_cast<int>(channel - 1) : -1);
}

}  // namespace veldrin
