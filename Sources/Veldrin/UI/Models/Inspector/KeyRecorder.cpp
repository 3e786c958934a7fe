#include "Veldrin/UI/Models/Inspector/KeyRecorder.h"

#include "VeldrinCore/Foundation/Text.h"

namespace veldrin {

KeyRecorder::KeyRecorder(MonitorMaker makeMonitor) : makeMonitor_(std::move(makeMonitor)) {}

KeyRecorder::~KeyRecorder() = default;

void KeyRecorder::start(std::string id, OnRecord onRecord) {
    stop();
    recordingID_ = std::move(id);
    onRecord_ = std::move(onRecord);
    if (makeMonitor_) {
        monitor_ = makeMonitor_([this](const KeyPress& press) { handle(press); });
    }
}

void KeyRecorder::stop() {
    monitor_.reset();
    onRecord_ = nullptr;
    recordingID_ = std::nullopt;
}

std::string KeyRecorder::name(std::uint16_t keyCode, std::string_view characters) {
    for (const auto& [code, special] : kSpecialKeys) {
        if (code == keyCode) return std::string(special);
    }
    if (!characters.empty()) return text::uppercased(characters);
    return "Key " + std::to_string(keyCode);
}

void KeyRecorder::handle(const KeyPress& press) {
    // Every key press ends the recording; the field hears the result after that, so that
    // whatever it does next starts from an idle recorder.
    OnRecord onRecord = std::move(onRecord_);
    stop();
    // A key with no stored code can't be sent later: nothing is recorded.
    if (!press.keyCode || !onRecord) return;
    const std::uint16_t code = *press.keyCode;
    if (press.modifiers.isEmpty()) {
        if (code == kEscape) return;
        if (code == kDelete || code == kForwardDelete) {
            onRecord(std::nullopt);
            return;
        }
    }
    onRecord(KeyCombo{code, press.modifiers, name(code, press.characters)});
}

}  // namespace veldrin
