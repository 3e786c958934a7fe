#include "Veldrin/AppLabelSources.h"

#include "VeldrinCore/Targets/AppLink/AppLink.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"
#include "VeldrinCore/Targets/Live/AbletonLive.h"
#include "VeldrinCore/Targets/Mackie/MackieControl.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2.h"
#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"

namespace veldrin {

std::optional<std::string> AppLabelSources::uaChannelName(const std::string& channelPath) const {
    if (!clients_.uaCatalog) return std::nullopt;
    return clients_.uaCatalog->channelName(channelPath);
}

std::optional<std::string> AppLabelSources::uaControlLabel(const std::string& controlPath,
                                                           const std::string& channelPath) const {
    if (!clients_.uaCatalog) return std::nullopt;
    const UAChannel* channel = clients_.uaCatalog->channel(channelPath);
    if (!channel) return std::nullopt;
    for (const auto& options : {channel->turnOptions(), channel->pushOptions()}) {
        for (const UAControl& option : options) {
            if (option.path == controlPath) return option.label;
        }
    }
    return std::nullopt;
}

std::optional<std::string> AppLabelSources::hueName(const std::string& id) const {
    if (!clients_.hue) return std::nullopt;
    return clients_.hue->name(id);
}

std::string AppLabelSources::mackieStripName(int unit, int strip) const {
    if (!clients_.mackie || unit < 0 || unit > 3) return {};
    const auto& strips = clients_.mackie->surface(unit).strips.get();
    if (strip < 0 || static_cast<std::size_t>(strip) >= strips.size()) return {};
    return strips[static_cast<std::size_t>(strip)].name;
}

std::optional<MackieAssignment> AppLabelSources::mackieAssignment() const {
    if (!clients_.mackie) return std::nullopt;
    const auto assignment = clients_.mackie->surface(0).assignment.get();
    if (!assignment) return std::nullopt;
    switch (*assignment) {
        case MackieSurface::Assignment::track:
            return MackieAssignment::track;
        case MackieSurface::Assignment::sends:
            return MackieAssignment::sends;
        case MackieSurface::Assignment::pan:
            return MackieAssignment::pan;
        case MackieSurface::Assignment::plugin:
            return MackieAssignment::plugin;
        case MackieSurface::Assignment::eq:
            return MackieAssignment::eq;
        case MackieSurface::Assignment::instrument:
            return MackieAssignment::instrument;
    }
    return std::nullopt;
}

std::optional<std::string> AppLabelSources::liveTrackName(std::int64_t track) const {
    if (!clients_.live) return std::nullopt;
    const auto found = clients_.live->track(track);
    if (!found) return std::nullopt;
    return found->name;
}

std::vector<std::string> AppLabelSources::liveParameterNames() const {
    std::vector<std::string> names;
    if (!clients_.live) return names;
    for (const auto& parameter : clients_.live->parameters.get()) names.push_back(parameter.name);
    return names;
}

std::vector<std::optional<std::string>> AppLabelSources::livePageParameterNames() const {
    std::vector<std::optional<std::string>> names;
    if (!clients_.live) return names;
    for (const auto& parameter : clients_.live->pageParameters.get()) {
        names.push_back(parameter ? std::optional<std::string>(parameter->name) : std::nullopt);
    }
    return names;
}

std::vector<std::string> AppLabelSources::liveReturnNames() const {
    if (!clients_.live) return {};
    return clients_.live->returnNames.get();
}

std::optional<RadioRA2OutputName> AppLabelSources::radioRA2Output(std::int64_t id) const {
    if (!clients_.radioRA2) return std::nullopt;
    const auto output = clients_.radioRA2->output(id);
    if (!output) return std::nullopt;
    return RadioRA2OutputName{output->name, output->area};
}

std::optional<RadioRA2ButtonName> AppLabelSources::radioRA2Button(std::int64_t device,
                                                                  std::int64_t component) const {
    if (!clients_.radioRA2) return std::nullopt;
    const auto button = clients_.radioRA2->button(device, component);
    if (!button) return std::nullopt;
    return RadioRA2ButtonName{button->keypad, button->name};
}

std::optional<std::string> AppLabelSources::appLinkAppName(const std::string& appID) const {
    if (!clients_.appLink) return std::nullopt;
    const AppLink::App* app = clients_.appLink->app(appID);
    if (!app) return std::nullopt;
    return app->name;
}

std::optional<std::string> AppLabelSources::appLinkControlName(const std::string& appID,
                                                               const std::string& controlID) const {
    if (!clients_.appLink) return std::nullopt;
    const AppLink::App* app = clients_.appLink->app(appID);
    const AppLink::Control* control = app ? app->control(controlID) : nullptr;
    if (!control) return std::nullopt;
    return control->name;
}

}  // namespace veldrin
