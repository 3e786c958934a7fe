#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "Veldrin/UI/Models/Common/LEDRingView.h"
#include "Veldrin/UI/Models/Inspector/InspectorHeader.h"

class QLabel;

namespace veldrin {

class AppearanceStripView;
struct InspectorObjects;
class KnobInspector;

// The inspector's top row: the ring preview; the name field (its prompt the automatic name)
// over the appearance strip and the subtitle with the Shift badge; the Shift button; the
// close button. A name typed is written, as typed, into the layer id shown when typing began.
class InspectorHeaderView : public QWidget {
  public:
    explicit InspectorHeaderView(InspectorObjects& objects, QWidget* parent = nullptr);

    void display(const KnobInspector& inspector);

    QLineEdit* nameField() const { return name_; }
    QWidget* nameRow() const { return nameRow_; }
    QLabel* subtitle() const { return subtitle_; }
    QWidget* shiftBadge() const { return badge_; }
    QAbstractButton* shiftButton() const { return shift_; }
    QAbstractButton* closeButton() const { return close_; }
    QWidget* preview() const { return preview_; }
    AppearanceStripView* strip() const { return strip_; }

  private:
    void nameEdited(const QString& text);
    void endNameEdit();

    InspectorObjects& o_;
    std::int64_t id_ = 0;
    // The layer id a name edit writes to, from its first keystroke until it ends.
    std::optional<std::int64_t> editingID_;
    QWidget* preview_;
    QWidget* nameRow_;
    QLineEdit* name_;
    QLabel* pencil_;
    AppearanceStripView* strip_;
    QWidget* badge_;
    QLabel* subtitle_;
    QAbstractButton* shift_;
    QAbstractButton* close_;
};

}  // namespace veldrin
