#pragma once

namespace veldrin {

class VirtualMIDIPort;

// The MIDI Out page's "In other apps" section: the name other apps list the app's own MIDI
// port under, and the port made as soon as the section comes into view, so other apps can see
// it before any MIDI Out knob has sent anything. Once made it lives until the app quits.
class MIDIPortModel {
  public:
    static constexpr const char* kHeader = "In other apps";
    static constexpr const char* kRow = "MIDI port";
    static constexpr const char* kFooter =
        "In the other app, turn on the MIDI input “Veldrin” (and its output of the same name, for "
        "lights), start its MIDI Learn, then turn or press the knob. Each knob sends on its own "
        "channel and number unless you choose others in its settings.";

    // `port` may be null (no MIDI here): the name is shown all the same.
    explicit MIDIPortModel(VirtualMIDIPort* port) : port_(port) {}

    // "Veldrin", whether or not the port could be made.
    static const char* portName();

    void appeared();

  private:
    VirtualMIDIPort* port_;
};

}  // namespace veldrin
