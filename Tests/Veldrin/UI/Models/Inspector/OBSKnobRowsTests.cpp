#include "Veldrin/UI/Models/Inspector/OBSKnobRows.h"

#include <gtest/gtest.h>

#include "Support/FaceBoxLayout.h"
#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"
#include "Veldrin/UI/Models/Inspector/KnobRowsTesting.h"
#include "Veldrin/UI/Models/Inspector/OBSNameLoads.h"

namespace veldrin::test::obs_knob_rows_tests {
namespace {

OBSKnobRows::Names connected() {
    OBSKnobRows::Names names;
    names.isConnected = true;
    names.summary = "Connected to OBS 30.1";
    names.scenes = {"Intro", "Live"};
    names.inputs = {"A", "B & C"};
    names.sceneItems = {{"Live", {"Cam", "Slides"}}};
    names.filters = {{"A", {"Gate", "Comp"}}};
    return names;
}

OBSKnobRows::Names notRunning() {
    OBSKnobRows::Names names;
    names.summary = "OBS isn't running";
    return names;
}

AppConfig obsAt(std::int64_t id, OBSTurn turn, OBSPush push,
                const std::function<void(EncoderMapping&)>& more = {}) {
    return configWith(id, [&](EncoderMapping& m) {
        m.kind = TargetKind::obs;
        m.obsTurn = turn;
        m.obsPush = push;
        if (more) more(m);
    });
}

std::vector<KnobRow> rowsOf(InspectorFixture& x, std::int64_t id,
                            OBSKnobRows::Names names = connected(),
                            std::optional<int> attention = std::nullopt) {
    return OBSKnobRows(KnobRowsContext::of(*x.engine, x.at(id, attention)), std::move(names))
        .rows();
}

ControllerLayout padLayout() {
    return faceBoxLayout({ControlKind::pad}, Face{100, 100, 12, {}});
}

TEST(OBSKnobRows, RowsFollowTheTurnAndThePress) {
    struct Case {
        bool knob;
        OBSTurn turn;
        OBSPush push;
        Texts keys;
        Texts labels;
    };
    const std::vector<Case> cases{
        {true,
         OBSTurn::volume,
         OBSPush::mute,
         {"turn", "press", "input"},
         {"Turn", "Press", "Input"}},
        {true, OBSTurn::sceneWheel, OBSPush::scene, {"turn", "choosesOnPause"}, {}},
        {true, OBSTurn::none, OBSPush::stream, {"turn", "press"}, {}},
        {true,
         OBSTurn::volume,
         OBSPush::filter,
         {"turn", "press", "input", "filter"},
         {"Turn", "Press", "Input", "Filter"}},
        {true,
         OBSTurn::none,
         OBSPush::filter,
         {"turn", "press", "input", "filter"},
         {"Turn", "Press", "Source", "Filter"}},
        {true,
         OBSTurn::none,
         OBSPush::sourceVisible,
         {"turn", "press", "scene", "source"},
         {"Turn", "Press", "Scene", "Source"}},
        {false, OBSTurn::volume, OBSPush::mute, {"press", "input"}, {"Press", "Input"}},
        {false, OBSTurn::sceneWheel, OBSPush::scene, {"press", "scene"}, {}},
    };
    for (const Case& c : cases) {
        InspectorFixture x(obsAt(0, c.turn, c.push,
                                 [](EncoderMapping& m) {
                                     m.obsInput = "A";
                                     m.obsScene = "Live";
                                 }),
                           c.knob ? ControllerLayout::twister() : padLayout());
        const auto rows = rowsOf(x, 0);
        EXPECT_EQ(keysOf(rows), c.keys) << label(c.turn) << " / " << label(c.push);
        if (c.labels.empty()) continue;
        Texts labels;
        for (const KnobRow& row : rows) labels.push_back(row.label);
        EXPECT_EQ(labels, c.labels) << label(c.turn) << " / " << label(c.push);
    }
}

TEST(OBSKnobRows, WhileNotConnectedAWarningLeadsToTheOBSPage) {
    InspectorFixture x(obsAt(0, OBSTurn::sceneWheel, OBSPush::mute));
    const auto rows = rowsOf(x, 0, notRunning());
    EXPECT_EQ(keysOf(rows), (Texts{"warning", "turn", "choosesOnPause"}));
    EXPECT_EQ(rows[0].value, "OBS isn't running");
    EXPECT_EQ(rows[0].button, "OBS Settings…");
    EXPECT_EQ(rows[0].page, ControlPage::obs);
    EXPECT_EQ(rows[1].help, OBSKnobRows::kWheelHelp);
    EXPECT_EQ(rows[2].label, "Choose when you stop turning");
    EXPECT_EQ(rows[2].help, OBSKnobRows::kToggleHelp);
    EXPECT_TRUE(rows[2].isOn);
    rows[2].setOn(false);
    EXPECT_FALSE(x.mapping(0).wheelChoosesOnPause);
}

TEST(OBSKnobRows, NamePickersOfferOBSsNamesAndKeepAStoredOne) {
    InspectorFixture x(obsAt(0, OBSTurn::volume, OBSPush::mute));
    auto input = rowOf(rowsOf(x, 0), "input");
    EXPECT_EQ(entriesOf(input), (Texts{"Choose… ✓", "A", "B && C"}));
    EXPECT_EQ(input.help, OBSKnobRows::kInputHelp);
    choose(input, "B && C");
    EXPECT_EQ(x.mapping(0).obsInput, "B & C");
    // Doubled in the menu only; the button shows the name as it is.
    EXPECT_EQ(rowOf(rowsOf(x, 0), "input").value, "B & C");

    InspectorFixture gone(
        obsAt(0, OBSTurn::volume, OBSPush::mute, [](EncoderMapping& m) { m.obsInput = "C"; }));
    input = rowOf(rowsOf(gone, 0), "input");
    EXPECT_EQ(entriesOf(input), (Texts{"A", "B && C", "C (not in OBS) ✓"}));
    EXPECT_EQ(input.value, "C (not in OBS)");

    // Without names the row is a text field that writes as the user types.
    const auto field = rowOf(rowsOf(gone, 0, notRunning()), "inputField");
    EXPECT_EQ(field.control, KnobRow::Control::text);
    EXPECT_EQ(field.value, "C");
    EXPECT_EQ(field.button, "Name in OBS");
    field.setText("Mic");
    EXPECT_EQ(gone.mapping(0).obsInput, "Mic");
}

TEST(OBSKnobRows, SourcesComeFromTheSceneAndFiltersFromTheInput) {
    InspectorFixture x(obsAt(0, OBSTurn::none, OBSPush::sourceVisible,
                             [](EncoderMapping& m) { m.obsScene = "Live"; }));
    EXPECT_EQ(entriesOf(rowOf(rowsOf(x, 0), "source")), (Texts{"Choose… ✓", "Cam", "Slides"}));
    EXPECT_EQ(entriesOf(rowOf(rowsOf(x, 0), "scene")), (Texts{"Intro", "Live ✓"}));
    InspectorFixture y(
        obsAt(0, OBSTurn::volume, OBSPush::filter, [](EncoderMapping& m) { m.obsInput = "A"; }));
    EXPECT_EQ(entriesOf(rowOf(rowsOf(y, 0), "filter")), (Texts{"Choose… ✓", "Gate", "Comp"}));
    // A scene OBS listed no sources for: a text field.
    InspectorFixture z(obsAt(0, OBSTurn::none, OBSPush::sourceVisible,
                             [](EncoderMapping& m) { m.obsScene = "Intro"; }));
    EXPECT_EQ(rowOf(rowsOf(z, 0), "sourceField").control, KnobRow::Control::text);
}

TEST(OBSKnobRows, TheRingMarksAnEmptyInputOrSceneOnly) {
    InspectorFixture x(obsAt(0, OBSTurn::volume, OBSPush::sourceVisible));
    auto rows = rowsOf(x, 0, connected(), 0);
    EXPECT_TRUE(rowOf(rows, "input").hasAttention);
    EXPECT_TRUE(rowOf(rows, "scene").hasAttention);
    EXPECT_FALSE(rowOf(rows, "sourceField").hasAttention);
    EXPECT_FALSE(rowOf(rowsOf(x, 0), "input").hasAttention);
    choose(rowOf(rows, "input"), "A");
    choose(rowOf(rows, "scene"), "Live");
    rows = rowsOf(x, 0, connected(), 0);
    EXPECT_FALSE(rowOf(rows, "input").hasAttention);
    EXPECT_FALSE(rowOf(rows, "scene").hasAttention);
}

TEST(OBSKnobRows, ANewPressForgetsTheSourceOrFilterInOneStep) {
    InspectorFixture x(obsAt(0, OBSTurn::none, OBSPush::sourceVisible, [](EncoderMapping& m) {
        m.obsScene = "Live";
        m.obsItem = "Cam";
    }));
    choose(rowOf(rowsOf(x, 0), "press"), "Show / Hide Source");
    EXPECT_EQ(x.mapping(0).obsItem, "Cam");
    const ConfigWrites writes(*x.engine);
    choose(rowOf(rowsOf(x, 0), "press"), "Filter On / Off");
    EXPECT_EQ(x.mapping(0).obsPush, OBSPush::filter);
    EXPECT_EQ(x.mapping(0).obsItem, "");
    EXPECT_EQ(writes.count, 1);
}

// A catalogue whose loads finish when the test says so.
struct FakeCatalog {
    Texts calls;
    std::vector<OBSNameLoads::Done> pending;
    OBSNameLoads::Names names{"Live", "Mic"};

    OBSNameLoads make() {
        return OBSNameLoads({[this](OBSNameLoads::Done done) {
                                 calls.push_back("inputs");
                                 pending.push_back(std::move(done));
                             },
                             [this](const std::string& scene, OBSNameLoads::Done done) {
                                 calls.push_back("items " + scene);
                                 pending.push_back(std::move(done));
                             },
                             [this](const std::string& source, OBSNameLoads::Done done) {
                                 calls.push_back("filters " + source);
                                 pending.push_back(std::move(done));
                             }},
                            [this] { return names; });
    }
    void finishAll() {
        while (!pending.empty()) {
            auto done = std::move(pending.front());
            pending.erase(pending.begin());
            if (done) done();
        }
    }
};

TEST(OBSNameLoads, LoadsOneListAfterAnotherOnlyWhileConnected) {
    FakeCatalog catalog;
    auto loads = catalog.make();
    loads.appeared(false);
    EXPECT_TRUE(catalog.calls.empty());

    // Connecting loads everything in order, each with the names as they are when it starts.
    loads.displayed(true);
    EXPECT_EQ(catalog.calls, (Texts{"inputs"}));
    catalog.names.scene = "Intro";
    catalog.finishAll();
    EXPECT_EQ(catalog.calls, (Texts{"inputs", "items Intro", "filters Mic"}));

    // Drawing again loads what changed since the last drawing, then nothing more; a new scene
    // or input loads its list.
    catalog.calls.clear();
    loads.displayed(true);
    EXPECT_EQ(catalog.calls, (Texts{"items Intro"}));
    catalog.calls.clear();
    loads.displayed(true);
    EXPECT_TRUE(catalog.calls.empty());
    catalog.names = {"Outro", "Guitar"};
    loads.displayed(true);
    EXPECT_EQ(catalog.calls, (Texts{"items Outro", "filters Guitar"}));

    // Going away reloads nothing; the names of a changed input load all the same.
    catalog.calls.clear();
    loads.displayed(false);
    catalog.names.input = "Keys";
    loads.displayed(false);
    EXPECT_EQ(catalog.calls, (Texts{"filters Keys"}));
}

TEST(OBSNameLoads, OffScreenNothingLoadsAndLateRepliesFindNothing) {
    FakeCatalog catalog;
    {
        auto loads = catalog.make();
        loads.appeared(true);
        loads.disappeared();
        catalog.names.scene = "Else";
        loads.displayed(false);
        EXPECT_EQ(catalog.calls, (Texts{"inputs"}));
    }
    catalog.finishAll();
    EXPECT_EQ(catalog.calls, (Texts{"inputs"}));
}

}  // namespace
}  // namespace veldrin::test::obs_knob_rows_tests
