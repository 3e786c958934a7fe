#pragma once

#include "Veldrin/UI/Models/Common/LabelSources.h"

namespace veldrin {

class AbletonLive;
class AppLink;
class HueBridgeClient;
class MackieControl;
class RadioRA2;
class UAMixerCatalog;

// The outside names automatic labels read, answered from the app's integration clients. A
// client the app has not made (yet) answers "not known", as the base class does.
class AppLabelSources : public LabelSources {
  public:
    struct Clients {
        const UAMixerCatalog* uaCatalog = nullptr;
        const HueBridgeClient* hue = nullptr;
        const AbletonLive* live = nullptr;
        const RadioRA2* radioRA2 = nullptr;
        const AppLink* appLink = nullptr;
        const MackieControl* mackie = nullptr;
    };

    void setClients(Clients clients) { clients_ = clients; }

    std::optional<std::string> uaChannelName(const std::string& channelPath) const override;
    std::optional<std::string> uaControlLabel(const std::string& controlPath,
                                              const std::string& channelPath) const override;
    std::optional<std::string> hueName(const std::string& id) const override;
    std::string mackieStripName(int unit, int strip) const override;
    std::optional<MackieAssignment> mackieAssignment() const override;
    std::optional<std::string> liveTrackName(std::int64_t track) const override;
    std::vector<std::string> liveParameterNames() const override;
    std::vector<std::optional<std::string>> livePageParameterNames() const override;
    std::vector<std::string> liveReturnNames() const override;
    std::optional<RadioRA2OutputName> radioRA2Output(std::int64_t id) const override;
    std::optional<RadioRA2ButtonName> radioRA2Button(std::int64_t device,
                                                     std::int64_t component) const override;
    std::optional<std::string> appLinkAppName(const std::string& appID) const override;
    std::optional<std::string> appLinkControlName(const std::string& appID,
                                                  const std::string& controlID) const override;

  private:
    Clients clients_;
};

}  // namespace veldrin
