#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

#include "Veldrin/UI/Models/Inspector/CapturedField.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLabel;
class QPushButton;

namespace veldrin {

class AppChooserDialog;
class Workspace;

// The inline app chooser: the app's 16-point icon and name, or an orange "Not found" (the
// identifier as its help text), and "Choose…" or "Change…", which opens "Choose an App". The
// app picked there is written into the field given when the panel opened.
class AppChooserWidget : public QWidget {
  public:
    explicit AppChooserWidget(const Workspace& workspace, QWidget* parent = nullptr);
    ~AppChooserWidget() override;

    // The field holding the app's identifier; none shows only the button.
    void setField(std::optional<CapturedField<std::string>> field);

    QLabel* iconLabel() const { return icon_; }
    QLabel* nameLabel() const { return name_; }
    QWidget* notFound() const { return notFound_; }
    QPushButton* button() const { return button_; }
    // The panel opened by the button, while it is open.
    AppChooserDialog* openPanel() const { return panel_; }

  private:
    void refresh();
    void openChooser();

    const Workspace& workspace_;
    std::optional<CapturedField<std::string>> field_;
    QLabel* icon_;
    QLabel* name_;
    QWidget* notFound_;
    QPushButton* button_;
    QPointer<AppChooserDialog> panel_;
    Connection configSubscription_;
};

}  // namespace veldrin
