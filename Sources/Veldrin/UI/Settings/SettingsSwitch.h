#pragma once

#include <QAbstractButton>

namespace veldrin {

// A settings form's on/off switch: a capsule with a round knob, the accent colour with the
// knob at the right while on, a faint track with the knob at the left while off. Clicking
// anywhere on it flips it. Drawn by the app, so it reads the same in the light and dark looks.
class SettingsSwitch : public QAbstractButton {
  public:
    explicit SettingsSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 18;
};

}  // namespace veldrin
