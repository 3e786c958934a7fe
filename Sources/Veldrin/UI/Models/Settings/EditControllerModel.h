#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Settings/SettingsPage.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ControlEngine;
class ControllerLearner;

// The page that edits a learned controller's description: its name and, in the layout editor,
// its controls. Saving writes the description back to its file, moves the controller's
// mappings (in its configuration, every setup and scene) along with their controls, and
// restarts the app when it can, since descriptions are loaded only at launch. A save that
// fails moves nothing.
class EditControllerModel {
  public:
    static constexpr const char* kName = "Name";
    static constexpr const char* kCancel = "Cancel";
    static constexpr const char* kSaveAndRestart = "Save and Restart";
    static constexpr const char* kSave = "Save";
    static constexpr const char* kFooter =
        "Each control keeps its setup when moved. Removing one clears its setup. Veldrin "
        "restarts to use the changes.";

    struct Services {
        ControlEngine& engine;
        std::unique_ptr<ControllerLearner> learner;
        // Opens the settings window on a page; none: "Cancel" does nothing.
        std::function<void(const std::optional<SettingsPage>&)> show = {};
        // Whether the app can start itself again, and how.
        bool canRestart = false;
        std::function<void()> restart = {};
    };

    struct Shown {
        std::string header;
        std::string name;
        std::string saveTitle;
        bool canSave = false;
        bool operator==(const Shown&) const = default;
    };

    explicit EditControllerModel(Services services);
    ~EditControllerModel();
    EditControllerModel(const EditControllerModel&) = delete;
    EditControllerModel& operator=(const EditControllerModel&) = delete;

    Shown shown() const;
    [[nodiscard]] std::vector<Connection> observe(const std::function<void()>& handler) const;

    ControllerLearner& learner() const { return *learner_; }
    bool canRestart() const { return canRestart_; }

    // Loads the engine's description into the learner (a controller without one leaves it
    // empty).
    void pageShown();
    void pageGone();

    void setName(const std::string& name);
    // Back to the controller's own page; nothing is saved.
    void cancel() const;
    void save();

  private:
    ControlEngine& engine_;
    std::unique_ptr<ControllerLearner> learner_;
    std::function<void(const std::optional<SettingsPage>&)> show_;
    bool canRestart_;
    std::function<void()> restart_;
};

}  // namespace veldrin
