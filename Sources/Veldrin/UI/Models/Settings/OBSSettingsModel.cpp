#include "Veldrin/UI/Models/Settings/OBSSettingsModel.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "Veldrin/UI/Models/Settings/NetworkFieldEdit.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Platform/Workspace.h"
#include "VeldrinCore/Targets/OBS/OBSClient.h"

namespace veldrin {

OBSSettingsModel::OBSSettingsModel(Services services)
    : services_(services),
      use_([client = &services.client] { client->retain(); },
           [client = &services.client] { client->release(); }) {}

OBSSettingsModel::Shown OBSSettingsModel::shown() const {
    const OBSClient& client = services_.client;
    const OBSClientState& state = client.state().get();
    // Whether OBS is installed and its own settings are asked afresh at every drawing.
    const bool installed = client.isInstalled();
    const auto own = client.ownServerSettings();
    const NetworkSettings& network = services_.engine.config().network;

    Shown shown;
    shown.status = {isConnected(state) ? StatusDot::green : StatusDot::off,
                    summary(state, installed)};
    shown.showsServerOffHelp = std::holds_alternative<OBSState::ServerOff>(state);
    shown.showsLaunchRow = std::holds_alternative<OBSState::NotRunning>(state) && installed;
    shown.host = network.obsHost;
    shown.port = network.obsPort >= 1 ? std::to_string(network.obsPort) : "";
    shown.password = network.obsPassword;
    shown.portPlaceholder = std::to_string(own ? own->port : OBSClient::kDefaultPort);
    shown.passwordPlaceholder = own ? kOwnPassword : kNoPassword;
    return shown;
}

std::vector<Connection> OBSSettingsModel::observe(const std::function<void()>& handler) {
    std::vector<Connection> connections;
    connections.push_back(
        services_.client.state().changed.connect([handler](const OBSClientState&) { handler(); }));
    connections.push_back(services_.engine.publishedConfig().changed.connect(
        [handler](const AppConfig&) { handler(); }));
    return connections;
}

void OBSSettingsModel::appeared() {
    use_.shown();
}

void OBSSettingsModel::disappeared() {
    use_.hidden();
}

void OBSSettingsModel::openOBS() {
    Workspace* workspace = services_.workspace;
    if (!workspace || !workspace->applicationName(OBSClient::kApplicationIdentifier)) return;
    workspace->open(OBSClient::kApplicationIdentifier, [](bool) {});
}

void OBSSettingsModel::setHost(const std::string& text) {
    storeNetworkField(services_.engine, &NetworkSettings::obsHost, text);
}

void OBSSettingsModel::setPassword(const std::string& text) {
    storeNetworkField(services_.engine, &NetworkSettings::obsPassword, text);
}

void OBSSettingsModel::setPort(const std::string& text) {
    if (const auto port = portToStore(text))
        storeNetworkField(services_.engine, &NetworkSettings::obsPort, *port);
}

std::optional<std::int64_t> OBSSettingsModel::portToStore(const std::string& text) {
    if (text.empty()) return 0;
    // Plain decimal digits only: no sign, no spaces, no grouping.
    if (text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const std::int64_t port = std::stoll(text);
    if (port < 1 || port > kHighestPort) return std::nullopt;
    return port;
}

}  // namespace veldrin
