#include "Veldrin/UI/Models/Settings/WebPagesModel.h"

#include "VeldrinCore/Web/WebServer.h"

namespace veldrin {

std::string WebPagesModel::localAddress(const std::string& page) {
    return "http://localhost:" + std::to_string(kPort) + "/" + page;
}

WebPagesModel::Shown WebPagesModel::shown() const {
    Shown shown;
    shown.isEnabled = *web_.isEnabled();
    if (!shown.isEnabled) return shown;
    shown.allowsNetwork = *web_.allowsNetwork();
    shown.links = {{kOverlay, localAddress("overlay")}, {kCompanion, localAddress("panel")}};
    if (shown.allowsNetwork) {
        const std::string code = web_.code();
        shown.links.push_back({kOtherDevice, web_.networkURL() + "/panel?code=" + code});
        shown.code = code;
    }
    shown.error = *web_.error();
    return shown;
}

std::vector<Connection> WebPagesModel::observe(const std::function<void()>& handler) const {
    std::vector<Connection> connections;
    connections.push_back(web_.isEnabled().changed.connect([handler](bool) { handler(); }));
    connections.push_back(web_.allowsNetwork().changed.connect([handler](bool) { handler(); }));
    connections.push_back(
        web_.error().changed.connect([handler](const std::optional<std::string>&) { handler(); }));
    return connections;
}

void WebPagesModel::setEnabled(bool enabled) {
    web_.setEnabled(enabled);
}

void WebPagesModel::setAllowsNetwork(bool allows) {
    web_.setAllowsNetwork(allows);
}

}  // namespace veldrin
