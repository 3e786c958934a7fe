#pragma once

#include <optional>
#include <string>

namespace veldrin {

class Workspace;

// The small control that names an app (an "open app" action's identifier, a desktop-file id)
// by its icon and name, with a button to pick another in the "Choose an App" panel. It only
// reports the picked identifier; its caller decides what to write.
class AppChooser {
  public:
    static constexpr const char* kChoose = "Choose…";
    static constexpr const char* kChange = "Change…";
    static constexpr const char* kNotFound = "Not found";

    AppChooser(const Workspace& workspace, std::string bundleID);

    const std::string& bundleID() const { return bundleID_; }
    // The app's display name (every ".app" removed); none when no identifier is set or the
    // desktop knows no such app.
    std::optional<std::string> appName() const;
    // The app's icon (a theme icon name or a file path); none when it has none.
    std::optional<std::string> appIcon() const;
    // An identifier is set but names no installed app: "Not found", with the identifier as
    // its help text.
    bool isMissing() const;
    std::string buttonTitle() const;

  private:
    std::string lookupID() const;

    const Workspace& workspace_;
    std::string bundleID_;
};

// `name` with every ".app" removed.
std::string withoutAppSuffix(std::string name);

}  // namespace veldrin
