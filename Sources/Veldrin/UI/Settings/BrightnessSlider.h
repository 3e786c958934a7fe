#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QLineEdit;
class QSlider;

namespace veldrin {

// The value of a brightness row: a slider over 0…127, 160 points wide, and beside it a number
// field 44 points wide, right-aligned, in the user's locale. Both edit one integer. The slider
// moves in tenths and stores its position rounded (halves away from zero), so a drag writes
// every integer it passes; a number typed below 0 or above 127 is replaced at once by the
// nearer bound. The row's label is `title`, which the section places.
class BrightnessSlider : public QWidget {
  public:
    static constexpr int kMaximum = 127;
    static constexpr int kSliderWidth = 160;
    static constexpr int kFieldWidth = 44;
    // Slider steps per unit.
    static constexpr int kSteps = 10;

    explicit BrightnessSlider(QString title, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    int value() const { return value_; }
    // Shows `value` without announcing it as the user's edit.
    void setValue(std::int64_t value);
    // Called with each value the user sets.
    std::function<void(int)> onChange;

    QSlider* slider() const { return slider_; }
    QLineEdit* field() const { return field_; }

    // A slider position in units as the value it stores.
    static int rounded(double position);
    static std::int64_t clamped(std::int64_t value);

  private:
    void slid(int steps);
    void typed(const QString& text);
    void store(int value);
    void show(int value);

    QString title_;
    QSlider* slider_;
    QLineEdit* field_;
    int value_ = 0;
};

}  // namespace veldrin
