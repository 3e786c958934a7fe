#include "Conduo/Announcement.h"

#include <cmath>
#include <limits>

#include "Conduo/JsonWriter.h"
#include "Conduo/Limits.h"
#include "VeldrinCore/Foundation/Json.h"

namespace conduo {

using veldrin::Json;

namespace {

// A number member with its fraction dropped; true and false pass as 1 and 0. The value is
// range-checked as a double before it becomes an integer: none when it doesn't fit in T.
template <typename T>
std::optional<T> truncatedMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    double value = 0;
    if (found->is_boolean()) {
        value = found->get<bool>() ? 1 : 0;
    } else if (found->is_number()) {
        value = std::trunc(found->get<double>());
    } else {
        return std::nullopt;
    }
    if (!(value >= static_cast<double>(std::numeric_limits<T>::min()) &&
          value <= static_cast<double>(std::numeric_limits<T>::max()))) {
        return std::nullopt;
    }
    return static_cast<T>(value);
}

std::optional<std::string> announcedText(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Unicode scalars in well-formed UTF-8: every byte that doesn't continue a sequence.
std::size_t scalarCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

}  // namespace

std::string Announcement::json() const {
    Json object = Json::object();
    object["app"] = app;
    object["name"] = name;
    object["port"] = port;
    object["protocol"] = protocol;
    object["key"] = key;
    if (pid) object["pid"] = *pid;
    return JsonWriter::write(object, JsonWriter::Solidus::escaped);
}

std::optional<Announcement> Announcement::fromJson(std::string_view text) {
    if (text.size() > maxBytes) return std::nullopt;
    Json object;
    try {
        object = Json::parse(text);
    } catch (const Json::exception&) {
        return std::nullopt;
    }
    if (!object.is_object()) return std::nullopt;

    auto app = announcedText(object, "app");
    auto name = announcedText(object, "name");
    auto key = announcedText(object, "key");
    // Ports are taken as 32-bit numbers first, so 70,000 is refused rather than wrapped.
    const auto port = truncatedMember<std::int32_t>(object, "port");
    const auto protocol = truncatedMember<int>(object, "protocol");
    if (!app || !name || !key || !port || !protocol) return std::nullopt;
    if (*port < 1024 || *port > 65535) return std::nullopt;
    // An app id or key that cleaning would change is refused rather than repaired.
    if (app->empty() || Limits::clean(*app, Limits::maxName) != *app) return std::nullopt;
    if (Limits::clean(*key, Limits::maxName) != *key || scalarCount(*key) < minKeyLength) {
        return std::nullopt;
    }

    Announcement announcement;
    announcement.name = Limits::clean(*name, Limits::maxName);
    if (announcement.name.empty()) announcement.name = *app;
    announcement.app = std::move(*app);
    announcement.port = static_cast<std::uint16_t>(*port);
    announcement.protocol = *protocol;
    announcement.key = std::move(*key);
    announcement.pid = truncatedMember<std::int32_t>(object, "pid");
    return announcement;
}

std::optional<Announcement> Announcement::fromNotice(const Discovery::Notice& notice) {
    if (!notice.object) return std::nullopt;
    auto announcement = fromJson(*notice.object);
    if (!announcement) return std::nullopt;
    announcement->pid.reset();
    if (notice.senderPid && *notice.senderPid >= std::numeric_limits<std::int32_t>::min() &&
        *notice.senderPid <= std::numeric_limits<std::int32_t>::max()) {
        announcement->pid = static_cast<std::int32_t>(*notice.senderPid);
    }
    return announcement;
}

std::string Announcement::formatKey(std::uint64_t high, std::uint64_t low) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string key(32, '0');
    for (int i = 0; i < 16; ++i) {
        key[static_cast<std::size_t>(15 - i)] = kDigits[(high >> (4 * i)) & 0xF];
        key[static_cast<std::size_t>(31 - i)] = kDigits[(low >> (4 * i)) & 0xF];
    }
    return key;
}

}  // namespace conduo
