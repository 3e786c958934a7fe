#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "Veldrin/UI/Models/Inspector/CapturedField.h"
#include "VeldrinCore/Model/KeyAction.h"

namespace veldrin {

class KeyRecorder;

// A field that chooses the keys a control sends: a button that records the next key
// combination through the app's key recorder, and a menu of the media keys with "Clear".
class KeyActionField {
  public:
    static constexpr const char* kRecording = "Type shortcut…";
    static constexpr const char* kEmpty = "Record Shortcut";
    static constexpr const char* kHelp =
        "Click, then press the key combination (Esc cancels, ⌫ clears)";
    static constexpr const char* kMediaKeys = "Media keys";
    static constexpr const char* kClear = "Clear";

    // How the button's text is drawn.
    enum class Look {
        recording,  // "Type shortcut…" in the accent colour
        action,     // the action's label, monospaced, in the text colour
        empty,      // "Record Shortcut" in the secondary colour
    };

    // `id` names the field for the recorder (each field on screen has its own); `action` is
    // the binding the field edits.
    KeyActionField(KeyRecorder& recorder, std::string id,
                   CapturedField<std::optional<KeyAction>> action);

    const std::string& id() const { return id_; }
    bool isRecording() const;
    std::string buttonText() const;
    Look look() const;

    // The button: ends this field's recording (nothing written), else records into the
    // binding.
    void click();
    // The media menu: a choice writes at once and leaves a recording running.
    std::vector<MenuEntry> mediaEntries() const;
    // The field leaves the screen: a recording of its own ends.
    void leave();

  private:
    std::optional<KeyAction> action() const;

    KeyRecorder& recorder_;
    std::string id_;
    CapturedField<std::optional<KeyAction>> action_;
};

}  // namespace veldrin
