#pragma once

#include <QString>
#include <vector>

#include "Veldrin/UI/Models/Settings/WebPagesModel.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLabel;

namespace veldrin {

class SettingsSwitch;

// The General page's "Web Pages" section, drawn from `WebPagesModel`: the two switches, a row
// per page address with "Copy" (to the clipboard as plain text) and "Open" (in the default
// browser), the code for other devices and the start failure in orange.
class WebPagesSection : public SettingsSection {
  public:
    explicit WebPagesSection(WebServer& web, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct LinkRow {
        QWidget* row = nullptr;
        QLabel* address = nullptr;
    };

    LinkRow addLink(const char* title, const char* name);
    void refresh();

    WebPagesModel model_;
    SettingsSwitch* serve_ = nullptr;
    SettingsSwitch* network_ = nullptr;
    QWidget* networkRow_ = nullptr;
    std::vector<LinkRow> links_;
    QWidget* codeRow_ = nullptr;
    QLabel* code_ = nullptr;
    QWidget* errorRow_ = nullptr;
    QLabel* error_ = nullptr;
    std::vector<Connection> watches_;
};

}  // namespace veldrin
