#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veldrin {

// The V-Pot assignment Logic last set on the main Mackie unit.
enum class MackieAssignment {
    track,
    sends,
    pan,
    plugin,
    eq,
    instrument,
};

// A RadioRA 2 output as the repeater's catalog lists it.
struct RadioRA2OutputName {
    std::string name;
    std::string area;
};

// A RadioRA 2 keypad button as the repeater's catalog lists it.
struct RadioRA2ButtonName {
    std::string keypad;
    std::string name;
};

// The outside names that automatic control labels read at the moment they are made: UA Console
// channels and controls, Hue resources, Logic's Mackie strips, Live's tracks and parameters,
// RadioRA 2 outputs and keypads, and other apps' controls over the app link. Each answer
// reflects the integration's current state; an integration that is missing or knows nothing
// answers "not known" (no value, or an empty list), which is what these defaults do.
class LabelSources {
  public:
    virtual ~LabelSources() = default;

    // UA Console: the display name of the catalogued channel with this path.
    virtual std::optional<std::string> uaChannelName(const std::string& channelPath) const {
        (void)channelPath;
        return std::nullopt;
    }
    // UA Console: the label that the catalogued channel's turn and push options give the
    // control path; none when the channel is unknown or does not list the path.
    virtual std::optional<std::string> uaControlLabel(const std::string& controlPath,
                                                      const std::string& channelPath) const {
        (void)controlPath;
        (void)channelPath;
        return std::nullopt;
    }

    // Hue: the name of the loaded light, room or zone with this stored id (a light id or
    // "group:<n>").
    virtual std::optional<std::string> hueName(const std::string& id) const {
        (void)id;
        return std::nullopt;
    }

    // Mackie Control: the track name Logic shows on strip `strip` (0–7) of unit `unit` (0 is
    // the main unit, 1–3 the extenders); empty until Logic sends one.
    virtual std::string mackieStripName(int unit, int strip) const {
        (void)unit;
        (void)strip;
        return {};
    }
    // Mackie Control: the main unit's V-Pot assignment; none before Logic sets one.
    virtual std::optional<MackieAssignment> mackieAssignment() const { return std::nullopt; }

    // Live: the name Live reported for a stored track number (0 the selected track, n > 0
    // track n, n < 0 place −n of the session box).
    virtual std::optional<std::string> liveTrackName(std::int64_t track) const {
        (void)track;
        return std::nullopt;
    }
    // Live: the selected device's parameter names, in Live's order.
    virtual std::vector<std::string> liveParameterNames() const { return {}; }
    // Live: the current page of the selected device, an entry per knob, each present or not.
    virtual std::vector<std::optional<std::string>> livePageParameterNames() const { return {}; }
    // Live: the names of the return tracks in order (send A is return 0).
    virtual std::vector<std::string> liveReturnNames() const { return {}; }

    // RadioRA 2: the catalogued output and keypad button with these ids.
    virtual std::optional<RadioRA2OutputName> radioRA2Output(std::int64_t id) const {
        (void)id;
        return std::nullopt;
    }
    virtual std::optional<RadioRA2ButtonName> radioRA2Button(std::int64_t device,
                                                             std::int64_t component) const {
        (void)device;
        (void)component;
        return std::nullopt;
    }

    // App link: the name of a known app, and the name of one of its controls.
    virtual std::optional<std::string> appLinkAppName(const std::string& appID) const {
        (void)appID;
        return std::nullopt;
    }
    virtual std::optional<std::string> appLinkControlName(const std::string& appID,
                                                          const std::string& controlID) const {
        (void)appID;
        (void)controlID;
        return std::nullopt;
    }
};

}  // namespace veldrin
