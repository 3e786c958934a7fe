#include <gtest/gtest.h>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Engine/EngineScenes.h"

namespace veldrin::test::engine_scenes_tests {
namespace {

constexpr const char* kListKey = "VeldrinCore.ledSnapshots.v2";
constexpr const char* kCurrentKey = "VeldrinCore.currentSnapshot";
constexpr const char* kLegacyKey = "VeldrinCore.ledSnapshot.v1";

// Slot 0 (bank 0) and slot 20 (bank 1) drive the system volume; slots 1 and 21 are unassigned.
AppConfig sceneConfig() {
    AppConfig config;
    config.mappings[0].kind = TargetKind::systemVolume;
    config.mappings[20].kind = TargetKind::systemVolume;
    return config;
}

struct ScenesFixture : EngineFixture {
    ControlEngine& start(bool connectsToHardware = true,
                         ControllerLayout layout = ControllerLayout::twister()) {
        auto& started = make(sceneConfig(), connectsToHardware, std::move(layout));
        scheduler.advance(1);
        driver->clearCalls();
        return started;
    }
    // Stores `list` as an earlier run would have left it.
    void storeScenes(const std::vector<LEDSnapshot>& list) {
        Json json = Json::array();
        for (const auto& scene : list) json.push_back(toJson(scene));
        const std::string text = json.dump();
        defaults.setData(kListKey, Bytes(text.begin(), text.end()));
    }
    const LayerFeedback& layerFeedback() const { return engine->layerFeedback(); }
    EngineScenes& scenes() { return engine->scenes(); }
    // Layer `id`'s target reports `value` and, if given, a switch state.
    void report(int id, std::uint8_t value, std::optional<bool> indicator = {}) {
        const auto target = targets.last(id);
        ASSERT_TRUE(target) << id;
        target->fireExternalChange(value / 127.0);
        if (indicator) target->fireIndicator(*indicator);
    }
    Json storedList() const { return Json::parse(*defaults.documentValue(kListKey)); }
    std::vector<std::string> names() {
        std::vector<std::string> result;
        for (const auto& s : *engine->scenes().snapshots()) result.push_back(s.name);
        return result;
    }
};

TEST(EngineScenes, SavingCapturesTheKnownMainLayerValuesAndStoresTheList) {
    ScenesFixture f;
    auto& engine = f.start();
    f.report(0, 64, true);
    // Slot 1 showed a target's state before it was unassigned: its ring is kept, its switch
    // state is not.
    f.assign(1, TargetKind::systemVolume);
    f.assign(256, TargetKind::systemVolume);
    f.scheduler.advance(1);  // the targets are rebuilt
    f.report(1, 10, true);
    f.assign(1, TargetKind::none);
    f.report(20, 90);
    f.report(256, 5);  // the Shift layer is never captured

    const auto scene = f.scenes().saveSnapshot();
    EXPECT_EQ(scene.name, "Scene 1");
    EXPECT_EQ(scene.id, SequentialRandomSource::numbered(1));
    EXPECT_EQ(scene.rings, (std::map<int, std::uint8_t>{{0, 64}, {1, 10}, {20, 90}}));
    EXPECT_EQ(scene.switchStates, (std::map<int, bool>{{0, true}}));
    EXPECT_TRUE(scene.recallsTargets);
    EXPECT_EQ(scene.takenAt, 800000000.0 + f.scheduler.now());
    EXPECT_EQ(*engine.scenes().currentSnapshotID(), scene.id);

    EXPECT_EQ(f.storedList(), Json::array({toJson(scene)}));
    EXPECT_EQ(f.defaults.stringValue(kCurrentKey), "00000000-0000-4000-8000-000000000001");

    const auto bankOne = f.scenes().saveSnapshot("Bank one", std::set<std::int64_t>{1}, false);
    EXPECT_EQ(bankOne.rings, (std::map<int, std::uint8_t>{{20, 90}}));
    EXPECT_EQ(f.storedList().size(), 2u);
}

TEST(EngineScenes, NewScenesTakeTheFirstFreeNumberFromTheCount) {
    ScenesFixture f;
    f.start();
    f.scenes().saveSnapshot("Scene 1");
    f.scenes().saveSnapshot("Scene 3");
    f.scenes().saveSnapshot();           // 2 scenes: "Scene 3" is taken, so 4
    f.scenes().saveSnapshot("Scene 1");  // a repeated name is kept as given
    f.scenes().saveSnapshot();           // 4 scenes: 5
    EXPECT_EQ(f.names(),
              (std::vector<std::string>{"Scene 1", "Scene 3", "Scene 4", "Scene 1", "Scene 5"}));
}

TEST(EngineScenes, RecallDrivesTargetsOnlyWhenTheSceneSaysSo) {
    for (bool recallsTargets : {true, false}) {
        SCOPED_TRACE(recallsTargets);
        ScenesFixture f;
        LEDSnapshot scene;
        scene.id = SequentialRandomSource::numbered(50);
        scene.rings = {{0, 127}, {1, 30}, {20, 60}, {300, 9}};
        scene.switchStates = {{0, false}, {21, true}};
        scene.banks = std::set<std::int64_t>{0};
        scene.recallsTargets = recallsTargets;
        f.storeScenes({scene});
        auto& engine = f.start();
        f.engine->setLEDTestEnabled(true);
        f.report(0, 5);
        auto target = f.targets.last(0);
        ASSERT_TRUE(target);
        target->clearCalls();
        f.targets.last(20)->clearCalls();
        f.driver->clearCalls();

        f.scenes().restoreSnapshot(scene.id);

        EXPECT_FALSE(engine.isLEDTestEnabled());
        EXPECT_EQ(*engine.scenes().currentSnapshotID(), scene.id);
        EXPECT_EQ(engine.layerFeedback().value(1), 30);  // unassigned: always moved
        EXPECT_TRUE(engine.layerFeedback().isValueKnown(1));
        EXPECT_TRUE(f.targets.last(20)->calls().empty());  // bank 1 is not in the scene
        EXPECT_EQ(engine.layerFeedback().value(20), 0);
        if (recallsTargets) {
            EXPECT_EQ(target->calls(), (std::vector<std::string>{"recall 1 false"}));
            EXPECT_EQ(engine.layerFeedback().value(0), 127);
        } else {
            EXPECT_TRUE(target->calls().empty());
            EXPECT_EQ(engine.layerFeedback().value(0), 5);  // keeps showing its target's state
        }
        const auto& calls = f.driver->calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "ring 1 30 active"), calls.end());
    }
}

TEST(EngineScenes, ASwitchStateWithoutARingReachesTheTargetAlone) {
    ScenesFixture f;
    LEDSnapshot scene;
    scene.id = SequentialRandomSource::numbered(50);
    scene.switchStates = {{20, true}};
    scene.recallsTargets = true;
    f.storeScenes({scene});
    f.start();
    f.targets.last(20)->clearCalls();
    f.scenes().restoreSnapshot(scene.id);
    EXPECT_EQ(f.targets.last(20)->calls(), (std::vector<std::string>{"recall - true"}));
}

TEST(EngineScenes, WideningASceneCoversTheNewBanksOnlyOnceItIsCapturedAgain) {
    ScenesFixture f;
    auto& engine = f.start();
    f.report(0, 40);
    f.report(20, 90);
    const auto scene = f.scenes().saveSnapshot(std::nullopt, std::set<std::int64_t>{0}, true);
    ASSERT_EQ(scene.rings, (std::map<int, std::uint8_t>{{0, 40}}));

    f.scenes().setSnapshotBanks(scene.id, std::set<std::int64_t>{0, 1});
    EXPECT_EQ(f.storedList()[0]["banks"], Json::array({0, 1}));
    EXPECT_EQ(f.scenes().snapshot(scene.id)->rings, scene.rings) << "nothing is captured";

    f.report(20, 10);
    f.targets.last(20)->clearCalls();
    f.scenes().restoreSnapshot(scene.id);
    EXPECT_TRUE(f.targets.last(20)->calls().empty()) << "bank 1 holds nothing of the scene yet";
    EXPECT_EQ(engine.layerFeedback().value(20), 10);

    f.scenes().updateSnapshot(scene.id);
    EXPECT_EQ(f.scenes().snapshot(scene.id)->rings,
              (std::map<int, std::uint8_t>{{0, 40}, {20, 10}}));
    f.report(20, 70);
    f.targets.last(20)->clearCalls();
    f.scenes().restoreSnapshot(scene.id);
    EXPECT_EQ(f.targets.last(20)->calls().size(), 1u) << "recaptured: bank 1 is recalled";
    EXPECT_EQ(engine.layerFeedback().value(20), 10);
}

TEST(EngineScenes, DeletingTheCurrentSceneMakesTheLastOneCurrent) {
    ScenesFixture f;
    auto& engine = f.start();
    const auto a = f.scenes().saveSnapshot();
    const auto b = f.scenes().saveSnapshot();
    const auto c = f.scenes().saveSnapshot();
    f.scenes().restoreSnapshot(a.id);
    f.scenes().deleteSnapshot(a.id);
    EXPECT_EQ(*engine.scenes().currentSnapshotID(), c.id);
    f.scenes().deleteSnapshot(b.id);  // not current: the current one stays
    EXPECT_EQ(*engine.scenes().currentSnapshotID(), c.id);
    f.scenes().deleteSnapshot(c.id);
    EXPECT_FALSE(*engine.scenes().currentSnapshotID());
    EXPECT_FALSE(f.defaults.contains(kCurrentKey));
    EXPECT_EQ(f.storedList(), Json::array());
}

TEST(EngineScenes, LoadingTakesTheStoredCurrentSceneElseTheLast) {
    for (const std::string current : {"00000000-0000-4000-8000-00000000000A", "nonsense", ""}) {
        SCOPED_TRACE(current);
        ScenesFixture f;
        f.defaults.setString(kListKey,
                             R"([{"id":"00000000-0000-4000-8000-00000000000A","name":"A"},)"
                             R"({"id":"00000000-0000-4000-8000-00000000000B","name":"B"}])");
        if (!current.empty()) f.defaults.setString(kCurrentKey, current);
        auto& engine = f.start();
        ASSERT_EQ(f.names(), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(*engine.scenes().currentSnapshotID(),
                  SequentialRandomSource::numbered(current.size() == 36 ? 10 : 11));
    }
}

TEST(EngineScenes, TheMainTwistersEarlierSnapshotBecomesSnapshotOne) {
    ScenesFixture f;
    f.defaults.setString(kLegacyKey, R"({"rings":{"4":50,"9":200},"takenAt":123.5})");
    auto& engine = f.start();
    ASSERT_EQ(engine.scenes().snapshots()->size(), 1u);
    const auto& scene = engine.scenes().snapshots()->front();
    EXPECT_EQ(scene.name, "Snapshot 1");
    EXPECT_EQ(scene.rings, (std::map<int, std::uint8_t>{{4, 50}, {9, 127}}));
    EXPECT_TRUE(scene.switchStates.empty());
    EXPECT_FALSE(scene.banks);
    EXPECT_FALSE(scene.recallsTargets);
    EXPECT_EQ(scene.takenAt, 123.5);
    EXPECT_EQ(*engine.scenes().currentSnapshotID(), scene.id);
    EXPECT_EQ(f.storedList(), Json::array({toJson(scene)}));
    EXPECT_FALSE(f.defaults.contains(kLegacyKey));
}

TEST(EngineScenes, TheEarlierSnapshotStaysWhereItCannotBeTakenOver) {
    {
        SCOPED_TRACE("an engine that does not write keeps the old record");
        ScenesFixture f;
        f.defaults.setString(kLegacyKey, R"({"rings":{"4":50},"takenAt":1})");
        auto& engine = f.start(false);
        EXPECT_EQ(engine.scenes().snapshots()->size(), 1u);
        EXPECT_TRUE(f.defaults.contains(kLegacyKey));
        EXPECT_FALSE(f.defaults.contains(kListKey));
    }
    {
        SCOPED_TRACE("an unreadable old record is left alone");
        ScenesFixture f;
        f.defaults.setString(kLegacyKey, R"({"rings":{"4":50}})");
        auto& engine = f.start();
        EXPECT_TRUE(engine.scenes().snapshots()->empty());
        EXPECT_TRUE(f.defaults.contains(kLegacyKey));
    }
    {
        SCOPED_TRACE("another unit uses keys of its own and no old record");
        ScenesFixture f;
        f.defaults.setString(kLegacyKey, R"({"rings":{"4":50},"takenAt":1})");
        const auto layout = ControllerLayout::twister().numbered(2);
        auto& engine = f.start(true, layout);
        EXPECT_TRUE(engine.scenes().snapshots()->empty());
        engine.scenes().saveSnapshot();
        EXPECT_TRUE(f.defaults.contains(layout.configKey + ".scenes"));
        EXPECT_TRUE(f.defaults.contains(layout.configKey + ".currentScene"));
        EXPECT_FALSE(f.defaults.contains(kListKey));
    }
}

TEST(EngineScenes, AnUnreadableListIsKeptAsideBeforeItIsReplaced) {
    ScenesFixture f;
    const std::string broken = R"([{"name":"Mix","rings":{"4":"loud"}}])";
    f.defaults.setString(kListKey, broken);
    auto& engine = f.start();
    EXPECT_TRUE(engine.scenes().snapshots()->empty());
    EXPECT_EQ(f.defaults.stringValue(std::string(kListKey) + ".unreadable-backup"), broken);

    f.scenes().saveSnapshot();
    EXPECT_EQ(f.storedList().size(), 1u);
    EXPECT_EQ(f.defaults.stringValue(std::string(kListKey) + ".unreadable-backup"), broken);
}

TEST(EngineScenes, AnEngineWithoutHardwareKeepsScenesInMemory) {
    ScenesFixture f;
    auto& engine = f.start(false);
    f.scenes().saveSnapshot();
    EXPECT_EQ(engine.scenes().snapshots()->size(), 1u);
    EXPECT_FALSE(f.defaults.contains(kListKey));
    EXPECT_FALSE(f.defaults.contains(kCurrentKey));
}

}  // namespace
}  // namespace veldrin::test::engine_scenes_tests
