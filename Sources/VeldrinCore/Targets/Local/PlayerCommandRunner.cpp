#include "VeldrinCore/Targets/Local/PlayerCommandRunner.h"

#include <utility>

namespace veldrin {

PlayerCommandRunner::PlayerCommandRunner(MediaPlayers& players)
    : players_(players), lifetime_(std::make_shared<PlayerCommandRunner*>(this)) {}

PlayerCommandRunner::~PlayerCommandRunner() = default;

void PlayerCommandRunner::run(const std::string& text, Completion done) {
    queue_.emplace_back(text, std::move(done));
    if (!isRunning_) runNext();
}

void PlayerCommandRunner::runNext() {
    while (!queue_.empty() && !isRunning_) {
        auto [text, done] = std::move(queue_.front());
        queue_.pop_front();
        auto found = cache_.find(text);
        if (found == cache_.end()) {
            auto prepared = players_.prepare(text);
            if (!prepared) {
                if (done)
                    done(PlayerCommandResult::failure(PlayerCommandError::kUnknown, kNotACommand));
                continue;
            }
            found = cache_.emplace(text, std::move(prepared)).first;
        }
        isRunning_ = true;
        std::weak_ptr<PlayerCommandRunner*> weak = lifetime_;
        players_.execute(*found->second,
                         [weak, done = std::move(done)](PlayerCommandResult result) {
                             if (done) done(result);
                             const auto alive = weak.lock();
                             if (!alive) return;
                             (*alive)->isRunning_ = false;
                             (*alive)->runNext();
                         });
    }
}

}  // namespace veldrin
