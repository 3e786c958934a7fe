#include "Veldrin/UI/Models/Inspector/WheelItemRow.h"

#include <gtest/gtest.h>

#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Targets/Local/AudioOutputs.h"

namespace veldrin::test::wheel_item_row_tests {
namespace {

using test::InspectorFixture;
using Entry = AddWheelItemMenu::Entry;
using V = std::vector<std::string>;

class FakeOutputs : public AudioOutputs {
  public:
    std::vector<Output> list{{"hdmi", "HDMI"}, {"usb", "USB Headset"}};
    std::optional<std::string> current = std::string("usb");
    std::vector<Output> outputs(bool) const override { return list; }
    std::optional<std::string> currentOutputUID() const override { return current; }
    std::optional<std::string> setOutput(const std::string&) override { return std::nullopt; }
};

const Uuid kFresh = Uuid::fromString("6F1D4E5C-1111-4222-8333-944455556666").value();

struct WheelFixture {
    InspectorFixture x;
    FakeOutputs outputs;
    std::vector<std::string> obsScenes;
    std::optional<std::string> obsCurrent;
    InspectorSources sources;

    WheelFixture() {
        x.assign(261, TargetKind::wheel);
        sources.outputs = &outputs;
        sources.obsScenes = [this] { return obsScenes; };
        sources.obsCurrentScene = [this] { return obsCurrent; };
    }
    void add(Entry entry) {
        if (auto item = AddWheelItemMenu::item(entry, *x.engine, sources, kFresh)) {
            AddWheelItemMenu::append(*x.engine, 261, *item);
        }
    }
    WheelItemRow row(int index) const { return WheelItemRow(*x.engine, 261, index); }
    std::size_t count() const { return x.mapping(261).wheelItems.size(); }
    V choices(int index) const {
        V out;
        const auto list = row(index).choices(sources);
        if (!list) return {"(field)"};
        for (const auto& c : *list) out.push_back(c.title + (c.isCurrent ? " ✓" : ""));
        return out;
    }
};

TEST(WheelItems, TheAddMenuHoldsNineEntriesAndStopsAtSeven) {
    V titles;
    for (Entry entry : AddWheelItemMenu::entries())
        titles.push_back(AddWheelItemMenu::title(entry));
    EXPECT_EQ(titles, (V{"Open App…", "Run Shortcut", "Run Command", "Press Keys", "Audio Output",
                         "Recall Scene", "Switch Setup", "Toggle Shift", "OBS Scene"}));
    WheelFixture w;
    EXPECT_TRUE(AddWheelItemMenu::isEnabled(w.count()));
    for (int i = 0; i < 6; ++i) w.add(Entry::toggleShift);
    EXPECT_TRUE(AddWheelItemMenu::isEnabled(w.count()));
    EXPECT_EQ(AddWheelItemMenu::help(w.count()), "Add an item to the wheel");
    w.add(Entry::runCommand);
    EXPECT_EQ(w.count(), 7u);
    EXPECT_FALSE(AddWheelItemMenu::isEnabled(w.count()));
    EXPECT_EQ(AddWheelItemMenu::help(w.count()),
              "A wheel holds up to 7 items, so each is easy to aim at");
    // An app chosen after the wheel filled up meanwhile is not added.
    AddWheelItemMenu::append(*w.x.engine, 261, GestureAction::openApp("late.desktop"));
    EXPECT_EQ(w.count(), 7u);
    // The app entry appends nothing by itself: the panel's choice does.
    EXPECT_FALSE(AddWheelItemMenu::item(Entry::openApp, *w.x.engine, w.sources, kFresh));
}

TEST(WheelItems, EachEntryAppendsItsItemAndTheRowNamesIt) {
    WheelFixture w;
    w.obsCurrent = "Camera";
    for (Entry entry : AddWheelItemMenu::entries()) w.add(entry);
    AddWheelItemMenu::append(*w.x.engine, 261,
                             GestureAction::openApp("org.gnome.Terminal.desktop"));
    const std::vector<GestureAction> expected{GestureAction::runShortcut(""),
                                              GestureAction::runCommand(""),
                                              GestureAction::pressKeys(std::nullopt),
                                              GestureAction::setOutputDevice("usb"),
                                              GestureAction::recallScene(kFresh),
                                              GestureAction::switchSetup(kFresh),
                                              GestureAction::toggleShift()};
    EXPECT_EQ(w.x.mapping(261).wheelItems, expected);
    // Seven is the limit: neither the OBS scene nor the late app went in.
    V labels;
    for (int i = 0; i < 7; ++i) labels.push_back(w.row(i).label());
    EXPECT_EQ(labels, (V{"1. Shortcut", "2. Command", "3. Keys", "4. Output", "5. Scene",
                         "6. Setup", "7. Shift"}));
    EXPECT_EQ(w.row(2).keyFieldID(), "261.wheel.2");
    EXPECT_EQ(w.row(9).item(), GestureAction::none());
    EXPECT_EQ(w.row(9).kindName(), "Item");
}

TEST(WheelItems, PickersKeepWhatTheyCannotFind) {
    WheelFixture w;
    w.x.engine->scenes().saveSnapshot("Intro");
    w.add(Entry::recallScene);
    w.add(Entry::switchSetup);
    w.add(Entry::audioOutput);
    w.add(Entry::obsScene);
    EXPECT_EQ(w.choices(0), (V{"Intro", "Choose a scene ✓"}));
    EXPECT_EQ(w.choices(1), (V{"Choose a setup ✓"}));
    EXPECT_EQ(w.choices(2), (V{"HDMI", "USB Headset ✓"}));
    EXPECT_EQ(w.choices(3), (V{"(field)"}));

    w.row(0).choose(*w.x.engine, w.x.engine->scenes().snapshots()->front().id.uuidString());
    EXPECT_EQ(w.choices(0), (V{"Intro ✓"}));
    w.outputs.list.pop_back();
    EXPECT_EQ(w.choices(2), (V{"HDMI", "Not connected ✓"}));

    w.obsScenes = {"Camera", "Screen"};
    EXPECT_EQ(w.choices(3), (V{"Choose… ✓", "Camera", "Screen"}));
    w.row(3).choose(*w.x.engine, "Old Scene");
    EXPECT_EQ(w.choices(3), (V{"Camera", "Screen", "Old Scene (not in OBS) ✓"}));
}

TEST(WheelItems, MovingUpAndRemovingRewriteTheList) {
    WheelFixture w;
    w.add(Entry::toggleShift);
    w.add(Entry::runCommand);
    w.add(Entry::pressKeys);
    EXPECT_FALSE(w.row(0).canMoveUp());
    w.row(1).moveUp(*w.x.engine);
    EXPECT_EQ(w.row(0).label(), "1. Command");
    EXPECT_EQ(w.row(1).label(), "2. Shift");
    w.row(0).moveUp(*w.x.engine);
    EXPECT_EQ(w.row(0).label(), "1. Command");
    w.row(1).remove(*w.x.engine);
    EXPECT_EQ(w.x.mapping(261).wheelItems,
              (std::vector<GestureAction>{GestureAction::runCommand(""),
                                          GestureAction::pressKeys(std::nullopt)}));
    w.row(0).choose(*w.x.engine, "ssh amp 'power on'");
    EXPECT_EQ(w.row(0).item(), GestureAction::runCommand("ssh amp 'power on'"));
}

}  // namespace
}  // namespace veldrin::test::wheel_item_row_tests
