#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

namespace veldrin {

// Keeps the app's own dialogs above its floating windows. The dashboard's panels and
// inspectors (and a controller window kept on top) ask to stay above every other window; a
// dialog (any window of the dialog type, the welcome included) would open beneath them and stay
// there even while active, its buttons covered. So while a dialog is shown the floating windows
// give up their place above the others and the shown dialogs take it: no click on a panel or an
// inspector can bring it over a dialog. A dialog without an owner of its own belongs to the
// window that was active when it opened, and the window manager keeps it above that window.
// One per application, made at first use; main thread only.
class WindowLayers : public QObject {
  public:
    static WindowLayers& instance();

    // `window` asks to stay above other windows, or no longer does.
    void setFloating(QWidget* window, bool floats);
    // Whether `window` asked to stay above other windows (whether it does just now or not).
    bool floats(const QWidget* window) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    WindowLayers();

    static bool isDialog(const QWidget* widget);
    void dialogShown(QWidget* dialog);
    // Gives each window its place for what is shown now.
    void apply();

    std::vector<QPointer<QWidget>> floating_;
    std::vector<QPointer<QWidget>> dialogs_;
};

}  // namespace veldrin
