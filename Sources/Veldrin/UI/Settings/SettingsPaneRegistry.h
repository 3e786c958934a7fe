#pragma once

#include <functional>
#include <map>

#include "Veldrin/UI/Models/Settings/ControlPage.h"
#include "Veldrin/UI/Models/Settings/SettingsContext.h"
#include "Veldrin/UI/Models/Settings/SettingsPage.h"

class QWidget;

namespace veldrin {

// Which view each settings page shows: a factory per kind of page, and for the target-family
// pages optionally one per family, which comes first. A factory makes a new page view each
// time its page is shown, given the app's objects (with the page's engine) and the page.
class SettingsPaneRegistry {
  public:
    using Factory = std::function<QWidget*(const SettingsContext&, const SettingsPage&)>;

    // Replaces what was registered for that kind of page or family.
    void add(SettingsPage::Case kind, Factory factory);
    void add(ControlPage family, Factory factory);

    // The page's view from its factory; null when nothing is registered for it.
    QWidget* make(const SettingsContext& context, const SettingsPage& page) const;

  private:
    std::map<SettingsPage::Case, Factory> byKind_;
    std::map<ControlPage, Factory> byFamily_;
};

}  // namespace veldrin
