#pragma once

#include <optional>
#include <string>

namespace veldrin {

class ControlEngine;

// The Edit menu's Undo and Redo items: a text field being edited that can undo goes first,
// else the focused controller's configuration history.
struct UndoMenuItem {
    enum class Direction { undo, redo };

    struct State {
        std::string title;
        bool enabled = false;
        friend bool operator==(const State&, const State&) = default;
    };

    // `textFieldTitle` is the focused text field's own undo (redo) title when it can undo
    // (redo), else none; `engine` is the focused controller's engine, or none.
    static State state(Direction direction, const std::optional<std::string>& textFieldTitle,
                       const ControlEngine* engine);

    // The same from the engine's history as plain values.
    static State state(Direction direction, const std::optional<std::string>& textFieldTitle,
                       bool hasEngine, bool canStep, const std::optional<std::string>& actionName);
};

}  // namespace veldrin
