#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class WelcomeModel;

// The welcome window: made on the first `show()` and kept, closing only hides it. "Get
// Started" and "Map UA Console Channels…" close it before their callbacks run.
class WelcomeWindowController {
  public:
    // The login item as the window sees it.
    struct LoginItem {
        std::function<bool()> isEnabled;
        std::function<void(bool)> setEnabled;
        std::function<void()> refresh;
    };
    static constexpr int kWidth = 520;

    // `hasTray`: whether the panel opens from a tray icon; without one step 2 says where the
    // panel's window is instead.
    WelcomeWindowController(WelcomeModel& model, LoginItem loginItem,
                            std::function<std::size_t()> uaChannelCount, bool hasTray = true);
    ~WelcomeWindowController();
    WelcomeWindowController(const WelcomeWindowController&) = delete;
    WelcomeWindowController& operator=(const WelcomeWindowController&) = delete;

    void show();
    QWidget* window() const { return window_; }

    std::function<void()> onGetStarted;
    std::function<void()> onMapUA;

  private:
    void makeWindow();
    // Builds the window's content again from the model (its lists and flags changed).
    void rebuild();
    void closeThen(const std::function<void()>& callback);

    WelcomeModel& model_;
    LoginItem loginItem_;
    std::function<std::size_t()> uaChannelCount_;
    bool hasTray_ = true;
    QPointer<QWidget> window_;
    QPointer<QWidget> content_;
    std::vector<Connection> subscriptions_;
};

}  // namespace veldrin
