#include "Veldrin/UI/Inspector/AppearanceStripView.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include "Veldrin/UI/Common/KnobIcon.h"
#include "Veldrin/UI/Common/KnobIconMenuFiller.h"
#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Common/SymbolPainter.h"
#include "Veldrin/UI/Common/TwisterSwatchRenderer.h"
#include "Veldrin/UI/Inspector/InspectorObjects.h"
#include "Veldrin/UI/Inspector/InspectorStyle.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

using InspectorStyle::qs;
using Color = AppearanceStrip::Color;

AppearanceStripView::AppearanceStripView(InspectorObjects& objects, QWidget* parent)
    : QWidget(parent), o_(objects) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(AppearanceStrip::kSpacing));
    icon_ = makeButton("iconMenu");
    off_ = makeButton("offColorMenu");
    on_ = makeButton("onColorMenu");
    for (QToolButton* button : {icon_, off_, on_}) row->addWidget(button);
    row->addStretch(1);
    connect(icon_->menu(), &QMenu::aboutToShow, this, [this] { fillIconMenu(); });
    connect(off_->menu(), &QMenu::aboutToShow, this, [this] { fillColorMenu(Color::off); });
    connect(on_->menu(), &QMenu::aboutToShow, this, [this] { fillColorMenu(Color::on); });
    // Its icons and texts are drawn in the look's colours: drawn again when the look changes.
    LookFollower::follow(this, QStringLiteral("display"), [this] {
        shown_.reset();
        if (displayed_) display(KnobInspector(o_.engine, id_));
    });
}

// A borderless menu button in caption size without a menu arrow.
QToolButton* AppearanceStripView::makeButton(const char* name) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFont(InspectorStyle::caption(this));
    button->setStyleSheet(
        "QToolButton { border: none; padding: 0px; }"
        "QToolButton::menu-indicator { image: none; width: 0px; }");
    auto* menu = new QMenu(button);
    menu->setObjectName(QString(name) + "Items");
    button->setMenu(menu);
    return button;
}

void AppearanceStripView::display(const KnobInspector& inspector) {
    id_ = inspector.id();
    displayed_ = true;
    const AppearanceStrip strip(inspector, o_.icons);
    const QColor secondary = InspectorStyle::secondary(parentWidget() ? parentWidget() : this);
    const int iconSize = static_cast<int>(AppearanceStrip::kAppIconSize);

    Shown shown{strip.iconLabel(), strip.colorMenu(Color::off), strip.colorMenu(Color::on),
                secondary.rgba()};
    if (shown == shown_) return;
    const auto& label = shown.label;
    QIcon image = KnobIcon::text(o_.engine.services().workspace, label.icon, iconSize, secondary);
    if (image.isNull())
        image = SymbolPainter::icon(AppearanceStrip::kNoIconSymbol, secondary, iconSize);
    icon_->setIcon(image);
    icon_->setIconSize(QSize(iconSize, iconSize));
    icon_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    icon_->setToolTip(qs(label.tooltip));
    icon_->setAccessibleName(qs(label.tooltip));

    const int swatch = static_cast<int>(AppearanceStrip::kSwatchSize);
    for (const Color which : {Color::off, Color::on}) {
        const auto& menu = which == Color::off ? shown.off : shown.on;
        QToolButton* button = colorButton(which);
        button->setIcon(TwisterSwatchRenderer::icon(menu.value, swatch, secondary));
        button->setIconSize(QSize(swatch, swatch));
        button->setText(qs(menu.title));
        button->setToolTip(qs(menu.tooltip));
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, secondary);
        button->setPalette(palette);
    }
    shown_ = std::move(shown);
}

void AppearanceStripView::fillIconMenu() {
    const KnobInspector inspector(o_.engine, id_);
    const AppearanceStrip strip(inspector, o_.icons);
    fillKnobIconMenu(
        *icon_->menu(), strip.iconMenu(o_.catalog),
        [this, id = id_](std::optional<std::string> icon) {
            AppearanceStrip::setIcon(o_.engine, id, std::move(icon));
        },
        InspectorStyle::primary(this), o_.engine.services().workspace);
}

void AppearanceStripView::fillColorMenu(Color which) {
    QMenu* menu = colorButton(which)->menu();
    menu->clear();
    for (QActionGroup* group : menu->findChildren<QActionGroup*>()) delete group;
    const KnobInspector inspector(o_.engine, id_);
    const auto model = AppearanceStrip(inspector, o_.icons).colorMenu(which);
    TwisterSwatchRenderer::addColorItems(*menu, model.value,
                                         [this, which, id = id_](std::optional<int> value) {
                                             AppearanceStrip::setColor(o_.engine, id, which, value);
                                         });
}

}  // namespace veldrin
