#include "VeldrinCore/Foundation/LineSplitter.h"

namespace veldrin {

bool LineSplitter::feed(std::string_view bytes, const LineHandler& onLine) {
    // The waiting bytes hold no delimiter: only the new ones are searched, so a line that
    // arrives a byte at a time costs time in proportion to its length.
    const std::size_t searchFrom = buffer_.size();
    buffer_.append(bytes);
    if (buffer_.size() > maxBytes_) {
        buffer_.clear();
        buffer_.shrink_to_fit();
        return false;
    }
    std::size_t start = 0;
    for (std::size_t end = buffer_.find(delimiter_, searchFrom); end != std::string::npos;
         end = buffer_.find(delimiter_, start)) {
        onLine(std::string_view(buffer_).substr(start, end - start));
        start = end + 1;
    }
    buffer_.erase(0, start);
    return true;
}

}  // namespace veldrin
