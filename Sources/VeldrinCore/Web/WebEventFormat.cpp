#include "VeldrinCore/Web/WebEventFormat.h"

namespace veldrin {

std::string WebEventFormat::opening(int retryMilliseconds) {
    return "retry: " + std::to_string(retryMilliseconds) + "\n\n";
}

std::string WebEventFormat::event(std::string_view name, std::string_view data) {
    std::string text;
    text.reserve(name.size() + data.size() + 16);
    text += "event: ";
    // A line break in the name would start a field of its own.
    for (char c : name) text += (c == '\n' || c == '\r') ? ' ' : c;
    text += '\n';
    std::size_t start = 0;
    while (true) {
        const std::size_t end = data.find_first_of("\r\n", start);
        text += "data: ";
        text += data.substr(start, end == std::string_view::npos ? end : end - start);
        text += '\n';
        if (end == std::string_view::npos) break;
        start = end + (data.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    text += '\n';
    return text;
}

std::string WebEventFormat::keepAlive() {
    return "event: alive\ndata: 1\n\n";
}

}  // namespace veldrin
