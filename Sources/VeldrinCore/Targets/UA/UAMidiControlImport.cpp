#include "VeldrinCore/Targets/UA/UAMidiControlImport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <span>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Platform/FileSystem.h"
#include "VeldrinCore/Targets/UA/UAPath.h"

namespace veldrin {

namespace {

constexpr std::string_view kPresetValueSuffix = "/value";
constexpr std::string_view kDeviceName = "Twister";

// MIDI status byte: message kind in the high four bits, channel − 1 in the low four.
constexpr std::int64_t kPresetNoteOn = 0x90;
constexpr std::int64_t kPresetControlChange = 0xB0;
constexpr std::int64_t kHighestStatus = 0xFF;
constexpr std::int64_t kHighestNumber = 127;

// Control characters (C0, DEL, C1) and the Unicode line and paragraph separators, which
// would break a UA Mixer Engine command apart.
bool holdsControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) return true;
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // U+0080–U+009F are C2 80 … C2 9F in UTF-8.
        if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) return true;
        // U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
        if (byte == 0xE2 && next == 0x80 && i + 2 < text.size()) {
            const auto third = static_cast<unsigned char>(text[i + 2]);
            if (third == 0xA8 || third == 0xA9) return true;
        }
    }
    return false;
}

std::string joinedPath(std::span<const std::string_view> parts) {
    std::string result;
    for (const auto& part : parts) {
        if (!result.empty()) result += '/';
        result += part;
    }
    return result;
}

// A JSON number as a whole number (a fraction truncated toward zero) within `lowest`…`highest`;
// none for anything else, so an out-of-range number is dropped rather than converted.
std::optional<std::int64_t> wholeNumber(const Json& value, std::int64_t lowest,
                                        std::int64_t highest) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(highest)) return std::nullopt;
        const auto result = static_cast<std::int64_t>(number);
        if (result < lowest) return std::nullopt;
        return result;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < lowest || number > highest) return std::nullopt;
        return number;
    }
    if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        if (!std::isfinite(number) || number < static_cast<double>(lowest) ||
            number > static_cast<double>(highest)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
}

const Json* presetObject(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    if (found == object.end()) return nullptr;
    return &*found;
}

bool isFromTwister(const Json& deviceInfo) {
    const Json* name = presetObject(deviceInfo, "name");
    if (name == nullptr || !name->is_string()) return false;
    return text::foldingKey(name->get<std::string>()).find(text::foldingKey(kDeviceName)) !=
           std::string::npos;
}

struct PresetTables {
    std::map<std::int64_t, std::string> turns;
    std::map<std::int64_t, std::string> pushes;
};

void readMapping(const std::string& memberName, const Json& mapping, std::int64_t encoderChannel,
                 std::int64_t pushChannel, PresetTables& tables) {
    const Json* message = presetObject(mapping, "midiMessage");
    if (message == nullptr || !message->is_object()) return;
    const Json* deviceInfo = presetObject(*message, "midiDeviceInfo");
    if (deviceInfo == nullptr || !isFromTwister(*deviceInfo)) return;
    const Json* type = presetObject(*message, "type");
    const Json* nr = presetObject(*message, "nr");
    if (type == nullptr || nr == nullptr) return;
    const auto status = wholeNumber(*type, 0, kHighestStatus);
    const auto number = wholeNumber(*nr, 0, kHighestNumber);
    if (!status || !number) return;

    const Json* pathValue = presetObject(mapping, "path");
    std::string path =
        pathValue != nullptr && pathValue->is_string() ? pathValue->get<std::string>() : memberName;
    if (path.ends_with(kPresetValueSuffix)) path.resize(path.size() - kPresetValueSuffix.size());

    const std::int64_t channel = (*status & 0x0F) + 1;
    const std::int64_t kind = *status & 0xF0;
    if (kind == kPresetNoteOn) {
        if (channel == pushChannel) tables.pushes[*number] = path;
    } else if (kind == kPresetControlChange) {
        if (channel == encoderChannel) {
            tables.turns[*number] = path;
        } else if (channel == pushChannel) {
            tables.pushes[*number] = path;
        }
    }
}

std::optional<UAMidiControlImport::Split> splitPath(
    const std::map<std::int64_t, std::string>& table, std::int64_t number) {
    const auto found = table.find(number);
    if (found == table.end()) return std::nullopt;
    return UAMidiControlImport::split(found->second);
}

std::optional<UAMidiControlImport::Entry> entry(
    std::int64_t number, const std::optional<UAMidiControlImport::Split>& turn,
    const std::optional<UAMidiControlImport::Split>& push) {
    if (turn && push) {
        const bool sameChannel = push->channel == turn->channel;
        return UAMidiControlImport::Entry{
            number, turn->channel, turn->control,
            sameChannel ? push->control : push->channel + "/" + push->control};
    }
    if (turn) return UAMidiControlImport::Entry{number, turn->channel, turn->control, {}};
    if (push) return UAMidiControlImport::Entry{number, push->channel, {}, push->control};
    return std::nullopt;
}

bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && !holdsControlCharacter(name);
}

}  // namespace

std::optional<std::string> UAMidiControlImport::presetPath(
    const FileSystem& files, const std::optional<std::string>& lastOpenedPreset) {
    const std::string name = lastOpenedPreset.value_or(std::string(kDefaultPresetName));
    if (!isPlainFileName(name)) return std::nullopt;
    const std::string folder = files.homeFolder() + "/" + std::string(kPresetFolder);
    const auto names = files.fileNames(folder);
    if (!names || std::find(names->begin(), names->end(), name) == names->end()) {
        return std::nullopt;
    }
    return folder + "/" + name;
}

UAMidiControlImport::Result UAMidiControlImport::entries(const FileSystem& files,
                                                         const std::string& path,
                                                         std::int64_t encoderChannel,
                                                         std::int64_t pushChannel) {
    const auto text = files.readTextFile(path);
    if (!text) return ReadError{"The UA Midi Control preset could not be read."};
    return entries(*text, encoderChannel, pushChannel);
}

UAMidiControlImport::Result UAMidiControlImport::entries(std::string_view presetText,
                                                         std::int64_t encoderChannel,
                                                         std::int64_t pushChannel) {
    const Json document = parseJson(presetText);
    if (document.is_discarded()) return ReadError{"The UA Midi Control preset is not valid JSON."};
    const Json* mappings = presetObject(document, "mappings");
    if (mappings == nullptr || !mappings->is_object()) return std::vector<Entry>{};

    PresetTables tables;
    for (const auto& [name, mapping] : mappings->items()) {
        readMapping(name, mapping, encoderChannel, pushChannel, tables);
    }

    std::set<std::int64_t> numbers;
    for (const auto& [number, path] : tables.turns) numbers.insert(number);
    for (const auto& [number, path] : tables.pushes) numbers.insert(number);

    std::vector<Entry> result;
    for (const auto number : numbers) {
        if (auto made =
                entry(number, splitPath(tables.turns, number), splitPath(tables.pushes, number))) {
            result.push_back(std::move(*made));
        }
    }
    return result;
}

std::optional<UAMidiControlImport::Split> UAMidiControlImport::split(std::string_view path) {
    if (holdsControlCharacter(path)) return std::nullopt;
    const auto parts = UAPath::components(path);
    if (parts.size() < 5 || parts[0] != "devices") return std::nullopt;
    if (parts[2] != "inputs" && parts[2] != "auxs" && parts[2] != "outputs") return std::nullopt;
    const std::span<const std::string_view> all(parts);
    return Split{"/" + joinedPath(all.first(4)), joinedPath(all.subspan(4))};
}

}  // namespace veldrin
