#include "Veldrin/UI/Models/Inspector/RadioRA2KnobRows.h"

#include <gtest/gtest.h>

#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"
#include "Veldrin/UI/Models/Inspector/KnobRowsTesting.h"

namespace veldrin::test::radio_r_a2_knob_rows_tests {
namespace {

RadioRA2::Output output(std::int64_t id, std::string name, std::string area,
                        std::string type = "INC") {
    RadioRA2::Output o;
    o.id = id;
    o.name = std::move(name);
    o.area = std::move(area);
    o.type = std::move(type);
    return o;
}

RadioRA2::Button button(std::int64_t device, std::int64_t component, std::string name,
                        std::string keypad) {
    RadioRA2::Button b;
    b.device = device;
    b.component = component;
    b.name = std::move(name);
    b.keypad = std::move(keypad);
    return b;
}

RadioRA2KnobRows::Catalog catalog(RadioRA2::State state = {RadioRA2::State::Kind::connected, ""}) {
    return {state,
            {output(5, "Pendant", "kitchen"), output(7, "Blind", "Kitchen", "SYSTEM_SHADE"),
             output(9, "Fan", "", "NON_DIM"), output(11, "Island", "Kitchen")},
            {button(12, 3, "Dinner", "Hall"), button(12, 4, "Off", "Hall"),
             button(20, 1, "All On", "")}};
}

AppConfig ra2At(std::int64_t id, std::int64_t ra2ID, std::int64_t ra2Button) {
    return configWith(id, [&](EncoderMapping& m) {
        m.kind = TargetKind::radioRA2;
        m.ra2ID = ra2ID;
        m.ra2Button = ra2Button;
    });
}

std::vector<KnobRow> rowsOf(InspectorFixture& x, RadioRA2KnobRows::Catalog c = catalog(),
                            std::optional<int> attention = std::nullopt) {
    return RadioRA2KnobRows(KnobRowsContext::of(*x.engine, x.at(0, attention)), std::move(c))
        .rows();
}

TEST(RadioRA2KnobRows, WhileNotConnectedTheClientsMessageOrConnecting) {
    InspectorFixture x(ra2At(0, 0, 0));
    using Kind = RadioRA2::State::Kind;
    for (const auto& [state, text] : std::vector<std::pair<RadioRA2::State, std::string>>{
             {{Kind::idle, ""}, "Connecting to RadioRA 2…"},
             {{Kind::loggingIn, ""}, "Connecting to RadioRA 2…"},
             {RadioRA2::State::failed("No repeater address"), "No repeater address"}}) {
        const auto rows = rowsOf(x, catalog(state));
        EXPECT_EQ(keysOf(rows), (Texts{"warning", "controls", "light"}));
        EXPECT_EQ(rows[0].value, text);
        EXPECT_EQ(rows[0].button, "RadioRA 2 Settings…");
        EXPECT_EQ(rows[0].page, ControlPage::radioRA2);
    }
}

TEST(RadioRA2KnobRows, LightsAreGroupedByAreaInCodePointOrder) {
    InspectorFixture x(ra2At(0, 0, 0));
    const auto rows = rowsOf(x, catalog(), 0);
    EXPECT_EQ(keysOf(rows), (Texts{"controls", "light"}));
    EXPECT_EQ(entriesOf(rows[0]), (Texts{"A light or shade ✓", "A keypad button"}));
    EXPECT_EQ(entriesOf(rows[1]), (Texts{"Choose… ✓", "[No area]", "Fan (switched)", "[Kitchen]",
                                         "Blind (shade)", "Island", "[kitchen]", "Pendant"}));
    EXPECT_EQ(rows[1].help, RadioRA2KnobRows::kLightHelp);
    EXPECT_TRUE(rows[1].hasAttention);
    EXPECT_FALSE(rowOf(rowsOf(x), "light").hasAttention);

    choose(rows[1], "Island");
    EXPECT_EQ(x.mapping(0).ra2ID, 11);
    EXPECT_FALSE(rowOf(rowsOf(x, catalog(), 0), "light").hasAttention);
}

TEST(RadioRA2KnobRows, AnOutputTheCatalogueLacksStaysChosenByItsNumber) {
    InspectorFixture x(ra2At(0, 23, 0));
    const auto light = rowOf(rowsOf(x, RadioRA2KnobRows::Catalog{}), "light");
    EXPECT_EQ(entriesOf(light), (Texts{"Choose…", "Integration ID 23 ✓"}));
}

TEST(RadioRA2KnobRows, ButtonsAreGroupedByKeypadAndChosenByTheirIdText) {
    InspectorFixture x(ra2At(0, 12, 3));
    auto buttons = rowOf(rowsOf(x), "button");
    EXPECT_EQ(entriesOf(buttons), (Texts{"Choose…", "[]", "All On", "[Hall]", "Dinner ✓", "Off"}));
    EXPECT_EQ(buttons.help, RadioRA2KnobRows::kButtonHelp);
    choose(buttons, "All On");
    EXPECT_EQ(x.mapping(0).ra2ID, 20);
    EXPECT_EQ(x.mapping(0).ra2Button, 1);
    choose(buttons, "Choose…");
    EXPECT_EQ(x.mapping(0).ra2ID, 0);
    EXPECT_EQ(x.mapping(0).ra2Button, 1);
    EXPECT_TRUE(rowOf(rowsOf(x, catalog(), 0), "button").hasAttention);

    // A button the catalogue lacks: nothing chosen, the numbers kept.
    InspectorFixture lost(ra2At(0, 40, 2));
    EXPECT_EQ(rowOf(rowsOf(lost), "button").value, "");
    EXPECT_EQ(lost.mapping(0).ra2ID, 40);
}

TEST(RadioRA2KnobRows, ButtonTextsThatAreNotTwoNumbersWriteNothing) {
    using Numbers = std::optional<std::pair<std::int64_t, std::int64_t>>;
    const std::vector<std::pair<std::string, Numbers>> cases{
        {"12:3", std::pair<std::int64_t, std::int64_t>{12, 3}},
        {"12::3", std::pair<std::int64_t, std::int64_t>{12, 3}},
        {"12:x:3", std::pair<std::int64_t, std::int64_t>{12, 3}},
        {"12", std::nullopt},
        {"1:2:3", std::nullopt},
        {"a:b", std::nullopt},
        {"", std::nullopt}};
    for (const auto& [text, numbers] : cases) {
        EXPECT_EQ(RadioRA2KnobRows::buttonNumbers(text), numbers) << text;
    }
    InspectorFixture x(ra2At(0, 12, 3));
    RadioRA2KnobRows::chooseButton(*x.engine, 0, "1:2:3");
    EXPECT_EQ(x.mapping(0).ra2ID, 12);
    EXPECT_EQ(x.mapping(0).ra2Button, 3);
}

// Switching between a light and a button forgets the chosen one in one step; choosing the kind
// already chosen keeps it.
TEST(RadioRA2KnobRows, ChoosingTheKindForgetsTheChoiceOnlyOnAChange) {
    InspectorFixture x(ra2At(0, 23, 0));
    const ConfigWrites writes(*x.engine);
    choose(rowOf(rowsOf(x), "controls"), "A light or shade");
    EXPECT_EQ(x.mapping(0).ra2ID, 23);
    EXPECT_EQ(writes.count, 0);
    choose(rowOf(rowsOf(x), "controls"), "A keypad button");
    EXPECT_EQ(x.mapping(0).ra2ID, 0);
    EXPECT_EQ(x.mapping(0).ra2Button, 1);
    EXPECT_EQ(writes.count, 1);
    EXPECT_EQ(rowOf(rowsOf(x), "button").value, "Choose…");

    InspectorFixture keypad(ra2At(0, 12, 3));
    choose(rowOf(rowsOf(keypad), "controls"), "A keypad button");
    EXPECT_EQ(keypad.mapping(0).ra2ID, 12);
    EXPECT_EQ(keypad.mapping(0).ra2Button, 3);
    choose(rowOf(rowsOf(keypad), "controls"), "A light or shade");
    EXPECT_EQ(keypad.mapping(0).ra2ID, 0);
    EXPECT_EQ(keypad.mapping(0).ra2Button, 0);
}

}  // namespace
}  // namespace veldrin::test::radio_r_a2_knob_rows_tests
