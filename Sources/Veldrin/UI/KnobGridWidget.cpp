#include "Veldrin/UI/KnobGridWidget.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include "Veldrin/UI/ControlPainter.h"
#include "Veldrin/UI/Models/KnobCard.h"
#include "Veldrin/UI/Models/KnobClipboard.h"
#include "Veldrin/UI/Models/KnobIcons.h"
#include "Veldrin/UI/Models/TargetVisibility.h"
#include "Veldrin/UI/Models/TwisterSwatch.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {
namespace {

constexpr double kSpacing = 8;
constexpr double kCardWidth = 112;
constexpr double kRingSize = 64;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// A drawn stand-in for the corner icon's symbol.
QString glyph(const std::string& symbol) {
    if (symbol == "lock.fill") return QStringLiteral("\U0001F512");
    if (symbol == "lock.open") return QStringLiteral("\U0001F513");
    return QStringLiteral("\u26A0");
}

QRectF cornerRect(const QRectF& card) {
    return {card.right() - GridHover::kCornerSize, card.top(), GridHover::kCornerSize,
            GridHover::kCornerSize};
}

GridHover::CardArea areaOf(const QRectF& card, QPointF p) {
    return GridHover::area({card.x(), card.y(), card.width(), card.height()}, {p.x(), p.y()});
}

}  // namespace

KnobGridWidget::KnobGridWidget(Services services, QWidget* parent)
    : QWidget(parent), s_(std::move(services)) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    configConnection_ =
        s_.engine.publishedConfig().changed.connect([this](const AppConfig&) { watchTargets(); });
    watchTargets();
}

std::vector<KnobGridWidget::Placed> KnobGridWidget::placedCards() const {
    std::vector<Placed> placed;
    if (const auto face = s_.model.faceLayout()) {
        for (const auto& control : face->controls) {
            KnobGridModel::CardSpec spec;
            spec.face = KnobCardInputs::Size{control.frame.width, control.frame.height};
            spec.isHorizontal = control.isHorizontal;
            spec.segments = control.segments;
            placed.push_back({control.knob,
                              QRectF(control.frame.x, control.frame.y, control.frame.width,
                                     control.frame.height),
                              spec});
        }
        return placed;
    }
    const double height = s_.engine.layout().hasSecondDisplay ? 158 : 94;
    const auto rows = s_.model.gridCells();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            if (!rows[row][column]) continue;
            placed.push_back(
                {*rows[row][column],
                 QRectF(static_cast<double>(column) * (kCardWidth + kSpacing),
                        static_cast<double>(row) * (height + kSpacing), kCardWidth, height),
                 {}});
        }
    }
    return placed;
}

std::optional<QRectF> KnobGridWidget::cardRect(int knob) const {
    for (const auto& placed : placedCards())
        if (placed.knob == knob) return placed.rect;
    return std::nullopt;
}

std::optional<QRectF> KnobGridWidget::infoBarRect() const {
    const auto face = s_.model.faceLayout();
    if (!face) return std::nullopt;
    return QRectF(0, face->height + kSpacing, face->width, 32);
}

std::optional<KnobGridWidget::Placed> KnobGridWidget::cardAt(QPointF point) const {
    for (const auto& placed : placedCards())
        if (placed.rect.contains(point)) return placed;
    if (const auto bar = infoBarRect(); bar && bar->contains(point)) {
        KnobGridModel::CardSpec spec;
        spec.isInfoBar = true;
        return Placed{s_.model.selectedKnob(), *bar, spec};
    }
    return std::nullopt;
}

QSize KnobGridWidget::sizeHint() const {
    QRectF bounds;
    for (const auto& placed : placedCards()) bounds = bounds.united(placed.rect);
    if (const auto bar = infoBarRect()) bounds = bounds.united(*bar);
    return bounds.size().toSize().expandedTo(QSize(kCardWidth, 94));
}

void KnobGridWidget::recordFrames() {
    s_.model.announceShown(s_.hover);
    for (const auto& placed : placedCards()) {
        const QPointF origin = mapTo(window(), placed.rect.topLeft().toPoint());
        s_.hover.recordFrame(placed.knob,
                             {origin.x(), origin.y(), placed.rect.width(), placed.rect.height()});
    }
}

void KnobGridWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto face = s_.model.faceLayout();
    if (face) {
        paintFace(painter, *face);
        s_.model.recordDrawnFace(face->width, face->height);
    }
    for (const auto& placed : placedCards()) paintCard(painter, placed);
    if (const auto bar = infoBarRect()) {
        KnobGridModel::CardSpec spec;
        spec.isInfoBar = true;
        paintCard(painter, {s_.model.selectedKnob(), *bar, spec});
    }
    recordFrames();
}

void KnobGridWidget::paintFace(QPainter& painter, const KnobGridModel::FaceLayout& face) const {
    const DrawingPalette palette = DrawingPalette::from(this->palette());
    QPainterPath body;
    body.addRoundedRect(QRectF(0.5, 0.5, face.width - 1, face.height - 1), face.cornerRadius,
                        face.cornerRadius);
    painter.fillPath(body, palette.resolve(face.bodyFill));
    painter.strokePath(body, QPen(palette.resolve(face.bodyStroke), 1));
    for (const auto& button : face.bankButtons) {
        QPainterPath path;
        path.addRoundedRect(
            QRectF(button.frame.x, button.frame.y, button.frame.width, button.frame.height),
            button.cornerRadius, button.cornerRadius);
        painter.fillPath(path, palette.resolve(button.fill));
        painter.strokePath(path, QPen(palette.resolve(button.stroke), 1));
    }
    for (std::size_t i = 0; i < face.screens.size(); ++i) {
        const GridRect& r = face.screens[i];
        if (r.width <= 0 || r.height <= 0) continue;
        painter.save();
        painter.translate(r.x, r.y);
        ControlPainter(painter, palette)
            .paint(s_.model.faceScreen(static_cast<int>(i)), QSizeF(r.width, r.height));
        painter.restore();
    }
}

void KnobGridWidget::paintCard(QPainter& painter, const Placed& placed) const {
    const DrawingPalette palette = DrawingPalette::from(this->palette());
    const KnobCardModel card = s_.model.card(placed.knob, placed.spec);
    const KnobCardModel::Frame frame = card.frame();
    const QRectF rect = placed.rect;
    QPainterPath shape;
    shape.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), frame.cornerRadius,
                         frame.cornerRadius);
    if (frame.fill) painter.fillPath(shape, palette.resolve(*frame.fill));

    const bool isInfoBar = placed.spec.isInfoBar;
    if (!isInfoBar) {
        // The control itself: its ring, in the card's upper part (or the whole face place).
        const double size = placed.spec.face ? std::min(rect.width(), rect.height()) : kRingSize;
        painter.save();
        painter.translate(rect.center().x() - size / 2,
                          placed.spec.face ? rect.center().y() - size / 2 : rect.top() + 6);
        ControlPainter(painter, palette)
            .paint(KnobCard(card.inputs()).ringView(), QSizeF(size, size));
        painter.restore();
    }

    const auto row = card.labelRow();
    QFont font = this->font();
    font.setPointSizeF(10);
    font.setWeight(row.isEmphasized ? QFont::Medium : QFont::Normal);
    painter.setFont(font);
    painter.setPen(
        palette.resolve(row.isEmphasized ? DrawColor::primary() : DrawColor::secondary()));
    QString label = qs(row.text);
    if (row.showsChevron) label += QStringLiteral(" \u25BE");
    if (isInfoBar) {
        const auto bar = card.infoBar();
        QString line = qs(bar.name) + QStringLiteral("   ") + label;
        if (bar.valueText) line += QStringLiteral("   ") + qs(*bar.valueText);
        painter.drawText(rect.adjusted(10, 0, -GridHover::kCornerSize, 0),
                         Qt::AlignVCenter | Qt::AlignLeft, line);
    } else if (!placed.spec.face) {
        const QRectF labelRect(rect.left(), rect.bottom() - GridHover::kLabelRowHeight,
                               rect.width(), GridHover::kLabelRowHeight);
        painter.drawText(labelRect.adjusted(6, 0, -6, -4), Qt::AlignCenter,
                         painter.fontMetrics().elidedText(label, Qt::ElideRight, 100));
    }

    const bool hovered = hoveredID_ == card.mapping().id;
    if (const auto icon = card.cornerIcon(hovered)) {
        painter.setPen(palette.resolve(icon->color));
        painter.drawText(cornerRect(rect), Qt::AlignCenter, glyph(icon->symbol));
    }

    if (frame.border) {
        const double inset = placed.spec.face ? -3 : frame.borderWidth / 2;
        QPainterPath border;
        border.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), frame.cornerRadius,
                              frame.cornerRadius);
        painter.strokePath(border, QPen(palette.resolve(*frame.border), frame.borderWidth));
    }
}

void KnobGridWidget::mousePressEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    const auto placed = cardAt(point);
    if (!placed || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const KnobCardModel card = s_.model.card(placed->knob, placed->spec);
    const std::int64_t id = card.mapping().id;
    if (cornerRect(placed->rect).contains(point)) {
        // The corner icon is a button of its own.
        if (const auto icon = card.cornerIcon(hoveredID_ == id)) {
            KnobCardModel::perform(icon->command, s_.engine, id, s_.clipboard,
                                   [this, knob = placed->knob] { s_.model.edit(knob); });
            update();
            return;
        }
    }
    if (!placed->spec.face && areaOf(placed->rect, point) == GridHover::CardArea::labelRow) {
        showTargetMenu(placed->knob, event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}

void KnobGridWidget::showTargetMenu(int knob, QPoint globalPos) {
    const KnobCardModel card = s_.model.card(knob);
    if (!card.targetMenu(s_.defaults, s_.defaults.stringValue(TargetVisibility::kHiddenKey)).opens)
        return;  // a locked control has no menu
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("controlsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::int64_t id = card.mapping().id;
    connect(menu, &QMenu::aboutToShow, menu, [this, menu, knob, id] {
        menu->clear();
        const KnobCardModel now = s_.model.card(knob);
        const TargetMenu entries =
            now.targetMenu(s_.defaults, s_.defaults.stringValue(TargetVisibility::kHiddenKey));
        for (const auto& row : entries.rows) {
            QAction* action = menu->addAction(qs(row.title));
            action->setCheckable(true);
            action->setChecked(row.isChecked);
            connect(action, &QAction::triggered, this,
                    [this, id, kind = row.kind] { TargetMenu::choose(s_.engine, id, kind); });
        }
    });
    menu->popup(globalPos);
}

QMenu* KnobGridWidget::contextMenuFor(int knob) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("knobContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &QMenu::aboutToShow, menu, [this, menu, knob] {
        menu->clear();
        const KnobCardModel card = s_.model.card(knob);
        const std::int64_t id = card.mapping().id;
        for (const auto& entry : card.contextMenu(s_.clipboard)) {
            using Type = KnobCardModel::MenuEntry::Type;
            if (entry.type == Type::separator) {
                menu->addSeparator();
            } else if (entry.type == Type::iconSubmenu) {
                QMenu* icons = menu->addMenu(qs(entry.title));
                connect(icons->addAction(QStringLiteral("None")), &QAction::triggered, this,
                        [this, id] { KnobCardModel::setIcon(s_.engine, id, std::nullopt); });
                for (const auto& group : KnobIcons::rawGroups()) {
                    QMenu* sub = icons->addMenu(qs(group.name));
                    for (const auto& symbol : group.symbols) {
                        connect(sub->addAction(qs(std::string(symbol.name))), &QAction::triggered,
                                this, [this, id, icon = std::string(symbol.symbol)] {
                                    KnobCardModel::setIcon(s_.engine, id, icon);
                                });
                    }
                }
            } else if (entry.type == Type::colorSubmenu) {
                QMenu* colors = menu->addMenu(qs(entry.title));
                const auto current = card.mapping().offColor;
                for (const auto& row : TwisterSwatch::menu(
                         current ? std::optional<int>(static_cast<int>(*current)) : std::nullopt)) {
                    QAction* action = colors->addAction(qs(row.title));
                    action->setCheckable(true);
                    action->setChecked(row.checked);
                    connect(action, &QAction::triggered, this, [this, id, value = row.value] {
                        KnobCardModel::setOffColor(
                            s_.engine, id,
                            value ? std::optional<std::int64_t>(*value) : std::nullopt);
                    });
                }
            } else {
                QAction* action = menu->addAction(qs(entry.title));
                action->setEnabled(entry.isEnabled);
                connect(action, &QAction::triggered, this,
                        [this, id, knob, command = *entry.command] {
                            KnobCardModel::perform(command, s_.engine, id, s_.clipboard,
                                                   [this, knob] { s_.model.edit(knob); });
                        });
            }
        }
    });
    return menu;
}

void KnobGridWidget::contextMenuEvent(QContextMenuEvent* event) {
    const auto placed = cardAt(event->pos());
    if (!placed) return;
    contextMenuFor(placed->knob)->popup(event->globalPos());
}

void KnobGridWidget::mouseMoveEvent(QMouseEvent* event) {
    const auto placed = cardAt(event->position());
    const std::optional<int> id =
        placed ? std::optional<int>(
                     static_cast<int>(s_.model.card(placed->knob, placed->spec).mapping().id))
               : std::nullopt;
    if (id != hoveredID_) {
        if (hoveredID_) s_.hover.pointerLeft(*hoveredID_);
        if (id) s_.hover.pointerEntered(*id);
        hoveredID_ = id;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void KnobGridWidget::leaveEvent(QEvent* event) {
    if (hoveredID_) s_.hover.pointerLeft(*std::exchange(hoveredID_, std::nullopt));
    update();
    QWidget::leaveEvent(event);
}

void KnobGridWidget::keyPressEvent(QKeyEvent* event) {
    using Key = KnobGridModel::Key;
    std::optional<Key> key;
    switch (event->key()) {
        case Qt::Key_Left:
            key = Key::left;
            break;
        case Qt::Key_Right:
            key = Key::right;
            break;
        case Qt::Key_Up:
            key = Key::up;
            break;
        case Qt::Key_Down:
            key = Key::down;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            key = Key::enter;
            break;
        case Qt::Key_L:
            key = Key::lock;
            break;
        default:
            break;
    }
    if (key &&
        s_.model.keyPressed(*key, event->isAutoRepeat()) == KnobGridModel::KeyResult::handled) {
        update();
        return;
    }
    event->ignore();
}

void KnobGridWidget::watchTargets() {
    for (const auto& placed : placedCards()) {
        const KnobCardModel card = s_.model.card(placed.knob);
        watchers_[placed.knob].update(
            card.mapping(),
            {s_.reloadShortcuts, [this, knob = placed.knob] { s_.model.edit(knob); },
             s_.flagAttention});
    }
    update();
}

}  // namespace veldrin
