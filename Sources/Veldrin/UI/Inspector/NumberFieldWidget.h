#pragma once

#include <QLineEdit>
#include <cstdint>
#include <functional>

namespace veldrin {

// A compact field for a MIDI number: it takes any whole number as typed, and on commit (Return
// or leaving the field) stores it kept within 0–127; an empty or unfinished entry stores
// nothing and shows the stored number again. 56 wide, centred.
class NumberFieldWidget : public QLineEdit {
  public:
    static constexpr int kWidth = 56;

    explicit NumberFieldWidget(QWidget* parent = nullptr);

    // Shows the stored number (not while the user is typing another).
    void setValue(std::int64_t value);
    std::int64_t value() const { return value_; }

    // Called with each committed number, already within 0–127.
    std::function<void(std::int64_t)> onCommit;

  private:
    void commit();
    void showValue();

    std::int64_t value_ = 0;
};

}  // namespace veldrin
