#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veldrin {

// The scenes of the connected OBS Studio and switching its program scene.
class OBSScenes {
  public:
    virtual ~OBSScenes() = default;

    virtual bool isConnected() const = 0;
    // The scene names in OBS's order; empty while not connected.
    virtual std::vector<std::string> scenes() const = 0;
    virtual std::optional<std::string> currentScene() const = 0;
    // Sends the request that makes `name` the program scene; a failure is logged by the client.
    virtual void setCurrentProgramScene(const std::string& name) = 0;
};

}  // namespace veldrin
