#include "VeldrinCore/Sharing/SharedFile.h"

#include <cmath>

#include "VeldrinCore/Devices/DeviceProfileCoding.h"
#include "VeldrinCore/Devices/ResolvedProfile.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Sharing/InternetDate.h"

namespace veldrin {

namespace {

bool isControlCharacter(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// `text` cut to at most `bytes` bytes without splitting a UTF-8 sequence.
std::string cutSharedNameToBytes(std::string text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

// A controller file made from a bare description that decoded and validated.
SharedFile controllerFile(DeviceProfile description, double now) {
    SharedFile file;
    file.kind = SharedFile::Kind::controller;
    file.controller = description.shortName.value_or(description.name);
    file.controllerName = description.name;
    file.device = std::move(description);
    file.createdAt = static_cast<std::int64_t>(std::floor(now));
    return file;
}

}  // namespace

SharedFile::ReadResult SharedFile::decode(std::string_view bytes, double now) {
    const Json json = parseJson(bytes);
    if (!json.is_discarded()) {
        if (auto file = tryFromJson<SharedFile>(json); file && file->format == kFormat) {
            return std::move(*file);
        }
    }
    // Not a shared file: perhaps a device description on its own.
    DeviceProfile description;
    try {
        if (json.is_discarded()) {
            throw DecodingError(DecodingError::Kind::dataCorrupted, "",
                                "The given data was not valid JSON.");
        }
        description = fromJson<DeviceProfile>(json);
    } catch (const DecodingError& error) {
        return ReadError{error.what()};
    }
    try {
        (void)ResolvedProfile(description, false);
    } catch (const ResolvedProfile::Problem& problem) {
        return ReadError{problem.description()};
    }
    return controllerFile(std::move(description), now);
}

std::string SharedFile::encoded() const {
    // Objects keep their keys sorted, so every level comes out with sorted keys.
    return toJson(*this).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string SharedFile::suggestedFileName() const {
    std::string name = controllerName;
    if (setupName) name += " \u2013 " + *setupName;
    name = text::repairedUtf8(name);
    for (char& c : name) {
        if (c == '/' || isControlCharacter(static_cast<unsigned char>(c))) c = '-';
    }
    name = text::trimmingWhitespace(name);
    // A leading dot would hide the file.
    name.erase(0, name.find_first_not_of('.'));
    name = text::trimmingWhitespace(cutSharedNameToBytes(std::move(name), kMaxFileNameBytes));
    if (name.empty()) name = "Shared";
    return name + "." + std::string(fileExtension);
}

Json JsonCoding<SharedFile>::encode(const SharedFile& file) {
    return JsonObjectWriter()
        .set("format", file.format)
        .set("version", file.version)
        .set("kind", file.kind)
        .set("controller", file.controller)
        .set("controllerName", file.controllerName)
        .set("device", file.device)
        .set("setupName", file.setupName)
        .set("bankNames", file.bankNames)
        .set("controls", file.controls)
        .set("createdAt", internetdate::format(file.createdAt))
        .set("appVersion", file.appVersion)
        .take();
}

SharedFile JsonCoding<SharedFile>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader r(json, path);
    SharedFile file;
    file.format = r.required<std::string>("format");
    file.version = r.required<std::int64_t>("version");
    file.kind = r.required<SharedFile::Kind>("kind");
    file.controller = r.required<std::string>("controller");
    file.controllerName = r.required<std::string>("controllerName");
    file.device = r.optional<DeviceProfile>("device");
    file.setupName = r.optional<std::string>("setupName");
    file.bankNames = r.optional<std::vector<std::string>>("bankNames");
    file.controls = r.optional<std::vector<SharedControl>>("controls");
    const auto createdAt = r.required<std::string>("createdAt");
    const auto seconds = internetdate::parse(createdAt);
    if (!seconds) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, r.pathOf("createdAt"),
                            "Expected date string to be ISO8601-formatted.");
    }
    file.createdAt = *seconds;
    file.appVersion = r.optional<std::string>("appVersion");
    return file;
}

}  // namespace veldrin
