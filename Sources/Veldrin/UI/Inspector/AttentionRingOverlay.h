#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace veldrin {

// The attention ring drawn around one inspector field: a sibling over the field's parent that
// follows the field's place and size and stands 7 outside it, so the field's own layout never
// changes. Clicks pass through it. It fades in over 0.25 s and out over 0.8 s.
class AttentionRingOverlay : public QWidget {
  public:
    // Rings `field` (which must have a parent); owned by the field's parent.
    explicit AttentionRingOverlay(QWidget* field);

    void setActive(bool isActive);
    bool isActive() const { return isActive_; }
    // 0 (off) … 1 (on), as drawn now.
    double presence() const { return presence_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void follow();

    QPointer<QWidget> field_;
    QVariantAnimation* fade_;
    bool isActive_ = false;
    double presence_ = 0;
};

}  // namespace veldrin
