#include "Veldrin/UI/Models/Inspector/KeyActionField.h"

#include <utility>

#include "Veldrin/UI/Models/Inspector/KeyRecorder.h"
#include "VeldrinCore/Foundation/EnumTable.h"
#include "VeldrinCore/Model/MediaKey.h"

namespace veldrin {

KeyActionField::KeyActionField(KeyRecorder& recorder, std::string id,
                               CapturedField<std::optional<KeyAction>> action)
    : recorder_(recorder), id_(std::move(id)), action_(std::move(action)) {}

std::optional<KeyAction> KeyActionField::action() const {
    return action_.value().value_or(std::nullopt);
}

bool KeyActionField::isRecording() const {
    return *recorder_.recordingID() == id_;
}

KeyActionField::Look KeyActionField::look() const {
    if (isRecording()) return Look::recording;
    return action() ? Look::action : Look::empty;
}

std::string KeyActionField::buttonText() const {
    switch (look()) {
        case Look::recording:
            return kRecording;
        case Look::action:
            return action()->label();
        case Look::empty:
            return kEmpty;
    }
    return kEmpty;
}

void KeyActionField::click() {
    if (isRecording()) {
        recorder_.stop();
        return;
    }
    recorder_.start(id_, [field = action_](const std::optional<KeyCombo>& combo) {
        field.write(combo ? std::optional<KeyAction>(KeyAction::combo(*combo)) : std::nullopt);
    });
}

std::vector<MenuEntry> KeyActionField::mediaEntries() const {
    std::vector<MenuEntry> rows{MenuEntry::section(kMediaKeys)};
    for (const auto& key : EnumTable<MediaKey>::entries) {
        rows.push_back(MenuEntry::button(
            std::string(key.label),
            [field = action_, key = key.value] { field.write(KeyAction::media(key)); }));
    }
    if (action()) {
        rows.push_back(MenuEntry::separator());
        rows.push_back(MenuEntry::button(kClear, [field = action_] { field.write(std::nullopt); }));
    }
    return rows;
}

void KeyActionField::leave() {
    if (isRecording()) recorder_.stop();
}

}  // namespace veldrin
