#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "Veldrin/UI/Models/Inspector/UAChannelChooser.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ChooserPopUpButton;
class ChooserSpinner;
class ChooserWarning;

// The UA Console "Channel" row's chooser: the pop-up menu of the catalog's channels, a
// spinner while the catalog loads and its error while it knows no channels. The menu is built
// when it opens and changes the mapping it was given at that moment.
class UAChannelChooserWidget : public QWidget {
  public:
    explicit UAChannelChooserWidget(UAMixerCatalog& catalog, QWidget* parent = nullptr);
    ~UAChannelChooserWidget() override;

    // The mapping whose channel the chooser shows and writes; none shows nothing.
    void setMapping(std::optional<CapturedMapping> mapping);

    ChooserPopUpButton* button() const { return button_; }
    ChooserSpinner* spinner() const { return spinner_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void refresh();

    UAMixerCatalog& catalog_;
    std::optional<CapturedMapping> mapping_;
    ChooserPopUpButton* button_;
    ChooserSpinner* spinner_;
    ChooserWarning* error_;
    std::vector<Connection> subscriptions_;
    Connection configSubscription_;
};

}  // namespace veldrin
