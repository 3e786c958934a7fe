#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Support/ModelPrinting.h"
#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin::test::app_config_coding_tests {
namespace {

AppConfig read(const std::string& json) {
    return fromJson<AppConfig>(Json::parse(json));
}

std::string mappingObject(std::int64_t id, const std::string& name) {
    return R"({"id":)" + std::to_string(id) + R"(,"name":")" + name + R"("})";
}

EncoderMapping named(std::int64_t id, const std::string& name) {
    auto m = EncoderMapping::factoryDefault(id);
    m.name = name;
    return m;
}

TEST(AppConfigCoding, EmptyObjectIsTheDefault) {
    EXPECT_EQ(read("{}"), AppConfig::defaultConfig());
}

TEST(AppConfigCoding, OnlyANonObjectFails) {
    for (const char* json : {"[]", "3", "null", R"("{}")"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(read(json), DecodingError);
    }
}

TEST(AppConfigCoding, AnUnreadableKeyCostsOnlyItsOwnValue) {
    const auto config = read(R"({
        "encoderChannel": "3", "pushChannel": 9, "systemChannel": 1e40, "rgbBrightness": 64,
        "syncBankToTwister": false, "network": [], "mappings": {"id": 1},
        "shiftButton": {"channel": 1, "number": 2, "isNote": false},
        "meterButton": {"channel": 4, "number": 9, "isNote": false, "behavior": "follows"}
    })");
    auto expected = AppConfig::defaultConfig();
    expected.pushChannel = 9;
    expected.rgbBrightness = 64;
    expected.syncBankToTwister = false;
    expected.meterButton = ShiftButton{4, 9, false, ShiftButton::Behavior::follows};
    EXPECT_EQ(config, expected);
    EXPECT_FALSE(read(R"({"shiftButton": {"channel": 1, "number": 2, "isNote": false,
                                          "behavior": "hold"}})")
                     .shiftButton);
}

TEST(AppConfigCoding, SensitivitiesAreClampedAndFinite) {
    const struct {
        const char* value;
        double expected;
    } cases[] = {
        {"0", 0.1},   {"0.1", 0.1}, {"0.2", 0.2},   {"25", 10.0},
        {"10", 10.0}, {"-4", 0.1},  {"\"2\"", 1.0}, {"null", 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto config = read(std::string(R"({"knobSensitivity":)") + c.value +
                                 R"(,"wheelSensitivity":)" + c.value + "}");
        EXPECT_EQ(config.knobSensitivity, c.expected);
        EXPECT_EQ(config.wheelSensitivity, c.expected);
    }
    EXPECT_EQ(read("{}").knobSensitivity, 1.0);

    // JSON cannot hold a non-finite number: it is written as the default.
    AppConfig config;
    config.knobSensitivity = std::numeric_limits<double>::quiet_NaN();
    config.wheelSensitivity = -std::numeric_limits<double>::infinity();
    const Json written = toJson(config);
    EXPECT_EQ(written["knobSensitivity"], 1.0);
    EXPECT_EQ(written["wheelSensitivity"], 1.0);
}

TEST(AppConfigCoding, BankNamesArePaddedOrCutToFour) {
    const struct {
        const char* json;
        std::vector<std::string> names;
    } cases[] = {
        {R"({"bankNames": ["A", "B"]})", {"A", "B", "", ""}},
        {R"({"bankNames": ["A", "B", "C", "D", "E", "F"]})", {"A", "B", "C", "D"}},
        {R"({"bankNames": ["A", 2]})", {"", "", "", ""}},
        {R"({"bankNames": "A"})", {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(read(c.json).bankNames, c.names);
    }
}

TEST(AppConfigCoding, MainLayerTakesTheFirstReadableMappingOfEachSlot) {
    const auto config =
        read(R"({"mappings": [)" + mappingObject(0, "zero") + "," + mappingObject(1, "one") +
             R"(, 7, {"name": "no id"}, )" + mappingObject(5, "first") + "," +
             mappingObject(5, "second") + "," + mappingObject(300, "too far") + "," +
             mappingObject(-1, "negative") + "]}");
    for (std::int64_t s = 0; s < 256; ++s) {
        SCOPED_TRACE(s);
        if (s == 0) {
            EXPECT_EQ(config.mappings[s], named(0, "zero"));
        } else if (s == 1) {
            EXPECT_EQ(config.mappings[s], named(1, "one"));
        } else if (s == 5) {
            EXPECT_EQ(config.mappings[s], named(5, "first"));
        } else {
            EXPECT_EQ(config.mappings[s], EncoderMapping::factoryDefault(s));
        }
    }
    EXPECT_EQ(config.shiftMappings, AppConfig::defaultConfig().shiftMappings);
}

TEST(AppConfigCoding, ShiftLayerIdsOfEarlierVersionsAreRenumbered) {
    constexpr std::optional<std::int64_t> dropped;
    const struct {
        std::vector<std::int64_t> storedIDs;
        std::vector<std::optional<std::int64_t>> slots;  // where each arrives
    } cases[] = {
        {{64, 70}, {0, 6}},          // + 192
        {{128, 191}, {0, 63}},       // + 128
        {{256, 300}, {0, 44}},       // unchanged
        {{100, 300}, {36, 236}},     // + 192: 292 and 492
        {{200, 255}, {72, 127}},     // + 128
        {{5, 300}, {dropped, 236}},  // + 192: 197 is below the Shift layer
        {{64, 400}, {0, dropped}},   // + 192: 592 is past it
        {{70, 70}, {6, dropped}},    // the later duplicate is ignored
    };
    for (const auto& c : cases) {
        std::string list;
        for (std::size_t i = 0; i < c.storedIDs.size(); ++i) {
            if (i > 0) list += ",";
            list += mappingObject(c.storedIDs[i], "m" + std::to_string(i));
        }
        SCOPED_TRACE(list);
        auto expected = AppConfig::defaultConfig().shiftMappings;
        for (std::size_t i = 0; i < c.slots.size(); ++i) {
            if (!c.slots[i]) continue;
            // The MIDI numbers fell back on the id as stored, before renumbering.
            auto m = named(c.storedIDs[i], "m" + std::to_string(i));
            m.id = *c.slots[i] + 256;
            expected[*c.slots[i]] = m;
        }
        EXPECT_EQ(read(R"({"shiftMappings": [)" + list + "]}").shiftMappings, expected);
    }
}

}  // namespace
}  // namespace veldrin::test::app_config_coding_tests
