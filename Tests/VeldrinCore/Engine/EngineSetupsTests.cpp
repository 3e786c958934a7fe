#include <gtest/gtest.h>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Engine/EngineSetups.h"

namespace veldrin::test::engine_setups_tests {
namespace {

const std::string kKey = std::string(AppConfig::twisterDefaultsKey);

struct SetupsFixture : EngineFixture {
    std::vector<KnobActivity> activities;
    Connection activityConnection;

    ControlEngine& start(bool connectsToHardware = true) {
        auto& started = make(connectsToHardware);
        scheduler.advance(1);
        activityConnection = started.activityChanges.connect([this](const auto& activity) {
            if (activity) activities.push_back(*activity);
        });
        return started;
    }
    EngineSetups& setups() { return engine->setups(); }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& s : *engine->setups().setupList()) result.push_back(s.name);
        return result;
    }
    void rename(int slot, const std::string& name) {
        engine->modifyConfig(
            [&](AppConfig& c) { c.mappings[static_cast<std::size_t>(slot)].name = name; });
    }
    const std::string& slotName(int slot) const {
        return engine->config().mappings[static_cast<std::size_t>(slot)].name;
    }
};

TEST(EngineSetups, TheFirstSwitchKeepsTheCurrentMappingsAsMySetup) {
    SetupsFixture f;
    auto& engine = f.start();
    f.rename(3, "Before");
    const Uuid b = f.setups().addSetup("B", engine.config());
    f.rename(3, "Now");

    f.setups().switchToSetup(b);
    EXPECT_EQ(f.names(), (std::vector<std::string>{"My Setup", "B"}));
    EXPECT_EQ(f.setups().setupList()->front().mappings[3].name, "Now");
    EXPECT_EQ(f.slotName(3), "Before");
    EXPECT_EQ(*f.setups().publishedActiveSetupID(), b);

    // The report names the setup in typographic quotes on the first control of the bank.
    ASSERT_FALSE(f.activities.empty());
    EXPECT_EQ(f.activities.back().gestureText, "Setup \u201CB\u201D");
    EXPECT_EQ(f.activities.back().kind, KnobActivity::Kind::push);
    EXPECT_EQ(f.activities.back().slot, 0);

    // Switching to the active setup changes nothing.
    const auto reports = f.activities.size();
    f.setups().switchToSetup(b);
    EXPECT_EQ(f.activities.size(), reports);

    // Stored: the list under K.setups, the active id as upper-case text.
    const auto stored = Json::parse(*f.defaults.documentValue(kKey + ".setups"));
    EXPECT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1]["name"], "B");
    EXPECT_FALSE(stored[1].contains("banks"));
    EXPECT_FALSE(stored[1].contains("whileRunning"));
    EXPECT_EQ(f.defaults.stringValue(kKey + ".activeSetup"), b.uuidString());
}

TEST(EngineSetups, AnotherUnnamedSetupTakesTheNextFreeNumber) {
    std::vector<DeviceSetup> setups(3);
    EXPECT_EQ(EngineSetups::freeSetupName(setups), "My Setup");
    setups[0].name = "My Setup";
    setups[1].name = "my setup 2";  // names compare case-sensitively
    EXPECT_EQ(EngineSetups::freeSetupName(setups), "My Setup 2");
    setups[2].name = "My Setup 2";
    EXPECT_EQ(EngineSetups::freeSetupName(setups), "My Setup 3");
}

TEST(EngineSetups, ASetupOfOneBankSwitchesOnlyThatBank) {
    SetupsFixture f;
    auto& engine = f.start();
    const Uuid a = f.setups().saveSetup("A");
    f.rename(16, "Bank one");
    f.rename(0, "Bank zero");
    const Uuid b = f.setups().addSetup("B", engine.config());
    f.setups().setBanks(std::set<std::int64_t>{1}, b);
    f.rename(16, "Changed");
    f.rename(0, "Changed");

    f.setups().switchToSetup(b);
    EXPECT_EQ(f.slotName(16), "Bank one");
    EXPECT_EQ(f.slotName(0), "Changed");  // bank 0 is not B's
    f.rename(16, "Edited in B");
    f.setups().switchToSetup(a);
    EXPECT_EQ(f.setups().setup(b)->mappings[16].name, "Edited in B");
    EXPECT_EQ(f.setups().setup(b)->mappings[0].name, "Bank zero");  // only bank 1 written back
}

TEST(EngineSetups, StoredSetupsAreNormalisedToFullLayers) {
    SetupsFixture f;
    AppConfig config;
    Json mappings = Json::array();
    for (int i = 0; i < 10; ++i) {
        auto m = EncoderMapping::factoryDefault(i);
        m.id = 99;  // stored ids are not trusted
        m.name = "Stored " + std::to_string(i);
        mappings.push_back(toJson(m));
    }
    Json setup = {{"id", "00000000-0000-4000-8000-0000000000AA"},
                  {"name", "Short"},
                  {"mappings", mappings},
                  {"shiftMappings", Json::array()},
                  {"bankNames", Json::array({"", "", "", ""})}};
    f.defaults.setString(kKey + ".setups", Json::array({setup}).dump());
    f.defaults.setString(kKey + ".activeSetup", "00000000-0000-4000-8000-0000000000aa");
    f.defaults.setString(kKey + ".returnSetup", "00000000-0000-4000-8000-0000000000BB");
    f.start(false);
    ASSERT_EQ(f.setups().setupList()->size(), 1u);
    const auto& loaded = f.setups().setupList()->front();
    ASSERT_EQ(loaded.mappings.size(), 256u);
    ASSERT_EQ(loaded.shiftMappings.size(), 256u);
    EXPECT_EQ(loaded.mappings[9].name, "Stored 9");
    EXPECT_EQ(loaded.mappings[10], EncoderMapping::factoryDefault(10));
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(loaded.mappings[static_cast<std::size_t>(i)].id, i);
        EXPECT_EQ(loaded.shiftMappings[static_cast<std::size_t>(i)].id, i + 256);
    }
    EXPECT_EQ(*f.setups().publishedActiveSetupID(), loaded.id);
    EXPECT_FALSE(f.setups().returnSetupID());  // names no setup
}

TEST(EngineSetups, AnUnreadableListIsKeptAsideBeforeItIsReplaced) {
    SetupsFixture f;
    const std::string broken = R"([{"id":"00000000-0000-4000-8000-0000000000AA","name":"X",)"
                               R"("mappings":[],"shiftMappings":[]}])";  // no bankNames
    f.defaults.setString(kKey + ".setups", broken);
    auto& engine = f.start();
    EXPECT_TRUE(f.setups().setupList()->empty());
    EXPECT_EQ(f.defaults.stringValue(kKey + ".setups.unreadable-backup"), broken);
    f.setups().saveSetup("New");
    EXPECT_EQ(Json::parse(*f.defaults.documentValue(kKey + ".setups")).size(), 1u);
    EXPECT_EQ(f.defaults.stringValue(kKey + ".setups.unreadable-backup"), broken);
    (void)engine;
}

TEST(EngineSetups, UndoOfASwitchKeepsTheSwitchedToSetupIntact) {
    SetupsFixture f;
    auto& engine = f.start();
    f.rename(3, "A's");
    const Uuid a = f.setups().saveSetup("A");
    f.rename(3, "B's");
    const Uuid b = f.setups().addSetup("B", engine.config());
    f.rename(3, "A's");
    f.scheduler.advance(2);

    f.setups().switchToSetup(b);
    EXPECT_EQ(f.slotName(3), "B's");
    f.scheduler.advance(2);
    engine.undo();
    EXPECT_EQ(f.slotName(3), "A's");
    EXPECT_EQ(*f.setups().publishedActiveSetupID(), a);  // the undone mappings are A's
    EXPECT_EQ(f.defaults.stringValue(kKey + ".activeSetup"), a.uuidString());

    // The next switch writes them back into A, not over B.
    f.setups().switchToSetup(b);
    EXPECT_EQ(f.setups().setup(b)->mappings[3].name, "B's");
    EXPECT_EQ(f.slotName(3), "B's");
    engine.undo();
    engine.redo();
    EXPECT_EQ(*f.setups().publishedActiveSetupID(), b);
}

TEST(EngineSetups, ASetupTiedToAnAppComesAndGoesWithIt) {
    SetupsFixture f;
    auto& engine = f.start();
    const Uuid a = f.setups().saveSetup("A");
    const Uuid b = f.setups().addSetup("B", engine.config());
    f.setups().setWhileRunning("org.example.Editor", b);

    f.workspace.launch("org.example.Editor.desktop", "Editor");  // id + "." counts
    EXPECT_EQ(*f.setups().publishedActiveSetupID(), b);
    EXPECT_EQ(f.setups().returnSetupID(), a);
    EXPECT_EQ(f.defaults.stringValue(kKey + ".returnSetup"), a.uuidString());

    f.workspace.launch("org.example.Other", "Other");  // another app changes nothing
    EXPECT_EQ(*f.setups().publishedActiveSetupID(), b);

    f.workspace.terminate("org.example.Editor.desktop");
    EXPECT_EQ(*f.setups().publishedActiveSetupID(), a);
    EXPECT_FALSE(f.setups().returnSetupID());
    EXPECT_FALSE(f.defaults.contains(kKey + ".returnSetup"));
}

TEST(EngineSetups, WithNoSetupActiveTheAppsQuitBringsBackMySetup) {
    SetupsFixture f;
    auto& engine = f.start();
    const Uuid b = f.setups().addSetup("B", engine.config());
    f.setups().setWhileRunning("org.example.Editor", b);
    f.workspace.launch("org.example.Editor", "Editor");
    EXPECT_EQ(f.names(), (std::vector<std::string>{"My Setup", "B"}));
    EXPECT_EQ(*f.setups().publishedActiveSetupID(), b);
    EXPECT_FALSE(f.setups().returnSetupID());

    f.workspace.terminate("org.example.Editor");
    EXPECT_EQ(*f.setups().publishedActiveSetupID(), f.setups().setupList()->front().id);
}

TEST(EngineSetups, TheFirstTiedSetupWinsAndATiedSetupWithNowhereToGoStays) {
    SetupsFixture f;
    auto& engine = f.start();
    const Uuid b = f.setups().addSetup("B", engine.config());
    const Uuid c = f.setups().addSetup("C", engine.config());
    f.setups().setWhileRunning("x.app", b);
    f.setups().setWhileRunning("y.app", c);
    f.workspace.running = {{"y.app", "Y"}, {"x.app", "X"}};
    f.setups().runningAppsChanged();
    EXPECT_EQ(*f.setups().publishedActiveSetupID(), b);  // earlier in the list

    // With "My Setup" deleted there is nowhere to go back to: B stays when X quits, and
    // keeps staying, since the rule only ever leaves a tied setup for a setup to return to.
    f.setups().deleteSetup(f.setups().setupList()->front().id);  // an id inside the list itself
    EXPECT_EQ(*f.setups().publishedActiveSetupID(), b);
    f.workspace.terminate("x.app");
    EXPECT_EQ(*f.setups().publishedActiveSetupID(), b);
    EXPECT_FALSE(f.setups().returnSetupID());
    f.workspace.launch("z.app", "Z");
    EXPECT_EQ(*f.setups().publishedActiveSetupID(), b);
}

TEST(EngineSetups, AnEngineWithoutHardwareNeitherWritesNorFollowsApps) {
    SetupsFixture f;
    auto& engine = f.start(false);
    const Uuid b = f.setups().addSetup("B", engine.config());
    f.setups().setWhileRunning("org.example.Editor", b);
    f.workspace.launch("org.example.Editor", "Editor");
    EXPECT_FALSE(*f.setups().publishedActiveSetupID());
    EXPECT_FALSE(f.defaults.contains(kKey + ".setups"));
    EXPECT_EQ(f.workspace.applicationLaunched.connectionCount(), 0u);
}

TEST(EngineSetups, DeletingTheActiveSetupKeepsTheMappings) {
    SetupsFixture f;
    f.start();
    f.rename(3, "Kept");
    const Uuid a = f.setups().saveSetup("A");
    f.setups().deleteSetup(a);
    EXPECT_FALSE(*f.setups().publishedActiveSetupID());
    EXPECT_FALSE(f.defaults.contains(kKey + ".activeSetup"));
    EXPECT_EQ(f.slotName(3), "Kept");
}

}  // namespace
}  // namespace veldrin::test::engine_setups_tests
