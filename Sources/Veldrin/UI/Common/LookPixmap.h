#pragma once

#include <QPixmap>
#include <QString>
#include <functional>

class QLabel;
class QPalette;

namespace veldrin::LookPixmap {

// Shows a picture drawn in colours of the palette the label inherits, as
// `LookFollower::setPixmap` does, for a picture named `key` (its symbol, size, colour…): while
// the label already shows a picture of that name nothing is drawn again, so a refresh that
// shows the same picture costs nothing. A change of look still draws it anew.
void set(QLabel* label, const QString& key, std::function<QPixmap(const QPalette&)> draw);

}  // namespace veldrin::LookPixmap
