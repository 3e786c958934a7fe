#include "Veldrin/UI/Models/Shell/UndoMenuItem.h"

#include <gtest/gtest.h>

#include "Support/EngineFixture.h"

namespace veldrin::undo_menu_item_tests {
namespace {

using Direction = UndoMenuItem::Direction;
using State = UndoMenuItem::State;

TEST(UndoMenuItem, NamesTheFocusedControllersChangeOrIsDisabled) {
    test::EngineFixture f;
    auto& engine = f.make();
    EXPECT_EQ(UndoMenuItem::state(Direction::undo, std::nullopt, &engine), (State{"Undo", false}));
    EXPECT_EQ(UndoMenuItem::state(Direction::redo, std::nullopt, &engine), (State{"Redo", false}));

    f.assign(3, TargetKind::obs);
    const auto undo = UndoMenuItem::state(Direction::undo, std::nullopt, &engine);
    EXPECT_EQ(undo.title, "Undo Change to " + engine.undoActionName().value());
    EXPECT_TRUE(undo.enabled);

    engine.undo();
    const auto redo = UndoMenuItem::state(Direction::redo, std::nullopt, &engine);
    EXPECT_EQ(redo.title, "Redo Change to " + engine.redoActionName().value());
    EXPECT_TRUE(redo.enabled);
    EXPECT_EQ(UndoMenuItem::state(Direction::undo, std::nullopt, &engine), (State{"Undo", false}));
}

TEST(UndoMenuItem, ATextFieldThatCanUndoGoesFirstAndNoEngineDisablesTheItem) {
    test::EngineFixture f;
    auto& engine = f.make();
    f.assign(3, TargetKind::obs);
    EXPECT_EQ(UndoMenuItem::state(Direction::undo, "Undo Typing", &engine),
              (State{"Undo Typing", true}));
    EXPECT_EQ(UndoMenuItem::state(Direction::undo, std::nullopt, nullptr), (State{"Undo", false}));
    EXPECT_EQ(UndoMenuItem::state(Direction::redo, std::nullopt, nullptr), (State{"Redo", false}));
    EXPECT_EQ(UndoMenuItem::state(Direction::undo, std::nullopt, true, true, std::nullopt),
              (State{"Undo", true}));
}

}  // namespace
}  // namespace veldrin::undo_menu_item_tests
