#include "Veldrin/UI/Models/Shell/UndoMenuItem.h"

#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

UndoMenuItem::State UndoMenuItem::state(Direction direction,
                                        const std::optional<std::string>& textFieldTitle,
                                        const ControlEngine* engine) {
    if (!engine) return state(direction, textFieldTitle, false, false, std::nullopt);
    const bool undo = direction == Direction::undo;
    return state(direction, textFieldTitle, true, undo ? engine->canUndo() : engine->canRedo(),
                 undo ? engine->undoActionName() : engine->redoActionName());
}

UndoMenuItem::State UndoMenuItem::state(Direction direction,
                                        const std::optional<std::string>& textFieldTitle,
                                        bool hasEngine, bool canStep,
                                        const std::optional<std::string>& actionName) {
    if (textFieldTitle) return {*textFieldTitle, true};
    const std::string verb = direction == Direction::undo ? "Undo" : "Redo";
    if (!hasEngine) return {verb, false};
    if (actionName) return {verb + " Change to " + *actionName, canStep};
    return {verb, canStep};
}

}  // namespace veldrin
