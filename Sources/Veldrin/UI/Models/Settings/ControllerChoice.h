#pragma once

#include <string>
#include <vector>

namespace veldrin {

class ControlEngine;
class DeviceManager;

// The "Controller" and "Bank" menus of the sections that map a bank in one step (Smart
// Controls, Live's selected device): the offered controllers but the companion plug-in, the one
// chosen by short name (the first when the name is empty or names none of them), and the chosen
// bank held to that controller's banks. Worked out afresh from the device manager each time.
class ControllerChoice {
  public:
    ControllerChoice(const DeviceManager& devices, const std::string& shortName);

    const std::vector<ControlEngine*>& controllers() const { return controllers_; }
    // Null when no controller is offered.
    ControlEngine* engine() const { return engine_; }

    // The menu's texts (device names) and values (short names), and the place of the chosen one.
    std::vector<std::string> titles() const;
    std::vector<std::string> shortNames() const;
    int index() const { return index_; }

    // `stored` held to the chosen controller's last bank (0 without a controller).
    int bank(int stored) const;
    // The bank menu's texts: each bank's name; empty when the controller has fewer than two banks
    // (the menu is then left out).
    std::vector<std::string> bankTitles() const;

  private:
    std::vector<ControlEngine*> controllers_;
    ControlEngine* engine_ = nullptr;
    int index_ = 0;
};

}  // namespace veldrin
