#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Uuid.h"

namespace veldrin {

// What gesture actions, wheels and app controls ask of the engine's scenes and setups. The
// engine connects each hook to the part that keeps them; a hook left unset does nothing (no
// entries, nothing recalled, switched or saved).
struct SceneAndSetupActions {
    // A scene or setup as a list shows it.
    struct Entry {
        Uuid id;
        std::string name;
        bool operator==(const Entry&) const = default;
    };

    // The scenes and the setups, in list order.
    std::function<std::vector<Entry>()> scenes;
    std::function<std::vector<Entry>()> setups;
    // Recalls the scene with this id.
    std::function<void(const Uuid&)> restoreSnapshot;
    // Saves a new scene of all banks that also recalls its targets; gives the new scene.
    std::function<std::optional<Entry>()> saveSnapshot;
    // Makes the setup with this id the active one.
    std::function<void(const Uuid&)> switchToSetup;

    // The current scene and the active setup.
    std::function<std::optional<Uuid>()> currentScene;
    std::function<std::optional<Uuid>()> activeSetup;

    std::vector<Entry> sceneList() const { return scenes ? scenes() : std::vector<Entry>{}; }
    std::vector<Entry> setupList() const { return setups ? setups() : std::vector<Entry>{}; }
    std::optional<Uuid> currentSceneID() const {
        return currentScene ? currentScene() : std::nullopt;
    }
    std::optional<Uuid> activeSetupID() const { return activeSetup ? activeSetup() : std::nullopt; }
};

}  // namespace veldrin
