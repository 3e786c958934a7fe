#pragma once

#include <QWidget>

#include "Veldrin/UI/Models/Settings/AccessibilityModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLabel;

namespace veldrin {

// The Keyboard Shortcuts page's "Sending keys" section, drawn from `AccessibilityModel`: the row
// "Keys sent through XTEST", "Allowed" in green with a check mark while key presses may be sent,
// else in orange what they need.
class AccessibilitySection : public QWidget {
  public:
    AccessibilitySection(const KeySender* keys, Scheduler& scheduler, QWidget* parent = nullptr);

    const AccessibilityModel& model() const { return model_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void refresh();

    AccessibilityModel model_;
    QLabel* icon_ = nullptr;
    QLabel* text_ = nullptr;
    Connection watch_;
};

}  // namespace veldrin
