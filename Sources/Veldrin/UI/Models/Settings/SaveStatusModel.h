#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ControllerLearner;

// The line under the save buttons of the Add and Edit Controller pages, from the learner's
// last save: that it was saved and needs a restart (a new controller also gets "Show File",
// and "Restart Now" when the app can restart itself), then the save's failure in red.
class SaveStatusModel {
  public:
    static constexpr const char* kSaved = "Saved. Restart Veldrin to use it.";
    static constexpr const char* kShowFile = "Show File";
    static constexpr const char* kRestartNow = "Restart Now";

    struct Services {
        ControllerLearner& learner;
        // Whether the app can start itself again; without it no "Restart Now".
        bool canRestart = false;
        std::function<void()> restart = {};
        // Shows a file selected in the file manager.
        std::function<void(const std::string& path)> revealFile = {};
    };

    struct Shown {
        std::optional<std::string> saved;
        bool showsFile = false;
        bool showsRestart = false;
        std::optional<std::string> error;
        bool operator==(const Shown&) const = default;
    };

    explicit SaveStatusModel(Services services) : services_(std::move(services)) {}

    Shown shown() const;
    // The learner's save state; the handler redraws.
    [[nodiscard]] std::vector<Connection> observe(const std::function<void()>& handler) const;

    void showFile() const;
    void restartNow() const;

  private:
    Services services_;
};

}  // namespace veldrin
