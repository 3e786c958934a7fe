#include <gtest/gtest.h>

#include "Support/JsonTesting.h"
#include "VeldrinCore/Targets/Hue/HueNameOrder.h"
#include "VeldrinCore/Targets/Hue/HueResource.h"
#include "VeldrinCore/Targets/Hue/HueResourcePath.h"

namespace veldrin::hue_resource_tests {
namespace {

using C = HueControl;

TEST(HueResourceTests, CapabilitiesFollowTheFirstRuleThatApplies) {
    struct Case {
        const char* name;
        const char* light;
        std::set<HueControl> expected;
    };
    const Case cases[] = {
        {"extended colour without keys",
         R"({"type":"Extended color light"})",
         {C::brightness, C::color, C::saturation, C::temperature}},
        {"extended colour with keys",
         R"({"type":"Extended color light","state":{"hue":1,"ct":2},
             "capabilities":{"control":{"colorgamut":[]}}})",
         {C::brightness, C::color, C::saturation, C::temperature}},
        {"colour temperature light",
         R"({"type":"Color temperature light"})",
         {C::brightness, C::temperature}},
        {"colour light without ct",
         R"({"type":"Color light"})",
         {C::brightness, C::color, C::saturation}},
        {"dimmable", R"({"type":"Dimmable light"})", {C::brightness}},
        {"dimmable with ct control",
         R"({"type":"Dimmable light","capabilities":{"control":{"ct":{}}}})",
         {C::brightness, C::temperature}},
        {"plug with on only", R"({"type":"On/Off plug-in unit","state":{"on":true}})", {}},
        {"other type with bri", R"({"type":"Something","state":{"bri":0}})", {C::brightness}},
        {"hue key in state, value irrelevant",
         R"({"state":{"hue":null}})",
         {C::brightness, C::color, C::saturation}},
        {"colorgamut but type case differs",
         R"({"type":"EXTENDED COLOR LIGHT","capabilities":{"control":{"colorgamut":0}}})",
         {C::brightness, C::color, C::saturation, C::temperature}},
        {"control not an object", R"({"capabilities":{"control":[1]},"state":"x"})", {}},
        {"nothing at all", R"({})", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HueResource::supportsOf(Json::parse(c.light)), c.expected) << c.name;
    }
}

TEST(HueResourceTests, IdsAndOnOffOnly) {
    const HueResource room{HueResource::Kind::room, "5", "Kitchen", std::vector<std::string>{}, {}};
    const HueResource light{HueResource::Kind::light, "5", "Lamp", std::nullopt, std::set<C>{}};
    EXPECT_EQ(room.id(), "group:5");
    EXPECT_EQ(light.id(), "5");
    EXPECT_EQ(HueResource::allLights().id(), "group:0");
    EXPECT_EQ(HueResource::allLights().name, "All Hue lights");
    EXPECT_TRUE(light.isOnOffOnly());
    EXPECT_FALSE(room.isOnOffOnly()) << "absent capabilities are not on/off only";
}

TEST(HueResourceTests, CachedFormRoundTripsAndRejectsBadRecords) {
    const HueResource room{HueResource::Kind::zone, "7", "Upstairs",
                           std::vector<std::string>{"2", "1"},
                           std::set<C>{C::brightness, C::color}};
    EXPECT_EQ(fromJson<HueResource>(toJson(room)), room);
    EXPECT_FALSE(toJson(HueResource::allLights()).contains("supports"));

    auto absent = fromJson<HueResource>(Json::parse(R"({"kind":"light","hueID":"1","name":"A"})"));
    EXPECT_FALSE(absent.supports.has_value());
    EXPECT_FALSE(absent.isOnOffOnly());
    auto empty = fromJson<HueResource>(
        Json::parse(R"({"kind":"light","hueID":"1","name":"A","supports":[]})"));
    EXPECT_TRUE(empty.isOnOffOnly());

    EXPECT_TRUE(test::decodingFailure<HueResource>(R"({"kind":"Room","hueID":"1","name":"A"})"))
        << "kind is case-sensitive";
    EXPECT_TRUE(test::decodingFailure<HueResource>(R"({"kind":"room","hueID":"1"})"))
        << "name is required";
}

TEST(HueResourceTests, NameOrderIsNumericAndStable) {
    std::vector<HueResource> list{
        {HueResource::Kind::light, "1", "Lamp 10", {}, {}},
        {HueResource::Kind::light, "2", "Lamp 2", {}, {}},
        {HueResource::Kind::room, "3", "Desk", {}, {}},
        {HueResource::Kind::light, "4", "Desk", {}, {}},
    };
    sortByHueName(list);
    std::vector<std::string> ids;
    for (const auto& r : list) ids.push_back(r.hueID);
    EXPECT_EQ(ids, (std::vector<std::string>{"3", "4", "2", "1"}));
}

TEST(HueResourcePathTests, OnlyNumbersNameAResource) {
    struct Case {
        const char* parameter;
        std::optional<HueResourcePath> expected;
    };
    const Case cases[] = {
        {"12", HueResourcePath{"lights/12", false}},
        {" group:3 \t", HueResourcePath{"groups/3", true}},
        {"group:0", HueResourcePath{"groups/0", true}},
        {"group:", std::nullopt},
        {"", std::nullopt},
        {"1/../../groups/0", std::nullopt},
        {"group:1/../../lights/2", std::nullopt},
        {"Group:3", std::nullopt},
        {"1?x=2", std::nullopt},
        {"-1", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HueResourcePath::parse(c.parameter), c.expected) << "\"" << c.parameter << "\"";
    }
}

}  // namespace
}  // namespace veldrin::hue_resource_tests
