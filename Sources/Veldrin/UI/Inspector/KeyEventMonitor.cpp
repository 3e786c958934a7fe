#include "Veldrin/UI/Inspector/KeyEventMonitor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include "Platform/XKeyTranslation.h"
#include "Platform/XKeyboardLayout.h"

namespace veldrin {
namespace {

// The monitor's handle: removing it takes the filter off the application. The filter is
// deleted later, since the handle goes while the filter hands over a press.
class Installed : public KeyRecorder::Monitor {
  public:
    explicit Installed(KeyEventMonitor* filter) : filter_(filter) {
        QCoreApplication::instance()->installEventFilter(filter);
    }
    ~Installed() override {
        if (!filter_) return;
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(filter_);
        filter_->deleteLater();
    }

  private:
    QPointer<KeyEventMonitor> filter_;
};

// X keeps the layout group in bits 13 and 14 of a key event's state.
unsigned int layoutGroup(quint32 nativeModifiers) {
    return (nativeModifiers >> 13) & 0x3;
}

}  // namespace

KeyEventMonitor::KeyEventMonitor(Handler handler, std::shared_ptr<const XKeyboardLayout> layout)
    : handler_(std::move(handler)), layout_(std::move(layout)) {}

KeyRecorder::MonitorMaker KeyEventMonitor::maker(std::shared_ptr<const XKeyboardLayout> layout) {
    return [layout](std::function<void(const KeyRecorder::KeyPress&)> handler)
               -> std::unique_ptr<KeyRecorder::Monitor> {
        if (!QCoreApplication::instance()) return nullptr;
        return std::make_unique<Installed>(new KeyEventMonitor(std::move(handler), layout));
    };
}

bool KeyEventMonitor::isModifierKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_Mode_switch:
        case Qt::Key_Direction_L:
        case Qt::Key_Direction_R:
            return true;
        default:
            return false;
    }
}

KeyRecorder::KeyPress KeyEventMonitor::keyPress(const QKeyEvent& event,
                                                const XKeyboardLayout* layout) {
    KeyRecorder::KeyPress press;
    const Qt::KeyboardModifiers held = event.modifiers();
    std::uint8_t modifiers = 0;
    if (held & Qt::ControlModifier) modifiers |= KeyModifiers::control.rawValue();
    if (held & Qt::AltModifier) modifiers |= KeyModifiers::option.rawValue();
    if (held & Qt::ShiftModifier) modifiers |= KeyModifiers::shift.rawValue();
    if (held & Qt::MetaModifier) modifiers |= KeyModifiers::command.rawValue();
    press.modifiers = KeyModifiers(modifiers);

    // The key before Shift: from the keyboard map when the event names its physical key, else
    // the keysym the event carries, else Qt's own key code.
    std::optional<unsigned long> keysym;
    if (layout && event.nativeScanCode() != 0) {
        keysym =
            layout->unshiftedKeysym(event.nativeScanCode(), layoutGroup(event.nativeModifiers()));
    }
    if (!keysym && event.nativeVirtualKey() != 0) keysym = event.nativeVirtualKey();
    if (!keysym) keysym = xkeys::keysymForQtKey(event.key());
    if (keysym) {
        press.keyCode = xkeys::keyCodeForKeysym(*keysym);
        press.characters = xkeys::characters(*keysym);
    }
    return press;
}

bool KeyEventMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepted: the press comes as a key press instead of firing a shortcut.
        if (isModifierKey(static_cast<QKeyEvent*>(event)->key())) return false;
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (isModifierKey(key->key())) return false;
    // A key still repeating from before the recording started is taken but not recorded.
    if (key->isAutoRepeat()) return true;
    // Held here: the recorder removes this monitor while it handles the press.
    const Handler handler = handler_;
    handler(keyPress(*key, layout_.get()));
    return true;
}

}  // namespace veldrin
