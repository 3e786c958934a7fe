#include "Veldrin/UI/Models/Settings/RadioRA2SettingsModel.h"

#include "Veldrin/UI/Models/Settings/NetworkFieldEdit.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2.h"

namespace veldrin {
namespace {

// The host meant is the engine's, which the client follows, not the client's own settings.
std::string statusText(const RadioRA2::State& state, bool hasHost) {
    using Kind = RadioRA2::State::Kind;
    switch (state.kind) {
        case Kind::connected:
            return "Connected";
        case Kind::connecting:
            return "Connecting…";
        case Kind::loggingIn:
            return "Logging in…";
        case Kind::idle:
            return hasHost ? "Not connected" : "Not set up";
        case Kind::failed:
            return state.message;
    }
    return state.message;
}

}  // namespace

RadioRA2SettingsModel::RadioRA2SettingsModel(Services services)
    : services_(services),
      use_([client = &services.client] { client->retain(); },
           [client = &services.client] { client->release(); }) {}

RadioRA2SettingsModel::Shown RadioRA2SettingsModel::shown() const {
    const RadioRA2& client = services_.client;
    const NetworkSettings& network = services_.engine.config().network;
    const RadioRA2::State& state = *client.state;

    Shown shown;
    shown.status = {state.isConnected() ? StatusDot::green : StatusDot::off,
                    statusText(state, !network.radioRA2Host.empty())};
    if (state.isConnected() || !client.outputs->empty()) {
        shown.devices = std::to_string(client.outputs->size()) + " lights and shades, " +
                        std::to_string(client.buttons->size()) + " keypad buttons";
    }
    shown.catalogError = *client.catalogError;
    shown.canReconnect = !network.radioRA2Host.empty();
    shown.host = network.radioRA2Host;
    shown.user = network.radioRA2User;
    shown.password = network.radioRA2Password;
    const RadioRA2FactoryLogin& factory = client.factoryLogin();
    shown.userPlaceholder = factory.user;
    shown.passwordPlaceholder = factory.password == RadioRA2FactoryLogin::kDefaultPassword
                                    ? factory.password
                                    : kChangedFactoryPassword;
    return shown;
}

std::vector<Connection> RadioRA2SettingsModel::observe(const std::function<void()>& handler) {
    RadioRA2& client = services_.client;
    std::vector<Connection> connections;
    // Not the levels and LEDs: they change often and show nowhere here.
    const auto redraw = [handler](const auto&) { handler(); };
    connections.push_back(client.state.changed.connect(redraw));
    connections.push_back(client.outputs.changed.connect(redraw));
    connections.push_back(client.buttons.changed.connect(redraw));
    connections.push_back(client.catalogError.changed.connect(redraw));
    connections.push_back(services_.engine.publishedConfig().changed.connect(
        [handler](const AppConfig&) { handler(); }));
    return connections;
}

void RadioRA2SettingsModel::appeared() {
    use_.shown();
}

void RadioRA2SettingsModel::disappeared() {
    use_.hidden();
}

void RadioRA2SettingsModel::reconnect() {
    if (services_.engine.config().network.radioRA2Host.empty()) return;
    services_.client.reconnect();
}

void RadioRA2SettingsModel::setHost(const std::string& text) {
    storeNetworkField(services_.engine, &NetworkSettings::radioRA2Host, text);
}

void RadioRA2SettingsModel::setUser(const std::string& text) {
    storeNetworkField(services_.engine, &NetworkSettings::radioRA2User, text);
}

void RadioRA2SettingsModel::setPassword(const std::string& text) {
    storeNetworkField(services_.engine, &NetworkSettings::radioRA2Password, text);
}

}  // namespace veldrin
