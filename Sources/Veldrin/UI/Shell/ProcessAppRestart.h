#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "Veldrin/UI/Models/Shell/AppRestart.h"

namespace veldrin {

// Restarts the app through `/bin/sh` running a fixed script, given this process's id and the
// app's executable as arguments (never spliced into the script): it waits up to 10 s for this
// process to end, so that the new start is not handed to the old one as a later start, then
// execs the app. Only the installed app restarts itself: the executable must be "veldrin".
class ProcessAppRestart : public AppRestart {
  public:
    // The script's text; "$1" is the process id, "$2" the executable.
    static constexpr const char* kScript =
        "n=0; while kill -0 \"$1\" 2>/dev/null && [ \"$n\" -lt 100 ]; do sleep 0.1; "
        "n=$((n+1)); done; exec \"$2\"";
    static constexpr const char* kExecutableName = "veldrin";

    // `quit` ends the app the normal way (its shutdown runs); `executable` is the app's path.
    ProcessAppRestart(QString executable, std::function<void()> quit);

    bool canRestart() const override;
    std::optional<std::string> relaunch() override;

  private:
    QString executable_;
    std::function<void()> quit_;
};

}  // namespace veldrin
