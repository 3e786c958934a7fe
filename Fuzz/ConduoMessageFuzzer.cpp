// Conduo lines from a peer and announcements from the bus. A decoded message encodes without
// throwing into one line that decodes to the same message; an announcement read keeps its
// limits and reads back the same from its own JSON.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "Conduo/Announcement.h"
#include "Conduo/Message.h"
#include "FuzzCheck.h"

using namespace conduo;

namespace {

void checkMessage(std::string_view line) {
    const auto decoded = Message::decode(line);
    const auto* message = std::get_if<Message>(&decoded);
    if (!message) return;
    const std::string encoded = message->encoded();
    FUZZ_CHECK(!encoded.empty() && encoded.back() == '\n');
    const std::string_view body(encoded.data(), encoded.size() - 1);
    FUZZ_CHECK(body.find('\n') == std::string_view::npos);
    if (std::holds_alternative<Message::Unknown>(message->payload)) return;
    const auto again = Message::decode(body);
    const auto* reread = std::get_if<Message>(&again);
    FUZZ_CHECK(reread != nullptr);
    FUZZ_CHECK(*reread == *message);
}

void checkAnnouncement(std::string_view text) {
    const auto announcement = Announcement::fromJson(text);
    if (!announcement) return;
    FUZZ_CHECK(text.size() <= Announcement::maxBytes);
    FUZZ_CHECK(announcement->port >= 1024);
    FUZZ_CHECK(announcement->key.size() >= Announcement::minKeyLength);
    FUZZ_CHECK(!announcement->app.empty() && !announcement->name.empty());
    const auto again = Announcement::fromJson(announcement->json());
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *announcement);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        checkMessage(text);
    } else {
        checkAnnouncement(text);
    }
    return 0;
}
