#pragma once

#include <string>
#include <variant>

namespace veldrin {

// The cases of the OBS connection's state.
namespace OBSState {
// Nobody uses the connection.
struct Idle {
    bool operator==(const Idle&) const = default;
};
// A socket was opened; the handshake is not finished.
struct Connecting {
    bool operator==(const Connecting&) const = default;
};
// Identified, with OBS's version text (empty when OBS did not tell it).
struct Connected {
    std::string version;
    bool operator==(const Connected&) const = default;
};
// The connection ended and OBS isn't running, or its server counts as on.
struct NotRunning {
    bool operator==(const NotRunning&) const = default;
};
// OBS's own configuration says that its WebSocket server is off.
struct ServerOff {
    bool operator==(const ServerOff&) const = default;
};
// OBS closed the connection because the authentication was wrong.
struct AuthFailed {
    bool operator==(const AuthFailed&) const = default;
};
// No connection could be attempted; the message is for the user ("Bad address").
struct Failed {
    std::string message;
    bool operator==(const Failed&) const = default;
};
}  // namespace OBSState

using OBSClientState =
    std::variant<OBSState::Idle, OBSState::Connecting, OBSState::Connected, OBSState::NotRunning,
                 OBSState::ServerOff, OBSState::AuthFailed, OBSState::Failed>;

inline bool isConnected(const OBSClientState& state) {
    return std::holds_alternative<OBSState::Connected>(state);
}

// A short English description for log lines ("connected (30.1.2)", "failed: Bad address").
std::string describe(const OBSClientState& state);

// The state as one line for the user ("Connected to OBS 30.1.2", "OBS isn't running", ...).
// `isOBSInstalled` tells the two ways OBS can be missing apart.
std::string summary(const OBSClientState& state, bool isOBSInstalled);

}  // namespace veldrin
