#pragma once

#include <QWidget>
#include <vector>

#include "Veldrin/UI/Models/Settings/OBSSettingsModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace veldrin {

class SettingsSection;
class StatusLine;

// The OBS Studio page's own sections, drawn from `OBSSettingsModel`. While shown they count as
// a user of the OBS client; the status follows the client, the fields the engine's connection
// settings. Every edit is written as it is typed.
class OBSSettingsSections : public QWidget {
  public:
    explicit OBSSettingsSections(OBSSettingsModel::Services services, QWidget* parent = nullptr);

    const OBSSettingsModel& model() const { return model_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void buildConnectionSection(SettingsSection& section);
    void buildServerSection(SettingsSection& section);
    QLineEdit* addField(SettingsSection& section, const char* label, const char* name,
                        void (OBSSettingsModel::*store)(const std::string&));
    void refresh();

    OBSSettingsModel model_;
    SettingsSection* connection_ = nullptr;
    StatusLine* status_ = nullptr;
    QWidget* serverOffRow_ = nullptr;
    QWidget* launchRow_ = nullptr;
    QLineEdit* host_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLineEdit* password_ = nullptr;
    std::vector<Connection> observers_;
};

}  // namespace veldrin
