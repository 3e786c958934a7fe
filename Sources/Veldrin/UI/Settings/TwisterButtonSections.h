#pragma once

#include <QWidget>

namespace veldrin {

class ControlEngine;

// The Twister page's learned side buttons: the "Shift button" section, then the "Meter view
// button" section, each a `LearnedButtonRows`.
class TwisterButtonSections : public QWidget {
  public:
    explicit TwisterButtonSections(ControlEngine& engine, QWidget* parent = nullptr);
};

}  // namespace veldrin
