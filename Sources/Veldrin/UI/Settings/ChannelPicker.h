#pragma once

#include <QComboBox>
#include <cstdint>
#include <functional>

namespace veldrin {

// A pop-up menu of the MIDI channels "Channel 1" to "Channel 16"; choosing one calls
// `onChange` with its number.
class ChannelPicker : public QComboBox {
  public:
    explicit ChannelPicker(QWidget* parent = nullptr);

    // Shows `channel` chosen without announcing it as the user's choice; a channel outside
    // 1…16 shows none.
    void setChannel(std::int64_t channel);
    std::function<void(std::int64_t)> onChange;
};

}  // namespace veldrin
