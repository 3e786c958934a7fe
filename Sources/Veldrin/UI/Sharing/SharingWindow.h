#pragma once

#include <QDialog>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace veldrin {

class SettingsForm;

// The frame of the sharing screens' own windows (matching Hue lights, export options): a
// scrolling grouped form, a divider and a bottom bar ending in a cancel and a confirm button.
// Titled and resizable, without close or minimise buttons; `exec()` gives 1 for the confirm
// button (Return) and 0 for cancel (Escape).
class SharingWindow : public QDialog {
  public:
    SharingWindow(const QString& cancel, const QString& confirm, QWidget* parent = nullptr);

    SettingsForm* form() const { return form_; }
    // The bar's row; the buttons sit at its end after flexible space.
    QHBoxLayout* bottomBar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* confirmButton() const { return confirm_; }

  private:
    SettingsForm* form_;
    QHBoxLayout* bar_;
    QPushButton* cancel_;
    QPushButton* confirm_;
};

}  // namespace veldrin
