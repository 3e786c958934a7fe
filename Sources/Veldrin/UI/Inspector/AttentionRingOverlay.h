#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <vector>

namespace veldrin {

// The attention ring drawn around one inspector field. It lies over a host further out (the
// content of the scroll area the field is in, else the field's window), so that it is not cut
// off by the field's own row; it follows the field's place and size and stands 7 outside it,
// and the field's layout never changes. Clicks pass through it. It fades in over 0.25 s and
// out over 0.8 s.
class AttentionRingOverlay : public QWidget {
  public:
    // Rings `field`, once it sits in its place in the inspector; owned by the host, and gone
    // with the field.
    explicit AttentionRingOverlay(QWidget* field);
    // Rings `field` and gives the switch of its ring (which does nothing once the ring is gone).
    static std::function<void(bool)> ringSwitch(QWidget* field);

    void setActive(bool isActive);
    bool isActive() const { return isActive_; }
    // 0 (off) … 1 (on), as drawn now.
    double presence() const { return presence_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static QWidget* hostOf(QWidget* field);
    void follow();

    QPointer<QWidget> field_;
    // The field and its ancestors below the host: a move of any of them moves the field.
    std::vector<QPointer<QWidget>> watched_;
    QVariantAnimation* fade_;
    bool isActive_ = false;
    double presence_ = 0;
};

}  // namespace veldrin
