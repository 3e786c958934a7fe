#pragma once

#include <cstdint>
#include <string>

#include "VeldrinCore/Platform/MidiSystem.h"

namespace veldrin {

// Why the MIDI engine could not start: the system operation that failed and its error.
struct MIDIError {
    static constexpr const char* kNotStarted =
        "MIDI could not be started, so MIDI controllers can't be used; the log says why.";

    std::string operation;
    std::int32_t status = 0;
    std::string reason;        // the system's words for the error, may be empty
    std::string meaning = {};  // what is missing in a user's words, may be empty

    static MIDIError from(const MidiSystemError& error) {
        return MIDIError{error.operation, error.code, error.reason, error.meaning};
    }

    // What a person reads: what is missing, in words; the operation and its error number
    // belong in the log (`description`).
    std::string userText() const { return meaning.empty() ? std::string(kNotStarted) : meaning; }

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
