#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace veldrin {

// Ctrl+Q quits from every window of the app, as on any desktop: each window gets a Quit
// shortcut of its own as it is first shown (the settings window, the inspector, controller
// windows, dialogs), and runs the app's one quit path. A window that already answers Ctrl+Q
// (the dashboard view has its own) is left as it is, so no window has two, which would make
// the key ambiguous and do nothing.
class QuitShortcuts : public QObject {
  public:
    static constexpr const char* kObjectName = "QuitShortcut";

    explicit QuitShortcuts(std::function<void()> quit);
    ~QuitShortcuts() override;
    QuitShortcuts(const QuitShortcuts&) = delete;
    QuitShortcuts& operator=(const QuitShortcuts&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void cover(QWidget* window);

    std::function<void()> quit_;
};

}  // namespace veldrin
