#pragma once

#include <QWidget>

namespace veldrin {

// A panel's faint rounded border, laid over its content and drawn inside its edge, in the text
// colour at `opacity`; clicks pass through it.
class RoundedOutline : public QWidget {
  public:
    RoundedOutline(QWidget* parent, double cornerRadius, double width, double opacity);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double cornerRadius_;
    double width_;
    double opacity_;
};

}  // namespace veldrin
