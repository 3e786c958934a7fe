#include "VeldrinCore/Targets/Live/LiveFragmentAssembler.h"

namespace veldrin {
namespace {

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::optional<std::int64_t> integerMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    if (found->is_number_integer()) {
        if (found->is_number_unsigned() &&
            found->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            return std::nullopt;
        }
        return found->get<std::int64_t>();
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> decodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int values[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + static_cast<std::size_t>(k)];
            if (c == '=' && last && k >= 2) {
                values[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return std::nullopt;  // data after padding
            values[k] = base64Value(c);
            if (values[k] < 0) return std::nullopt;
        }
        const std::uint32_t group = (static_cast<std::uint32_t>(values[0]) << 18) |
                                    (static_cast<std::uint32_t>(values[1]) << 12) |
                                    (static_cast<std::uint32_t>(values[2]) << 6) |
                                    static_cast<std::uint32_t>(values[3]);
        out += static_cast<char>((group >> 16) & 0xFF);
        if (padding < 2) out += static_cast<char>((group >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(group & 0xFF);
    }
    return out;
}

void LiveFragmentAssembler::discard() {
    id_.reset();
    pieces_.clear();
    bytes_ = 0;
}

std::optional<std::string> LiveFragmentAssembler::add(const Json& fragment) {
    const auto id = integerMember(fragment, "id");
    const auto index = integerMember(fragment, "i");
    const auto count = integerMember(fragment, "of");
    if (!id || !index || !count) return std::nullopt;
    if (*count < 1 || *index < 0 || *index >= *count || *count > kMaxFragments) {
        return std::nullopt;
    }
    const auto data = fragment.find("data");
    if (data == fragment.end() || !data->is_string()) return std::nullopt;
    auto bytes = decodeBase64(data->get_ref<const std::string&>());
    if (!bytes) return std::nullopt;

    if (!id_ || *id_ != *id || pieces_.size() != static_cast<std::size_t>(*count)) {
        discard();
        id_ = *id;
        pieces_.resize(static_cast<std::size_t>(*count));
    }
    auto& slot = pieces_[static_cast<std::size_t>(*index)];
    if (slot) bytes_ -= slot->size();
    bytes_ += bytes->size();
    slot = std::move(*bytes);
    if (bytes_ > kMaxMessageBytes) {
        discard();
        return std::nullopt;
    }
    for (const auto& piece : pieces_) {
        if (!piece) return std::nullopt;
    }
    std::string message;
    message.reserve(bytes_);
    for (const auto& piece : pieces_) message += *piece;
    discard();
    return message;
}

}  // namespace veldrin
