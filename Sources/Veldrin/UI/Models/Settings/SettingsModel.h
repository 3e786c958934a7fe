#pragma once

#include "Veldrin/UI/Models/Settings/SettingsPage.h"
#include "VeldrinCore/Foundation/Published.h"

namespace veldrin {

// The page the settings window shows: General until another is chosen. The sidebar and the
// window's `show` set it; the window's content follows its changes. Main thread only.
class SettingsModel {
  public:
    const Published<SettingsPage>& page() const { return page_; }
    void setPage(const SettingsPage& page) { page_ = page; }

  private:
    Published<SettingsPage> page_{SettingsPage::general()};
};

}  // namespace veldrin
