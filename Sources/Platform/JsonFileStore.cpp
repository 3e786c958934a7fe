#include "Platform/JsonFileStore.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "Platform/AtomicFile.h"
#include "Platform/StoreValueCoding.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Log.h"

namespace veldrin {

namespace {

const Logger& storeLog() {
    static const Logger logger("Veldrin", "defaults");
    return logger;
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

std::shared_ptr<JsonFileStore> JsonFileStore::openSuite(const std::string& folder,
                                                        const std::string& name) {
    if (!isSafeSuiteName(name)) {
        storeLog().error("Refused the defaults suite name {}", publicText(name));
        return std::make_shared<JsonFileStore>(folder + "/.invalid-suite.json");
    }
    return std::make_shared<JsonFileStore>(folder + "/" + name + ".json");
}

std::shared_ptr<KeyValueStore> JsonFileStore::suite(const std::string& name) {
    return openSuite(std::filesystem::path(path_).parent_path().string(), name);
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
        if (auto value = StoreValueCoding::decode(json)) values_[key] = std::move(*value);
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
    for (const auto& [key, value] : values_) document[key] = StoreValueCoding::encode(value);
    if (!AtomicFile::write(path_, document.dump(2, ' ', false, Json::error_handler_t::replace))) {
        storeLog().error("Couldn't write the defaults file {} ({})", publicText(path_),
                         publicText(std::generic_category().message(errno)));
    }
}

}  // namespace veldrin
