#pragma once

#include <QString>
#include <QWidget>

namespace veldrin {

// A page's tag beside its title ("Experimental", "In Development"): the text in capitals, 9
// points semibold with 0.5 points between letters, in the look's warning colour, 5 points from
// the sides and 2 from top and bottom of an outline of that colour, 1 point at 60 % opacity,
// rounded by 3 points.
class ExperimentalTag : public QWidget {
    Q_OBJECT

  public:
    explicit ExperimentalTag(const QString& text, QWidget* parent = nullptr);

    QString text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    static constexpr int kPaddingX = 5;
    static constexpr int kPaddingY = 2;

    QString text_;
};

}  // namespace veldrin
