#include "VeldrinCore/Targets/UA/UAMixerProtocol.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>

namespace veldrin::UAMixerProtocol {

namespace {

constexpr char kTerminator = '\0';
// Doubles smaller than this (and not zero) are written in exponent form.
constexpr double kSmallestFixed = 0.0001;

std::string command(std::string_view verb, std::string_view path, std::string_view tail = {}) {
    std::string text;
    text.reserve(verb.size() + path.size() + tail.size() + 2);
    text.append(verb).append(" ").append(path).append(tail);
    text.push_back(kTerminator);
    return text;
}

// None when the text would take more than the buffer's 64 characters.
std::optional<std::string> shortestText(double value, std::chars_format format) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    if (result.ec != std::errc()) return std::nullopt;
    return std::string(buffer, result.ptr);
}

}  // namespace

bool isSendablePath(std::string_view path) {
    if (path.empty()) return false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        if (byte <= 0x20 || byte == 0x7F) return false;  // C0 controls, NUL, space, DEL
        const auto next = i + 1 < path.size() ? static_cast<unsigned char>(path[i + 1]) : 0;
        if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) return false;  // C1 controls
        // U+2028 and U+2029 (E2 80 A8, E2 80 A9): line and paragraph separators.
        if (byte == 0xE2 && next == 0x80 && i + 2 < path.size()) {
            const auto third = static_cast<unsigned char>(path[i + 2]);
            if (third == 0xA8 || third == 0xA9) return false;
        }
    }
    return true;
}

std::string subscribeCommand(std::string_view path) {
    return command("subscribe", path);
}

std::string unsubscribeCommand(std::string_view path) {
    return command("unsubscribe", path);
}

std::string getCommand(std::string_view path) {
    return command("get", path);
}

std::string setCommand(std::string_view path, std::string_view valueText) {
    std::string tail = "/value ";
    tail.append(valueText);
    return command("set", path, tail);
}

std::optional<std::string> valueText(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    if (value != 0 && std::fabs(value) < kSmallestFixed) {
        return shortestText(value, std::chars_format::scientific);
    }
    auto text = shortestText(value, std::chars_format::fixed);
    // Too long to write out: the exponent form reads back just as well.
    if (!text) return shortestText(value, std::chars_format::scientific);
    if (text->find('.') == std::string::npos) *text += ".0";
    return text;
}

std::string valueText(std::int64_t value) {
    return std::to_string(value);
}

std::string valueText(bool value) {
    return value ? "true" : "false";
}

std::optional<Frame> parseFrame(std::string_view text) {
    // Read as any outside document: a frame nesting deeper than a document may would overflow
    // the stack when its data is copied.
    Json json = parseJson(text);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    const auto path = json.find("path");
    if (path == json.end() || !path->is_string()) return std::nullopt;
    Frame frame;
    frame.path = path->get<std::string>();
    if (const auto data = json.find("data"); data != json.end()) frame.data = std::move(*data);
    frame.hasError = json.contains("error");
    return frame;
}

std::optional<std::vector<std::string>> FrameBuffer::append(std::string_view bytes) {
    std::vector<std::string> frames;
    std::size_t start = 0;
    while (true) {
        const auto end = bytes.find(kTerminator, start);
        if (end == std::string_view::npos) break;
        pending_.append(bytes.substr(start, end - start));
        frames.push_back(std::move(pending_));
        pending_.clear();
        start = end + 1;
    }
    const auto rest = bytes.substr(start);
    if (pending_.size() + rest.size() > capacity_) {
        pending_.clear();
        return std::nullopt;
    }
    pending_.append(rest);
    return frames;
}

}  // namespace veldrin::UAMixerProtocol
