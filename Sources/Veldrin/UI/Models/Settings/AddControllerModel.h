#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Settings/FreePorts.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ControllerLearner;
class Scheduler;

// The Add Controller page: pick a MIDI input no controller uses yet, touch the controller's
// controls so the learner records them, arrange them in the layout editor, name the
// controller and save its description into the user's Devices folder; or import a controller
// someone shared. A port the new-controller offer asks for is learned at once, and only once.
// The page owns its learner and its list of free ports while it is shown.
class AddControllerModel {
  public:
    static constexpr const char* kHeader = "Add Controller";
    static constexpr const char* kFooter = "MIDI devices plugged in that Veldrin doesn't use yet.";
    static constexpr const char* kNoDevices =
        "No new MIDI devices. Plug one in (or connect it in the Bluetooth settings), and it "
        "shows here.";
    static constexpr const char* kDevice = "Device";
    static constexpr const char* kChoose = "Choose\u2026";
    static constexpr const char* kName = "Name";
    static constexpr const char* kShared =
        "Someone shared their controller with you? Open the file they sent.";
    static constexpr const char* kImport = "Import\u2026";
    static constexpr const char* kImportFooter =
        "A shared controller (a .veldrin file, or a description from a Devices folder) is added "
        "as is. Double-clicking one in the file manager works too.";
    static constexpr const char* kStartOver = "Start Over";
    static constexpr const char* kSave = "Save";

    struct Services {
        std::unique_ptr<ControllerLearner> learner;
        Scheduler& scheduler;
        // The new-controller offer's requested port; none: no offer.
        Published<std::optional<std::string>>* requestedPort = nullptr;
        // Chooses a shared file and imports it; none: "Import…" does nothing.
        std::function<void()> chooseAndImport = {};
        // Where descriptions are saved, as the footer names it.
        std::string devicesFolder = {};
    };

    struct Shown {
        // The "Device" picker, or in its place the sentence that there is no device.
        bool showsPicker = false;
        std::vector<std::string> options;
        int selectedOption = 0;
        bool showsName = false;
        std::string name;
        bool showsImport = false;
        // The layout editor, the buttons and the save status.
        bool showsEditor = false;
        bool canStartOver = false;
        bool canSave = false;
        bool operator==(const Shown&) const = default;
    };

    explicit AddControllerModel(Services services);
    ~AddControllerModel();
    AddControllerModel(const AddControllerModel&) = delete;
    AddControllerModel& operator=(const AddControllerModel&) = delete;

    Shown shown() const;
    // The learner's port, name and controls and the free ports; the handler redraws.
    [[nodiscard]] std::vector<Connection> observe(const std::function<void()>& handler) const;
    // "It's saved to <folder> as a description …".
    std::string editorFooter() const;

    ControllerLearner& learner() const { return *learner_; }
    FreePorts& ports() { return ports_; }

    // The page came on screen: the free ports are followed, and an offered port is learned.
    void pageShown();
    // The page went away: learning stops and the free ports are no longer followed.
    void pageGone();
    // Learns the port the new-controller offer asked for, and takes the request away.
    void learnRequested();

    // The picker's option at `index`; "Choose…" and the port already chosen change nothing.
    void choose(int index);
    void setName(const std::string& name);
    void startOver();
    void save();
    void importShared() const;

  private:
    void learn(const std::string& port);

    std::unique_ptr<ControllerLearner> learner_;
    FreePorts ports_;
    Published<std::optional<std::string>>* requestedPort_;
    std::function<void()> chooseAndImport_;
    std::string devicesFolder_;
    Connection followingOffer_;
};

}  // namespace veldrin
