#include "VeldrinCore/Targets/UA/UALearnSession.h"

#include <cmath>
#include <set>

#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Targets/UA/UAMixerClient.h"
#include "VeldrinCore/Targets/UA/UAValue.h"

namespace veldrin {

UALearnSession::UALearnSession(Scheduler& scheduler, ClientMaker makeClient)
    : scheduler_(scheduler), makeClient_(std::move(makeClient)) {}

UALearnSession::~UALearnSession() {
    if (client_) client_->close();
}

void UALearnSession::start(std::int64_t slot, const std::vector<UAChannel>& channels) {
    stop();
    slot_ = slot;
    lastLearned_ = std::nullopt;
    hasLearnedSwitch_ = false;
    watch(channels);

    client_ = makeClient_();
    client_->onAnyValue = [this](const std::string& path, const Json& value) {
        valueChanged(path, value);
    };
    // The engine reports the properties under a subscribed node, so each node holding
    // watched properties is subscribed once; the reports arrive through `onAnyValue`.
    std::set<std::string> parents;
    for (const auto& [path, watched] : watched_) parents.insert(path.substr(0, path.rfind('/')));
    for (const auto& parent : parents) {
        subscriptions_.push_back(client_->subscribe(parent, [](const Json&) {}));
    }

    readyTimer_ = scheduler_.after(kReadyDelay, [this] { isReady_ = true; });
    limitTimer_ = scheduler_.after(kTimeLimit, [this] { stop(); });
}

// Every choosable control of the channels by its whole path; whole-path options and the meter
// are not watched, and a control that is both a turn and a push counts as a switch.
void UALearnSession::watch(const std::vector<UAChannel>& channels) {
    watched_.clear();
    for (const auto& channel : channels) {
        for (const bool isSwitch : {false, true}) {
            for (const auto& option : isSwitch ? channel.pushOptions() : channel.turnOptions()) {
                if (option.path == "meters" || option.path.starts_with("/")) continue;
                watched_[channel.path + "/" + option.path] =
                    Watched{channel.path, option.path, isSwitch};
            }
        }
    }
}

void UALearnSession::stop() {
    readyTimer_.cancel();
    limitTimer_.cancel();
    if (client_) {
        client_->close();
        disconnectAll(subscriptions_);
        retired_ = std::move(client_);
        retireTask_ = scheduler_.after(0, [this] { retired_.reset(); });
    }
    baseline_.clear();
    slot_ = std::nullopt;
    isReady_ = false;
}

void UALearnSession::valueChanged(const std::string& path, const Json& value) {
    if (!slot_->has_value()) return;
    const auto found = watched_.find(path);
    if (found == watched_.end()) return;
    const auto stored = baseline_.find(path);
    if (!*isReady_ || stored == baseline_.end()) {
        baseline_[path] = value;
        return;
    }
    const Json before = std::exchange(stored->second, value);
    if (!moved(found->second, before, value)) return;

    const Watched& watched = found->second;
    Learned learned{**slot_, watched.channel, watched.control, watched.isSwitch, hasLearnedSwitch_};
    if (lastLearned_.get() == learned) return;
    if (watched.isSwitch) hasLearnedSwitch_ = true;
    lastLearned_ = learned;
    if (onLearn) onLearn(learned);
}

bool UALearnSession::moved(const Watched& watched, const Json& before, const Json& after) const {
    const auto old = UAValue::number(before), now = UAValue::number(after);
    if (!old || !now) return false;
    if (watched.isSwitch) return (*old != 0) != (*now != 0);
    return std::abs(*now - *old) > kThreshold;
}

}  // namespace veldrin
