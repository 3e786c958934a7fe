#pragma once

#include <QWidget>

class QLabel;

namespace veldrin {

// A warning under a chooser: a warning triangle (or none) and a text on one line in the look's
// warning colour, in the caption 2 font; hidden while it has no text.
class ChooserWarning : public QWidget {
  public:
    explicit ChooserWarning(bool showsTriangle, QWidget* parent = nullptr);

    // Shows `text`, or hides the line for an empty one.
    void setText(const QString& text);
    QString text() const;

  private:
    QLabel* icon_;
    QLabel* text_;
};

}  // namespace veldrin
