#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QString>
#include <functional>

class QAbstractButton;
class QLabel;
class QPixmap;
class QWidget;

namespace veldrin {

// A colour made from the palette a widget inherits: the secondary text colour of the look, the
// window text, or a fixed colour that reads in both looks.
using Tone = std::function<QColor(const QPalette&)>;

// Keeps what a widget took from the look in step with it. A colour worked out once from the
// palette, an icon drawn in a palette colour or a style sheet naming palette colours would keep
// the look the widget was made in when the user switches between light and dark; registered
// here, each is made again whenever the palette the widget inherits changes (the look was
// switched, or the widget went into another window), before the widget paints again.
//
// One follower per widget and purpose: following again under the same name replaces the former
// one, so a widget whose colour depends on its state can be given a new tone on every refresh.
class LookFollower : public QObject {
    Q_OBJECT

  public:
    // Runs `apply` now and after every change of the palette `widget` inherits, for as long as
    // the widget lives.
    static void follow(QWidget* widget, const QString& name, std::function<void()> apply);

    // Gives `widget`'s `roles` the colour `tone` makes of the palette it inherits.
    static void setTone(QWidget* widget, Tone tone,
                        const QList<QPalette::ColorRole>& roles = {QPalette::WindowText});
    // A tone of one colour, the same in both looks.
    static Tone fixed(const QColor& color);

    // Shows a picture drawn in colours of the palette the widget inherits: a label's pixmap,
    // a button's icon.
    static void setPixmap(QLabel* label, std::function<QPixmap(const QPalette&)> draw);
    // The same for a picture named `key` (its symbol, size, colour…): while the label already
    // shows a picture of that name nothing is drawn again, so a refresh that shows the same
    // picture costs nothing. A change of look still draws it anew.
    static void setPixmap(QLabel* label, const QString& key,
                          std::function<QPixmap(const QPalette&)> draw);
    static void setIcon(QAbstractButton* button, std::function<QIcon(const QPalette&)> draw);

    // Sets a style sheet that names palette colours (`palette(highlight)`): Qt reads those
    // when the sheet is applied, so the sheet is applied again after every change of look.
    static void setStyleSheet(QWidget* widget, const QString& sheet);

    // The palette `widget` inherits, without its own colours: its parent's, or the
    // application's for a window and for a widget a style sheet styles (as Qt resolves them).
    static QPalette inherited(const QWidget* widget);

    ~LookFollower() override;
    // The application's palette changed: made again.
    void lookChanged();

  private:
    LookFollower(QWidget* widget, const QString& name, std::function<void()> apply);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void run();

    std::function<void()> apply_;
    bool running_ = false;
};

}  // namespace veldrin
