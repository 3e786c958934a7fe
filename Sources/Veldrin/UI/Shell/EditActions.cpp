#include "Veldrin/UI/Shell/EditActions.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {
namespace {

bool canStep(const QWidget* focus, UndoMenuItem::Direction direction, bool* isTextField) {
    const bool undo = direction == UndoMenuItem::Direction::undo;
    *isTextField = true;
    if (const auto* line = qobject_cast<const QLineEdit*>(focus)) {
        return !line->isReadOnly() && (undo ? line->isUndoAvailable() : line->isRedoAvailable());
    }
    const QTextDocument* document = nullptr;
    if (const auto* text = qobject_cast<const QTextEdit*>(focus)) {
        if (!text->isReadOnly()) document = text->document();
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus)) {
        if (!plain->isReadOnly()) document = plain->document();
    }
    if (document) return undo ? document->isUndoAvailable() : document->isRedoAvailable();
    *isTextField = false;
    return false;
}

}  // namespace

EditActions::EditActions(std::function<ControlEngine*()> focusedEngine)
    : focusedEngine_(std::move(focusedEngine)),
      holder_(std::make_unique<QWidget>()),
      editMenu_(std::make_unique<QMenu>(QStringLiteral("Edit"))),
      windowMenu_(std::make_unique<QMenu>(QStringLiteral("Window"))) {
    const auto add = [this](QMenu& menu, const QString& title, const QKeySequence& keys,
                            std::function<void()> run) {
        QAction* action = menu.addAction(title);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::ApplicationShortcut);
        holder_->addAction(action);
        connect(action, &QAction::triggered, this, std::move(run));
        return action;
    };
    undo_ = add(*editMenu_, QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                [this] { undo(); });
    redo_ = add(*editMenu_, QStringLiteral("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                [this] { redo(); });
    editMenu_->addSeparator();
    add(*editMenu_, QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X),
        [] { sendToFocus("cut"); });
    add(*editMenu_, QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
        [] { sendToFocus("copy"); });
    add(*editMenu_, QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
        [] { sendToFocus("paste"); });
    add(*editMenu_, QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A),
        [] { sendToFocus("selectAll"); });
    add(*windowMenu_, QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_W), [] {
        if (QWidget* window = QApplication::activeWindow()) window->close();
    });
    connect(editMenu_.get(), &QMenu::aboutToShow, this, &EditActions::refresh);
    connect(editMenu_.get(), &QMenu::aboutToHide, this, &EditActions::keepShortcutsLive);
    // A text field takes Ctrl+Z for itself even with nothing to undo; then it goes to the
    // controller.
    qApp->installEventFilter(this);
    refresh();
    keepShortcutsLive();
}

EditActions::~EditActions() {
    qApp->removeEventFilter(this);
}

void EditActions::undo() {
    step(UndoMenuItem::Direction::undo);
}

void EditActions::redo() {
    step(UndoMenuItem::Direction::redo);
}

void EditActions::step(UndoMenuItem::Direction direction) {
    const bool undo = direction == UndoMenuItem::Direction::undo;
    QWidget* focus = QApplication::focusWidget();
    bool isTextField = false;
    if (canStep(focus, direction, &isTextField)) {
        sendToFocus(undo ? "undo" : "redo");
        return;
    }
    ControlEngine* engine = focusedEngine_ ? focusedEngine_() : nullptr;
    if (!engine) return;
    if (undo) {
        engine->undo();
    } else {
        engine->redo();
    }
}

std::optional<std::string> EditActions::textFieldTitle(UndoMenuItem::Direction direction) {
    bool isTextField = false;
    if (!canStep(QApplication::focusWidget(), direction, &isTextField)) return std::nullopt;
    return direction == UndoMenuItem::Direction::undo ? "Undo Typing" : "Redo Typing";
}

void EditActions::refresh() {
    const ControlEngine* engine = focusedEngine_ ? focusedEngine_() : nullptr;
    for (const auto direction : {UndoMenuItem::Direction::undo, UndoMenuItem::Direction::redo}) {
        const auto state = UndoMenuItem::state(direction, textFieldTitle(direction), engine);
        QAction* action = direction == UndoMenuItem::Direction::undo ? undo_ : redo_;
        // The change's name may hold a control's name: shown as written, "&" included.
        action->setText(QString::fromStdString(menuLiteral(state.title)));
        action->setEnabled(state.enabled);
    }
}

void EditActions::keepShortcutsLive() {
    // What a shortcut does is decided when it is pressed; only a shown menu greys items.
    undo_->setEnabled(true);
    redo_->setEnabled(true);
}

bool EditActions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool isUndo = key->matches(QKeySequence::Undo);
        const bool isRedo = key->matches(QKeySequence::Redo) ||
                            key->keyCombination() == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        if ((isUndo || isRedo) && watched == QApplication::focusWidget()) {
            bool isTextField = false;
            const auto direction =
                isUndo ? UndoMenuItem::Direction::undo : UndoMenuItem::Direction::redo;
            if (!canStep(QApplication::focusWidget(), direction, &isTextField) && isTextField) {
                // Not taken by the field: the app-wide action gets the key.
                event->ignore();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void EditActions::sendToFocus(const char* slot) {
    if (QWidget* focus = QApplication::focusWidget()) QMetaObject::invokeMethod(focus, slot);
}

}  // namespace veldrin
