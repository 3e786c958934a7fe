#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/FakeMediaPlayers.h"
#include "VeldrinCore/Targets/Local/PlayerCommandRunner.h"
#include "VeldrinCore/Targets/Local/PlayerCommandText.h"

namespace veldrin::player_command_runner_tests {
namespace {

using test::FakeMediaPlayers;

TEST(PlayerCommandRunner, RunsOneCommandAtATimeInOrderAndPreparesEachTextOnce) {
    FakeMediaPlayers players;
    PlayerCommandRunner runner(players);
    std::vector<std::string> finished;
    auto note = [&](const std::string& name) {
        return [&finished, name](const PlayerCommandResult& r) {
            finished.push_back(name + (r.ok() ? " ok" : " failed: " + r.error->message));
        };
    };
    runner.run("spotify volume 10", note("a"));
    runner.run("spotify playpause", note("b"));
    runner.run("spotify volume 10", note("c"));
    EXPECT_EQ(players.sent, std::vector<std::string>{"spotify volume 10"});
    players.finishCommand(PlayerCommandResult::failure(-2, "No reply"));
    players.finishCommand();
    players.finishCommand();
    EXPECT_EQ(players.sent, (std::vector<std::string>{"spotify volume 10", "spotify playpause",
                                                      "spotify volume 10"}));
    EXPECT_EQ(finished, (std::vector<std::string>{"a failed: No reply", "b ok", "c ok"}));
    EXPECT_EQ(players.prepared,
              (std::vector<std::string>{"spotify volume 10", "spotify playpause"}))
        << "a text whose send failed stays prepared";
    EXPECT_EQ(runner.preparedCount(), 2u);
}

TEST(PlayerCommandRunner, ATextThatIsNoCommandFailsAndTheNextRuns) {
    FakeMediaPlayers players;
    PlayerCommandRunner runner(players);
    std::vector<PlayerCommandResult> results;
    runner.run("spotify volume 101", [&](PlayerCommandResult r) { results.push_back(r); });
    runner.run("spotify playpause", [&](PlayerCommandResult r) { results.push_back(r); });
    players.finishCommand();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].error, (PlayerCommandError{PlayerCommandError::kUnknown,
                                                    "Could not create player command"}));
    EXPECT_TRUE(results[1].ok());
    EXPECT_EQ(runner.preparedCount(), 1u);
}

TEST(PlayerCommandText, ReadsOnlyTheTwoCommandFormsWithABusNamePart) {
    using A = PlayerCommandText::Action;
    struct Case {
        const char* text;
        std::optional<PlayerCommandText> expected;
    };
    const std::vector<Case> cases{
        {"spotify volume 57", PlayerCommandText{"spotify", A::volume, 57}},
        {"vlc.instance42 playpause", PlayerCommandText{"vlc.instance42", A::playPause, 0}},
        {"spotify volume 0", PlayerCommandText{"spotify", A::volume, 0}},
        {"spotify volume 100", PlayerCommandText{"spotify", A::volume, 100}},
        {"spotify volume 101", std::nullopt},
        {"spotify volume -1", std::nullopt},
        {"spotify volume 5x", std::nullopt},
        {"spotify volume ", std::nullopt},
        {"spotify stop", std::nullopt},
        {"a/b playpause", std::nullopt},
        {".x playpause", std::nullopt},
        {"a..b playpause", std::nullopt},
        {" playpause", std::nullopt},
        {"spotify", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerCommandText::parse(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(PlayerCommandText::parse(PlayerCommandText::volumeText("mpd", 7)),
              (PlayerCommandText{"mpd", A::volume, 7}));
}

}  // namespace
}  // namespace veldrin::player_command_runner_tests
