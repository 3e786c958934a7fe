#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Support/FakeSocketFactory.h"
#include "VeldrinCore/Drivers/PlugIn/KKPluginDriver.h"

namespace veldrin::test::kk_plugin_engine_tests {
namespace {

using Lines = std::vector<std::string>;

Lines linesOf(const std::string& bytes) {
    Lines lines;
    std::istringstream stream(bytes);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The plug-in's driver under a real engine: a plug-in's parameter reaches the target of its
// control, and the engine's names and values reach the plug-in.
TEST(KKPluginEngine, APlugInDrivesTheTargetOfItsParametersControlAndSeesItsName) {
    EngineFixture f;
    FakeSocketFactory sockets{f.scheduler};
    AppConfig config;
    EncoderMapping mapping = config.mapping(17);  // parameter 9: knob 1 of bank 2
    mapping.kind = TargetKind::keyboard;
    mapping.name = "Mute key";
    config.setMapping(mapping);

    EngineServices services{f.scheduler, f.scheduler, f.defaults,
                            f.secrets,   f.targets,   [] { return std::optional<std::string>(); }};
    services.random = &f.random;
    services.startingConfig = &config;
    auto driver = std::make_unique<KKPluginDriver>(
        KKPluginDriverServices{sockets, f.scheduler, "/run/user/1000/Veldrin/plugin.sock"});
    ControlEngine engine(std::move(driver), true, std::move(services));
    ASSERT_NE(sockets.lastListener, nullptr) << "the engine starts the driver, which listens";
    f.scheduler.advance(1);

    FakeStreamSocket& plugin = *sockets.lastListener->connectPeer(StreamPeer{"", 0, 1000});
    plugin.peerSends("hello\n");
    const Lines answer = linesOf(plugin.takeSent());
    ASSERT_EQ(answer.size(), 97u);
    EXPECT_EQ(answer[27], "name 9 Mute key");
    EXPECT_EQ(answer[0], "name 0 —");
    EXPECT_TRUE(engine.isConnected());

    const auto target = f.targets.last(17);
    ASSERT_NE(target, nullptr);
    target->clearCalls();
    plugin.peerSends("param 9 1\n");
    const auto calls = target->takeCalls();
    EXPECT_TRUE(std::count(calls.begin(), calls.end(), "encoderChanged 1") == 1)
        << ::testing::PrintToString(calls);

    plugin.peerShutsDownWrite();
    EXPECT_FALSE(engine.isConnected());
}

}  // namespace
}  // namespace veldrin::test::kk_plugin_engine_tests
