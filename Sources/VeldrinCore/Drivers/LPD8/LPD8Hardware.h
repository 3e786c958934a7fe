#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class Scheduler;

// The program editor of the Akai LPD8: reads the four programs in its memory over SysEx and
// can rewrite them so that every pad is momentary. The driver of the LPD8's description wires
// `send` and `received` to the controller's MIDI link; the settings window shows `programs`,
// `status` and `isBusy`. One run (read-all or rewrite) goes at a time.
class LPD8Hardware {
  public:
    // One program as the LPD8 dumps it: the program number and the dump's 58 data bytes,
    // kept whole.
    struct Program {
        int number = 0;
        std::vector<std::uint8_t> bytes;

        // The program's MIDI channel 1–16.
        int channel() const;
        // The pads 1–8, ascending, whose toggle flag (data byte 5 + 4 × (pad − 1)) is set.
        std::vector<int> togglePads() const;
        bool operator==(const Program&) const = default;
    };

    static constexpr int kProgramCount = 4;
    static constexpr int kPadCount = 8;
    static constexpr std::size_t kDataBytes = 58;
    // How long a read waits for its dump, and how long the LPD8 gets to store a write.
    static constexpr double kReplyTimeout = 1.5;
    static constexpr double kWriteSettle = 0.3;

    static constexpr const char* kNoAnswer = "The LPD8 didn't answer (is it plugged in?)";
    static constexpr const char* kAlreadyMomentary = "Every pad was already momentary.";
    static constexpr const char* kBusy =
        "The LPD8 is still busy with the last request; try again when it is done.";

    // The payload (without F0 and F7) that asks for program `number`.
    static std::vector<std::uint8_t> readRequest(int number);
    // The payload that writes `data` (58 bytes) as a program.
    static std::vector<std::uint8_t> writeRequest(std::span<const std::uint8_t> data);

    explicit LPD8Hardware(Scheduler& scheduler);
    ~LPD8Hardware();
    LPD8Hardware(const LPD8Hardware&) = delete;
    LPD8Hardware& operator=(const LPD8Hardware&) = delete;

    // Programs read so far, by number; a newer dump of a number replaces the older one.
    Published<std::map<int, Program>> programs;
    // The outcome of the last run; none after a read-all that every program answered.
    Published<std::optional<std::string>> status;
    Published<bool> isBusy{false};

    // Sends one SysEx payload to the LPD8; none until the driver starts.
    std::function<void(std::span<const std::uint8_t>)> send;

    // Every SysEx payload from the controller; program dumps are kept, the rest ignored.
    void received(std::span<const std::uint8_t> payload);

    // Reads programs 1 to 4; `done` runs when the run ends. Refused (with the busy status, and
    // false) while another run goes on.
    bool readAll(std::function<void()> done = {});
    // Rewrites every program that has toggle pads, checking each by reading it back; `done`
    // runs when the run ends. Refused like `readAll`.
    bool makeAllPadsMomentary(std::function<void()> done = {});

  private:
    using ReadResult = std::function<void(std::optional<Program>)>;
    struct Waiter {
        ReadResult resume;
        Task timeout;
    };

    bool begin();
    void finish(std::optional<std::string> outcome);
    void read(int number, ReadResult then);
    void resume(int number, std::optional<Program> program);
    void readAllFrom(int number, bool allAnswered);
    void makeMomentaryFrom(int number, int changed);
    void verify(int number, int changed);

    Scheduler& scheduler_;
    std::map<int, Waiter> waiting_;
    Task settle_;
    std::function<void()> done_;
    // Weak copies tell scheduled jobs whether the object still exists.
    std::shared_ptr<LPD8Hardware*> lifetime_;
};

}  // namespace veldrin
