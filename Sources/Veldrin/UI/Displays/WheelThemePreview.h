#pragma once

#include <QWidget>

#include "Veldrin/UI/Models/Displays/WheelTheme.h"

namespace veldrin {

// A small dial in one theme's colours, for choosing a theme.
class WheelThemePreview : public QWidget {
  public:
    static constexpr int kSide = 44;

    explicit WheelThemePreview(WheelTheme theme, QWidget* parent = nullptr);

    WheelTheme theme() const { return theme_; }
    QSize sizeHint() const override { return {kSide, kSide}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    WheelTheme theme_;
};

}  // namespace veldrin
