#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "Veldrin/UI/Models/Inspector/KeyRecorder.h"

class QKeyEvent;

namespace veldrin {

class XKeyboardLayout;

// The key recorder's monitor: an event filter on the application, installed while a field
// records. It takes every key press of the app, whatever window it was meant for: a
// shortcut's override is accepted, so no menu shortcut fires, and the press itself reaches
// no widget. Presses of a modifier alone and auto-repeats are not recorded.
class KeyEventMonitor : public QObject {
  public:
    using Handler = std::function<void(const KeyRecorder::KeyPress&)>;

    // Makes monitors that read keys through `layout` (null: from the events alone).
    static KeyRecorder::MonitorMaker maker(std::shared_ptr<const XKeyboardLayout> layout);

    // The key press a key event stands for: the key's code and text before modifiers, with
    // Ctrl as ⌃, Alt as ⌥, Shift as ⇧ and Super as ⌘; Caps Lock and the keypad flag ignored.
    static KeyRecorder::KeyPress keyPress(const QKeyEvent& event, const XKeyboardLayout* layout);
    // A key that only modifies others (Shift, Ctrl, Caps Lock…).
    static bool isModifierKey(int qtKey);

    KeyEventMonitor(Handler handler, std::shared_ptr<const XKeyboardLayout> layout);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Handler handler_;
    std::shared_ptr<const XKeyboardLayout> layout_;
};

}  // namespace veldrin
