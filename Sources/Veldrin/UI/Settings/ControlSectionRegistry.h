#pragma once

#include <functional>
#include <map>

#include "Veldrin/UI/Models/Settings/ControlPage.h"
#include "Veldrin/UI/Models/Settings/SettingsContext.h"

class QWidget;

namespace veldrin {

// A target family's own sections (connection, permissions, set-up help), made by a factory
// per family each time its page is shown, from the app's objects. A factory gives null when
// this run lacks what the sections need.
class ControlSectionRegistry {
  public:
    using Factory = std::function<QWidget*(const SettingsContext&)>;

    // Replaces what was registered for `page`.
    void add(ControlPage page, Factory factory);
    bool has(ControlPage page) const { return factories_.contains(page); }
    // Null when nothing is registered for the page or its factory has nothing to show.
    QWidget* make(const SettingsContext& context, ControlPage page) const;

  private:
    std::map<ControlPage, Factory> factories_;
};

// The families' sections this version has: the meters, UA Console, Live, Logic Pro (Smart
// Controls, then Mackie Control), Philips Hue, RadioRA 2, OBS, the MIDI port, other apps and the
// keyboard's permission.
ControlSectionRegistry builtInControlSections();

}  // namespace veldrin
