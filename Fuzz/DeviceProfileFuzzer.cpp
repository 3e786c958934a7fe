// A device description file as the user's folder holds it: decoding never crashes, a decoded
// description written out and read again is the same description, and resolving one either
// fails with a problem the user is shown or gives controls with usable MIDI messages, within
// the caps, that the lookup tables point back to.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "VeldrinCore/Devices/DeviceProfileCoding.h"
#include "VeldrinCore/Devices/ResolvedProfile.h"

using namespace veldrin;

namespace {

using Message = ResolvedProfile::Message;

void checkMessage(const Message& message) {
    if (message.kind == Message::Kind::sysex) {
        FUZZ_CHECK(message.sysex.has_value());
        for (const int code : *message.sysex) {
            FUZZ_CHECK(code >= ResolvedProfile::kBluePlaceholder && code <= 0x7F);
        }
        return;
    }
    FUZZ_CHECK(message.channel <= 15);
    FUZZ_CHECK(message.number <= 127);
}

void checkResolved(const ResolvedProfile& resolved) {
    FUZZ_CHECK(!resolved.banks.empty());
    FUZZ_CHECK(resolved.bankNames.size() == resolved.banks.size());
    for (const auto& bank : resolved.banks) {
        FUZZ_CHECK(bank.size() <= static_cast<std::size_t>(ResolvedProfile::kMaxControlsPerBank));
        for (const auto& control : bank) {
            if (control.turn) checkMessage(*control.turn);
            if (control.valueLight) checkMessage(*control.valueLight);
            for (const auto& message : control.presses) checkMessage(message);
            for (const auto& message : control.shiftPresses) checkMessage(message);
            for (const auto& message : control.lights) checkMessage(message);
        }
    }
    for (const auto& message : resolved.bankButtons) checkMessage(message);
    for (const auto& message : resolved.bankSelects) checkMessage(message);
    const auto pointsAtControl = [&](int bank, int control) {
        return bank >= 0 && static_cast<std::size_t>(bank) < resolved.banks.size() &&
               control >= 0 &&
               static_cast<std::size_t>(control) <
                   resolved.banks[static_cast<std::size_t>(bank)].size();
    };
    for (const auto& [message, entries] : resolved.lookup) {
        checkMessage(message);
        for (const auto& entry : entries) FUZZ_CHECK(pointsAtControl(entry.bank, entry.control));
    }
    for (const auto& [message, entries] : resolved.shiftLookup) {
        checkMessage(message);
        for (const auto& entry : entries) FUZZ_CHECK(pointsAtControl(entry.bank, entry.control));
    }
}

std::optional<DeviceProfile> decoded(std::string_view text) {
    try {
        return deviceprofile::decode(text);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto profile = decoded(text);
    if (!profile) return 0;

    std::string file;
    try {
        file = deviceprofile::encodedFile(*profile);
    } catch (const Json::exception&) {
        file.clear();  // a text that is not UTF-8 cannot be written out
    }
    if (!file.empty()) {
        const auto again = decoded(file);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(*again == *profile);
    }

    for (const bool paired : {false, true}) {
        try {
            checkResolved(ResolvedProfile(*profile, paired));
        } catch (const ResolvedProfile::Problem& problem) {
            FUZZ_CHECK(!problem.description().empty());
        }
    }
    return 0;
}
