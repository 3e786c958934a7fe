#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "Veldrin/UI/Models/Settings/ControlSettingsModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLabel;

namespace veldrin {

class SettingsSwitch;
class ControlSectionRegistry;
class SettingsForm;
class SettingsSection;
struct SettingsContext;

// A target family's page, drawn from `ControlSettingsModel`: its header (icon, title, tag and
// description) with one Controls-menu switch per kind and the footer; the family's own
// sections from `sections` (or a line saying they aren't available in this version); and the
// controls using the family, listed while the page is shown.
class ControlSettingsPane : public QWidget {
  public:
    ControlSettingsPane(const SettingsContext& context, ControlPage page,
                        const ControlSectionRegistry& sections, QWidget* parent = nullptr);
    ~ControlSettingsPane() override;

    const ControlSettingsModel& model() const { return *model_; }

    // "<title> isn't available in this version of Veldrin."
    static QString notAvailable(ControlPage page);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QWidget* header();
    void addOwnSections(const SettingsContext& context, const ControlSectionRegistry& sections);
    void refreshSwitches();
    void refreshUses();

    std::unique_ptr<ControlSettingsModel> model_;
    SettingsForm* form_ = nullptr;
    std::vector<SettingsSwitch*> switches_;
    SettingsSection* uses_ = nullptr;
    std::vector<QWidget*> useRows_;
    std::vector<Connection> watches_;
};

}  // namespace veldrin
