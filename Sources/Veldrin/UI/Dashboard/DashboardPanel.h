#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>

#include "Veldrin/UI/Models/Dashboard/TextFocusGuard.h"

namespace veldrin {

// One of a dashboard window's two top-level panels. Without a close button it is a frameless
// tool window (translucent where a compositor runs); with one it is an ordinary decorated
// window whose close request goes to `onCloseRequest`. Esc runs `onCancel`. Text fields inside
// it take the focus only from the user (`TextFocusGuard`), and a hover-key panel becomes the
// active window when the pointer enters it while the app is active.
class DashboardPanel : public QWidget {
  public:
    DashboardPanel(QWidget* content, bool closable, bool resizable, QWidget* parent = nullptr);

    // Esc, and a close request on a panel without a close button.
    std::function<void()> onCancel;
    // A close request on a panel with a close button; the panel itself never closes.
    std::function<void()> onCloseRequest;
    // Becomes the active window when the pointer enters it (the inspector).
    bool activatesOnHover = false;

    bool isClosable() const { return closable_; }
    QWidget* content() const { return content_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static bool isTextField(const QWidget* widget);
    double now() const;
    void watch(QWidget* widget);

    QWidget* content_;
    bool closable_;
    TextFocusGuard focusGuard_;
    QElapsedTimer clock_;
};

}  // namespace veldrin
