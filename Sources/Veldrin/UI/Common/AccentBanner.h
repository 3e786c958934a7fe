#pragma once

#include <QWidget>

namespace veldrin {

// A banner across the top of a dashboard: a rounded box tinted with the accent colour, with a
// faint accent outline; its content is laid out by the banner that derives from it.
class AccentBanner : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace veldrin
