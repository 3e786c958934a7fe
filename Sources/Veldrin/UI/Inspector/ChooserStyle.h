#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <string>

class QLabel;
class QWidget;

namespace veldrin::ChooserStyle {

// Secondary text: captions and placeholders.
QColor secondary(const QWidget* widget);

// The text styles: caption (11 px), caption 2 (10 px) and callout (12 px).
QFont caption(const QFont& base);
QFont caption2(const QFont& base);
QFont callout(const QFont& base);

// A symbol drawn by the app so it looks the same on every desktop:
// "exclamationmark.triangle.fill", "list.bullet" or "chevron.down", in `color`.
QIcon symbol(const std::string& name, const QColor& color, int size);
// Shows the warning triangle in `icon`, `size` square, in the look's warning colour.
void showWarningTriangle(QLabel* icon, int size);

QString qs(const std::string& text);

}  // namespace veldrin::ChooserStyle
