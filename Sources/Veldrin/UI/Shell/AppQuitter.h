#pragma once

#include <QObject>

namespace veldrin {

// Makes every request to quit end the app: the Quit entries, Ctrl+Q, SIGTERM and SIGINT, the
// desktop's own request. Qt answers a quit request by first asking every window to close and
// gives up as soon as one refuses; the dashboard panels refuse every close, since closing one
// only hides it. None of the app's windows holds anything to save, so a quit request ends the
// event loop at once here, with status 0; shutdown then runs as usual when the loop returns.
// One per app, made before any window.
class AppQuitter : public QObject {
  public:
    AppQuitter();
    ~AppQuitter() override;
    AppQuitter(const AppQuitter&) = delete;
    AppQuitter& operator=(const AppQuitter&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace veldrin
