#pragma once

#include <QTimer>
#include <QWidget>

namespace veldrin {

// A small spinning progress indicator, shown while a catalogue loads or learning runs. It
// turns only while visible.
class ChooserSpinner : public QWidget {
  public:
    explicit ChooserSpinner(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {16, 16}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QTimer timer_;
    int step_ = 0;
};

}  // namespace veldrin
