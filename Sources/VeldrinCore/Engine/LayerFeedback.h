#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "VeldrinCore/Engine/LayerArray.h"
#include "VeldrinCore/Model/TargetStatus.h"

namespace veldrin {

// What the engine knows of each layer's target, shared by the parts that send feedback: the
// value 0–127 and whether it is known, the switch indicator, the target's status, its LED
// colour and value text, and when the hardware last moved it. Ids outside 0–511 read as
// nothing and are never stored.
class LayerFeedback {
  public:
    std::uint8_t value(std::int64_t id) const { return values_[id]; }
    void setValue(std::int64_t id, std::uint8_t value) { values_[id] = value; }
    // A value is known once a target reported it or the hardware set it.
    bool isValueKnown(std::int64_t id) const { return valueKnown_[id]; }
    void setValueKnown(std::int64_t id, bool known = true) { valueKnown_[id] = known; }

    const std::optional<bool>& indicator(std::int64_t id) const { return indicators_[id]; }
    void setIndicator(std::int64_t id, std::optional<bool> isOn) { indicators_[id] = isOn; }

    const std::optional<TargetStatus>& status(std::int64_t id) const { return statuses_[id]; }
    // Each setter below gives whether the stored entry changed.
    bool setStatus(std::int64_t id, std::optional<TargetStatus> status) {
        return exchange(statuses_[id], std::move(status));
    }
    const std::optional<double>& ledColor(std::int64_t id) const { return ledColors_[id]; }
    bool setLEDColor(std::int64_t id, std::optional<double> hue) {
        return exchange(ledColors_[id], hue);
    }
    const std::optional<std::string>& valueText(std::int64_t id) const { return valueTexts_[id]; }
    bool setValueText(std::int64_t id, std::optional<std::string> text) {
        return exchange(valueTexts_[id], std::move(text));
    }

    // Monotonic seconds of the last hardware input; none: the distant past.
    const std::optional<double>& lastHardwareInput(std::int64_t id) const {
        return lastHardwareInput_[id];
    }
    void setLastHardwareInput(std::int64_t id, double at) { lastHardwareInput_[id] = at; }

    // The target's alert (its switch LED blinks), silence and inactivity; each setter gives
    // whether the entry changed. Ids outside 0–511 are never stored here either.
    bool isAlerting(std::int64_t id) const { return alertingIDs_.contains(id); }
    bool setAlerting(std::int64_t id, bool alert) { return setMember(alertingIDs_, id, alert); }
    const std::set<std::int64_t>& alertingIDs() const { return alertingIDs_; }
    bool isSilenced(std::int64_t id) const { return silencedIDs_.contains(id); }
    bool setSilenced(std::int64_t id, bool silenced) {
        return setMember(silencedIDs_, id, silenced);
    }
    const std::set<std::int64_t>& silencedIDs() const { return silencedIDs_; }
    // Why the target cannot act now; none while it can.
    std::optional<std::string> inactiveReason(std::int64_t id) const {
        const auto found = inactiveReasons_.find(id);
        if (found == inactiveReasons_.end()) return std::nullopt;
        return found->second;
    }
    bool isInactive(std::int64_t id) const { return inactiveReasons_.contains(id); }
    bool setInactiveReason(std::int64_t id, std::optional<std::string> reason) {
        if (!LayerArray<int>::isValid(id)) return false;
        const auto found = inactiveReasons_.find(id);
        if (!reason) {
            if (found == inactiveReasons_.end()) return false;
            inactiveReasons_.erase(found);
            return true;
        }
        if (found != inactiveReasons_.end() && found->second == *reason) return false;
        inactiveReasons_[id] = std::move(*reason);
        return true;
    }
    const std::map<std::int64_t, std::string>& inactiveReasons() const { return inactiveReasons_; }
    // Silenced or inactive: the ring is dimmed.
    bool isDimmed(std::int64_t id) const { return isSilenced(id) || isInactive(id); }

  private:
    static bool setMember(std::set<std::int64_t>& ids, std::int64_t id, bool member) {
        if (!LayerArray<int>::isValid(id)) return false;
        return member ? ids.insert(id).second : ids.erase(id) > 0;
    }
    template <typename T>
    static bool exchange(T& stored, T value) {
        if (stored == value) return false;
        stored = std::move(value);
        return true;
    }

    LayerArray<std::uint8_t> values_{0};
    LayerArray<bool> valueKnown_{false};
    LayerArray<std::optional<bool>> indicators_;
    LayerArray<std::optional<TargetStatus>> statuses_;
    LayerArray<std::optional<double>> ledColors_;
    LayerArray<std::optional<std::string>> valueTexts_;
    LayerArray<std::optional<double>> lastHardwareInput_;
    std::set<std::int64_t> alertingIDs_;
    std::set<std::int64_t> silencedIDs_;
    std::map<std::int64_t, std::string> inactiveReasons_;
};

}  // namespace veldrin
