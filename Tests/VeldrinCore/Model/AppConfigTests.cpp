#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Support/ModelPrinting.h"
#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin::test::app_config_tests {
namespace {

std::vector<std::int64_t> idsOf(const std::vector<EncoderMapping>& mappings) {
    std::vector<std::int64_t> ids;
    for (const auto& m : mappings) ids.push_back(m.id);
    return ids;
}

TEST(AppConfig, SlotArithmetic) {
    const struct {
        int bank, control;
        std::int64_t slot;
    } cases[] = {
        {2, 5, 37}, {1, 20, 84}, {3, 15, 63}, {0, 16, 64}, {3, 63, 255}, {0, 0, 0}, {1, 0, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(AppConfig::slot(c.bank, c.control), c.slot);
        // A slot and its Shift-layer id give the same bank and control.
        for (const auto id : {c.slot, c.slot + 256}) {
            EXPECT_EQ(AppConfig::bankOfSlot(id), c.bank);
            EXPECT_EQ(AppConfig::controlOfSlot(id), c.control);
        }
    }
}

TEST(AppConfig, DefaultKeepsTheInvariants) {
    const auto& config = AppConfig::defaultConfig();
    ASSERT_EQ(config.mappings.size(), 256u);
    ASSERT_EQ(config.shiftMappings.size(), 256u);
    for (std::int64_t s = 0; s < 256; ++s) {
        EXPECT_EQ(config.mappings[s], EncoderMapping::factoryDefault(s));
        auto shift = EncoderMapping::factoryDefault(s);
        shift.id = s + 256;
        EXPECT_EQ(config.shiftMappings[s], shift);
    }
    EXPECT_EQ(config.bankNames, std::vector<std::string>(4));
    EXPECT_EQ(config.encoderChannel, 1);
    EXPECT_EQ(config.pushChannel, 2);
    EXPECT_EQ(config.systemChannel, 4);
    EXPECT_EQ(config.hardwareShiftChannel, 5);
    EXPECT_EQ(config.rgbBrightness, 127);
    EXPECT_EQ(config.indicatorBrightness, 127);
    EXPECT_TRUE(config.syncBankToTwister);
    EXPECT_FALSE(config.shiftButton || config.meterButton);
    EXPECT_EQ(config.network, NetworkSettings());
    EXPECT_EQ(config.knobSensitivity, 1.0);
    EXPECT_EQ(config.wheelSensitivity, 1.0);
}

TEST(AppConfig, ShiftLayerTakesTheMainLayersMidiNumbersPushModeAndRing) {
    AppConfig config;
    auto main = config.mappings[37];
    main.encoderCC = 70;
    main.pushCC = 71;
    main.pushMode = PushMode::noteToggle;
    main.ringStyle = RingStyle::dot;
    config.setMapping(main);

    auto shift = config.shiftMappings[37];
    shift.kind = TargetKind::obs;
    shift.encoderCC = 1;
    shift.pushCC = 2;
    shift.pushMode = PushMode::ccToggle;
    shift.ringStyle = RingStyle::spread;
    shift.indicator = IndicatorMode::inverted;
    config.setMapping(shift);

    const auto read = config.mapping(293);
    EXPECT_EQ(read.id, 293);
    EXPECT_EQ(read.kind, TargetKind::obs);
    EXPECT_EQ(read.indicator, IndicatorMode::inverted);
    EXPECT_EQ(read.encoderCC, 70);
    EXPECT_EQ(read.pushCC, 71);
    EXPECT_EQ(read.pushMode, PushMode::noteToggle);
    EXPECT_EQ(read.ringStyle, RingStyle::dot);
    // The stored Shift-layer entry keeps its own values.
    EXPECT_EQ(config.shiftMappings[37].encoderCC, 1);
    EXPECT_EQ(config.mapping(37), main);
}

TEST(AppConfig, SetMappingStoresByTheMappingsOwnID) {
    AppConfig config;
    auto m = EncoderMapping::factoryDefault(300);
    m.name = "Shift 44";
    config.setMapping(m);
    EXPECT_EQ(config.shiftMappings[44], m);
    EXPECT_EQ(config.mappings[44], EncoderMapping::factoryDefault(44));
}

TEST(AppConfig, OutOfRangeIDsGiveTheFactoryRecordOrChangeNothing) {
    AppConfig config;
    for (const std::int64_t id :
         std::vector<std::int64_t>{-1, 512, 100000, std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::max()}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(config.mapping(id), EncoderMapping::factoryDefault(id));
        auto m = EncoderMapping::factoryDefault(id);
        m.kind = TargetKind::obs;
        config.setMapping(m);
        EXPECT_EQ(config, AppConfig::defaultConfig());
        EXPECT_FALSE(config.hasShiftLayer(id));
    }
    // A configuration whose layers were cut short still answers safely.
    config.mappings.resize(10);
    config.shiftMappings.clear();
    EXPECT_EQ(config.mapping(300), EncoderMapping::factoryDefault(300));
    EXPECT_EQ(config.mapping(20), EncoderMapping::factoryDefault(20));
    EXPECT_FALSE(config.hasShiftLayer(5));
    config.setMapping(EncoderMapping::factoryDefault(20));
    EXPECT_EQ(config.mappings.size(), 10u);
}

TEST(AppConfig, HasShiftLayer) {
    AppConfig config;
    EXPECT_FALSE(config.hasShiftLayer(3));
    auto shift = config.shiftMappings[3];
    shift.kind = TargetKind::systemVolume;
    config.setMapping(shift);
    EXPECT_TRUE(config.hasShiftLayer(3));
    auto main = config.mappings[3];
    main.lock();
    config.setMapping(main);
    EXPECT_FALSE(config.hasShiftLayer(3));
}

TEST(AppConfig, ConflictsCompareClampedNumbersOnTheFirstSixteenControlsOfEachBank) {
    AppConfig config;
    const auto set = [&config](std::int64_t slot, std::int64_t encoderCC, std::int64_t pushCC) {
        auto m = config.mappings[slot];
        m.encoderCC = encoderCC;
        m.pushCC = pushCC;
        config.setMapping(m);
    };
    // Move every control's numbers out of the way first (65–124).
    for (std::int64_t s = 0; s < 256; ++s) set(s, 65 + s % 60, 65 + s % 60);

    set(2, 0, 500);    // encoder 0 clashes with -3
    set(9, 500, 127);  // push 127 clashes with 200
    set(12, 60, 61);   // encoder equals the probe's push only: no clash
    set(70, 0, 127);   // slot 70 is control 16 of bank 0: never listed
    set(5, -3, 200);   // the probe itself, as stored
    auto probe = config.mappings[5];

    EXPECT_EQ(idsOf(config.conflicts(probe)), (std::vector<std::int64_t>{2, 9}));

    probe.encoderCC = 61;
    probe.pushCC = 60;
    EXPECT_EQ(idsOf(config.conflicts(probe)), (std::vector<std::int64_t>{}));
    // A Shift-layer probe of slot 12 is compared with the main layer, itself included.
    auto shiftProbe = EncoderMapping::factoryDefault(268);
    shiftProbe.encoderCC = 60;
    shiftProbe.pushCC = 125;
    EXPECT_EQ(idsOf(config.conflicts(shiftProbe)), (std::vector<std::int64_t>{12}));
}

TEST(AppConfig, BankNames) {
    AppConfig config;
    config.bankNames = {"\t Drums\u00A0 ", " \u3000", "Line\n", ""};
    const struct {
        std::int64_t bank;
        const char* name;
    } cases[] = {
        {0, "Drums"}, {1, "Bank 2"}, {2, "Line\n"}, {3, "Bank 4"}, {4, "Bank 5"}, {-1, "Bank 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bank);
        EXPECT_EQ(config.bankName(c.bank), c.name);
    }
    EXPECT_EQ(config.bankName(std::numeric_limits<std::int64_t>::max()),
              "Bank 9223372036854775808");
}

TEST(AppConfig, EqualityComparesTextsAsUnicodeText) {
    AppConfig a;
    AppConfig b;
    a.bankNames[0] = "Caf\u00E9";
    b.bankNames[0] = "Cafe\u0301";
    a.network.obsHost = "\u00C5.local";
    b.network.obsHost = "A\u030A.local";
    EXPECT_EQ(a, b);
    b.knobSensitivity = 2;
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace veldrin::test::app_config_tests
