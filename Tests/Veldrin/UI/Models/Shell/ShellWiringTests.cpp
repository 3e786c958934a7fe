#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Veldrin/UI/Models/Shell/HuePairingWriter.h"
#include "Veldrin/UI/Models/Shell/LabelRefresher.h"
#include "Veldrin/UI/Models/Shell/LaunchRestore.h"
#include "Veldrin/UI/Models/Shell/NetworkSettingsFollower.h"

namespace veldrin::shell_wiring_tests {
namespace {

// The Hue fields of every configuration the engine announces, one line per change.
struct HueChanges {
    std::vector<std::string> lines;
    Connection connection;
    explicit HueChanges(const ControlEngine& engine) {
        connection = engine.publishedConfig().changed.connect([this](const AppConfig& config) {
            const auto& n = config.network;
            lines.push_back(n.hueBridgeHost + "|" + n.hueAppKey + "|" + n.hueBridgeID + "|" +
                            n.hueBridgeName + "|" + n.hueCertFingerprint);
        });
    }
};

TEST(HuePairingWriter, WritesFiveChangesInOrderWithAnEmptyFingerprintWhenAbsent) {
    test::EngineFixture f;
    auto& main = f.make();
    main.modifyConfig([](AppConfig& config) { config.network.hueCertFingerprint = "old"; });
    HueChanges changes{main};
    HuePairingWriter::paired(main, HueBridgeInfo{"b1", "Hall", "10.0.0.2"}, "key", std::nullopt);
    EXPECT_EQ(changes.lines, (std::vector<std::string>{
                                 "10.0.0.2||||old",
                                 "10.0.0.2|key|||old",
                                 "10.0.0.2|key|b1||old",
                                 "10.0.0.2|key|b1|Hall|old",
                                 "10.0.0.2|key|b1|Hall|",
                             }));
}

TEST(HuePairingWriter, ALearnedFingerprintIsWrittenOnlyWhenNoneIsStored) {
    test::EngineFixture f;
    auto& main = f.make();
    HuePairingWriter::learnedFingerprint(main, "AA:BB");
    EXPECT_EQ(main.config().network.hueCertFingerprint, "AA:BB");
    HuePairingWriter::learnedFingerprint(main, "CC:DD");
    EXPECT_EQ(main.config().network.hueCertFingerprint, "AA:BB");
}

TEST(NetworkSettingsFollower, HandsOnTheSettingsAtLaunchAndOnlyWhenTheyChange) {
    test::EngineFixture f;
    auto& main = f.make();
    main.modifyConfig([](AppConfig& config) { config.network.obsHost = "studio"; });
    std::vector<NetworkSettings> applied;
    NetworkSettingsFollower follower{main, [&](const NetworkSettings& n) { applied.push_back(n); }};
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].obsHost, "studio");

    f.assign(3, TargetKind::obs);  // not a connection setting
    EXPECT_EQ(applied.size(), 1u);

    main.modifyConfig([](AppConfig& config) { config.network.radioRA2Host = "repeater"; });
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[1].radioRA2Host, "repeater");
}

TEST(LabelRefresher, RefreshesOncePerChangeOnALaterTurnAndNeverForTheLaunchNames) {
    test::ManualScheduler scheduler;
    int refreshes = 0;
    LabelRefresher refresher{scheduler, [&] { ++refreshes; }};
    refresher.namesChanged("mackie.0", {"Kick", "Snare"});
    refresher.namesChanged("live", {"Bass"});
    scheduler.runDue();
    EXPECT_EQ(refreshes, 0) << "the names present at launch";

    refresher.namesChanged("mackie.0", {"Kick", "Snare"});
    scheduler.runDue();
    EXPECT_EQ(refreshes, 0) << "an unchanged list";

    refresher.namesChanged("mackie.0", {"Kick", "Hat"});
    EXPECT_EQ(refreshes, 0) << "not inside the change notification";
    scheduler.runDue();
    EXPECT_EQ(refreshes, 1);

    refresher.namesChanged("live", {"Bass", "Keys"});
    refresher.namesChanged("mackie.1", {"Vox"});  // another surface's first list
    scheduler.runDue();
    EXPECT_EQ(refreshes, 2);
}

TEST(LaunchRestore, ReopensThePinnedPanelAndTheOpenWindowsInEngineOrderAfterAMoment) {
    test::ManualScheduler scheduler;
    test::InMemoryStore defaults;
    defaults.setBool("window.SL MkIII.open", true);
    defaults.setBool("window.Twister.open", true);
    defaults.setBool("window.KK.open", false);
    std::vector<std::string> calls;
    LaunchRestore restore{scheduler,
                          defaults,
                          {[] { return true; }, [&] { calls.push_back("panel"); },
                           [] {
                               return std::vector<std::string>{"Twister", "KK", "SL MkIII"};
                           },
                           [&](const std::string& key) { calls.push_back(key); }}};
    scheduler.advance(0.29);
    EXPECT_TRUE(calls.empty());
    scheduler.advance(0.01);
    EXPECT_EQ(calls, (std::vector<std::string>{"panel", "Twister", "SL MkIII"}));
}

}  // namespace
}  // namespace veldrin::shell_wiring_tests
