#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Veldrin/UI/Models/Inspector/KeyRecorder.h"

namespace veldrin::test {

// The keyboard as the key recorder's monitor sees it: the test presses keys, which reach the
// recorder only while its monitor is installed.
class FakeKeyboard {
  public:
    KeyRecorder::MonitorMaker monitorMaker() {
        return [this](std::function<void(const KeyRecorder::KeyPress&)> handler)
                   -> std::unique_ptr<KeyRecorder::Monitor> {
            ++installs;
            if (declines) return nullptr;
            handler_ = std::make_shared<std::function<void(const KeyRecorder::KeyPress&)>>(
                std::move(handler));
            return std::make_unique<Monitor>(*this);
        };
    }

    bool isMonitored() const { return handler_ != nullptr; }

    // A key press; false when no monitor took it (it went to the app's windows).
    bool press(std::optional<std::uint16_t> keyCode, KeyModifiers modifiers = {},
               std::string characters = {}) {
        if (!handler_) return false;
        // Held here: the recorder removes its monitor while it handles the press.
        const auto handler = handler_;
        (*handler)(KeyRecorder::KeyPress{keyCode, modifiers, std::move(characters)});
        return true;
    }

    int installs = 0;
    bool declines = false;

  private:
    class Monitor : public KeyRecorder::Monitor {
      public:
        explicit Monitor(FakeKeyboard& keyboard) : keyboard_(keyboard) {}
        ~Monitor() override { keyboard_.handler_.reset(); }

      private:
        FakeKeyboard& keyboard_;
    };

    std::shared_ptr<std::function<void(const KeyRecorder::KeyPress&)>> handler_;
};

}  // namespace veldrin::test
