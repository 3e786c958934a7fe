#include "Veldrin/UI/Models/Inspector/AppControlRows.h"

#include <gtest/gtest.h>

#include "Support/FaceBoxLayout.h"
#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Engine/EngineSetups.h"

namespace veldrin::test::app_control_rows_tests {
namespace {

using test::configWith;
using test::InspectorFixture;
using Control = AppControlRows::Row::Control;
using V = std::vector<std::string>;

V labels(const std::vector<AppControlRows::Row>& rows) {
    V out;
    for (const auto& row : rows) out.push_back(row.label);
    return out;
}

V titles(const AppControlRows::Row& row) {
    V out;
    for (const auto& o : row.options) out.push_back(o.title + (o.isCurrent ? " ✓" : ""));
    return out;
}

std::vector<AppControlRows::Row> rowsOf(InspectorFixture& x, std::int64_t id) {
    const KnobInspector knob = x.at(id);
    return AppControlRows(knob).rows();
}

TEST(AppControlRows, TurnThenAToggleOrThePressRows) {
    InspectorFixture x;
    x.assign(2, TargetKind::app);
    auto rows = rowsOf(x, 2);
    EXPECT_EQ(labels(rows), (V{"Turn", "Press"}));
    EXPECT_EQ(titles(rows[0]), (V{"Nothing ✓", "Setups Wheel", "Scenes Wheel"}));
    EXPECT_EQ(titles(rows[1]).size(), 13u);

    AppControlRows::setPress(*x.engine, 2, AppPress::goToBank);
    AppControlRows::choose(*x.engine, 2, rows[0], 1);
    EXPECT_EQ(x.mapping(2).appTurn, AppTurn::setups);
    rows = rowsOf(x, 2);
    EXPECT_EQ(labels(rows), (V{"Turn", "Choose when you stop turning"}));
    EXPECT_TRUE(rows[1].isOn);
    AppControlRows::setTurn(*x.engine, 2, AppTurn::none);
    EXPECT_EQ(labels(rowsOf(x, 2)), (V{"Turn", "Press", "Bank"}));
    EXPECT_EQ(x.mapping(2).appPress, AppPress::goToBank);

    // A pad has no turn, whatever is stored; a control that can do neither has no rows.
    InspectorFixture pad(configWith(0,
                                    [](EncoderMapping& m) {
                                        m.kind = TargetKind::app;
                                        m.appTurn = AppTurn::scenes;
                                    }),
                         test::faceBoxLayout({ControlKind::pad}, Face{100, 100, 12, {}}));
    EXPECT_EQ(labels(rowsOf(pad, 0)), (V{"Press"}));
    ControllerLayout mute = test::faceBoxLayout({ControlKind::pad}, Face{100, 100, 12, {}});
    mute.pressable = std::vector<bool>{false};
    InspectorFixture none(configWith(0, [](EncoderMapping& m) { m.kind = TargetKind::app; }), mute);
    EXPECT_TRUE(rowsOf(none, 0).empty());
}

TEST(AppControlRows, SetupsScenesAndBanksByName) {
    InspectorFixture x(configWith(3, [](EncoderMapping& m) {
        m.kind = TargetKind::app;
        m.appPress = AppPress::switchSetup;
    }));
    EXPECT_EQ(rowsOf(x, 3).back().control, Control::noSetups);
    EXPECT_EQ(rowsOf(x, 3).back().label, "No setups yet");
    const Uuid live = x.engine->setups().saveSetup("Live");
    auto setup = rowsOf(x, 3).back();
    EXPECT_EQ(titles(setup), (V{"Choose… ✓", "Live"}));
    AppControlRows::choose(*x.engine, 3, setup, 1);
    EXPECT_EQ(x.mapping(3).appSetup, live);
    AppControlRows::choose(*x.engine, 3, rowsOf(x, 3).back(), 0);
    EXPECT_EQ(x.mapping(3).appSetup, std::nullopt);

    AppControlRows::setPress(*x.engine, 3, AppPress::recallScene);
    EXPECT_EQ(rowsOf(x, 3).back().label, "No scenes yet: save one from the window's Scenes menu");
    x.engine->scenes().saveSnapshot("Intro");
    EXPECT_EQ(titles(rowsOf(x, 3).back()), (V{"Choose… ✓", "Intro"}));

    x.engine->modifyConfig([](AppConfig& c) { c.bankNames = {"", "  Drums  ", "", ""}; });
    AppControlRows::setPress(*x.engine, 3, AppPress::goToBank);
    EXPECT_EQ(titles(rowsOf(x, 3).back()), (V{"Bank 1 ✓", "Drums", "Bank 3", "Bank 4"}));
    AppControlRows::setBank(*x.engine, 3, 9);
    EXPECT_EQ(titles(rowsOf(x, 3).back()), (V{"Bank 1", "Drums", "Bank 3", "Bank 4"}));
    // The stored choices stay when another press is chosen.
    AppControlRows::setPress(*x.engine, 3, AppPress::nextBank);
    EXPECT_EQ(x.mapping(3).appBank, 9);
    EXPECT_EQ(labels(rowsOf(x, 3)), (V{"Turn", "Press"}));
}

}  // namespace
}  // namespace veldrin::test::app_control_rows_tests
