#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Inspector/UAControlPicker.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ChooserPopUpButton;

// The UA Console "Turn" or "Push" row's picker: a pop-up menu at its own size whose title names
// the chosen control. The row around it shows the picker's title. The menu is built when it
// opens and writes into the field it was given at that moment.
class UAControlPickerWidget : public QWidget {
  public:
    explicit UAControlPickerWidget(const UAMixerCatalog& catalog, QWidget* parent = nullptr);
    ~UAControlPickerWidget() override;

    // What the picker offers: the row's title, the field (`uaTurn` or `uaPush`), the options
    // of the mapping's channel (none when the catalog has no such channel) and that channel.
    void setPicker(std::string title, CapturedField<std::string> selection,
                   std::optional<std::vector<UAControl>> options, std::optional<UAChannel> channel);

    ChooserPopUpButton* button() const { return button_; }
    std::optional<UAControlPicker> model() const;

  private:
    struct Inputs {
        std::string title;
        CapturedField<std::string> selection;
        std::optional<std::vector<UAControl>> options;
        std::optional<UAChannel> channel;
    };

    void refresh();

    const UAMixerCatalog& catalog_;
    std::optional<Inputs> inputs_;
    ChooserPopUpButton* button_;
    Connection configSubscription_;
};

}  // namespace veldrin
