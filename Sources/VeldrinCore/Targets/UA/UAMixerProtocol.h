#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Foundation/Json.h"

namespace veldrin {

// The UA Mixer Engine's wire format, without a socket: NUL-terminated text commands out,
// NUL-terminated JSON frames in.
namespace UAMixerProtocol {

// One frame from the engine, as far as the client reads it.
struct Frame {
    std::string path;
    std::optional<Json> data;  // a present JSON null counts as data
    bool hasError = false;
    bool operator==(const Frame&) const = default;
};

// A property or node path that can go into a command: not empty, and free of the characters
// that would end the frame (NUL), split the command (spaces) or break a line (other control
// characters, the Unicode line and paragraph separators). Paths are inserted verbatim, so
// anything else is refused rather than sent.
bool isSendablePath(std::string_view path);

// The command texts, each with its terminating NUL.
std::string subscribeCommand(std::string_view path);
std::string unsubscribeCommand(std::string_view path);
std::string getCommand(std::string_view path);
// "set <path>/value <text>".
std::string setCommand(std::string_view path, std::string_view valueText);

// The text of a value in a "set" command. A double is written as the shortest decimal that
// reads back as the same double, always with a fractional part ("0.5", "1.0", "0.0"), and in
// exponent form below 0.0001 ("5e-05") and where the plain form would take more than 64
// characters ("1e+64"); none when it is not finite.
std::optional<std::string> valueText(double value);
std::string valueText(std::int64_t value);
std::string valueText(bool value);

// The frame's text parsed: none for text that is not JSON, not an object or has no string
// "path".
std::optional<Frame> parseFrame(std::string_view text);

// Splits the received bytes into frames at NUL bytes. Bytes after the last NUL wait for the
// next piece. The bytes held back are capped: a peer that sends more than `capacity` bytes
// without a NUL overflows the buffer, and the connection is to be dropped.
class FrameBuffer {
  public:
    explicit FrameBuffer(std::size_t capacity) : capacity_(capacity) {}

    // Adds bytes and returns the complete frames' texts in order (empty frames included);
    // none when the bytes held back would exceed the capacity (the buffer is then emptied).
    std::optional<std::vector<std::string>> append(std::string_view bytes);
    void clear() { pending_.clear(); }
    std::size_t pendingSize() const { return pending_.size(); }

  private:
    std::size_t capacity_;
    std::string pending_;
};

}  // namespace UAMixerProtocol

}  // namespace veldrin
