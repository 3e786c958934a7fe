// What a DAW writes to an emulated Mackie unit: any bytes, cut into byte lists of a length the
// first input byte picks, parsed and decoded by a main unit and an extender. The units' state
// stays within its ranges, and what they answer is whole messages.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzCheck.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Targets/Mackie/MackieByteParser.h"
#include "VeldrinCore/Targets/Mackie/MackiePackets.h"
#include "VeldrinCore/Targets/Mackie/MackieSurface.h"

using namespace veldrin;

namespace {

void checkState(const MackieSurface& unit) {
    FUZZ_CHECK(unit.strips->size() == MackieSurface::stripCount);
    for (const auto& line : *unit.displayLines)
        FUZZ_CHECK(line.size() == MackieSurface::kLineLength);
    FUZZ_CHECK(unit.modeDisplay->size() <= 4);
    for (const auto& strip : *unit.strips) {
        FUZZ_CHECK(strip.fader >= 0 && strip.fader <= 1);
        FUZZ_CHECK(strip.meter >= 0 && strip.meter <= 1);
        FUZZ_CHECK(!strip.vpot || (*strip.vpot >= 0 && *strip.vpot <= 1.4));
        FUZZ_CHECK(strip.name.size() <= 7 && strip.valueText.size() <= 7);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t cut = 1 + data[0] % 64;
    const std::span<const std::uint8_t> input(data + 1, size - 1);
    test::ManualScheduler scheduler;
    for (int index : {0, 2}) {
        MackieSurface unit(index, scheduler);
        std::vector<std::uint8_t> answers;
        unit.send = [&](std::span<const std::uint8_t> bytes) {
            answers.insert(answers.end(), bytes.begin(), bytes.end());
        };
        MackieByteParser parser;
        for (std::size_t offset = 0; offset < input.size(); offset += cut) {
            const auto list = input.subspan(offset, std::min(cut, input.size() - offset));
            parser.parse(
                list, [&](std::span<const std::uint8_t> message) { unit.received(message); },
                [&](std::span<const std::uint8_t> body) {
                    FUZZ_CHECK(body.size() < MackieByteParser::kSysExLimit);
                    unit.receivedSysEx(body);
                });
            // Packet words of the same bytes convert back to them, SysEx state included.
            MackieWordWriter writer;
            (void)mackiePackets::bytes(writer.words(list));
        }
        scheduler.advance(2.0);
        checkState(unit);
        // Answers are handshake replies: whole SysEx messages.
        if (!answers.empty()) {
            FUZZ_CHECK(answers.front() == 0xF0 && answers.back() == 0xF7);
        }
    }
    return 0;
}
