#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Support/JsonTesting.h"
#include "Support/ModelPrinting.h"
#include "VeldrinCore/Model/DeviceSetup.h"

namespace veldrin::test::device_setup_tests {
namespace {

const Uuid kID = *Uuid::fromString("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");

// A configuration whose every mapping and bank name carries `tag`.
AppConfig taggedConfig(const std::string& tag) {
    AppConfig config;
    for (auto& m : config.mappings) m.name = tag;
    for (auto& m : config.shiftMappings) m.name = tag;
    config.bankNames = {tag + "0", tag + "1", tag + "2", tag + "3"};
    return config;
}

DeviceSetup setupFrom(const AppConfig& config, std::optional<std::set<std::int64_t>> banks) {
    return DeviceSetup{kID,
                       "Live",
                       std::move(banks),
                       config.mappings,
                       config.shiftMappings,
                       config.bankNames,
                       std::nullopt};
}

std::set<std::int64_t> slotsNamed(const std::vector<EncoderMapping>& layer,
                                  const std::string& tag) {
    std::set<std::int64_t> slots;
    for (std::size_t s = 0; s < layer.size(); ++s) {
        if (layer[s].name == tag) slots.insert(static_cast<std::int64_t>(s));
    }
    return slots;
}

std::set<std::int64_t> slotsOfBanks(std::initializer_list<int> banks) {
    std::set<std::int64_t> slots;
    for (int bank : banks) {
        for (auto s : DeviceSetup::slots(bank)) slots.insert(s);
    }
    return slots;
}

TEST(DeviceSetup, SlotsOfABank) {
    std::vector<std::int64_t> expected;
    for (std::int64_t row = 0; row < 4; ++row) {
        for (std::int64_t i = 16; i < 32; ++i) expected.push_back(row * 64 + i);
    }
    EXPECT_EQ(DeviceSetup::slots(1), expected);
    EXPECT_EQ(DeviceSetup::slots(0).front(), 0);
    EXPECT_EQ(DeviceSetup::slots(3).back(), 255);
}

TEST(DeviceSetup, AppliesAndCapturesOnlyTheBanksItCovers) {
    const struct {
        const char* name;
        std::optional<std::set<std::int64_t>> banks;
        std::set<std::int64_t> slots;
        std::vector<std::string> names;
    } cases[] = {
        {"all banks", std::nullopt, slotsOfBanks({0, 1, 2, 3}), {"S0", "S1", "S2", "S3"}},
        {"bank 1", std::set<std::int64_t>{1}, slotsOfBanks({1}), {"C0", "S1", "C2", "C3"}},
        {"no bank", std::set<std::int64_t>{}, {}, {"C0", "C1", "C2", "C3"}},
        {"banks 2 and 7",
         std::set<std::int64_t>{2, 7},
         slotsOfBanks({2}),
         {"C0", "C1", "S2", "C3"}},
    };
    auto current = taggedConfig("C");
    current.network.obsHost = "now.local";
    current.encoderChannel = 9;
    current.knobSensitivity = 3;
    current.meterButton = ShiftButton{1, 2, true};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto setup = setupFrom(taggedConfig("S"), c.banks);

        const auto applied = setup.applied(current);
        EXPECT_EQ(slotsNamed(applied.mappings, "S"), c.slots);
        EXPECT_EQ(slotsNamed(applied.shiftMappings, "S"), c.slots);
        EXPECT_EQ(applied.bankNames, c.names);
        auto rest = applied;
        rest.mappings = current.mappings;
        rest.shiftMappings = current.shiftMappings;
        rest.bankNames = current.bankNames;
        EXPECT_EQ(rest, current);

        const auto captured = setup.capturing(current);
        EXPECT_EQ(slotsNamed(captured.mappings, "C"), c.slots);
        EXPECT_EQ(slotsNamed(captured.shiftMappings, "C"), c.slots);
        EXPECT_EQ(captured.id, setup.id);
        EXPECT_EQ(captured.banks, setup.banks);

        // Capturing what was just applied gives the setup back.
        EXPECT_EQ(setup.capturing(applied), setup);
    }
}

TEST(DeviceSetup, ShiftEntriesAreCopiedAsStored) {
    auto config = taggedConfig("C");
    config.mappings[16].encoderCC = 90;
    config.shiftMappings[16].encoderCC = 3;
    const auto captured = setupFrom(AppConfig(), std::set<std::int64_t>{1}).capturing(config);
    EXPECT_EQ(captured.shiftMappings[16].encoderCC, 3);
}

TEST(DeviceSetup, ShortListsAreSkippedNotOverrun) {
    auto setup = setupFrom(taggedConfig("S"), std::nullopt);
    setup.mappings.resize(20);
    setup.bankNames.resize(1);
    const auto applied = setup.applied(taggedConfig("C"));
    EXPECT_EQ(slotsNamed(applied.mappings, "S"),
              (std::set<std::int64_t>{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                      10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(applied.bankNames, (std::vector<std::string>{"S0", "C1", "C2", "C3"}));

    auto shortConfig = taggedConfig("C");
    shortConfig.shiftMappings.resize(5);
    const auto captured = setupFrom(taggedConfig("S"), std::nullopt).capturing(shortConfig);
    EXPECT_EQ(slotsNamed(captured.mappings, "C"), (std::set<std::int64_t>{0, 1, 2, 3, 4}));
}

TEST(DeviceSetup, JsonRoundTripAndStrictReading) {
    auto setup = setupFrom(taggedConfig("S"), std::set<std::int64_t>{3, 1});
    setup.whileRunning = "org.gnome.Rhythmbox";
    const Json written = toJson(setup);
    EXPECT_EQ(written["id"], "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    EXPECT_EQ(written["banks"], Json::parse("[1, 3]"));
    EXPECT_EQ(fromJson<DeviceSetup>(written), setup);

    auto allBanks = setupFrom(AppConfig(), std::nullopt);
    const Json withoutOptionals = toJson(allBanks);
    EXPECT_FALSE(withoutOptionals.contains("banks"));
    EXPECT_FALSE(withoutOptionals.contains("whileRunning"));
    const auto read = fromJson<DeviceSetup>(withoutOptionals);
    EXPECT_FALSE(read.banks);
    EXPECT_FALSE(read.whileRunning);

    // The order of "banks" carries no meaning; null means absent.
    Json reordered = written;
    reordered["banks"] = Json::parse("[3, 1]");
    EXPECT_EQ(fromJson<DeviceSetup>(reordered), fromJson<DeviceSetup>(written));
    Json nulls = written;
    nulls["banks"] = nullptr;
    nulls["whileRunning"] = nullptr;
    EXPECT_FALSE(fromJson<DeviceSetup>(nulls).banks);

    const auto failsWith = [&written](const char* key, Json value) {
        Json broken = written;
        if (value.is_discarded()) {
            broken.erase(key);
        } else {
            broken[key] = std::move(value);
        }
        return tryFromJson<DeviceSetup>(broken).has_value() == false;
    };
    const Json missing = Json(Json::value_t::discarded);
    EXPECT_TRUE(failsWith("banks", "1"));
    EXPECT_TRUE(failsWith("banks", Json::parse(R"([1, "2"])")));
    EXPECT_TRUE(failsWith("whileRunning", 5));
    EXPECT_TRUE(failsWith("id", "not-a-uuid"));
    EXPECT_TRUE(failsWith("name", missing));
    EXPECT_TRUE(failsWith("bankNames", missing));
    EXPECT_TRUE(failsWith("mappings", Json::parse(R"([{"id": 0}, {"kind": "obs"}])")));
    EXPECT_TRUE(failsWith("shiftMappings", missing));
    // Lists are taken as stored, neither padded nor renumbered.
    Json shortLists = written;
    shortLists["mappings"] = Json::parse(R"([{"id": 7}])");
    EXPECT_EQ(fromJson<DeviceSetup>(shortLists).mappings,
              (std::vector{EncoderMapping::factoryDefault(7)}));
}

}  // namespace
}  // namespace veldrin::test::device_setup_tests
