#pragma once

#include <QLabel>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class LastMIDIMessage;

// The last MIDI message a controller sent, in a monospaced callout font in the secondary
// colour, or an em dash before the first. It follows the engine's last-message holder itself,
// so a message redraws only this label.
class LastMessageText : public QLabel {
  public:
    explicit LastMessageText(LastMIDIMessage& message, QWidget* parent = nullptr);

  private:
    Connection observer_;
};

}  // namespace veldrin
