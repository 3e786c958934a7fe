#include "VeldrinCore/Midi/MIDIConnectionState.h"

namespace veldrin {

namespace {

// A name as a quoted, escaped literal inside "Optional(...)", or "nil".
std::string optionalLiteral(const std::optional<std::string>& name) {
    if (!name) return "nil";
    std::string text = "Optional(\"";
    for (const char c : *name) {
        switch (c) {
            case '"':
                text += "\\\"";
                break;
            case '\\':
                text += "\\\\";
                break;
            case '\n':
                text += "\\n";
                break;
            case '\r':
                text += "\\r";
                break;
            case '\t':
                text += "\\t";
                break;
            default:
                text += c;
        }
    }
    return text + "\")";
}

}  // namespace

std::string MIDIConnectionState::summary() const {
    const auto* ports = connection();
    if (!ports) return "disconnected";
    const std::string absent = "\u2013";
    return "connected (in: " + ports->input.value_or(absent) +
           ", out: " + ports->output.value_or(absent) + ")";
}

std::string MIDIConnectionState::debugDescription() const {
    const auto* ports = connection();
    if (!ports) return "disconnected";
    return "connected(input: " + optionalLiteral(ports->input) +
           ", output: " + optionalLiteral(ports->output) + ")";
}

}  // namespace veldrin
