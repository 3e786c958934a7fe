#include "Veldrin/UI/Models/Sharing/HueMatchModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Sharing/SharedFile.h"

namespace veldrin::test::hue_match_model_tests {
namespace {

using Names = SharedControl::Names;
using Texts = std::vector<std::string>;

// What the other computer wrote for one control.
Names light(const std::string& name, const std::string& room = "") {
    Names names{{"hue", name}, {"hueKind", "light"}};
    if (!room.empty()) names["hueRoom"] = room;
    return names;
}
Names room(const std::string& name) {
    return {{"hue", name}, {"hueKind", "room"}};
}
Names zone(const std::string& name) {
    return {{"hue", name}, {"hueKind", "zone"}};
}

SharedFile fileNaming(const std::vector<std::optional<Names>>& controls,
                      TargetKind kind = TargetKind::hueLight) {
    SharedFile file;
    file.kind = SharedFile::Kind::setup;
    file.controls.emplace();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        SharedControl control;
        control.control = static_cast<std::int64_t>(i);
        control.mapping.kind = kind;
        control.names = controls[i];
        file.controls->push_back(control);
    }
    return file;
}

// This computer's bridge, in the client's order.
HueResource yourLight(const std::string& id, const std::string& name) {
    return {HueResource::Kind::light, id, name, std::nullopt, std::nullopt};
}
HueResource yourGroup(HueResource::Kind kind, const std::string& id, const std::string& name,
                      std::vector<std::string> lights) {
    return {kind, id, name, std::move(lights), std::nullopt};
}

std::vector<HueResource> yourHome() {
    return {
        HueResource::allLights(),
        yourLight("1", "Ceiling"),
        yourLight("2", "Spot"),
        yourLight("3", "Floor"),
        yourLight("4", "Desk"),
        yourLight("5", "desk"),
        yourLight("6", "Strip"),
        yourGroup(HueResource::Kind::room, "10", "Living", {"1", "2", "3"}),
        yourGroup(HueResource::Kind::room, "11", "Office", {"4"}),
        yourGroup(HueResource::Kind::room, "12", "Kitchen", {}),
        yourGroup(HueResource::Kind::zone, "20", "Upstairs", {"6", "4"}),
    };
}

Texts titles(const HueMatchModel::Picker& picker) {
    Texts list;
    for (const auto& option : picker.options) list.push_back(option.isDivider ? "—" : option.title);
    return list;
}

TEST(HueMatchModel, NoModelWithoutHueNames) {
    EXPECT_FALSE(HueMatchModel::make(SharedFile{}, yourHome()));
    EXPECT_FALSE(HueMatchModel::make(
        fileNaming({std::nullopt, Names{}, Names{{"hueKind", "room"}}}), yourHome()));
    // Names of Hue things on controls of another kind are not read.
    EXPECT_FALSE(HueMatchModel::make(fileNaming({light("Lamp")}, TargetKind::obs), yourHome()));
}

TEST(HueMatchModel, CollectsRoomsZonesAndLooseLightsInFirstAppearanceOrder) {
    const auto model = HueMatchModel::make(
        fileNaming({light("Lamp", "Den"), zone("Up"), light("Desk", "Den"), light("Lamp", "Den"),
                    light("Bulb"), room("Hall"), light("Bulb", ""), room("Den"), zone("Up"),
                    Names{{"hue", "Everything"}, {"hueKind", "all"}},
                    Names{{"hue", "Odd"}, {"hueKind", "strange"}}, light("Spot", "Hall")}),
        yourHome());
    ASSERT_TRUE(model);
    const std::vector<HueMatchModel::TheirRoom> rooms{{"Den", true, {"Lamp", "Desk"}},
                                                      {"Hall", true, {"Spot"}}};
    EXPECT_EQ(model->rooms(), rooms);
    EXPECT_EQ(model->zones(), Texts{"Up"});
    // "all" and unknown kinds are lights; an empty room is no room.
    EXPECT_EQ(model->looseLights(), (Texts{"Bulb", "Everything", "Odd"}));
}

TEST(HueMatchModel, ARoomsLightsFillSameNamesFirstThenTheRestInNameOrder) {
    // Their Lamp, Desk and Ceiling in a room of Ceiling, Spot and Floor here.
    auto model = HueMatchModel::make(
        fileNaming({light("Lamp", "Living"), light("Desk", "Living"), light("Ceiling", "Living")}),
        yourHome());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->groupChoice().at("Living"), "group:10");
    EXPECT_EQ(model->match(light("Ceiling", "Living")), "1");
    EXPECT_EQ(model->match(light("Lamp", "Living")), "3");  // Floor
    EXPECT_EQ(model->match(light("Desk", "Living")), "2");  // Spot

    // A room with fewer lights: the same name first, the rest not matched.
    model->choose(model->rooms()[0], "group:11");
    EXPECT_EQ(model->match(light("Desk", "Living")), "4");
    EXPECT_EQ(model->match(light("Lamp", "Living")), std::nullopt);
    EXPECT_EQ(model->match(light("Ceiling", "Living")), std::nullopt);

    // A hand-picked light is replaced when the room changes; "Not matched" empties them all.
    model->chooseLight(HueMatchModel::lightKey("Living", "Desk"), "6");
    model->choose(model->rooms()[0], "group:10");
    EXPECT_EQ(model->match(light("Desk", "Living")), "2");
    model->choose(model->rooms()[0], "");
    for (const auto& name : {"Lamp", "Desk", "Ceiling"}) {
        EXPECT_EQ(model->match(light(name, "Living")), std::nullopt) << name;
    }
}

struct FirstChoiceCase {
    const char* name;
    std::vector<std::optional<Names>> controls;
    Names asked;
    std::optional<std::string> expected;
};

TEST(HueMatchModel, FirstChoiceGoesByExactName) {
    const std::vector<FirstChoiceCase> cases{
        {"their room without a room here leaves its lights unmatched",
         {light("Ceiling", "Attic")},
         light("Ceiling", "Attic"),
         std::nullopt},
        {"a zone matched to the same-named zone", {zone("Upstairs")}, zone("Upstairs"), "group:20"},
        {"a zone matched to a room when no zone has the name",
         {zone("Office")},
         zone("Office"),
         "group:11"},
        {"a loose light by name over all lights", {light("Strip")}, light("Strip"), "6"},
        {"case counts", {light("DESK")}, light("DESK"), std::nullopt},
        {"lower-case desk is its own light", {light("desk")}, light("desk"), "5"},
        {"an empty room is a loose light", {light("Spot", "")}, light("Spot"), "2"},
        {"kind all is read as a light",
         {Names{{"hue", "Floor"}, {"hueKind", "all"}}},
         Names{{"hue", "Floor"}, {"hueKind", "all"}},
         "3"},
        {"a missing kind is a light", {Names{{"hue", "Floor"}}}, Names{{"hue", "Floor"}}, "3"},
        {"names without hue find nothing",
         {light("Floor")},
         Names{{"hueKind", "light"}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        const auto model = HueMatchModel::make(fileNaming(c.controls), yourHome());
        ASSERT_TRUE(model) << c.name;
        EXPECT_EQ(model->match(c.asked), c.expected) << c.name;
    }
}

TEST(HueMatchModel, ComposedAndDecomposedNamesMatch) {
    std::vector<HueResource> home = yourHome();
    home.push_back(yourLight("7", "Caf\u00E9"));
    const auto model = HueMatchModel::make(fileNaming({light("Cafe\u0301")}), home);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->match(light("Cafe\u0301")), "7");
    EXPECT_EQ(model->match(light("Caf\u00E9")), "7");
}

TEST(HueMatchModel, SameNamedLightsHereTheFirstInTheClientsOrderWins) {
    std::vector<HueResource> home = yourHome();
    home.push_back(yourLight("8", "Spot"));
    home.push_back(yourGroup(HueResource::Kind::room, "13", "Porch", {"8", "2"}));
    const auto model =
        HueMatchModel::make(fileNaming({light("Spot"), light("Spot", "Porch")}), home);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->match(light("Spot")), "2");
    EXPECT_EQ(model->match(light("Spot", "Porch")), "2");
}

TEST(HueMatchModel, ARoomAndAZoneOfOneNameShareTheirChoice) {
    auto model = HueMatchModel::make(fileNaming({room("Office"), zone("Office")}), yourHome());
    ASSERT_TRUE(model);
    // The zone's first choice comes after the room's; both read the same entry.
    EXPECT_EQ(model->match(room("Office")), "group:11");
    model->chooseZone("Office", "group:20");
    EXPECT_EQ(model->match(room("Office")), "group:20");
    EXPECT_EQ(model->match(zone("Office")), "group:20");
}

TEST(HueMatchModel, TheFormListsRoomsZonesAndOtherLightsWithTheirPickers) {
    auto model = HueMatchModel::make(
        fileNaming({light("Lamp", "Living"), light("Lamp", "Living"), zone("Upstairs"),
                    light("Strip"), light("Desk", "Attic"), room("Attic")}),
        yourHome());
    ASSERT_TRUE(model);
    const auto sections = model->sections();
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0].header, "Their room \u201CLiving\u201D (its lights)");
    EXPECT_EQ(sections[1].header, "Their room \u201CAttic\u201D");
    EXPECT_EQ(sections[2].header, "Their zones");
    EXPECT_EQ(sections[3].header, "Their other lights");

    // One picker per light, however many controls name it.
    ASSERT_EQ(sections[0].pickers.size(), 2u);
    const auto& yourRoom = sections[0].pickers[0];
    EXPECT_EQ(yourRoom.label, "Your room");
    EXPECT_EQ(titles(yourRoom), (Texts{"Not matched", "Kitchen", "Living", "Office"}));
    EXPECT_EQ(yourRoom.chosen, "group:10");
    const auto& lamp = sections[0].pickers[1];
    EXPECT_EQ(lamp.label, "Lamp");
    // The room's lights first, then a divider, then the others; capitals before small letters.
    EXPECT_EQ(titles(lamp),
              (Texts{"Not matched", "Ceiling", "Floor", "Spot", "—", "Desk", "Strip", "desk"}));
    EXPECT_EQ(lamp.chosen, "1");

    // Without a room chosen, nothing is listed first and there is no divider.
    const auto& desk = sections[1].pickers[1];
    EXPECT_EQ(sections[1].pickers[0].chosen, "");
    EXPECT_EQ(titles(desk),
              (Texts{"Not matched", "Ceiling", "Desk", "Floor", "Spot", "Strip", "desk"}));
    EXPECT_EQ(desk.chosen, "");

    const auto& upstairs = sections[2].pickers[0];
    EXPECT_EQ(upstairs.label, "Upstairs");
    EXPECT_EQ(titles(upstairs), (Texts{"Not matched", "Kitchen", "Living", "Office", "Upstairs"}));
    EXPECT_EQ(upstairs.chosen, "group:20");
    const auto& strip = sections[3].pickers[0];
    EXPECT_EQ(strip.key, "/Strip");
    EXPECT_EQ(titles(strip).size(), 7u);
    EXPECT_EQ(strip.chosen, "6");

    // Choosing a room redraws its lights' lists and choices.
    model->choose(model->rooms()[0], "group:11");
    const auto redrawn = model->sections()[0].pickers[1];
    EXPECT_EQ(titles(redrawn),
              (Texts{"Not matched", "Desk", "—", "Ceiling", "Floor", "Spot", "Strip", "desk"}));
    EXPECT_EQ(redrawn.chosen, "4");
}

TEST(HueMatchModel, OnlyLooseLightsGiveOnlyTheOtherLightsSection) {
    const auto model = HueMatchModel::make(fileNaming({light("Strip"), light("Gone")}), yourHome());
    ASSERT_TRUE(model);
    const auto sections = model->sections();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].header, "Their other lights");
    EXPECT_EQ(model->match(light("Gone")), std::nullopt);
}

}  // namespace
}  // namespace veldrin::test::hue_match_model_tests
