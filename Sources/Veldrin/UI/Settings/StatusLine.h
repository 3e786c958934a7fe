#pragma once

#include <QString>
#include <QWidget>

#include "Veldrin/UI/Models/Settings/SettingsStatus.h"

class QLabel;

namespace veldrin {

// The value of a connection section's "Status" row: an 8-point filled circle (green, orange,
// or the secondary colour at half opacity) and, 8 points to its right, the state in words in
// the secondary colour.
class StatusLine : public QWidget {
  public:
    explicit StatusLine(QWidget* parent = nullptr);

    void setStatus(const SettingsStatus& status);
    StatusDot dot() const { return dot_; }
    QString text() const;

  private:
    class Dot;

    StatusDot dot_ = StatusDot::off;
    Dot* circle_;
    QLabel* text_;
};

}  // namespace veldrin
