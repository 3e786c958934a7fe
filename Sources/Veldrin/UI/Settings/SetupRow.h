#pragma once

#include <QWidget>
#include <optional>

#include "Veldrin/UI/Models/Settings/SetupsModel.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace veldrin {

// One setup of the setups section, on two lines: its mark, its name (edited in place), "In
// use" or "Switch", and a menu with "Delete"; under the name, the menus of the banks it changes
// and of the application it follows. A name is written on every edit to the setup whose row it
// was when the editing began, so a list that changes meanwhile never renames another setup.
class SetupRow : public QWidget {
    Q_OBJECT

  public:
    SetupRow(SetupsModel& model, QWidget* parent = nullptr);

    // Shows `row`; a name being edited keeps its text and cursor.
    void display(const SetupsModel::Row& row);
    const Uuid& id() const { return id_; }
    bool isEditing() const { return editing_.has_value(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void edited(const QString& text);
    void fillMenus();

    SetupsModel& model_;
    Uuid id_;
    SetupsModel::Row row_;
    // The setup whose name is being edited, taken when the editing began.
    std::optional<Uuid> editing_;
    QLabel* mark_;
    QLineEdit* name_;
    QLabel* inUse_;
    QPushButton* switch_;
    QToolButton* more_;
    QMenu* moreMenu_;
    QToolButton* banks_;
    QMenu* banksMenu_;
    QToolButton* app_;
    QMenu* appMenu_;
};

}  // namespace veldrin
