#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Support/FakeMidiSystem.h"
#include "Support/MidiBytesReader.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin::test {

// A Midi Fighter Twister plugged into a FakeMidiSystem: it sends what its knobs and buttons
// would, keeps the MIDI 1.0 bytes sent to it, and answers settings requests (after
// `replyDelay`, in virtual time) the way the settings are set up below.
class FakeTwister {
  public:
    using Bytes = std::vector<std::uint8_t>;
    using Table = std::map<std::uint8_t, std::uint8_t>;

    FakeTwister(FakeMidiSystem& midi, Scheduler& scheduler,
                const std::string& name = "Midi Fighter Twister", std::int32_t uniqueID = 7001);
    ~FakeTwister();
    FakeTwister(const FakeTwister&) = delete;
    FakeTwister& operator=(const FakeTwister&) = delete;

    MidiObjectRef device() const { return device_; }

    // The Twister's own messages; channels are 1-based.
    void controlChange(int channel, int number, int value);
    void noteOn(int channel, int number, int velocity = 127);
    void noteOff(int channel, int number);
    void programChange(int channel, int program);
    void sysEx(const Bytes& body);

    // Everything sent to the Twister, oldest first, one message each: channel messages as
    // their three bytes, SysEx framed with F0 and F7. `takeReceived` also forgets them.
    std::vector<Bytes> received() const;
    std::vector<Bytes> takeReceived();
    // The same as hex text, messages separated by " | ": "B0 05 46 | B5 05 4B".
    std::string receivedHex() const;
    std::string takeReceivedHex();

    // Answering settings requests.
    bool answersGlobal = false;
    bool answersKnobs = false;
    double replyDelay = 0.002;
    Table global;                         // the global reply's parameters
    std::function<Table(int slot)> knob;  // a knob reply's parameters
    std::set<int> splitKnobs;             // slots answered in two parts
    std::set<int> lostSecondParts;        // split slots whose second part never arrives

    // Factory-like settings: system channel 4, animation channels 6 and 3, and every knob a
    // CC encoder on channel 1 with a CC Hold push on channel 2, numbers = slot.
    static Table factoryGlobal();
    static Table factoryKnob(int slot);

    static std::string hex(const Bytes& bytes);

  private:
    void heard(std::span<const std::uint32_t> words);
    void answer(const Bytes& request);
    void reply(Bytes body);

    FakeMidiSystem& midi_;
    Scheduler& scheduler_;
    MidiObjectRef device_;
    std::vector<Bytes> received_;
    std::size_t taken_ = 0;
    MidiBytesReader bytes_;
    std::vector<Task> replies_;
};

}  // namespace veldrin::test
