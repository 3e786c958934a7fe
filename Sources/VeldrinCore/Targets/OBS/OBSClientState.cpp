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

}  // namespace veldrin
