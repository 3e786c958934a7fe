#include "VeldrinCore/Devices/DeviceProfiles.h"

#include <algorithm>
#include <map>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "VeldrinCore/Devices/DeviceProfileCoding.h"
#include "VeldrinCore/Devices/ProfileLayout.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Platform/FileSystem.h"

namespace veldrin {

namespace {

const Logger& devicesLogger() {
    static const Logger log(ControlEngine::kLogSubsystem, "devices");
    return log;
}

constexpr std::string_view kExtension = ".json";

// Only names with the exact, lower-case extension are descriptions; "x.JSON" is passed over.
bool isDescriptionFileName(const std::string& name) {
    return name.size() > kExtension.size() && name.ends_with(kExtension);
}

// The folder's entries in Unicode scalar order of their canonical names (UTF-8 bytes sort in
// scalar order, so upper-case letters come before lower-case ones).
std::vector<std::string> sortedEntries(std::vector<std::string> names) {
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    for (auto& name : names) keyed.emplace_back(text::canonicalForm(name), std::move(name));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> sorted;
    sorted.reserve(keyed.size());
    for (auto& [key, name] : keyed) sorted.push_back(std::move(name));
    return sorted;
}

std::string lastComponent(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads, decodes and validates one file; throws what stopped it.
ResolvedProfile readDescription(const FileSystem& files, const std::string& path) {
    const auto text = files.readTextFile(path);
    if (!text) throw std::runtime_error("The file couldn't be read.");
    ResolvedProfile resolved(deviceprofile::decode(*text), false);
    resolved.file = path;
    return resolved;
}

// `text` cut to at most `bytes` bytes without splitting a UTF-8 sequence.
std::string cutProfileNameToBytes(std::string text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

}  // namespace

DeviceProfiles::DeviceProfiles(FileSystem& files, std::optional<std::string> builtInFolder)
    : files_(files), builtInFolder_(std::move(builtInFolder)) {}

std::string DeviceProfiles::userFolder() const {
    return files_.appDataFolder() + "/Devices";
}

std::vector<ResolvedProfile> DeviceProfiles::load() {
    problems_.clear();
    return read(&problems_, true);
}

std::set<std::string> DeviceProfiles::knownNames() const {
    std::set<std::string> names;
    for (const auto& resolved : read(nullptr, false)) names.insert(resolved.layout.shortName);
    return names;
}

std::vector<ResolvedProfile> DeviceProfiles::read(std::vector<std::string>* problems,
                                                  bool logs) const {
    std::map<std::string, ResolvedProfile> table;
    std::vector<std::string> order;
    std::vector<std::string> folders;
    if (builtInFolder_) folders.push_back(*builtInFolder_);
    const std::string user = userFolder();
    folders.push_back(user);
    const std::string builtInPrefix = builtInFolder_ ? *builtInFolder_ + "/" : std::string();

    for (const auto& folder : folders) {
        const auto entries = files_.entryNames(folder);
        if (!entries) continue;
        for (const auto& name : sortedEntries(*entries)) {
            if (!isDescriptionFileName(name)) continue;
            const std::string path = folder + "/" + name;
            std::optional<ResolvedProfile> resolved;
            try {
                resolved = readDescription(files_, path);
            } catch (const std::exception& error) {
                if (logs)
                    devicesLogger().error("Skipped {}: {}", publicText(name),
                                          publicText(error.what()));
                if (problems) problems->push_back(name + ": " + error.what());
                continue;
            }
            const std::string key = resolved->layout.shortName;
            const auto existing = table.find(key);
            if (existing == table.end()) order.push_back(key);
            if (folder == user && existing != table.end() && builtInFolder_ &&
                existing->second.file && existing->second.file->starts_with(builtInPrefix)) {
                resolved->replacesBuiltIn = existing->second.file;
                if (logs) {
                    devicesLogger().info("{} replaces the built-in {}", publicText(name),
                                         publicText(lastComponent(*existing->second.file)));
                }
            }
            table.insert_or_assign(key, std::move(*resolved));
        }
    }

    std::vector<ResolvedProfile> result;
    result.reserve(order.size());
    for (const auto& key : order) result.push_back(std::move(table.at(key)));
    return result;
}

std::string DeviceProfiles::fileName(const DeviceProfile& description) {
    return fileName(description.shortName.value_or(description.name)) + std::string(kExtension);
}

std::string DeviceProfiles::fileName(std::string_view name) {
    const std::string lowered =
        ProfileLayout::lowercased(text::canonicalForm(text::repairedUtf8(name)));
    std::string safe;
    bool keptLast = false;  // a combining mark stays with the letter it belongs to
    std::int32_t at = 0;
    const auto length = static_cast<std::int32_t>(lowered.size());
    while (at < length) {
        const std::int32_t start = at;
        UChar32 character = 0;
        U8_NEXT(lowered.data(), at, length, character);
        const std::uint32_t category = U_MASK(u_charType(character));
        const bool keep = (category & (U_GC_L_MASK | U_GC_N_MASK)) != 0 ||
                          (keptLast && (category & U_GC_M_MASK) != 0);
        if (keep) {
            safe.append(lowered, static_cast<std::size_t>(start),
                        static_cast<std::size_t>(at - start));
        } else if (!safe.empty() && safe.back() != '-') {
            safe += '-';
        }
        keptLast = keep;
    }
    safe = cutProfileNameToBytes(std::move(safe), kMaxFileNameBytes);
    while (!safe.empty() && safe.back() == '-') safe.pop_back();
    return safe.empty() ? "controller" : safe;
}

std::string DeviceProfiles::install(const DeviceProfile& description,
                                    const std::optional<std::string>& file) {
    const ResolvedProfile resolved(description, false);
    const std::string folder = userFolder();
    if (auto failure = files_.createFolders(folder)) {
        throw InstallError("Couldn't create the folder " + folder + ": " + *failure);
    }
    const std::string path = file.value_or(folder + "/" + fileName(description));
    std::string encoded;
    try {
        encoded = deviceprofile::encodedFile(description);
    } catch (const Json::exception& error) {
        throw InstallError(std::string("Couldn't encode the description: ") + error.what());
    }
    if (auto failure = files_.replaceFile(path, encoded)) {
        throw InstallError("Couldn't write " + path + ": " + *failure);
    }
    removeOthers(resolved.layout.shortName, path);
    return path;
}

// Two files of one short name in the user's folder would both load, and the one read last
// would win whatever was just written; the others go.
void DeviceProfiles::removeOthers(const std::string& shortName, const std::string& keptPath) {
    const std::string folder = userFolder();
    const auto entries = files_.entryNames(folder);
    if (!entries) return;
    for (const auto& name : *entries) {
        const std::string path = folder + "/" + name;
        if (!isDescriptionFileName(name) || path == keptPath) continue;
        try {
            if (readDescription(files_, path).layout.shortName != shortName) continue;
        } catch (const std::exception&) {
            continue;  // a file that doesn't load stands in nobody's way
        }
        if (auto failure = files_.removeFile(path)) {
            devicesLogger().error("Couldn't remove {}, which has the same short name: {}",
                                  publicText(name), publicText(*failure));
        } else {
            devicesLogger().info("Removed {}, replaced by {}", publicText(name),
                                 publicText(lastComponent(keptPath)));
        }
    }
}

}  // namespace veldrin
