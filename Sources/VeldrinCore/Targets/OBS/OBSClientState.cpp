#include "VeldrinCore/Targets/OBS/OBSClientState.h"

#include "VeldrinCore/Foundation/Overloaded.h"

namespace veldrin {

std::string describe(const OBSClientState& state) {
    return std::visit(
        Overloaded{
            [](const OBSState::Idle&) -> std::string { return "idle"; },
            [](const OBSState::Connecting&) -> std::string { return "connecting"; },
            [](const OBSState::Connected& c) -> std::string {
                return "connected (" + c.version + ")";
            },
            [](const OBSState::NotRunning&) -> std::string { return "not running"; },
            [](const OBSState::ServerOff&) -> std::string { return "server off"; },
            [](const OBSState::AuthFailed&) -> std::string { return "authentication failed"; },
            [](const OBSState::Failed& f) -> std::string { return "failed: " + f.message; },
        },
        state);
}

std::string summary(const OBSClientState& state, bool isOBSInstalled) {
    return std::visit(
        Overloaded{
            [](const OBSState::Idle&) -> std::string { return "Connecting…"; },
            [](const OBSState::Connecting&) -> std::string { return "Connecting…"; },
            [](const OBSState::Connected& c) -> std::string {
                return c.version.empty() ? "Connected" : "Connected to OBS " + c.version;
            },
            [&](const OBSState::NotRunning&) -> std::string {
                return isOBSInstalled ? "OBS isn't running" : "OBS isn't installed";
            },
            [](const OBSState::ServerOff&) -> std::string {
                return "OBS's WebSocket server is off";
            },
            [](const OBSState::AuthFailed&) -> std::string { return "OBS refused the password"; },
            [](const OBSState::Failed& f) -> std::string { return f.message; },
        },
        state);
}

}  // namespace veldrin
