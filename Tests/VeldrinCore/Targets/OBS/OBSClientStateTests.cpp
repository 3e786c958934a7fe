#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OBSClientFixture.h"
#include "VeldrinCore/Targets/OBS/OBSClientState.h"

namespace veldrin::test::o_b_s_client_state_tests {
namespace {

TEST(OBSClientStateSummary, OneLinePerState) {
    struct Case {
        OBSClientState state;
        bool installed;
        std::string text;
    };
    const std::vector<Case> cases{
        {OBSState::Connected{"29.0.2"}, true, "Connected to OBS 29.0.2"},
        {OBSState::Connected{""}, true, "Connected"},
        {OBSState::Failed{"Bad address"}, true, "Bad address"},
        {OBSState::Idle{}, true, "Connecting…"},
        {OBSState::Connecting{}, false, "Connecting…"},
        {OBSState::NotRunning{}, true, "OBS isn't running"},
        {OBSState::NotRunning{}, false, "OBS isn't installed"},
        {OBSState::ServerOff{}, true, "OBS's WebSocket server is off"},
        {OBSState::AuthFailed{}, true, "OBS refused the password"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(summary(c.state, c.installed), c.text)
            << describe(c.state) << (c.installed ? ", installed" : ", not installed");
    }
}

using OBSClientSummary = OBSClientFixture;

TEST_F(OBSClientSummary, AsksWhetherOBSIsInstalledEachTime) {
    client.retain();
    sockets.last->drop();
    ASSERT_EQ(client.state().get(), OBSClientState(OBSState::NotRunning{}));
    EXPECT_EQ(client.summary(), "OBS isn't installed");
    workspace.names[OBSClient::kApplicationIdentifier] = "OBS Studio";
    EXPECT_EQ(client.summary(), "OBS isn't running");
}

}  // namespace
}  // namespace veldrin::test::o_b_s_client_state_tests
