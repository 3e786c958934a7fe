#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Veldrin/UI/Models/Common/LabelSources.h"

namespace veldrin::test {

// Outside names held in plain tables; whatever a test leaves out is "not known".
class FakeLabelSources : public LabelSources {
  public:
    std::optional<std::string> uaChannelName(const std::string& path) const override {
        return find(uaChannels, path);
    }
    std::optional<std::string> uaControlLabel(const std::string& control,
                                              const std::string& channel) const override {
        return find(uaControls, std::pair{channel, control});
    }
    std::optional<std::string> hueName(const std::string& id) const override {
        return find(hue, id);
    }
    std::string mackieStripName(int unit, int strip) const override {
        return find(mackieStrips, std::pair{unit, strip}).value_or("");
    }
    std::optional<MackieAssignment> mackieAssignment() const override { return assignment; }
    std::optional<std::string> liveTrackName(std::int64_t track) const override {
        return find(liveTracks, track);
    }
    std::vector<std::string> liveParameterNames() const override { return liveParameters; }
    std::vector<std::optional<std::string>> livePageParameterNames() const override {
        return livePage;
    }
    std::vector<std::string> liveReturnNames() const override { return liveReturns; }
    std::optional<RadioRA2OutputName> radioRA2Output(std::int64_t id) const override {
        return find(ra2Outputs, id);
    }
    std::optional<RadioRA2ButtonName> radioRA2Button(std::int64_t device,
                                                     std::int64_t component) const override {
        return find(ra2Buttons, std::pair{device, component});
    }
    std::optional<std::string> appLinkAppName(const std::string& app) const override {
        return find(linkApps, app);
    }
    std::optional<std::string> appLinkControlName(const std::string& app,
                                                  const std::string& control) const override {
        return find(linkControls, std::pair{app, control});
    }

    std::map<std::string, std::string> uaChannels;                          // path → name
    std::map<std::pair<std::string, std::string>, std::string> uaControls;  // (channel, control)
    std::map<std::string, std::string> hue;
    std::map<std::pair<int, int>, std::string> mackieStrips;  // (unit, strip) → track name
    std::optional<MackieAssignment> assignment;
    std::map<std::int64_t, std::string> liveTracks;
    std::vector<std::string> liveParameters;
    std::vector<std::optional<std::string>> livePage;
    std::vector<std::string> liveReturns;
    std::map<std::int64_t, RadioRA2OutputName> ra2Outputs;
    std::map<std::pair<std::int64_t, std::int64_t>, RadioRA2ButtonName> ra2Buttons;
    std::map<std::string, std::string> linkApps;
    std::map<std::pair<std::string, std::string>, std::string> linkControls;

  private:
    template <typename Map, typename Key>
    static std::optional<typename Map::mapped_type> find(const Map& map, const Key& key) {
        const auto found = map.find(key);
        if (found == map.end()) return std::nullopt;
        return found->second;
    }
};

}  // namespace veldrin::test
