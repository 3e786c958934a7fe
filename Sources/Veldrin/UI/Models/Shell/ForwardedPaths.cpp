#include "Veldrin/UI/Models/Shell/ForwardedPaths.h"

namespace veldrin {

bool ForwardedPaths::isAcceptable(std::string_view path) {
    return !path.empty() && path.front() == '/' && path.size() <= kMaxPathBytes &&
           path.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

std::string ForwardedPaths::encode(const std::vector<std::string>& paths) {
    std::string message;
    std::size_t count = 0;
    for (const auto& path : paths) {
        if (count == kMaxPaths) break;
        if (!isAcceptable(path)) continue;
        if (message.size() + path.size() + 1 > kMaxMessageBytes) break;
        message += path;
        message += '\n';
        ++count;
    }
    return message;
}

std::vector<std::string> ForwardedPaths::decode(std::string_view message) {
    std::vector<std::string> paths;
    if (message.size() > kMaxMessageBytes) return paths;
    while (!message.empty() && paths.size() < kMaxPaths) {
        const auto end = message.find('\n');
        const std::string_view line = message.substr(0, end);
        if (isAcceptable(line)) paths.emplace_back(line);
        if (end == std::string_view::npos) break;
        message.remove_prefix(end + 1);
    }
    return paths;
}

}  // namespace veldrin
