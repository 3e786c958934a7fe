#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "Veldrin/UI/Models/Inspector/MappingEdit.h"
#include "Veldrin/UI/Models/Settings/ControlPage.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

class ControlEngine;
class KnobInspector;

// One row of the knob rows of an outside party (Logic Pro, Live, OBS, RadioRA 2, MIDI Out,
// other apps): what it shows and the writes it makes, ready for a thin widget to draw. Menu
// entries are check-marked where they are the stored choice; choosing one runs its action,
// which writes the whole mapping back as one configuration change.
struct KnobRow {
    enum class Control {
        warning,  // the party isn't connected: a sentence and a button to its settings page
        menu,     // a pop-up menu of `entries`
        toggle,   // a check box titled `label`
        number,   // a number with a stepper
        text,     // a text field
        caption,  // a sentence in the caption style
    };

    Control control = Control::menu;
    // The same while the row means the same thing, so a widget keeps it across redraws.
    std::string key;
    std::string label;
    std::string help;
    // menu: the chosen entry's title as a button shows it, empty when none is chosen;
    // number: the value in decimal; text: the field's text; warning, caption: the sentence.
    std::string value;
    // warning: the button's title; text: the placeholder.
    std::string button;
    // warning: the settings page the button opens.
    ControlPage page = ControlPage::systemVolume;
    std::vector<MenuEntry> entries;
    bool isOn = false;
    bool hasAttention = false;
    bool canStepDown = false;
    bool canStepUp = false;
    std::function<void(bool)> setOn;
    std::function<void(int delta)> step;
    std::function<void(const std::string&)> setText;
};

// What every kind's rows start from: the edited layer, its mapping as stored now, what the
// control can do and whether the window points at it.
struct KnobRowsContext {
    ControlEngine* engine = nullptr;
    std::int64_t id = 0;
    EncoderMapping mapping;
    bool canTurn = true;
    bool canPress = true;
    bool needsAttention = false;

    static KnobRowsContext of(ControlEngine& engine, const KnobInspector& inspector);

    // An action that applies `edit` to the mapping as it stands when the action runs.
    template <typename Edit>
    std::function<void()> writing(Edit edit) const {
        return [engine = engine, id = id, edit = std::move(edit)] {
            if (engine) editMapping(*engine, id, edit);
        };
    }
};

namespace KnobRows {

// The largest stored number a menu lists its whole range up to; a larger one is offered as
// one entry after the reported range, so a stray number in a file never builds a huge menu.
inline constexpr std::int64_t kLongestRange = 128;

// The numbers a menu of reported things offers: 1 … the larger of `reported` and `stored`
// (when `stored` is at most `kLongestRange`), then `stored` alone when it lies beyond that.
std::vector<std::int64_t> numbersOffered(std::int64_t reported, std::int64_t stored);

KnobRow warning(std::string text, std::string button, ControlPage page);
// A menu row whose value is the title of its first check-marked entry.
KnobRow menu(std::string key, std::string label, std::vector<MenuEntry> entries,
             std::string help = {});
KnobRow caption(std::string key, std::string text);
// A menu entry's title as it reads outside a menu ("&&" back to "&").
std::string asShown(const std::string& menuTitle);
// The title of the first check-marked entry, searched through sections; empty for none.
std::string chosenTitle(const std::vector<MenuEntry>& entries);

}  // namespace KnobRows

}  // namespace veldrin
