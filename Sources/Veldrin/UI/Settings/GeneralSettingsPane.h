#pragma once

#include <QWidget>
#include <vector>

#include "Veldrin/UI/Models/Settings/GeneralSettingsModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLabel;

namespace veldrin {

class SettingsSwitch;
class SettingsSection;

// The General page, drawn from `GeneralSettingsModel`: "Startup" with opening at login (read
// again from the system each time the page is shown) and the last failure, the web pages'
// section when there is one, and the switch of features in development.
class GeneralSettingsPane : public QWidget {
  public:
    // `webPages` is the web server's section; none: left out.
    GeneralSettingsPane(LoginItem* loginItem, KeyValueStore& defaults, QWidget* webPages = nullptr,
                        QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void refresh();

    GeneralSettingsModel model_;
    SettingsSection* startup_ = nullptr;
    SettingsSwitch* openAtLogin_ = nullptr;
    QWidget* approvalRow_ = nullptr;
    QWidget* errorRow_ = nullptr;
    QLabel* error_ = nullptr;
    SettingsSwitch* inDevelopment_ = nullptr;
    std::vector<Connection> watches_;
};

}  // namespace veldrin
