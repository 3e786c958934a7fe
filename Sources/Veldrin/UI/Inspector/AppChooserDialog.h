#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "Veldrin/UI/Models/Inspector/AppChooserPanel.h"

class QListWidget;
class QPushButton;

namespace veldrin {

class Workspace;

// "Choose an App": the installed apps with their icons; "Choose" (or a double click) reports
// the selected app's identifier, "Cancel" reports nothing. It opens without blocking the
// caller's code, which hears the choice later, but modal to the window it came from; one is
// open at a time.
class AppChooserDialog : public QDialog {
  public:
    using OnChoose = std::function<void(const std::string& identifier)>;

    AppChooserDialog(const Workspace& workspace, OnChoose onChoose, QWidget* parent = nullptr);

    // Opens a panel over `parent`, which deletes itself when closed; returns it. While one is
    // open, brings that one to the front and returns it instead.
    static AppChooserDialog* choose(const Workspace& workspace, OnChoose onChoose,
                                    QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    QPushButton* chooseButton() const { return choose_; }

  private:
    void chooseSelected();

    AppChooserPanel panel_;
    OnChoose onChoose_;
    QListWidget* list_;
    QPushButton* choose_;
};

}  // namespace veldrin
