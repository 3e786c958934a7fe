#include "Veldrin/UI/Models/Settings/MIDIPortModel.h"

#include "VeldrinCore/Targets/MidiOut/VirtualMIDIPort.h"

namespace veldrin {

const char* MIDIPortModel::portName() {
    return VirtualMIDIPort::kEndpointName;
}

void MIDIPortModel::appeared() {
    if (port_) port_->start();
}

}  // namespace veldrin
