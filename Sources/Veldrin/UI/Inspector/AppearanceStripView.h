#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "Veldrin/UI/Models/Inspector/AppearanceStrip.h"

class QToolButton;

namespace veldrin {

struct InspectorObjects;
class KnobInspector;

// The header's three small menus: the label's icon and the off and on colours. Each menu is
// filled when it opens, from the mapping as it is then; a choice writes its one field of the
// layer shown.
class AppearanceStripView : public QWidget {
  public:
    explicit AppearanceStripView(InspectorObjects& objects, QWidget* parent = nullptr);

    void display(const KnobInspector& inspector);

    QToolButton* iconButton() const { return icon_; }
    QToolButton* colorButton(AppearanceStrip::Color which) const {
        return which == AppearanceStrip::Color::off ? off_ : on_;
    }

  private:
    QToolButton* makeButton(const char* name);
    void fillIconMenu();
    void fillColorMenu(AppearanceStrip::Color which);

    // What the buttons show: their icons and swatches are drawn again only when it changes.
    struct Shown {
        AppearanceStrip::IconLabel label;
        AppearanceStrip::ColorMenu off;
        AppearanceStrip::ColorMenu on;
        QRgb secondary = 0;
        bool operator==(const Shown&) const = default;
    };

    InspectorObjects& o_;
    std::int64_t id_ = 0;
    bool displayed_ = false;
    std::optional<Shown> shown_;
    QToolButton* icon_;
    QToolButton* off_;
    QToolButton* on_;
};

}  // namespace veldrin
