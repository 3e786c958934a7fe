#pragma once

#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Targets/OBS/OBSScenes.h"

namespace veldrin::test {

// An OBS connection whose state and scenes the test sets; keeps every scene request.
class FakeOBSScenes : public OBSScenes {
  public:
    bool isConnected() const override { return connected; }
    std::vector<std::string> scenes() const override { return sceneNames; }
    std::optional<std::string> currentScene() const override { return current; }
    void setCurrentProgramScene(const std::string& name) override { requested.push_back(name); }

    bool connected = false;
    std::vector<std::string> sceneNames;
    std::optional<std::string> current;
    std::vector<std::string> requested;
};

}  // namespace veldrin::test
