#include <gtest/gtest.h>

#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Model/LEDSnapshot.h"

namespace veldrin::test::led_snapshot_tests {
namespace {

const LEDSnapshot::ReadDefaults kDefaults{[] { return SequentialRandomSource::numbered(9); },
                                          1000.5};

LEDSnapshot readOne(const std::string& text) {
    return LEDSnapshot::fromJson(Json::parse(text), "", kDefaults);
}

TEST(LEDSnapshot, WritesEveryMemberWithUpperCaseIdAndDatesFrom2001) {
    LEDSnapshot scene;
    scene.id = *Uuid::fromString("0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3");
    scene.name = "Mix";
    scene.rings = {{3, 64}, {200, 0}};
    scene.switchStates = {{3, true}};
    scene.recallsTargets = true;
    scene.takenAt = 800000000.25;
    const Json json = toJson(scene);
    EXPECT_EQ(json.dump(),
              R"({"id":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","name":"Mix","recallsTargets":true,)"
              R"("rings":{"200":0,"3":64},"switchStates":{"3":true},"takenAt":800000000.25})");

    scene.banks = std::set<std::int64_t>{1, 3};
    scene.rings.clear();
    EXPECT_EQ(toJson(scene)["banks"], Json::parse("[1,3]"));
    EXPECT_EQ(toJson(scene)["rings"], Json::object());  // always written, also when empty
    EXPECT_EQ(readOne(toJson(scene).dump()), scene);
}

TEST(LEDSnapshot, MissingMembersTakeTheirDefaults) {
    const auto scene = readOne("{}");
    EXPECT_EQ(scene.id, SequentialRandomSource::numbered(9));
    EXPECT_EQ(scene.name, "Scene");
    EXPECT_TRUE(scene.rings.empty());
    EXPECT_TRUE(scene.switchStates.empty());
    EXPECT_FALSE(scene.banks);
    EXPECT_FALSE(scene.recallsTargets);
    EXPECT_EQ(scene.takenAt, 1000.5);
    EXPECT_EQ(readOne(R"({"banks":null,"name":null})").name, "Scene");
}

TEST(LEDSnapshot, HandEditedRingValuesAreClampedIntoTheRingRange) {
    const auto scene = readOne(R"({"rings":{"1":200,"2":-5,"3":300,"4":127,"300":9}})");
    EXPECT_EQ(scene.rings,
              (std::map<int, std::uint8_t>{{1, 127}, {2, 0}, {3, 127}, {4, 127}, {300, 9}}));
}

TEST(LEDSnapshot, AMemberOfTheWrongKindMakesTheListUnreadable) {
    const char* broken[] = {
        R"([{"name":"A"},{"name":3}])",
        R"([{"rings":{"x":3}}])",
        R"([{"rings":{"4":"high"}}])",
        R"([{"rings":{"4":1.5}}])",
        R"([{"switchStates":{"4":1}}])",
        R"([{"id":"not-a-uuid"}])",
        R"([{"takenAt":"today"}])",
        R"([{"banks":[1.5]}])",
        R"({"name":"A"})",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        EXPECT_THROW(LEDSnapshot::listFromJson(Json::parse(text), kDefaults), DecodingError);
    }
}

TEST(LEDSnapshot, CoversOnlyTheListedBanks) {
    LEDSnapshot scene;
    EXPECT_TRUE(scene.covers(250));
    scene.banks = std::set<std::int64_t>{};
    EXPECT_FALSE(scene.covers(0));
    scene.banks = std::set<std::int64_t>{1};
    for (int slot : {16, 31, 80, 159, 223}) EXPECT_TRUE(scene.covers(slot)) << slot;
    for (int slot : {0, 15, 32, 64, 240}) EXPECT_FALSE(scene.covers(slot)) << slot;
}

TEST(LegacySnapshot, NeedsBothRingsAndDate) {
    const auto legacy =
        fromJson<LegacySnapshot>(Json::parse(R"({"rings":{"5":40},"takenAt":12.5})"));
    EXPECT_EQ(legacy.rings, (std::map<int, std::uint8_t>{{5, 40}}));
    EXPECT_EQ(legacy.takenAt, 12.5);
    EXPECT_FALSE(tryFromJson<LegacySnapshot>(Json::parse(R"({"rings":{}})")));
    EXPECT_FALSE(tryFromJson<LegacySnapshot>(Json::parse(R"({"takenAt":1})")));
}

}  // namespace
}  // namespace veldrin::test::led_snapshot_tests
