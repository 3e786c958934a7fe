#pragma once

#include <QWidget>

#include "Veldrin/UI/Models/Settings/MIDIPortModel.h"

namespace veldrin {

// The MIDI Out page's "In other apps" section, drawn from `MIDIPortModel`: the port's name, and
// the port made when the section comes into view.
class MIDIPortSection : public QWidget {
  public:
    explicit MIDIPortSection(VirtualMIDIPort* port, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    MIDIPortModel model_;
};

}  // namespace veldrin
