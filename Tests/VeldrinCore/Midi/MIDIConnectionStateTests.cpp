#include <gtest/gtest.h>

#include "VeldrinCore/Midi/MIDIConnectionState.h"

namespace veldrin::midi_connection_state_tests {
namespace {

TEST(MIDIConnectionState, SummaryAndLogFormOfEachCase) {
    struct Case {
        MIDIConnectionState state;
        std::string summary;
        std::string logForm;
    };
    const std::vector<Case> cases{
        {MIDIConnectionState::disconnected(), "disconnected", "disconnected"},
        {MIDIConnectionState::connected("Midi Fighter Twister", "Midi Fighter Twister"),
         "connected (in: Midi Fighter Twister, out: Midi Fighter Twister)",
         "connected(input: Optional(\"Midi Fighter Twister\"), output: Optional(\"Midi Fighter "
         "Twister\"))"},
        {MIDIConnectionState::connected(std::nullopt, "Out"), "connected (in: \u2013, out: Out)",
         "connected(input: nil, output: Optional(\"Out\"))"},
        {MIDIConnectionState::connected("A \"B\"", std::nullopt),
         "connected (in: A \"B\", out: \u2013)",
         "connected(input: Optional(\"A \\\"B\\\"\"), output: nil)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.state.summary(), c.summary);
        EXPECT_EQ(c.state.debugDescription(), c.logForm);
    }
    EXPECT_TRUE(MIDIConnectionState::connected(std::nullopt, "Out").isConnected());
    EXPECT_NE(MIDIConnectionState::connected("In", std::nullopt),
              MIDIConnectionState::connected("In", "Out"));
}

}  // namespace
}  // namespace veldrin::midi_connection_state_tests
