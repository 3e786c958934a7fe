#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "VeldrinCore/Platform/MidiSystem.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/Mackie/MackieByteParser.h"
#include "VeldrinCore/Targets/Mackie/MackiePackets.h"

namespace veldrin {

class MackieSurface;

// One emulated unit's pair of virtual endpoints: a source the DAW reads (what the unit sends)
// and a destination the DAW writes (what it tells the unit), both under the unit's name. What
// arrives is parsed on the next turn of the loop, one delivery at a time, and handed to the
// unit; the endpoints are removed with the port.
class MackiePort {
  public:
    // The most bytes one send carries; longer byte lists leave in consecutive pieces.
    static constexpr std::size_t kMaxSendBytes = 200;

    // None when the MIDI system refuses either endpoint (a source made first is removed).
    static std::unique_ptr<MackiePort> make(MidiSystem& midi, Scheduler& scheduler,
                                            const std::string& name, MackieSurface& surface);
    ~MackiePort();
    MackiePort(const MackiePort&) = delete;
    MackiePort& operator=(const MackiePort&) = delete;

    MidiObjectRef source() const { return source_; }
    MidiObjectRef destination() const { return destination_; }

    // Sends bytes on the unit's source.
    void send(std::span<const std::uint8_t> bytes);
    // Parses one byte list that arrived on the unit's destination and hands its complete
    // messages to the unit.
    void received(std::span<const std::uint8_t> bytes);

  private:
    MackiePort(MidiSystem& midi, Scheduler& scheduler, MackieSurface& surface);
    void arrived(std::span<const std::uint32_t> words);
    void deliver();

    MidiSystem& midi_;
    Scheduler& scheduler_;
    MackieSurface& surface_;
    MidiObjectRef source_ = 0;
    MidiObjectRef destination_ = 0;
    MackieByteParser parser_;
    MackieWordWriter writer_;
    // Byte lists waiting to be parsed, each on its own: a channel message never continues
    // from one list into the next.
    std::vector<std::vector<std::uint8_t>> inbox_;
    Task delivery_;
    // Gone with the port: tells a delivery in progress that the port was removed under it.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace veldrin
