#pragma once

#include <QWidget>
#include <vector>

#include "Veldrin/UI/Models/Settings/RadioRA2SettingsModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace veldrin {

class SettingsSection;
class StatusLine;

// The Lutron RadioRA 2 page's own sections, drawn from `RadioRA2SettingsModel`. While shown
// they count as a user of the repeater client; every keystroke in a field is written at once.
class RadioRA2SettingsSections : public QWidget {
  public:
    explicit RadioRA2SettingsSections(RadioRA2SettingsModel::Services services,
                                      QWidget* parent = nullptr);

    const RadioRA2SettingsModel& model() const { return model_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QLineEdit* addField(SettingsSection& section, const char* label, const char* name,
                        void (RadioRA2SettingsModel::*store)(const std::string&));
    void refresh();

    RadioRA2SettingsModel model_;
    SettingsSection* connection_ = nullptr;
    StatusLine* status_ = nullptr;
    QLabel* devices_ = nullptr;
    QWidget* devicesRow_ = nullptr;
    QLabel* catalogError_ = nullptr;
    QWidget* catalogErrorRow_ = nullptr;
    QPushButton* reconnect_ = nullptr;
    QLineEdit* host_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    std::vector<Connection> observers_;
};

}  // namespace veldrin
