#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <vector>

namespace veldrin::test {

inline void addItemTexts(const QAbstractItemModel& model, const QModelIndex& parent,
                         QStringList& texts, int depth = 0) {
    if (depth > 4) return;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        for (int column = 0; column < model.columnCount(parent); ++column) {
            const QModelIndex index = model.index(row, column, parent);
            texts << index.data(Qt::DisplayRole).toString()
                  << index.data(Qt::ToolTipRole).toString();
            addItemTexts(model, index, texts, depth + 1);
        }
    }
}

inline void addActionTexts(const QList<QAction*>& actions, QStringList& texts) {
    for (const QAction* action : actions) {
        texts << action->text() << action->toolTip() << action->statusTip() << action->whatsThis();
    }
}

// The widgets made since it was made: a test's own windows, without the ones earlier tests in
// the same process left behind (their engines may be gone). A widget deleted meanwhile can't
// hide a new one made at its address: the ones from before are held by guarded pointers.
class NewWidgets {
  public:
    NewWidgets() {
        for (QWidget* widget : QApplication::allWidgets()) before_.emplace_back(widget);
    }
    QWidgetList now() const {
        QSet<const QWidget*> old;
        for (const QPointer<QWidget>& widget : before_) {
            if (widget) old.insert(widget.data());
        }
        QWidgetList made;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (!old.contains(widget)) made << widget;
        }
        return made;
    }

  private:
    std::vector<QPointer<QWidget>> before_;
};

// Every text a person can read in `widgets` as they are now, shown or not: window titles,
// labels, buttons, tooltips, placeholders, the entries of combo boxes, lists and tab bars,
// accessible names, and every menu's title and actions. Menus are filled first, as the app
// fills them when they open.
inline QStringList shownTexts(const QWidgetList& widgets) {
    for (QWidget* widget : widgets) {
        if (auto* menu = qobject_cast<QMenu*>(widget)) Q_EMIT menu->aboutToShow();
    }
    QStringList texts;
    for (const QWidget* widget : widgets) {
        texts << widget->windowTitle() << widget->toolTip() << widget->whatsThis()
              << widget->statusTip() << widget->accessibleName() << widget->accessibleDescription();
        addActionTexts(widget->actions(), texts);
        if (auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(widget)) texts << button->text();
        if (auto* field = qobject_cast<const QLineEdit*>(widget)) {
            texts << field->text() << field->placeholderText();
        }
        if (auto* edit = qobject_cast<const QTextEdit*>(widget)) {
            texts << edit->toPlainText() << edit->placeholderText();
        }
        if (auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) {
            texts << edit->toPlainText() << edit->placeholderText();
        }
        if (auto* box = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        }
        if (auto* group = qobject_cast<const QGroupBox*>(widget)) texts << group->title();
        if (auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i) << tabs->tabToolTip(i);
        }
        if (auto* menu = qobject_cast<const QMenu*>(widget)) texts << menu->title();
        if (auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
            if (const QAbstractItemModel* model = view->model()) {
                addItemTexts(*model, view->rootIndex(), texts);
            }
        }
    }
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

// The texts of one window, `root` and everything in it.
inline QStringList shownTexts(QWidget* root) {
    return shownTexts(root->findChildren<QWidget*>() << root);
}

// Of `texts`, those that speak of another system than the one the app runs on: its names,
// its apps (Logic, Apple Music, Apple Shortcuts), its permissions, and its key symbols where
// the desktop writes Ctrl, Alt, Shift and Super.
inline QStringList otherSystemTexts(const QStringList& texts) {
    static const QRegularExpression words(QStringLiteral(
        R"(\bMac\b|macOS|Finder|System Settings|System Preferences|\bLogic\b|Apple Music|)"
        R"(Apple Shortcut|\bAccessibility\b|[⌃⌥⇧⌘])"));
    return texts.filter(words);
}

}  // namespace veldrin::test
