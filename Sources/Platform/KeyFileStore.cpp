#include "Platform/KeyFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "Platform/AtomicFile.h"
#include "Platform/JsonFileStore.h"
#include "Platform/StoreValueCoding.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Log.h"

namespace veldrin {

namespace {

constexpr std::string_view kFileEnding = ".value";
constexpr std::string_view kPendingEnding = ".pending";
// File names stay well below the file system's limit of 255 bytes with the endings of a
// pending or set-aside file added.
constexpr std::size_t kLongestName = 200;
constexpr std::size_t kKeptOfLongName = 180;

const Logger& storeLog() {
    static const Logger logger("Veldrin", "defaults");
    return logger;
}

std::string reason() {
    return std::generic_category().message(errno);
}

std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string hex(std::uint64_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    }
    return text;
}

// The key's file name without its ending. Escaped bytes never produce "~", so a cut name
// never equals an escaped one.
std::string fileStem(const std::string& key) {
    std::string name;
    for (unsigned char c : key) {
        const bool plain = std::isalnum(c) || c == '-' || c == '_' || (c == '.' && !name.empty());
        if (plain) {
            name += static_cast<char>(c);
        } else {
            name += '%';
            name += hex(c, 2);
        }
    }
    if (name.empty()) return "%";
    if (name.size() > kLongestName) {
        name = name.substr(0, kKeptOfLongName) + "~" + hex(fnv1a(key), 16);
    }
    return name;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// A pending file's name: "<key file name>.<serial>.pending".
struct PendingName {
    std::string keyFile;
    std::uint64_t serial = 0;

    static std::optional<PendingName> parse(std::string_view name) {
        if (!name.ends_with(kPendingEnding)) return std::nullopt;
        name.remove_suffix(kPendingEnding.size());
        const auto dot = name.rfind('.');
        if (dot == std::string_view::npos) return std::nullopt;
        PendingName parsed{std::string(name.substr(0, dot))};
        const auto digits = name.substr(dot + 1);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), parsed.serial);
        if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        if (!std::string_view(parsed.keyFile).ends_with(kFileEnding)) return std::nullopt;
        return parsed;
    }
};

}  // namespace

// One key's file as read: its key, serial and value (none: the key was removed), and whether
// it is a pending file.
struct KeyFileStore::Stored {
    std::string key;
    std::uint64_t serial = 0;
    std::optional<StoreValue> value;
    bool isPending = false;
};

KeyFileStore::KeyFileStore(std::string folder, std::string earlierFile)
    : folder_(std::move(folder)) {
    AtomicFile::makePrivateFolder(folder_);
    writer_ = std::make_unique<FileWriteQueue>(folder_);
    load();
    moveEarlierDefaults(earlierFile);
}

KeyFileStore::~KeyFileStore() {
    finishWrites();
}

std::string KeyFileStore::configFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        return std::string(xdg) + "/Veldrin";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/Veldrin";
}

std::shared_ptr<KeyFileStore> KeyFileStore::openDefaults() {
    const std::string folder = configFolder();
    AtomicFile::makePrivateFolder(folder);
    return std::make_shared<KeyFileStore>(folder + "/defaults", folder + "/defaults.json");
}

std::string KeyFileStore::filePath(const std::string& key) const {
    return folder_ + "/" + fileStem(key) + std::string(kFileEnding);
}

std::optional<StoreValue> KeyFileStore::value(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void KeyFileStore::set(const std::string& key, StoreValue value) {
    auto& stored = values_[key];
    stored = std::move(value);
    write(key, &stored);
    changed.notify(key);
}

void KeyFileStore::remove(const std::string& key) {
    if (values_.erase(key) == 0) return;
    write(key, nullptr);
    changed.notify(key);
}

std::vector<std::string> KeyFileStore::keys() const {
    std::vector<std::string> names;
    names.reserve(values_.size());
    for (const auto& [key, value] : values_) names.push_back(key);
    return names;
}

std::shared_ptr<KeyValueStore> KeyFileStore::suite(const std::string& name) {
    return JsonFileStore::openSuite(std::filesystem::path(folder_).parent_path().string(), name);
}

void KeyFileStore::finishWrites() {
    writer_->finish();
    reportFailures();
}

void KeyFileStore::write(const std::string& key, const StoreValue* value) {
    reportFailures();
    const std::string target = filePath(key);
    std::string pending;
    std::uint64_t serial = 0;
    int fd = -1;
    // A name still taken (by a file the opening couldn't delete) is skipped.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        serial = nextSerial_++;
        pending = target + "." + std::to_string(serial) + std::string(kPendingEnding);
        fd = ::open(pending.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        storeLog().error("Couldn't write the defaults file {} ({})", publicText(target),
                         publicText(reason()));
        return;
    }
    // Texts (the configurations among them) follow the header as they are: no escaping to
    // pay for, and they read back byte for byte.
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    Json header = Json::object();
    header["key"] = key;
    header["serial"] = serial;
    if (text) {
        header["text"] = text->size();
    } else if (value) {
        header["value"] = StoreValueCoding::encode(*value);
    }
    const std::string headerLine =
        header.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    const bool written = AtomicFile::writeAll(fd, headerLine) &&
                         (!text || AtomicFile::writeAll(fd, *text)) && ::fchmod(fd, 0600) == 0;
    if (!written) {
        storeLog().error("Couldn't write the defaults file {} ({})", publicText(pending),
                         publicText(reason()));
        ::close(fd);
        ::unlink(pending.c_str());
        return;
    }
    writer_->hand({fd, pending, target, value == nullptr});
}

void KeyFileStore::reportFailures() {
    for (const auto& failure : writer_->takeFailures()) {
        storeLog().error("{}", publicText(failure));
    }
}

std::optional<KeyFileStore::Stored> KeyFileStore::read(const std::string& path) {
    const std::string contents = readFile(path);
    const auto lineEnd = contents.find('\n');
    if (lineEnd == std::string::npos) return std::nullopt;
    const Json header = parseJson(std::string_view(contents).substr(0, lineEnd));
    const std::string_view rest = std::string_view(contents).substr(lineEnd + 1);
    if (header.is_discarded() || !header.is_object()) return std::nullopt;
    const auto key = header.find("key");
    const auto serial = header.find("serial");
    if (key == header.end() || !key->is_string()) return std::nullopt;
    if (serial == header.end() || !serial->is_number_unsigned()) return std::nullopt;
    Stored stored{key->get<std::string>(), serial->get<std::uint64_t>(), std::nullopt, false};
    if (const auto text = header.find("text"); text != header.end()) {
        // A file cut short (its process ended while writing it) is not whole.
        if (!text->is_number_unsigned() || text->get<std::uint64_t>() != rest.size()) {
            return std::nullopt;
        }
        stored.value = StoreValue{std::string(rest)};
        return stored;
    }
    if (!rest.empty()) return std::nullopt;
    if (const auto value = header.find("value"); value != header.end()) {
        stored.value = StoreValueCoding::decode(*value);
        if (!stored.value) return std::nullopt;
    }
    return stored;
}

void KeyFileStore::load() {
    std::map<std::string, Stored> newest;  // by file name
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(kFileEnding) || !entry.is_regular_file(error)) continue;
        const std::string path = entry.path().string();
        auto stored = read(path);
        if (!stored || filePath(stored->key) != folder_ + "/" + name) {
            setAside(path);
            continue;
        }
        nextSerial_ = std::max(nextSerial_, stored->serial + 1);
        newest[name] = std::move(*stored);
    }
    takePendingFiles(newest);
    for (auto& [name, stored] : newest) {
        if (stored.value) {
            values_[stored.key] = std::move(*stored.value);
        } else if (!stored.isPending) {
            // A removal that ended between its rename and the deletion.
            ::unlink((folder_ + "/" + name).c_str());
        }
    }
}

// Pending files were left by a process that ended before the writer renamed them. The newest
// complete one of each key is newer than the key's file when its serial is larger; it is
// renamed into place (through the writer, like any change). The others are deleted.
void KeyFileStore::takePendingFiles(std::map<std::string, Stored>& newest) {
    std::vector<std::pair<PendingName, std::string>> pending;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        auto parsed = PendingName::parse(entry.path().filename().string());
        if (!parsed || !entry.is_regular_file(error)) continue;
        nextSerial_ = std::max(nextSerial_, parsed->serial + 1);
        pending.emplace_back(std::move(*parsed), entry.path().string());
    }
    std::sort(pending.begin(), pending.end(),
              [](const auto& a, const auto& b) { return a.first.serial > b.first.serial; });
    for (const auto& [name, path] : pending) {
        const auto known = newest.find(name.keyFile);
        const bool stale = known != newest.end() && known->second.serial >= name.serial;
        auto stored = stale ? std::nullopt : read(path);
        const bool complete = stored && stored->serial == name.serial &&
                              filePath(stored->key) == folder_ + "/" + name.keyFile;
        if (!complete) {
            ::unlink(path.c_str());
            continue;
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        writer_->hand({fd, path, folder_ + "/" + name.keyFile, !stored->value.has_value()});
        storeLog().notice("Took the unfinished change of {} from {}", publicText(stored->key),
                          publicText(path));
        stored->isPending = true;
        newest[name.keyFile] = std::move(*stored);
    }
}

void KeyFileStore::setAside(const std::string& path) const {
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = path + ".unreadable-" + std::to_string(n);
        if (std::filesystem::exists(aside)) continue;
        std::error_code error;
        std::filesystem::rename(path, aside, error);
        storeLog().error("The defaults file {} was unreadable and was moved to {}",
                         publicText(path), publicText(aside));
        return;
    }
}

void KeyFileStore::moveEarlierDefaults(const std::string& earlierFile) {
    if (earlierFile.empty() || !std::filesystem::exists(earlierFile)) return;
    const JsonFileStore earlier(earlierFile);  // sets an unreadable file aside itself
    if (!std::filesystem::exists(earlierFile)) return;
    // The earlier file exists only until its keys are moved, so its values are the newest.
    for (const auto& key : earlier.keys()) {
        if (auto value = earlier.value(key)) set(key, std::move(*value));
    }
    writer_->hand({-1, earlierFile, earlierFile + ".migrated", false});
    storeLog().notice("Moved the defaults of {} into {}", publicText(earlierFile),
                      publicText(folder_));
}

}  // namespace veldrin
