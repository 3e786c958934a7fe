#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/UA/UAChannel.h"
#include "VeldrinCore/Targets/UA/UALearned.h"

namespace veldrin {

class Scheduler;
class UAMixerClient;

// Learning a UA Console control by example: while a session runs, it watches every choosable
// control of the given channels over a private connection to the UA Mixer Engine and reports
// each control the user moves in Console (a level by more than 0.0005, a switch by changing
// state). The first second only records starting values; a session ends by itself after 90 s.
class UALearnSession {
  public:
    using Learned = UALearned;
    // Makes the session's private client; called once per start.
    using ClientMaker = std::function<std::unique_ptr<UAMixerClient>()>;

    static constexpr double kReadyDelay = 1.0;
    static constexpr double kTimeLimit = 90.0;
    // A level counts as moved when it changed by more than this.
    static constexpr double kThreshold = 0.0005;

    UALearnSession(Scheduler& scheduler, ClientMaker makeClient);
    ~UALearnSession();
    UALearnSession(const UALearnSession&) = delete;
    UALearnSession& operator=(const UALearnSession&) = delete;

    // Starts learning for the layer id `slot` over `channels`; a running session stops first.
    void start(std::int64_t slot, const std::vector<UAChannel>& channels);
    // Ends the session; safe when none runs.
    void stop();

    // The layer id being learned; none while no session runs.
    const Published<std::optional<std::int64_t>>& slot() const { return slot_; }
    // The session has its starting values and reports changes.
    const Published<bool>& isReady() const { return isReady_; }
    // The last control learned; kept after the session stops, cleared by the next start.
    const Published<std::optional<Learned>>& lastLearned() const { return lastLearned_; }

    // Called once for every control learned.
    std::function<void(const Learned&)> onLearn;

  private:
    struct Watched {
        std::string channel;
        std::string control;
        bool isSwitch = false;
    };

    void watch(const std::vector<UAChannel>& channels);
    void valueChanged(const std::string& path, const Json& value);
    bool moved(const Watched& watched, const Json& before, const Json& after) const;

    Scheduler& scheduler_;
    ClientMaker makeClient_;
    Published<std::optional<std::int64_t>> slot_;
    Published<bool> isReady_;
    Published<std::optional<Learned>> lastLearned_;
    bool hasLearnedSwitch_ = false;
    std::unique_ptr<UAMixerClient> client_;
    // The client's subscriptions of the watched nodes.
    std::vector<Connection> subscriptions_;
    // A closed client waits here for the next turn of the loop: a stop may come from inside
    // one of its own callbacks.
    std::unique_ptr<UAMixerClient> retired_;
    Task retireTask_;
    std::map<std::string, Watched> watched_;
    std::map<std::string, Json> baseline_;
    Task readyTimer_;
    Task limitTimer_;
};

}  // namespace veldrin
