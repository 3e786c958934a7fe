#include "VeldrinCore/Storage/ConfigurationStorage.h"

#include <optional>
#include <variant>

#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Storage/UnreadableBackup.h"

namespace veldrin {
namespace {

const Logger& configLogger() {
    static const Logger logger("VeldrinCore", "config");
    return logger;
}

// The JSON text of a stored document (kept as text, or as data by other writers).
std::optional<std::string> documentText(const StoreValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* data = std::get_if<Bytes>(&value))
        return std::string(data->begin(), data->end());
    return std::nullopt;
}

std::optional<Json> parseObject(const StoreValue& value) {
    auto text = documentText(value);
    if (!text) return std::nullopt;
    Json json = parseJson(*text);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
}

// Compact JSON; text that is not valid UTF-8 is repaired rather than failing the save.
std::string serialized(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The document written back in the form it was read in.
StoreValue sameKindAs(const StoreValue& original, std::string text) {
    if (std::holds_alternative<Bytes>(original)) return Bytes(text.begin(), text.end());
    return text;
}

}  // namespace

std::string ConfigurationStorage::backupKey(const std::string& key, int number) {
    return UnreadableBackup::key(key, number);
}

std::string ConfigurationStorage::secretAccount(const std::string& key, std::string_view account) {
    return key + "/" + std::string(account);
}

void ConfigurationStorage::save(const AppConfig& config, const std::string& key) {
    ConfigurationEncoder encoder;
    save(config, key, encoder);
}

void ConfigurationStorage::save(const AppConfig& config, const std::string& key,
                                ConfigurationEncoder& encoder) {
    storeSecrets(config.network, key);
    std::string text;
    try {
        text = encoder.document(config);
    } catch (const std::exception& error) {
        configLogger().error("Could not save the configuration under {}: {}", publicText(key),
                             publicText(error.what()));
        return;
    }
    defaults_.setString(key, std::move(text));
}

AppConfig ConfigurationStorage::load(const std::string& key) {
    auto stored = defaults_.value(key);
    bool isOwnDocument = true;
    if (!stored) {
        // The earlier product's settings count only for the main Twister, and only while
        // nothing is stored under its key.
        if (key != AppConfig::twisterDefaultsKey) return defaultsWithSecrets(key);
        auto suite = defaults_.suite(std::string(kEarlierProductSuite));
        if (!suite) return defaultsWithSecrets(key);
        stored = suite->value(std::string(kEarlierProductKey));
        if (!stored) return defaultsWithSecrets(key);
        isOwnDocument = false;
    }

    auto document = parseObject(*stored);
    if (!document) {
        backUpUnreadable(key, *stored);
        return defaultsWithSecrets(key);
    }
    AppConfig config = fromJson<AppConfig>(*document);
    if (moveSecretsOut(config, *document, key, isOwnDocument)) {
        // Only the secrets are emptied; everything else stays as the document had it.
        defaults_.set(key, sameKindAs(*stored, serialized(*document)));
    }
    fillSecrets(config.network, key);
    return config;
}

// The defaults stand in for a configuration that couldn't be read; its secrets are still
// stored and must survive the next save.
AppConfig ConfigurationStorage::defaultsWithSecrets(const std::string& key) {
    AppConfig config = AppConfig::defaultConfig();
    fillSecrets(config.network, key);
    return config;
}

void ConfigurationStorage::backUpUnreadable(const std::string& key, const StoreValue& document) {
    if (const auto backup = UnreadableBackup::keep(defaults_, key, document)) {
        configLogger().error("The configuration under {} could not be read; it was kept under {}",
                             publicText(key), publicText(*backup));
    }
}

bool ConfigurationStorage::moveSecretsOut(const AppConfig& config, Json& document,
                                          const std::string& key, bool isOwnDocument) {
    bool documentChanged = false;
    for (const auto& secret : NetworkSettings::secretFields) {
        const auto& value = config.network.*secret.field;
        if (value.empty()) continue;
        const auto account = secretAccount(key, secret.account);
        if (auto error = secrets_.set(account, value)) {
            configLogger().error(
                "Could not keep {} of the configuration under {} in the secret store: {}",
                publicText(account), publicText(key), publicText(error->message));
            continue;
        }
        // The earlier product's preferences are never changed.
        if (!isOwnDocument) continue;
        auto network = document.find("network");
        const auto field = std::string(secret.account);
        if (network != document.end() && network->is_object() && network->contains(field)) {
            (*network)[field] = "";
            documentChanged = true;
        }
    }
    return documentChanged;
}

void ConfigurationStorage::fillSecrets(NetworkSettings& settings, const std::string& key) {
    for (const auto& secret : NetworkSettings::secretFields) {
        auto& value = settings.*secret.field;
        if (!value.empty()) continue;
        if (auto stored = storedSecret(key, secret.account)) value = *stored;
    }
}

std::optional<std::string> ConfigurationStorage::storedSecret(const std::string& key,
                                                              std::string_view account) {
    if (auto own = secrets_.secret(secretAccount(key, account))) return own;
    return secrets_.secret(std::string(account));
}

void ConfigurationStorage::storeSecrets(const NetworkSettings& settings, const std::string& key) {
    for (const auto& secret : NetworkSettings::secretFields) {
        const auto account = secretAccount(key, secret.account);
        const auto& value = settings.*secret.field;
        // Configurations are saved on every change; the store is written only when a
        // secret changed.
        if (storedSecret(key, secret.account).value_or("") == value) continue;
        // An emptied secret is removed, unless a secret shared from before would then show
        // through: an empty one of this key's own keeps it hidden.
        const bool sharedShowsThrough =
            value.empty() && secrets_.secret(std::string(secret.account)).has_value();
        auto error = value.empty() && !sharedShowsThrough ? secrets_.remove(account)
                                                          : secrets_.set(account, value);
        if (error) {
            configLogger().error("Could not keep {} in the secret store: {}", publicText(account),
                                 publicText(error->message));
        }
    }
}

}  // namespace veldrin
