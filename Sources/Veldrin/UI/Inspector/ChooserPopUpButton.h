#pragma once

#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/MenuEntry.h"

class QMenu;

namespace veldrin {

// The pop-up button of a chooser: its title on one line, cut in the middle when it does not
// fit, with a menu indicator; a click builds the menu from the model at that moment and shows
// it under the button.
class ChooserPopUpButton : public QPushButton {
  public:
    using Entries = std::function<std::vector<MenuEntry>()>;

    explicit ChooserPopUpButton(QWidget* parent = nullptr);
    ~ChooserPopUpButton() override;

    // The title as it stands (an "&" is shown as one).
    void setTitle(const std::string& title);
    const QString& title() const { return title_; }
    // The title as drawn at the button's present width.
    QString shownTitle() const;
    // What the menu holds when it opens.
    void setEntries(Entries entries) { entries_ = std::move(entries); }
    // The widest the button asks to be; wider titles are cut.
    void setWidestWidth(int width);

    // Builds the menu and shows it under the button, as a click does.
    void showPopUp();
    QMenu* popUpMenu() const { return menu_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int chrome() const;
    int textWidth() const;

    QString title_;
    Entries entries_;
    QMenu* menu_;
    int widest_ = 260;
};

}  // namespace veldrin
