#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Inspector/HueResourceChooser.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLabel;
class QPushButton;

namespace veldrin {

class ChooserPopUpButton;
class ChooserSpinner;
class ChooserWarning;

// The Hue light row's chooser: the prompt to connect a bridge, or the pop-up menu of the
// bridge's lights, rooms and zones with a spinner while they load and the load's error under
// it. It follows the Hue client and the mapping's engine; the menu is built when it opens and
// writes into the mapping field it was given at that moment.
class HueResourceChooserWidget : public QWidget {
  public:
    HueResourceChooserWidget(HueBridgeClient& hue, std::function<void()> openHueSettings,
                             QWidget* parent = nullptr);
    ~HueResourceChooserWidget() override;

    // The mapping field the chooser shows and writes (the resource id); none shows nothing.
    void setField(std::optional<CapturedField<std::string>> field);

    ChooserPopUpButton* button() const { return button_; }
    ChooserSpinner* spinner() const { return spinner_; }
    QPushButton* connectButton() const { return connect_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::optional<HueResourceChooser> model() const;
    void refresh();

    HueBridgeClient& hue_;
    std::function<void()> openHueSettings_;
    std::optional<CapturedField<std::string>> field_;
    QWidget* prompt_;
    QPushButton* connect_;
    QWidget* chooser_;
    ChooserPopUpButton* button_;
    ChooserSpinner* spinner_;
    ChooserWarning* error_;
    bool wasPaired_ = false;
    std::vector<Connection> subscriptions_;
    Connection configSubscription_;
};

}  // namespace veldrin
