#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Inspector/KnobRow.h"
#include "VeldrinCore/Targets/AppLink/AppLink.h"

namespace veldrin {

// The rows of a control set to another app's control over the app link: the app, then one of
// its controls, from the apps the link knows (connected and remembered).
class AppLinkKnobRows {
  public:
    static constexpr const char* kNoApps =
        "No app has offered its controls yet. Apps that support Veldrin appear here once "
        "they're open.";
    static constexpr const char* kChoose = "Choose…";

    AppLinkKnobRows(KnobRowsContext context, std::map<std::string, AppLink::App> apps);

    std::vector<KnobRow> rows() const;

    // A control's name with its kind's mark.
    static std::string title(const AppLink::Control& control);

    // A new app forgets the chosen control and its kind; one write.
    static void chooseApp(ControlEngine& engine, std::int64_t id, const std::string& app);
    // A control, with its kind as the app offers it now (empty when it offers no such control);
    // one write.
    static void chooseControl(ControlEngine& engine, std::int64_t id, const std::string& control,
                              const std::string& kind);

  private:
    KnobRow appRow() const;
    KnobRow controlRow(const AppLink::App& app) const;

    KnobRowsContext context_;
    std::map<std::string, AppLink::App> apps_;
};

}  // namespace veldrin
