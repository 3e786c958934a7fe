#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Shell/OpenedFiles.h"
#include "VeldrinCore/Sharing/SharedFile.h"
#include "VeldrinCore/Targets/Hue/HueResource.h"

namespace veldrin {

class AppRestart;
class AutoMapSources;
class ControlEngine;
class DeviceManager;
class DeviceProfiles;
class ExportOptionsModel;
class FileSystem;
class HueMatchModel;
class KeyValueStore;

// Moves controllers and setups between computers as shared files: opens a file from the file
// manager, the import command or the pending import kept across a restart; installs a carried
// controller description and restarts; adds a setup to its controller as a new setup after the
// Hue matching and the review of what it runs and what does not carry over; and exports a
// setup (after the privacy options) or a controller. Every question and message goes through
// `Dialogs`, run modally on the main thread, so each road can be followed without a window.
class SharedImporter : public SharedFileImporting {
  public:
    // A standard alert: buttons in order, the first the default.
    struct Alert {
        std::string title;
        std::string text;
        std::vector<std::string> buttons;
        bool isWarning = false;
        friend bool operator==(const Alert&, const Alert&) = default;
    };

    class Dialogs {
      public:
        virtual ~Dialogs() = default;
        // The chosen button's place in `alert.buttons` (the last for Escape).
        virtual std::size_t alert(const Alert& alert) = 0;
        // An open panel for one shared file or description; none when cancelled.
        virtual std::optional<std::string> chooseFile(const std::string& message) = 0;
        // A save panel for a shared file; none when cancelled.
        virtual std::optional<std::string> chooseSaveFile(const std::string& suggestedName,
                                                          const std::string& message) = 0;
        // The matching and export windows: their response, 1 to go on.
        virtual int matchHueLights(HueMatchModel& model, const std::string& title) = 0;
        virtual int exportOptions(ExportOptionsModel& model, const std::string& title) = 0;
        // Shows a written file in the file manager.
        virtual void reveal(const std::string& path) = 0;
    };

    struct Dependencies {
        DeviceManager& devices;
        DeviceProfiles& descriptions;
        FileSystem& files;
        KeyValueStore& defaults;
        Dialogs& dialogs;
        AppRestart& restart;
        // The UA Console catalogue and OBS's scene names as they are now.
        const AutoMapSources& sources;
        // This computer's Hue lights, rooms and zones as the Hue client last loaded them.
        std::function<std::vector<HueResource>()> hueResources;
        // Reads an opened file; `now` gives seconds since 1970 (a bare description's date).
        OpenedFiles::ReadFile read;
        std::function<double()> now;
        std::optional<std::string> appVersion;
    };

    static constexpr const char* kPendingImportKey = "shared.pendingImport";
    static constexpr const char* kPendingFileName = "Pending Import.veldrin";
    static constexpr std::size_t kListedLines = 8;

    static constexpr const char* kOpenMessage =
        "Choose a shared Veldrin file (a controller, or a controller with its controls).";
    static constexpr const char* kSaveSetupMessage =
        "Share this file so others can use this controller with these controls (it arrives as "
        "a new setup).";
    static constexpr const char* kSaveControllerMessage =
        "Share this file so others can use this controller in Veldrin.";

    explicit SharedImporter(Dependencies dependencies);

    // The three roads in.
    void importPending() override;
    void chooseAndImport();
    void open(const std::string& path);

    void importSetup(const SharedFile& file, const std::string& path) override;
    void importController(const SharedFile& file) override;

    // Out: the engine's controls as a setup file, after the privacy options; any file.
    void exportSetup(ControlEngine& engine);
    // A described controller's file; nothing for a controller with a built-in driver.
    void exportController(ControlEngine& engine);
    void save(const SharedFile& file);

    // Restarts the app; a helper that cannot start leaves the app running and says why.
    void relaunchApp();

    // Bulleted lines, one per item ("• …"), the first `kListedLines` and then "• and <n>
    // more"; `all` lists every item (what a setup runs is never cut).
    static std::string list(const std::vector<std::string>& items, bool all = false);

    // Where the setup waiting for a restart is kept: "<app data folder>/Pending Import.veldrin".
    std::string pendingPath() const;

  private:
    // What became of a pending setup: the copy is deleted unless it must be kept.
    enum class Outcome { done, keepFile };

    Outcome openFile(const std::string& path, bool isPending);
    Outcome importSetup(const SharedFile& file, const std::string& path, bool isPending);
    void offerToAddController(const SharedFile& file, const std::string& path);
    void addToEngine(ControlEngine& engine, const SharedFile& file);
    void ok(const std::string& title, const std::string& text);
    bool fileExists(const std::string& path) const;
    // Installs through the description store only, so a received short name names a file
    // inside the user's Devices folder and nowhere else. Gives the failure's sentence.
    std::optional<std::string> install(const DeviceProfile& description);

    Dependencies deps_;
};

}  // namespace veldrin
