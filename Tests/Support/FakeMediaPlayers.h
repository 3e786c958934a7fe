#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Targets/Local/MediaPlayers.h"
#include "VeldrinCore/Targets/Local/PlayerCommandText.h"

namespace veldrin::test {

// Media players held by the test. Reads and commands wait in `pending` until the test answers
// them: `answerRead(text)` / `answerRead(error)` for the oldest read, `finishCommand()` for the
// oldest command. `prepared` lists every text made ready, `sent` every command sent.
class FakeMediaPlayers : public MediaPlayers {
  public:
    struct Command : Prepared {
        std::string text;
    };

    bool isRunning(const std::string& player) const override { return running.contains(player); }
    void readVolumeAndState(const std::string& player,
                            std::function<void(PlayerCommandResult)> done) override {
        reads.push_back(player);
        pendingReads.push_back(std::move(done));
    }
    std::shared_ptr<const Prepared> prepare(const std::string& text) override {
        prepared.push_back(text);
        if (!PlayerCommandText::parse(text)) return nullptr;
        auto command = std::make_shared<Command>();
        command->text = text;
        return command;
    }
    void execute(const Prepared& command, std::function<void(PlayerCommandResult)> done) override {
        sent.push_back(static_cast<const Command&>(command).text);
        pendingCommands.push_back(std::move(done));
    }

    void answerRead(PlayerCommandResult result) {
        if (pendingReads.empty()) return;
        auto done = std::move(pendingReads.front());
        pendingReads.erase(pendingReads.begin());
        done(std::move(result));
    }
    void answerRead(const std::string& text) { answerRead(PlayerCommandResult::success(text)); }
    void finishCommand(PlayerCommandResult result = PlayerCommandResult::success()) {
        if (pendingCommands.empty()) return;
        auto done = std::move(pendingCommands.front());
        pendingCommands.erase(pendingCommands.begin());
        done(std::move(result));
    }
    void setRunning(const std::string& player, bool isRunning) {
        if (isRunning) {
            running.insert(player);
        } else {
            running.erase(player);
        }
        runningChanged(player, isRunning);
    }

    std::set<std::string> running;
    std::vector<std::string> reads;
    std::vector<std::string> prepared;
    std::vector<std::string> sent;
    std::vector<std::function<void(PlayerCommandResult)>> pendingReads;
    std::vector<std::function<void(PlayerCommandResult)>> pendingCommands;
};

}  // namespace veldrin::test
