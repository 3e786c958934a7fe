#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "VeldrinCore/Targets/Local/MediaPlayers.h"

namespace veldrin {

// Sends media-player commands one at a time, in the order they were asked for, whatever
// target asked. Each distinct command text is prepared once and kept, so a repeated text
// (a volume step, a play/pause) is sent without being made again; a text whose send fails
// stays kept too.
class PlayerCommandRunner {
  public:
    using Completion = std::function<void(PlayerCommandResult)>;
    static constexpr const char* kNotACommand = "Could not create player command";

    explicit PlayerCommandRunner(MediaPlayers& players);
    ~PlayerCommandRunner();
    PlayerCommandRunner(const PlayerCommandRunner&) = delete;
    PlayerCommandRunner& operator=(const PlayerCommandRunner&) = delete;

    // Runs the command text after those already asked for; `done` gets its result on the main
    // loop.
    void run(const std::string& text, Completion done);

    // How many distinct texts are kept prepared.
    std::size_t preparedCount() const { return cache_.size(); }

  private:
    void runNext();

    MediaPlayers& players_;
    std::map<std::string, std::shared_ptr<const MediaPlayers::Prepared>> cache_;
    std::deque<std::pair<std::string, Completion>> queue_;
    bool isRunning_ = false;
    std::shared_ptr<PlayerCommandRunner*> lifetime_;
};

}  // namespace veldrin
