#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Inspector/ShortcutChooser.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLineEdit;
class QMenu;
class QToolButton;

namespace veldrin {

class ChooserWarning;

// A shortcut's name: a borderless text field (typing writes the name as typed into the field
// captured when the typing began), a list button whose menu is built from the library at every
// click, and the orange warning when the library knows no shortcut of that name.
class ShortcutChooserWidget : public QWidget {
  public:
    explicit ShortcutChooserWidget(ShortcutLibrary& library, QWidget* parent = nullptr);
    ~ShortcutChooserWidget() override;

    // The name field the chooser shows and writes, with the field's placeholder and whether
    // the menu offers "None"; none shows an empty field.
    void setField(std::optional<CapturedField<std::string>> name, std::string placeholder,
                  bool allowsNone);

    QLineEdit* field() const { return edit_; }
    QToolButton* listButton() const { return list_; }
    ChooserWarning* warning() const { return warning_; }
    QMenu* menu() const { return menu_; }

    // Builds the menu and shows it under the list button, as a click does.
    void showMenu();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::optional<ShortcutChooser> model() const;
    void refresh();
    void typed(const QString& text);

    struct Inputs {
        CapturedField<std::string> name;
        std::string placeholder;
        bool allowsNone = true;
    };

    ShortcutLibrary& library_;
    std::optional<Inputs> inputs_;
    // The field typing writes into, taken when the typing began.
    std::optional<CapturedField<std::string>> editing_;
    QLineEdit* edit_;
    QToolButton* list_;
    ChooserWarning* warning_;
    QMenu* menu_;
    std::vector<Connection> subscriptions_;
    Connection configSubscription_;
};

}  // namespace veldrin
