#pragma once

#include <cstdint>
#include <string>

#include "VeldrinCore/Platform/MidiSystem.h"

namespace veldrin {

// Why the MIDI engine could not start: the system operation that failed and its error.
struct MIDIError {
    std::string operation;
    std::int32_t status = 0;
    std::string reason;  // the system's words for the error, may be empty

    static MIDIError from(const MidiSystemError& error) {
        return MIDIError{error.operation, error.code, error.reason};
    }

    // "<operation> failed (error <status>)" or "<operation> failed (error <status>: <reason>)",
    // e.g. "snd_seq_open failed (error -2: No such file or directory)".
    std::string description() const {
        std::string text = operation + " failed (error " + std::to_string(status);
        if (!reason.empty()) text += ": " + reason;
        return text + ")";
    }

    bool operator==(const MIDIError&) const = default;
};

}  // namespace veldrin
