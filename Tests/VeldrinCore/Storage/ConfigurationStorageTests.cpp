#include <gtest/gtest.h>

#include <string>

#include "Support/CapturingLogSink.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/ModelPrinting.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"

namespace veldrin::test::configuration_storage_tests {
namespace {

const std::string kMainKey(AppConfig::twisterDefaultsKey);
const std::string kOtherKey = "VeldrinCore.config.v1.2";

class ConfigurationStorageTest : public ::testing::Test {
  protected:
    InMemoryStore defaults;
    InMemorySecretStore secrets;
    ConfigurationStorage storage{defaults, secrets};
    CapturingLogSink log;

    KeyValueStore& earlierProduct() {
        return *defaults.suite(std::string(ConfigurationStorage::kEarlierProductSuite));
    }
    Json storedJson(const std::string& key) { return Json::parse(*defaults.stringValue(key)); }
    // What the secret store holds for one secret of the configuration under `key`.
    std::optional<std::string> storedSecret(const std::string& key, const std::string& name) {
        return secrets.secret(key + "/" + name);
    }
    void expectNoSecretsInLog(std::initializer_list<const char*> secretTexts) {
        for (const auto& message : log.messages()) {
            for (const char* secret : secretTexts)
                EXPECT_EQ(message.find(secret), std::string::npos);
        }
    }
};

AppConfig richConfig() {
    AppConfig config;
    config.encoderChannel = 3;
    config.syncBankToTwister = false;
    config.shiftButton = ShiftButton{4, 9, false, ShiftButton::Behavior::follows};
    config.rgbBrightness = 40;
    config.bankNames = {"Mix", "", "Caf\u00E9", " Lights "};
    config.knobSensitivity = 2.5;
    config.wheelSensitivity = 0.1;
    config.network.obsHost = "studio.local";
    config.network.obsPort = 4455;
    config.network.obsPassword = "obs-secret";
    config.network.hueAppKey = "hue-secret";
    auto main = EncoderMapping::factoryDefault(37);
    main.kind = TargetKind::obs;
    main.obsInput = "Mic/Aux";
    main.wheelItems = {GestureAction::obsScene("Live"), GestureAction::setLevel(0.5)};
    main.icon = "mic";
    config.setMapping(main);
    auto shift = EncoderMapping::factoryDefault(293);
    shift.kind = TargetKind::keyboard;
    shift.keyPush = KeyAction::media(MediaKey::mute);
    config.setMapping(shift);
    return config;
}

TEST_F(ConfigurationStorageTest, SaveThenLoadGivesAnEqualConfiguration) {
    const auto config = richConfig();
    storage.save(config, kOtherKey);
    EXPECT_EQ(storage.load(kOtherKey), config);
    storage.save(AppConfig::defaultConfig(), kMainKey);
    EXPECT_EQ(storage.load(kMainKey), AppConfig::defaultConfig());
}

TEST_F(ConfigurationStorageTest, SecretsGoToTheSecretStoreNotTheDocument) {
    storage.save(richConfig(), kMainKey);
    const Json network = storedJson(kMainKey)["network"];
    EXPECT_EQ(network.size(), 11u);
    EXPECT_EQ(network["obsPassword"], "");
    EXPECT_EQ(network["hueAppKey"], "");
    EXPECT_EQ(network["obsHost"], "studio.local");
    EXPECT_EQ(storedSecret(kMainKey, "obsPassword"), "obs-secret");
    EXPECT_EQ(storedSecret(kMainKey, "hueAppKey"), "hue-secret");
    EXPECT_EQ(storedSecret(kMainKey, "radioRA2Password"), std::nullopt);

    // Clearing a password removes it from the secret store.
    auto cleared = richConfig();
    cleared.network.obsPassword.clear();
    storage.save(cleared, kMainKey);
    EXPECT_EQ(storedSecret(kMainKey, "obsPassword"), std::nullopt);
    EXPECT_EQ(storage.load(kMainKey), cleared);
}

TEST_F(ConfigurationStorageTest, SavingUnderOneKeyNeverChangesAnotherKeysSecrets) {
    auto config = richConfig();
    config.network.radioRA2Password = "ra2-secret";
    storage.save(config, kMainKey);
    storage.save(AppConfig::defaultConfig(), kOtherKey);
    EXPECT_EQ(storage.load(kMainKey), config);
    EXPECT_EQ(storage.load(kOtherKey), AppConfig::defaultConfig());

    auto other = AppConfig::defaultConfig();
    other.network.obsPassword = "other-secret";
    storage.save(other, kOtherKey);
    EXPECT_EQ(storage.load(kMainKey).network.obsPassword, "obs-secret");
    EXPECT_EQ(storage.load(kOtherKey).network.obsPassword, "other-secret");
}

// Secrets stored when every configuration shared one account stay readable by every key
// until that key stores its own; clearing one key's copy leaves the shared one to the others.
TEST_F(ConfigurationStorageTest, SecretsStoredUnderTheSharedAccountStayReadable) {
    secrets.secrets = {{"hueAppKey", "shared-hue"}, {"obsPassword", "shared-obs"}};
    storage.save(richConfig(), kMainKey);  // the main key stores its own
    auto cleared = AppConfig::defaultConfig();
    cleared.network.hueAppKey = "shared-hue";
    storage.save(cleared, kOtherKey);  // keeps the shared Hue key, clears the OBS password

    EXPECT_EQ(storage.load(kMainKey).network.hueAppKey, "hue-secret");
    EXPECT_EQ(storage.load(kMainKey).network.obsPassword, "obs-secret");
    EXPECT_EQ(storage.load(kOtherKey).network.hueAppKey, "shared-hue");
    EXPECT_EQ(storage.load(kOtherKey).network.obsPassword, "");
    const std::string thirdKey = "VeldrinCore.config.v1.3";
    EXPECT_EQ(storage.load(thirdKey).network.obsPassword, "shared-obs");
    EXPECT_EQ(secrets.secrets.at("hueAppKey"), "shared-hue");
    EXPECT_EQ(secrets.secrets.at("obsPassword"), "shared-obs");
}

// The defaults that stand in for an unreadable document carry the stored secrets, so saving
// them (as the engine does after loading) loses no secret.
TEST_F(ConfigurationStorageTest, LoadingTheDefaultsNeverDeletesSecrets) {
    storage.save(richConfig(), kMainKey);
    defaults.setString(kMainKey, "{ unreadable");
    const auto loaded = storage.load(kMainKey);
    EXPECT_EQ(loaded.encoderChannel, 1);
    EXPECT_EQ(loaded.network.hueAppKey, "hue-secret");
    storage.save(loaded, kMainKey);
    EXPECT_EQ(storedSecret(kMainKey, "hueAppKey"), "hue-secret");
    EXPECT_EQ(storedSecret(kMainKey, "obsPassword"), "obs-secret");
}

// Writing a document back recurses once per level: one nested past the bound is unreadable
// and set aside whole, secret included, before anything is rewritten.
TEST_F(ConfigurationStorageTest, ADocumentNestedTooDeepIsUnreadable) {
    const std::string deep = std::string(40000, '[') + std::string(40000, ']');
    const std::string document = R"({"network": {"obsPassword": "pw"}, "extra": )" + deep + "}";
    defaults.setString(kOtherKey, document);
    EXPECT_EQ(storage.load(kOtherKey), AppConfig::defaultConfig());
    EXPECT_EQ(defaults.stringValue(kOtherKey), document);
    EXPECT_EQ(defaults.stringValue(kOtherKey + ".unreadable-backup"), document);
}

TEST_F(ConfigurationStorageTest, ASecretFoundInClearIsMovedIntoTheSecretStore) {
    defaults.setString(kOtherKey,
                       R"({"encoderChannel": 6, "network": {"obsHost": "h", "obsPassword": "pw",
                           "radioRA2Password": "ra2"}})");
    const auto config = storage.load(kOtherKey);
    EXPECT_EQ(config.encoderChannel, 6);
    EXPECT_EQ(config.network.obsPassword, "pw");
    EXPECT_EQ(config.network.radioRA2Password, "ra2");
    EXPECT_EQ(storedSecret(kOtherKey, "obsPassword"), "pw");
    EXPECT_EQ(storedSecret(kOtherKey, "radioRA2Password"), "ra2");
    // The document keeps everything but the secrets.
    const Json stored = storedJson(kOtherKey);
    EXPECT_EQ(stored["encoderChannel"], 6);
    EXPECT_EQ(stored["network"]["obsHost"], "h");
    EXPECT_EQ(stored["network"]["obsPassword"], "");
    EXPECT_EQ(stored["network"]["radioRA2Password"], "");
    EXPECT_EQ(storage.load(kOtherKey), config);
    expectNoSecretsInLog({"pw", "ra2"});
}

TEST_F(ConfigurationStorageTest, ASecretStoreThatRefusesLosesNothingAndIsLogged) {
    secrets.failure = SecretStoreError{"The keyring is locked."};
    defaults.setString(kOtherKey, R"({"network": {"obsPassword": "pw-in-clear"}})");
    const auto config = storage.load(kOtherKey);
    EXPECT_EQ(config.network.obsPassword, "pw-in-clear");
    // Still in the document, since it could not be kept anywhere else.
    EXPECT_EQ(storedJson(kOtherKey)["network"]["obsPassword"], "pw-in-clear");

    log.clear();
    storage.save(richConfig(), kOtherKey);
    EXPECT_EQ(storedJson(kOtherKey)["network"]["obsPassword"], "");
    EXPECT_FALSE(log.messages("config").empty());
    expectNoSecretsInLog({"pw-in-clear", "obs-secret", "hue-secret"});
}

TEST_F(ConfigurationStorageTest, NothingStoredGivesTheDefaults) {
    EXPECT_EQ(storage.load(kOtherKey), AppConfig::defaultConfig());
    EXPECT_EQ(storage.load(kMainKey), AppConfig::defaultConfig());
    EXPECT_EQ(defaults.writeCount, 0);
}

TEST_F(ConfigurationStorageTest, TheEarlierProductsSettingsCountOnlyForTheMainKey) {
    earlierProduct().setString(std::string(ConfigurationStorage::kEarlierProductKey),
                               R"({"encoderChannel": 7, "network": {"hueAppKey": "old-key"}})");
    const auto migrated = storage.load(kMainKey);
    EXPECT_EQ(migrated.encoderChannel, 7);
    EXPECT_EQ(migrated.network.hueAppKey, "old-key");
    EXPECT_EQ(storedSecret(kMainKey, "hueAppKey"), "old-key");
    // Neither the main key nor the earlier product's preferences are written.
    EXPECT_EQ(defaults.writeCount, 0);
    EXPECT_FALSE(defaults.contains(kMainKey));
    EXPECT_NE(earlierProduct()
                  .stringValue(std::string(ConfigurationStorage::kEarlierProductKey))
                  ->find("old-key"),
              std::string::npos);

    EXPECT_EQ(storage.load(kOtherKey).encoderChannel, 1);

    // Once something is stored under the main key, that is what counts.
    storage.save(AppConfig::defaultConfig(), kMainKey);
    EXPECT_EQ(storage.load(kMainKey).encoderChannel, 1);
}

TEST_F(ConfigurationStorageTest, UnreadableDocumentsAreKeptAside) {
    const auto backup1 = kMainKey + ".unreadable-backup";
    const auto backup2 = kMainKey + ".unreadable-backup.2";
    EXPECT_EQ(ConfigurationStorage::backupKey(kMainKey, 1), backup1);
    EXPECT_EQ(ConfigurationStorage::backupKey(kMainKey, 2), backup2);

    defaults.setString(kMainKey, "[1, 2]");
    EXPECT_EQ(storage.load(kMainKey), AppConfig::defaultConfig());
    EXPECT_EQ(defaults.stringValue(backup1), "[1, 2]");
    EXPECT_EQ(defaults.stringValue(kMainKey), "[1, 2]");  // the main key is never touched
    EXPECT_FALSE(log.messages("config").empty());

    // Loading the same document again keeps no second copy.
    storage.load(kMainKey);
    EXPECT_FALSE(defaults.contains(backup2));

    // A different unreadable document is kept too, and the first stays.
    defaults.setData(kMainKey, Bytes{'{', 'x'});
    storage.load(kMainKey);
    EXPECT_EQ(defaults.stringValue(backup1), "[1, 2]");
    EXPECT_EQ(defaults.dataValue(backup2), (Bytes{'{', 'x'}));
    EXPECT_FALSE(defaults.contains(kMainKey + ".unreadable-backup.3"));
}

TEST_F(ConfigurationStorageTest, AnUnreadableEarlierDocumentIsBackedUpUnderTheMainKey) {
    earlierProduct().setString(std::string(ConfigurationStorage::kEarlierProductKey), "not json");
    EXPECT_EQ(storage.load(kMainKey), AppConfig::defaultConfig());
    EXPECT_EQ(defaults.stringValue(kMainKey + ".unreadable-backup"), "not json");
    EXPECT_FALSE(defaults.contains(kMainKey));
}

TEST_F(ConfigurationStorageTest, DocumentsStoredAsDataAreRead) {
    const std::string text = toJson(richConfig()).dump();
    defaults.setData(kOtherKey, Bytes(text.begin(), text.end()));
    EXPECT_EQ(storage.load(kOtherKey).encoderChannel, 3);
}

TEST_F(ConfigurationStorageTest, SavesStayReadableWithOddValues) {
    auto config = richConfig();
    config.knobSensitivity = std::numeric_limits<double>::quiet_NaN();
    auto m = config.mapping(3);
    m.statusInterval = std::numeric_limits<double>::infinity();
    m.name = "bad \xFF byte";
    config.setMapping(m);
    storage.save(config, kOtherKey);

    const auto loaded = storage.load(kOtherKey);
    EXPECT_EQ(loaded.knobSensitivity, 1.0);
    EXPECT_EQ(loaded.mappings[3].statusInterval, 5.0);
    EXPECT_EQ(loaded.mappings[3].name, "bad \xEF\xBF\xBD byte");
    EXPECT_EQ(loaded.mappings[37], config.mappings[37]);
}

}  // namespace
}  // namespace veldrin::test::configuration_storage_tests
