#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace veldrin {

// Cuts a byte stream that arrives in arbitrary pieces into lines ending with `delimiter`.
// Bytes wait until their delimiter arrives; when the waiting bytes grow past `maxBytes`, all
// of them are thrown away (complete lines of the same piece included) and splitting goes on
// with the next piece, so a peer that never sends a delimiter can't grow the buffer.
class LineSplitter {
  public:
    using LineHandler = std::function<void(std::string_view line)>;

    explicit LineSplitter(std::size_t maxBytes, char delimiter = '\n')
        : maxBytes_(maxBytes), delimiter_(delimiter) {}

    // Adds `bytes` and hands every completed line (without its delimiter) to `onLine`, in
    // order. Returns false when the buffer overflowed and was thrown away.
    bool feed(std::string_view bytes, const LineHandler& onLine);

    // Bytes waiting for their delimiter.
    std::size_t pendingBytes() const { return buffer_.size(); }
    void reset() { buffer_.clear(); }

  private:
    std::size_t maxBytes_;
    char delimiter_;
    std::string buffer_;
};

}  // namespace veldrin
