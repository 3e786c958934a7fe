#include "Platform/JsonFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Log.h"

namespace veldrin {

namespace {

const Logger& storeLog() {
    static const Logger logger("Veldrin", "defaults");
    return logger;
}

std::string toBase64(const Bytes& data) {
    QByteArray bytes(reinterpret_cast<const char*>(data.data()),
                     static_cast<qsizetype>(data.size()));
    return bytes.toBase64().toStdString();
}

std::optional<Bytes> fromBase64(const std::string& text) {
    auto result = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text));
    if (!result) return std::nullopt;
    return Bytes(result.decoded.begin(), result.decoded.end());
}

// Numbers and texts are plain JSON values; data and non-finite doubles (which JSON cannot
// hold) are tagged objects.
Json encodeValue(const StoreValue& value) {
    struct Encoder {
        Json operator()(bool b) const { return b; }
        Json operator()(std::int64_t i) const { return i; }
        Json operator()(double d) const {
            if (std::isfinite(d)) return d;
            return Json{{"double", std::isnan(d) ? "nan" : (d > 0 ? "inf" : "-inf")}};
        }
        Json operator()(const std::string& s) const { return s; }
        Json operator()(const Bytes& data) const { return Json{{"data", toBase64(data)}}; }
    };
    return std::visit(Encoder{}, value);
}

std::optional<StoreValue> decodeValue(const Json& json) {
    if (json.is_boolean()) return StoreValue{json.get<bool>()};
    if (json.is_number_integer()) {
        if (json.is_number_unsigned() && json.get<std::uint64_t>() > INT64_MAX) {
            return StoreValue{json.get<double>()};
        }
        return StoreValue{json.get<std::int64_t>()};
    }
    if (json.is_number_float()) return StoreValue{json.get<double>()};
    if (json.is_string()) return StoreValue{json.get<std::string>()};
    if (json.is_object() && json.size() == 1) {
        if (auto data = json.find("data"); data != json.end() && data->is_string()) {
            if (auto bytes = fromBase64(data->get<std::string>())) return StoreValue{*bytes};
        }
        if (auto number = json.find("double"); number != json.end() && number->is_string()) {
            const auto& text = number->get_ref<const std::string&>();
            if (text == "nan") return StoreValue{std::nan("")};
            if (text == "inf") return StoreValue{HUGE_VAL};
            if (text == "-inf") return StoreValue{-HUGE_VAL};
        }
    }
    return std::nullopt;
}

bool isSafeSuiteName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    for (char c : name) {
        const bool allowed =
            std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
        if (!allowed) return false;
    }
    return true;
}

}  // namespace

JsonFileStore::JsonFileStore(std::string path) : path_(std::move(path)) {
    load();
}

std::string JsonFileStore::configFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        return std::string(xdg) + "/Veldrin";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/Veldrin";
}

std::shared_ptr<JsonFileStore> JsonFileStore::openDefaults() {
    return std::make_shared<JsonFileStore>(configFolder() + "/defaults.json");
}

std::optional<StoreValue> JsonFileStore::value(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void JsonFileStore::set(const std::string& key, StoreValue value) {
    values_[key] = std::move(value);
    save();
    changed.notify(key);
}

void JsonFileStore::remove(const std::string& key) {
    if (values_.erase(key) == 0) return;
    save();
    changed.notify(key);
}

std::vector<std::string> JsonFileStore::keys() const {
    std::vector<std::string> names;
    names.reserve(values_.size());
    for (const auto& [key, value] : values_) names.push_back(key);
    return names;
}

std::shared_ptr<KeyValueStore> JsonFileStore::suite(const std::string& name) {
    const auto folder = std::filesystem::path(path_).parent_path();
    if (!isSafeSuiteName(name)) {
        storeLog().error("Refused the defaults suite name {}", publicText(name));
        return std::make_shared<JsonFileStore>((folder / ".invalid-suite.json").string());
    }
    return std::make_shared<JsonFileStore>((folder / (name + ".json")).string());
}

void JsonFileStore::load() {
    std::ifstream file(path_, std::ios::binary);
    if (!file) return;  // nothing stored yet
    std::stringstream contents;
    contents << file.rdbuf();
    Json document = parseJson(contents.str());
    if (document.is_discarded() || !document.is_object()) {
        setAsideUnreadableFile();
        return;
    }
    for (const auto& [key, json] : document.items()) {
        if (auto value = decodeValue(json)) values_[key] = std::move(*value);
    }
}

void JsonFileStore::setAsideUnreadableFile() const {
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = path_ + ".unreadable-" + std::to_string(n);
        if (std::filesystem::exists(aside)) continue;
        std::error_code error;
        std::filesystem::rename(path_, aside, error);
        storeLog().error("The defaults file was unreadable and was moved to {}", publicText(aside));
        return;
    }
}

void JsonFileStore::save() const {
    Json document = Json::object();
    for (const auto& [key, value] : values_) document[key] = encodeValue(value);
    if (!writeFileAtomically(path_, document.dump(2))) {
        storeLog().error("Couldn't write the defaults file {} ({})", publicText(path_),
                         publicText(std::strerror(errno)));
    }
}

bool JsonFileStore::writeFileAtomically(const std::string& path, std::string_view contents,
                                        const std::function<bool()>& beforeRename) {
    const auto target = std::filesystem::path(path);
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    ::chmod(target.parent_path().c_str(), 0700);

    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());  // created 0600
    if (fd < 0) return false;
    const char* data = contents.data();
    std::size_t left = contents.size();
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        ok = written > 0;
        if (ok) {
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    ok = ok && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && beforeRename && !beforeRename()) return false;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace veldrin
