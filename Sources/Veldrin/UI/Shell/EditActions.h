#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "Veldrin/UI/Models/Shell/UndoMenuItem.h"

class QAction;
class QMenu;
class QWidget;

namespace veldrin {

class ControlEngine;

// The app-wide Edit and Window actions, with no global menu bar to hold them: Undo (Ctrl+Z),
// Redo (Shift+Ctrl+Z), Cut, Copy, Paste, Select All and Close (Ctrl+W), active in every window
// of the app. Undo and Redo go to the focused text field while it can undo (redo), else to the
// focused controller's configuration; their titles say what they would undo.
class EditActions : public QObject {
  public:
    explicit EditActions(std::function<ControlEngine*()> focusedEngine);
    ~EditActions() override;

    // Menus showing the actions ("Edit", "Window"), for a menu bar.
    QMenu* editMenu() const { return editMenu_.get(); }
    QMenu* windowMenu() const { return windowMenu_.get(); }
    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }

    void undo();
    void redo();
    // Retitles and enables Undo and Redo for the focus of the moment.
    void refresh();
    void keepShortcutsLive();

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void step(UndoMenuItem::Direction direction);
    static std::optional<std::string> textFieldTitle(UndoMenuItem::Direction direction);
    static void sendToFocus(const char* slot);

    std::function<ControlEngine*()> focusedEngine_;
    // Holds the actions so their shortcuts work in every window.
    std::unique_ptr<QWidget> holder_;
    std::unique_ptr<QMenu> editMenu_;
    std::unique_ptr<QMenu> windowMenu_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
};

}  // namespace veldrin
