#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "VeldrinCore/Engine/ValueTextReportingTarget.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Midi/MIDIMessage.h"
#include "VeldrinCore/Model/TargetOptions.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class Scheduler;
class VirtualMIDIPort;
struct EncoderMapping;

// A control whose turns and presses become MIDI messages other apps receive from the app's
// virtual port, on the mapping's channel and numbers (or the control's own defaults). Other
// apps move its ring and light by sending the same messages back.
//
// A turn sends an absolute control change (0–127), or in relative mode up to 16 increments
// (1) or decrements (127) and comes back to the middle 0.25 s after the last turn. A press
// sends a note or a control change, momentary or toggling.
class MIDITarget : public ValueTextReportingTarget,
                   public std::enable_shared_from_this<MIDITarget> {
  public:
    // A relative turn sends at most this many messages; the rest of a larger move is lost.
    static constexpr int kMaxRelativeMessages = 16;
    // Seconds after the last relative turn before the ring returns to the middle.
    static constexpr double kRecenterDelay = 0.25;
    static constexpr const char* kPortFailure = "Couldn't make the Veldrin MIDI port";

    MIDITarget(const EncoderMapping& mapping, VirtualMIDIPort& port, Scheduler& scheduler);

    void start() override;
    void stop() override;
    void encoderChanged(double level) override;
    void pushChanged(bool isPressed) override;

  private:
    void turnRelative(double level);
    void sendPush(bool on);
    void received(const MIDIMessage& message);
    void reportValue(int value);

    VirtualMIDIPort& port_;
    Scheduler& scheduler_;
    std::uint8_t channel_;
    MIDITurnMode turn_;
    std::uint8_t turnCC_;
    MIDIPushKind push_;
    std::uint8_t pushNumber_;
    bool toggles_;
    Connection observer_;
    bool isOn_ = false;
    // Whether a note sent by a press is still sounding in the other app (released at stop).
    bool isNoteHeld_ = false;
    std::optional<double> lastLevel_;
    Task recenter_;
};

}  // namespace veldrin
