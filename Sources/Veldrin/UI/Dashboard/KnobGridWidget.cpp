#include "Veldrin/UI/Dashboard/KnobGridWidget.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

#include "Veldrin/UI/Common/ControlPainter.h"
#include "Veldrin/UI/Common/KnobIcon.h"
#include "Veldrin/UI/Common/KnobIconMenuFiller.h"
#include "Veldrin/UI/Common/MutedIconImage.h"
#include "Veldrin/UI/Common/SymbolPainter.h"
#include "Veldrin/UI/Common/ThemeIconAvailability.h"
#include "Veldrin/UI/Common/TwisterSwatchRenderer.h"
#include "Veldrin/UI/Dashboard/KnobGridAccessibility.h"
#include "Veldrin/UI/Models/Common/IconAvailability.h"
#include "Veldrin/UI/Models/Common/KnobIconMenu.h"
#include "Veldrin/UI/Models/Common/KnobIcons.h"
#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "Veldrin/UI/Models/Common/MutedIcon.h"
#include "Veldrin/UI/Models/Dashboard/FaceOutline.h"
#include "Veldrin/UI/Models/Dashboard/KnobCard.h"
#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"
#include "Veldrin/UI/Models/Settings/TargetVisibility.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {
namespace {

constexpr double kSpacing = 8;
constexpr double kCardWidth = 112;
constexpr double kRingSize = 64;
constexpr double kCardPadding = 6;
constexpr double kInfoBarHeight = 32;
constexpr double kInfoBarMargin = 10;
constexpr double kMenuHeight = 18;
constexpr double kLabelMaxWidth = 100;
constexpr double kIconSize = 13;
// The muted variant of a label's symbol, regular weight.
constexpr double kMutedPointSize = 10.5;

// The system's orange: the touch border.
const DrawColor kOrange = DrawColor::sRGB(1.0, 0.584, 0.0);

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The cards' marks ("lock.fill", "shift", "exclamationmark.triangle.fill", …), drawn by the
// app itself so they look the same whatever icon theme the desktop has.
void paintSymbol(QPainter& painter, const std::string& symbol, const QRectF& box,
                 const QColor& color) {
    SymbolPainter::paint(painter, symbol, box, color);
}

QRectF cornerRect(const QRectF& card) {
    return {card.right() - GridHover::kCornerSize, card.top(), GridHover::kCornerSize,
            GridHover::kCornerSize};
}

QRectF toQt(const GridRect& r) {
    return {r.x, r.y, r.width, r.height};
}

QFont sized(const QFont& base, int pixels, QFont::Weight weight) {
    QFont font(base);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// The text styles of the cards: caption, caption 2, callout and the face badge's 7.5 pt.
QFont caption(const QFont& base, QFont::Weight weight = QFont::Normal) {
    return sized(base, 11, weight);
}
QFont caption2(const QFont& base, QFont::Weight weight = QFont::Normal) {
    return sized(base, 10, weight);
}
QFont callout(const QFont& base) {
    return sized(base, 12, QFont::Normal);
}

QColor withAlpha(QColor color, double factor) {
    color.setAlphaF(static_cast<float>(std::clamp(color.alphaF() * factor, 0.0, 1.0)));
    return color;
}

}  // namespace

struct KnobGridWidget::Icons {
    explicit Icons(const Workspace* desktop) : workspace(desktop), availability(desktop) {}
    const Workspace* workspace;
    ThemeIconAvailability availability;
    MutedIcon muted{availability};
    KnobIcons catalog{availability};

    // The label rows' icons as drawn, by icon, muted variant, colour and pixel ratio: each is
    // drawn once and kept until the look changes (the colour names the look; the cache is
    // also emptied then).
    struct Key {
        std::string icon;
        bool isMuted = false;
        QRgb color = 0;
        double ratio = 1;
        auto operator<=>(const Key&) const = default;
    };
    std::map<Key, QPixmap> labelIcons;

    QPixmap drawLabelIcon(const std::string& icon, bool isMuted, const QColor& color,
                          double ratio) {
        QIcon image;
        if (isMuted) image = MutedIconImage::image(muted, icon, kMutedPointSize, color);
        if (image.isNull())
            image = KnobIcon::text(workspace, icon, static_cast<int>(kIconSize), color);
        const int side = static_cast<int>(kIconSize);
        return image.isNull() ? QPixmap() : image.pixmap(QSize(side, side), ratio);
    }

    QPixmap labelIcon(const std::string& icon, bool isMuted, const QColor& color, double ratio) {
        // An application's icon is kept where it is looked up, once the application is found.
        if (KnobIcons::appID(icon)) return drawLabelIcon(icon, isMuted, color, ratio);
        Key key{icon, isMuted, color.rgba(), ratio};
        if (const auto found = labelIcons.find(key); found != labelIcons.end())
            return found->second;
        // Many looks and icons over a long run: the cache starts again rather than grow.
        if (labelIcons.size() >= 256) labelIcons.clear();
        QPixmap pixmap = drawLabelIcon(icon, isMuted, color, ratio);
        return labelIcons.emplace(std::move(key), std::move(pixmap)).first->second;
    }
};

KnobGridWidget::KnobGridWidget(Services services, QWidget* parent)
    : QWidget(parent),
      s_(std::move(services)),
      icons_(std::make_unique<Icons>(s_.engine.services().workspace)) {
    installKnobGridAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    elapsed_.start();
    clock_ = [this] { return static_cast<double>(elapsed_.nsecsElapsed()) / 1e9; };
    fadeTimer_.setInterval(16);
    connect(&fadeTimer_, &QTimer::timeout, this, [this] {
        const double now = clock_();
        repaintChanged();
        if (std::all_of(fades_.begin(), fades_.end(),
                        [now](const auto& entry) { return entry.second.isSettled(now); }))
            fadeTimer_.stop();
    });
    configConnection_ =
        s_.engine.publishedConfig().changed.connect([this](const AppConfig&) { watchTargets(); });
    touchConnection_ = s_.engine.touchedSlot().changed.connect(
        [this](const std::optional<int>& slot) { touchMoved(slot); });
    redraws_ = s_.model.observe([this] {
        repaintChanged();
        announceSelection();
    });
    announcedKnob_ = s_.model.selectedKnob();
    // A control touched before the grid was made shows its border at once.
    if (const auto slot = *s_.engine.touchedSlot()) {
        touchedSlot_ = slot;
        fades_[*slot].set(true, clock_() - TouchFade::kOnSeconds);
    }
    watchTargets();
}

KnobGridWidget::~KnobGridWidget() = default;

void KnobGridWidget::setClock(std::function<double()> secondsNow) {
    clock_ = std::move(secondsNow);
}

void KnobGridWidget::touchMoved(std::optional<int> slot) {
    const double now = clock_();
    if (touchedSlot_) fades_[*touchedSlot_].set(false, now);
    if (slot) fades_[*slot].set(true, now);
    touchedSlot_ = slot;
    fadeTimer_.start();
    repaintChanged();
}

void KnobGridWidget::announceSelection() {
    const int knob = s_.model.selectedKnob();
    if (knob == std::exchange(announcedKnob_, knob) || !hasFocus()) return;
    // Assistive technology follows the selected card while the grid has the keyboard focus.
    const auto knobs = shownKnobs();
    const auto at = std::find(knobs.begin(), knobs.end(), knob);
    if (at == knobs.end()) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(static_cast<int>(at - knobs.begin()));
    QAccessible::updateAccessibility(&event);
}

double KnobGridWidget::touchStrength(int knob) const {
    const auto fade = fades_.find(s_.model.slot(knob));
    return fade == fades_.end() ? 0.0 : fade->second.strength(clock_());
}

std::vector<KnobGridWidget::Placed> KnobGridWidget::placedCards() const {
    std::vector<Placed> placed;
    if (const auto face = s_.model.faceLayout()) {
        for (const auto& control : face->controls) {
            KnobGridModel::CardSpec spec;
            spec.face = KnobCardInputs::Size{control.frame.width, control.frame.height};
            spec.isHorizontal = control.isHorizontal;
            spec.segments = control.segments;
            placed.push_back({control.knob, toQt(control.frame), spec});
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

std::vector<int> KnobGridWidget::shownKnobs() const {
    std::vector<int> knobs;
    for (const auto& placed : placedCards()) knobs.push_back(placed.knob);
    return knobs;
}

KnobCardModel KnobGridWidget::cardModel(int knob) const {
    for (const auto& placed : placedCards())
        if (placed.knob == knob) return s_.model.card(knob, placed.spec);
    return s_.model.card(knob);
}

std::vector<KnobCardModel::AccessibilityAction> KnobGridWidget::accessibilityActions(
    int knob) const {
    return cardModel(knob).accessibilityActions(s_.clipboard);
}

void KnobGridWidget::runCommand(int knob, KnobCardModel::Command command) {
    KnobCardModel::perform(command, s_.engine, cardModel(knob).mapping().id, s_.clipboard,
                           [this, knob] { s_.model.edit(knob); });
    repaintChanged();
}

std::optional<QRectF> KnobGridWidget::infoBarRect() const {
    const auto face = s_.model.faceLayout();
    if (!face) return std::nullopt;
    return QRectF(0, face->height + kSpacing, face->width, kInfoBarHeight);
}

std::optional<QRectF> KnobGridWidget::bankButtonRect(int bank) const {
    const auto face = s_.model.faceLayout();
    if (!face) return std::nullopt;
    for (const auto& button : face->bankButtons)
        if (button.bank == bank) return toQt(button.frame);
    return std::nullopt;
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
    if (const auto face = s_.model.faceLayout())
        bounds = bounds.united(QRectF(0, 0, face->width, face->height));
    return bounds.size().toSize().expandedTo(QSize(kCardWidth, 94));
}

// --- Layout of the parts ---

KnobGridWidget::CardParts KnobGridWidget::cardParts(const KnobCardModel& card,
                                                    const QRectF& rect) const {
    CardParts parts;
    const QRectF content = rect.adjusted(kCardPadding, kCardPadding, -kCardPadding, 0);
    const KnobCard drawing(card.inputs());
    const auto body = drawing.cardContent();
    parts.control =
        body.showsScreen
            ? QRectF(content.left() + body.horizontalPadding, content.top(),
                     content.width() - 2 * body.horizontalPadding, body.height)
            : QRectF(rect.center().x() - kRingSize / 2, content.top(), kRingSize, kRingSize);
    const QFontMetricsF tagMetrics(caption2(font(), QFont::DemiBold));
    const QString tagText = qs(drawing.numberTag().text);
    const double tagWidth = std::max(16.0, tagMetrics.horizontalAdvance(tagText) + 8);
    parts.numberTag = QRectF(content.left(), content.top(), tagWidth, 14);
    if (body.showsShiftMark)
        parts.shiftMark = QRectF(parts.numberTag.right() + 3, content.top(), 12, 14);
    parts.corner = cornerRect(rect);
    parts.labelRow = QRectF(rect.left(), rect.bottom() - GridHover::kLabelRowHeight, rect.width(),
                            GridHover::kLabelRowHeight);
    return parts;
}

KnobGridWidget::InfoBarParts KnobGridWidget::infoBarParts(const KnobCardModel& card,
                                                          const QRectF& bar) const {
    InfoBarParts parts;
    const auto info = card.infoBar();
    const double middle = bar.center().y();
    double x = bar.left() + kInfoBarMargin;
    const QFontMetricsF nameMetrics(caption(font(), QFont::DemiBold));
    const double nameWidth = nameMetrics.horizontalAdvance(qs(info.name));
    parts.name = QRectF(x, bar.top(), nameWidth, bar.height());
    if (nameWidth > 0) x += nameWidth + kInfoBarMargin;

    const auto row = card.labelRow();
    const QFontMetricsF labelMetrics(
        caption(font(), row.isEmphasized ? QFont::Medium : QFont::Normal));
    double menuWidth = labelMetrics.horizontalAdvance(qs(row.text));
    if (row.icon) menuWidth += kIconSize + labelMetrics.horizontalAdvance(QStringLiteral(" "));
    if (row.showsChevron) menuWidth += 3 + 8;
    parts.menu = QRectF(x, middle - kMenuHeight / 2, menuWidth, kMenuHeight);
    x += menuWidth + kInfoBarMargin;

    if (info.showsShiftMark) {
        parts.shiftMark = QRectF(x, middle - 7, 12, 14);
        x += 12 + kInfoBarMargin;
    }
    if (info.valueText) {
        const double width = QFontMetricsF(callout(font())).horizontalAdvance(qs(*info.valueText));
        parts.value = QRectF(x, bar.top(), width, bar.height());
    }
    parts.corner =
        QRectF(bar.right() - kInfoBarMargin - GridHover::kCornerSize,
               middle - GridHover::kCornerSize / 2, GridHover::kCornerSize, GridHover::kCornerSize);
    return parts;
}

bool KnobGridWidget::isRoomy(const KnobCardModel& card, const QRectF& rect) const {
    return KnobCard(card.inputs()).faceControl(rect.width(), rect.height()).body ==
           KnobCard::FaceControl::Body::roomy;
}

std::optional<QRectF> KnobGridWidget::targetMenuRect(int knob) const {
    if (knob < 0) {
        const auto bar = infoBarRect();
        if (!bar) return std::nullopt;
        return infoBarParts(s_.model.infoBar(), *bar).menu;
    }
    for (const auto& placed : placedCards()) {
        if (placed.knob != knob) continue;
        const KnobCardModel card = s_.model.card(knob, placed.spec);
        if (!placed.spec.face) return cardParts(card, placed.rect).labelRow;
        if (!isRoomy(card, placed.rect)) return std::nullopt;
        return QRectF(placed.rect.left(), placed.rect.bottom() - 2 - kMenuHeight,
                      placed.rect.width(), kMenuHeight);
    }
    return std::nullopt;
}

QString KnobGridWidget::targetMenuToolTip(const KnobCardModel& card) const {
    return qs(card.targetMenu(s_.defaults, s_.defaults.stringValue(TargetVisibility::kHiddenKey))
                  .tooltip);
}

std::optional<KnobCardModel::CornerIcon> KnobGridWidget::cornerIconOf(
    const KnobCardModel& card) const {
    return card.cornerIcon(hoveredID_ == card.mapping().id);
}

QString KnobGridWidget::toolTipAt(QPointF point) const {
    if (const auto face = s_.model.faceLayout()) {
        for (const auto& button : face->bankButtons)
            if (toQt(button.frame).contains(point)) return qs(button.tooltip);
    }
    if (const auto bar = infoBarRect(); bar && bar->contains(point)) {
        const KnobCardModel card = s_.model.infoBar();
        const InfoBarParts parts = infoBarParts(card, *bar);
        if (parts.corner.contains(point)) {
            if (const auto icon = cornerIconOf(card)) return qs(icon->tooltip);
        }
        if (parts.menu.contains(point)) return targetMenuToolTip(card);
        if (parts.shiftMark && parts.shiftMark->contains(point))
            return qs(KnobCard(card.inputs()).shiftMark().tooltip);
        return {};
    }
    for (const auto& placed : placedCards()) {
        if (!placed.rect.contains(point)) continue;
        const KnobCardModel card = s_.model.card(placed.knob, placed.spec);
        const KnobCard drawing(card.inputs());
        if (placed.spec.face) {
            if (const auto menu = targetMenuRect(placed.knob); menu && menu->contains(point))
                return targetMenuToolTip(card);
            return qs(drawing.faceControl(placed.rect.width(), placed.rect.height()).tooltip);
        }
        const CardParts parts = cardParts(card, placed.rect);
        if (parts.corner.contains(point)) {
            if (const auto icon = cornerIconOf(card)) return qs(icon->tooltip);
        }
        if (parts.labelRow.contains(point)) return targetMenuToolTip(card);
        const bool showsTags = !drawing.cardContent().showsScreen;
        if (showsTags && parts.numberTag.contains(point)) {
            if (const auto tip = drawing.numberTag().tooltip) return qs(*tip);
        }
        if (showsTags && parts.shiftMark && parts.shiftMark->contains(point))
            return qs(drawing.shiftMark().tooltip);
        if (parts.control.contains(point)) return qs(drawing.cardContent().tooltip);
        return {};
    }
    return {};
}

// --- Painting ---

void KnobGridWidget::recordFrames() {
    s_.model.announceShown(s_.hover);
    for (const auto& placed : placedCards()) {
        const QPointF origin = mapTo(window(), placed.rect.topLeft().toPoint());
        s_.hover.recordFrame(placed.knob,
                             {origin.x(), origin.y(), placed.rect.width(), placed.rect.height()});
    }
}

QRectF KnobGridWidget::reachOf(const Placed& placed) {
    if (!placed.spec.face) return placed.rect.adjusted(-1, -1, 1, 1);
    // The outline 3 outside (2 wide), the badge 5 above and right, a label under a knob a
    // little wider than its place, and the glow of lit lights.
    const double margin = 10 + 0.05 * placed.rect.width();
    return placed.rect.adjusted(-margin, -margin, margin, margin);
}

KnobGridWidget::ShownGrid KnobGridWidget::shownNow() const {
    ShownGrid grid;
    grid.face = s_.model.faceLayout();
    auto shownCard = [this](const Placed& placed) {
        Shown shown;
        shown.reach = reachOf(placed);
        shown.card = s_.model.card(placed.knob, placed.spec);
        shown.isHovered = hoveredID_ == shown.card->mapping().id;
        shown.touch = placed.spec.isInfoBar ? 0 : touchStrength(placed.knob);
        return shown;
    };
    for (const auto& placed : placedCards()) grid.pieces.push_back(shownCard(placed));
    if (const auto bar = infoBarRect()) {
        KnobGridModel::CardSpec spec;
        spec.isInfoBar = true;
        grid.pieces.push_back(shownCard({s_.model.selectedKnob(), *bar, spec}));
    }
    if (grid.face) {
        for (std::size_t i = 0; i < grid.face->screens.size(); ++i) {
            Shown shown;
            shown.reach = toQt(grid.face->screens[i]).adjusted(-1, -1, 1, 1);
            shown.screen = s_.model.faceScreen(static_cast<int>(i));
            grid.pieces.push_back(std::move(shown));
        }
    }
    return grid;
}

void KnobGridWidget::repaintChanged() {
    ShownGrid now = shownNow();
    const bool sameLayout =
        shown_ && shown_->face == now.face && shown_->pieces.size() == now.pieces.size() &&
        std::equal(now.pieces.begin(), now.pieces.end(), shown_->pieces.begin(),
                   [](const Shown& a, const Shown& b) { return a.reach == b.reach; });
    if (!sameLayout) {
        updateGeometry();
        update();
    } else {
        for (std::size_t i = 0; i < now.pieces.size(); ++i) {
            if (now.pieces[i] == shown_->pieces[i]) continue;
            update(now.pieces[i].reach.toAlignedRect());
        }
    }
    shown_ = std::move(now);
}

void KnobGridWidget::paintEvent(QPaintEvent* event) {
    // Only what reaches into the region asked for is drawn; the rest of the grid stays as it
    // was painted.
    const QRegion& region = event->region();
    auto isDirty = [&region](const QRectF& reach) {
        return region.intersects(reach.toAlignedRect());
    };
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto face = s_.model.faceLayout();
    if (face) {
        paintFace(painter, *face, region);
        s_.model.recordDrawnFace(face->width, face->height);
    }
    for (const auto& placed : placedCards()) {
        if (isDirty(reachOf(placed))) paintCard(painter, placed);
    }
    if (const auto bar = infoBarRect(); bar && isDirty(bar->adjusted(-1, -1, 1, 1))) {
        KnobGridModel::CardSpec spec;
        spec.isInfoBar = true;
        paintCard(painter, {s_.model.selectedKnob(), *bar, spec});
    }
    recordFrames();
}

void KnobGridWidget::paintFace(QPainter& painter, const KnobGridModel::FaceLayout& face,
                               const QRegion& region) const {
    const DrawingPalette palette = DrawingPalette::from(this->palette());
    ControlPainter draw(painter, palette);
    Mark body;
    body.shape = Shape::roundedRect({0, 0, face.width, face.height}, face.cornerRadius);
    body.fill = face.bodyFill;
    body.stroke = face.bodyStroke;
    body.lineWidth = 1;
    body.strokesInside = true;
    draw.paint(body);
    for (std::size_t i = 0; i < face.screens.size(); ++i) {
        const GridRect& r = face.screens[i];
        if (r.width <= 0 || r.height <= 0) continue;
        if (!region.intersects(toQt(r).adjusted(-1, -1, 1, 1).toAlignedRect())) continue;
        painter.save();
        painter.translate(r.x, r.y);
        ControlPainter(painter, palette)
            .paint(s_.model.faceScreen(static_cast<int>(i)), QSizeF(r.width, r.height));
        painter.restore();
    }
    for (const auto& button : face.bankButtons) {
        Mark mark;
        mark.shape = Shape::roundedRect(
            {button.frame.x, button.frame.y, button.frame.width, button.frame.height},
            button.cornerRadius);
        mark.fill = button.fill;
        mark.stroke = button.stroke;
        mark.lineWidth = 1;
        mark.strokesInside = true;
        if (button.shadow) mark.glow = Glow{*button.shadow, 4, 0, 0};
        draw.paint(mark);
    }
}

void KnobGridWidget::paintFrame(QPainter& painter, const KnobCardModel& card, const QRectF& rect,
                                bool isFace, double touch) const {
    const DrawingPalette palette = DrawingPalette::from(this->palette());
    ControlPainter draw(painter, palette);
    const KnobCardModel::Frame resting = card.frame(false);
    const KnobCardInputs& in = card.inputs();
    const Rect r{rect.x(), rect.y(), rect.width(), rect.height()};
    if (isFace) {
        // A face control's outline, 3 outside its place: the selection's, with the touch's
        // orange over it while it shows.
        Mark outline;
        outline.shape = FaceOutline{in.padShape, in.isPad, in.isFader}.path(r.insetBy(-3));
        outline.lineWidth = 2;
        if (resting.border) {
            outline.stroke = *resting.border;
            draw.paint(outline);
        }
        if (touch > 0) {
            outline.stroke = kOrange.times(touch);
            draw.paint(outline);
        }
        return;
    }
    Mark shape;
    shape.shape = Shape::roundedRect(r, resting.cornerRadius);
    shape.fill = resting.fill;
    if (resting.border) {
        shape.stroke = *resting.border;
        shape.lineWidth = resting.borderWidth;
        shape.strokesInside = true;
    }
    draw.paint(shape);
    if (touch > 0) {
        Mark border;
        border.shape = shape.shape;
        border.stroke = kOrange.times(touch);
        border.lineWidth = 2;
        border.strokesInside = true;
        draw.paint(border);
    }
}

void KnobGridWidget::paintCard(QPainter& painter, const Placed& placed) const {
    const KnobCardModel card = s_.model.card(placed.knob, placed.spec);
    const double touch = touchStrength(placed.knob);
    paintFrame(painter, card, placed.rect, placed.spec.face.has_value(), touch);
    if (placed.spec.isInfoBar) {
        paintInfoBar(painter, card, placed.rect);
    } else if (placed.spec.face) {
        paintFaceControl(painter, card, placed.rect);
    } else {
        paintGridCard(painter, card, placed.rect);
    }
}

void KnobGridWidget::paintLabelRow(QPainter& painter, const KnobCardModel& card, const QRectF& rect,
                                   double maxWidth) const {
    const DrawingPalette palette = DrawingPalette::from(this->palette());
    const auto row = card.labelRow();
    const QFont font = caption(this->font(), row.isEmphasized ? QFont::Medium : QFont::Normal);
    const QFontMetricsF metrics(font);
    const QColor textColor =
        palette.resolve(row.isEmphasized ? DrawColor::primary() : DrawColor::secondary());
    const QPixmap icon =
        row.icon ? icons_->labelIcon(*row.icon, row.isMuted, textColor, devicePixelRatioF())
                 : QPixmap();
    const double iconWidth =
        icon.isNull() ? 0 : kIconSize + metrics.horizontalAdvance(QStringLiteral(" "));
    const double chevronWidth = row.showsChevron ? 3 + 8 : 0;
    const double available = std::min(maxWidth, rect.width()) - iconWidth - chevronWidth;
    const QString text = metrics.elidedText(qs(row.text), Qt::ElideRight, std::max(0.0, available));
    const double width = iconWidth + metrics.horizontalAdvance(text) + chevronWidth;
    double x = rect.center().x() - width / 2;
    const double middle = rect.center().y();
    painter.save();
    if (!icon.isNull()) {
        // Centred in its box, as an icon paints itself.
        const QRect box = QRectF(x, middle - kIconSize / 2, kIconSize, kIconSize).toRect();
        painter.drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                               icon.deviceIndependentSize().toSize(), box),
                           icon);
        x += iconWidth;
    }
    painter.setFont(font);
    painter.setPen(
        palette.resolve(row.isEmphasized ? DrawColor::primary() : DrawColor::secondary()));
    painter.drawText(QRectF(x, rect.top(), metrics.horizontalAdvance(text) + 1, rect.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text);
    if (row.showsChevron) {
        const double left = x + metrics.horizontalAdvance(text) + 3;
        paintSymbol(
            painter, "chevron.down", QRectF(left, rect.center().y() - 4, 7, 8),
            palette.resolve(row.isEmphasized ? DrawColor::primary() : DrawColor::secondary()));
    }
    painter.restore();
}

void KnobGridWidget::paintGridCard(QPainter& painter, const KnobCardModel& card,
                                   const QRectF& rect) const {
    const DrawingPalette palette = DrawingPalette::from(this->palette());
    const KnobCard drawing(card.inputs());
    const auto content = drawing.cardContent();
    const CardParts parts = cardParts(card, rect);

    painter.save();
    painter.setOpacity(content.opacity);
    if (content.showsScreen && card.inputs().screen) {
        // The switch bar, the screen and the knob cap, stacked 5 apart.
        const auto screen = drawing.screenView(*card.inputs().screen);
        const QRectF area = parts.control;
        ControlPainter draw(painter, palette);
        Mark bar;
        bar.shape = Shape::roundedRect({area.left() + 12, area.top(), area.width() - 24, 5}, 2.5);
        bar.fill = screen.switchBar;
        draw.paint(bar);
        const double screenHeight = area.height() - 5 - 5 - 5 - KnobCapView::size;
        painter.save();
        painter.translate(area.left(), area.top() + 10);
        draw.paint(screen.screen, QSizeF(area.width(), screenHeight));
        painter.restore();
        painter.save();
        painter.translate(area.center().x() - KnobCapView::size / 2,
                          area.top() + 10 + screenHeight + 5);
        draw.paint(screen.cap);
        painter.restore();
    } else {
        painter.save();
        painter.translate(parts.control.topLeft());
        ControlPainter(painter, palette).paint(drawing.ringView(), QSizeF(kRingSize, kRingSize));
        // The control's shape at full strength, also on a dimmed card.
        painter.setOpacity(1);
        ControlPainter(painter, palette).paint(drawing.ringView().outline(kRingSize, kRingSize));
        painter.restore();
    }
    painter.restore();

    // The number tag and the Shift mark (kept in place but hidden on a card with a screen).
    if (content.tagRowOpacity > 0) {
        painter.save();
        painter.setOpacity(content.tagRowOpacity);
        const auto tag = drawing.numberTag();
        painter.setOpacity(content.tagRowOpacity * tag.opacity);
        if (tag.shape != KnobCard::NumberTag::Shape::none) {
            Mark capsule;
            capsule.shape = Shape::roundedRect({parts.numberTag.x(), parts.numberTag.y(),
                                                parts.numberTag.width(), parts.numberTag.height()},
                                               parts.numberTag.height() / 2);
            if (tag.shape == KnobCard::NumberTag::Shape::capsule) {
                capsule.fill = tag.shapeColor;
            } else {
                capsule.stroke = tag.shapeColor;
                capsule.lineWidth = 1;
                capsule.strokesInside = true;
            }
            ControlPainter(painter, palette).paint(capsule);
        }
        painter.setFont(caption2(font(), QFont::DemiBold));
        painter.setPen(palette.resolve(tag.textColor));
        painter.drawText(parts.numberTag, Qt::AlignCenter, qs(tag.text));
        if (parts.shiftMark) {
            const auto mark = drawing.shiftMark();
            painter.setOpacity(content.tagRowOpacity);
            paintSymbol(painter, mark.symbol, parts.shiftMark->adjusted(1.5, 2.5, -1.5, -2.5),
                        palette.resolve(mark.color));
        }
        painter.restore();
    }

    if (const auto icon = cornerIconOf(card)) {
        const double size = icon->isCaption2 ? 10 : 12;
        paintSymbol(painter, icon->symbol,
                    QRectF(parts.corner.right() - kCardPadding - size,
                           parts.corner.top() + kCardPadding, size, size),
                    palette.resolve(icon->color));
    }

    paintLabelRow(painter, card, parts.labelRow.adjusted(kCardPadding, 0, -kCardPadding, -4),
                  kLabelMaxWidth);
}

void KnobGridWidget::paintFaceControl(QPainter& painter, const KnobCardModel& card,
                                      const QRectF& rect) const {
    const DrawingPalette palette = DrawingPalette::from(this->palette());
    const KnobCard drawing(card.inputs());
    const double w = rect.width();
    const double h = rect.height();
    const auto face = drawing.faceControl(w, h);

    painter.save();
    painter.translate(rect.topLeft());
    painter.setOpacity(face.opacity);
    ControlPainter draw(painter, palette);
    using Body = KnobCard::FaceControl::Body;
    // The control's shape, drawn at full strength over the control, also when it is dimmed.
    auto paintEdges = [&painter, &draw](const std::vector<Mark>& edges) {
        painter.save();
        painter.setOpacity(1);
        draw.paint(edges);
        painter.restore();
    };
    switch (face.body) {
        case Body::roomy: {
            // The control over its Controls menu.
            const double controlHeight = std::max(0.0, h - 2 - kMenuHeight - 2);
            draw.paint(drawing.ringView(), QSizeF(w, controlHeight));
            paintEdges({drawing.ringView().outline(w, controlHeight)});
            painter.restore();
            painter.save();
            painter.setOpacity(face.opacity);
            paintLabelRow(painter, card,
                          QRectF(rect.left(), rect.bottom() - 2 - kMenuHeight, w, kMenuHeight), w);
            painter.translate(rect.topLeft());
            break;
        }
        case Body::fader:
            if (face.fader) {
                draw.paint(*face.fader, QSizeF(w, h));
                paintEdges(face.fader->outlines(w, h));
            }
            break;
        case Body::control:
            draw.paint(drawing.ringView(), QSizeF(w, h));
            paintEdges({drawing.ringView().outline(w, h)});
            break;
    }

    if (face.label) {
        using Placement = KnobCard::FaceLabel::Placement;
        const auto& label = *face.label;
        TextMark text;
        text.text = label.text;
        text.size = label.size;
        text.weight = TextMark::Weight::semibold;
        text.color = label.color;
        text.maxLines = label.lines;
        text.minimumScale = label.minimumScale;
        const double lineHeight = label.size * 1.3;
        switch (label.placement) {
            case Placement::alongFader:
                text.frame = {8, 0, w - 16, h};
                break;
            case Placement::turnedFader:
                text.frame = {w / 2 - (h - 16) / 2, h / 2 - w / 2, h - 16, w};
                text.rotationDegrees = -90;
                break;
            case Placement::squarePad: {
                const double valueHeight = face.padValue ? face.padValue->size * 1.3 + 2 : 0;
                text.frame = {6, 6, w - 12, h - 12 - valueHeight};
                break;
            }
            case Placement::widePad:
                text.frame = {4, 0, w - 8, h};
                break;
            case Placement::underKnob:
                text.frame = {-0.05 * w, h + 2 - lineHeight, 1.1 * w, lineHeight};
                break;
        }
        draw.paint(text);
    }
    if (face.padValue) {
        TextMark value;
        value.text = face.padValue->text;
        value.size = face.padValue->size;
        value.monospacedDigits = true;
        value.color = face.padValue->color;
        const double valueHeight = face.padValue->size * 1.3;
        value.frame = {6, h - 6 - valueHeight, w - 12, valueHeight};
        draw.paint(value);
    }
    painter.restore();

    if (face.badge) {
        // The state badge: its symbols in a capsule, 5 right of and 5 above the top trailing
        // corner.
        constexpr double kSymbol = 7.5;
        const auto count = static_cast<double>(face.badge->symbols.size());
        const double width = 3 + count * kSymbol + (count - 1) * 2 + 3;
        const double height = kSymbol + 4;
        const QRectF badge(rect.right() + 5 - width, rect.top() - 5, width, height);
        QPainterPath capsule;
        capsule.addRoundedRect(badge, height / 2, height / 2);
        painter.fillPath(capsule, withAlpha(this->palette().color(QPalette::Window), 0.85));
        double x = badge.left() + 3;
        for (const auto& symbol : face.badge->symbols) {
            const bool isWarning = symbol == "exclamationmark.triangle.fill";
            paintSymbol(painter, symbol, QRectF(x, badge.top() + 2, kSymbol, kSymbol),
                        palette.resolve(isWarning ? kOrange : DrawColor::secondary()));
            x += kSymbol + 2;
        }
    }
}

void KnobGridWidget::paintInfoBar(QPainter& painter, const KnobCardModel& card,
                                  const QRectF& rect) const {
    const DrawingPalette palette = DrawingPalette::from(this->palette());
    const auto info = card.infoBar();
    const InfoBarParts parts = infoBarParts(card, rect);
    painter.save();
    painter.setFont(caption(font(), QFont::DemiBold));
    painter.setPen(palette.resolve(DrawColor::secondary()));
    painter.drawText(parts.name, Qt::AlignVCenter | Qt::AlignLeft, qs(info.name));
    painter.restore();
    paintLabelRow(painter, card, parts.menu, parts.menu.width());
    if (parts.shiftMark) {
        const auto mark = KnobCard(card.inputs()).shiftMark();
        paintSymbol(painter, mark.symbol, parts.shiftMark->adjusted(1.5, 2.5, -1.5, -2.5),
                    palette.resolve(mark.color));
    }
    if (parts.value && info.valueText) {
        painter.save();
        painter.setFont(callout(font()));
        painter.setPen(palette.resolve(DrawColor::secondary()));
        painter.drawText(*parts.value, Qt::AlignVCenter | Qt::AlignLeft, qs(*info.valueText));
        painter.restore();
    }
    if (const auto icon = cornerIconOf(card)) {
        const double size = icon->isCaption2 ? 10 : 12;
        paintSymbol(painter, icon->symbol,
                    QRectF(parts.corner.center().x() - size / 2,
                           parts.corner.center().y() - size / 2, size, size),
                    palette.resolve(icon->color));
    }
}

// --- Pointer and keys ---

bool KnobGridWidget::event(QEvent* event) {
    // A new look draws the icons anew.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        icons_->labelIcons.clear();
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void KnobGridWidget::mousePressEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    if (const auto face = s_.model.faceLayout()) {
        for (const auto& button : face->bankButtons) {
            if (!toQt(button.frame).contains(point)) continue;
            s_.model.selectBank(button.bank);
            repaintChanged();
            return;
        }
    }
    const auto placed = cardAt(point);
    if (!placed) return QWidget::mousePressEvent(event);
    const KnobCardModel card = s_.model.card(placed->knob, placed->spec);
    const std::int64_t id = card.mapping().id;
    const auto runCorner = [&](const QRectF& corner) {
        if (!corner.contains(point)) return false;
        const auto icon = cornerIconOf(card);
        if (!icon) return false;
        KnobCardModel::perform(icon->command, s_.engine, id, s_.clipboard,
                               [this, knob = placed->knob] { s_.model.edit(knob); });
        repaintChanged();
        return true;
    };
    if (placed->spec.isInfoBar) {
        const InfoBarParts parts = infoBarParts(card, placed->rect);
        if (runCorner(parts.corner)) return;
        if (parts.menu.contains(point))
            showTargetMenu(placed->knob, event->globalPosition().toPoint());
        return;
    }
    // A grid card's corner icon is a button of its own; a face control shows none.
    if (!placed->spec.face && runCorner(cornerRect(placed->rect))) return;
    if (const auto menu = targetMenuRect(placed->knob); menu && menu->contains(point)) {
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
    menu->setToolTipsVisible(true);
    const std::int64_t id = card.mapping().id;
    connect(menu, &QMenu::aboutToShow, menu, [this, menu, knob, id] {
        menu->clear();
        const KnobCardModel now = s_.model.card(knob);
        const TargetMenu entries =
            now.targetMenu(s_.defaults, s_.defaults.stringValue(TargetVisibility::kHiddenKey));
        for (const auto& row : entries.rows) {
            QAction* action = menu->addAction(qs(menuLiteral(row.title)));
            action->setCheckable(true);
            action->setChecked(row.isChecked);
            action->setEnabled(row.isEnabled);
            if (!row.help.empty()) action->setToolTip(qs(row.help));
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
                QMenu* icons = menu->addMenu(qs(menuLiteral(entry.title)));
                fillKnobIconMenu(
                    *icons, KnobIconMenu::make(icons_->catalog, card.mapping().icon),
                    [this, id](std::optional<std::string> icon) {
                        KnobCardModel::setIcon(s_.engine, id, std::move(icon));
                    },
                    palette().color(QPalette::WindowText), icons_->workspace);
            } else if (entry.type == Type::colorSubmenu) {
                QMenu* colors = menu->addMenu(qs(menuLiteral(entry.title)));
                const auto current = card.mapping().offColor;
                TwisterSwatchRenderer::addColorItems(
                    *colors,
                    current ? std::optional<int>(static_cast<int>(*current)) : std::nullopt,
                    [this, id](std::optional<int> value) {
                        KnobCardModel::setOffColor(
                            s_.engine, id,
                            value ? std::optional<std::int64_t>(*value) : std::nullopt);
                    });
            } else {
                QAction* action = menu->addAction(qs(menuLiteral(entry.title)));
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
        repaintChanged();
    }
    QWidget::mouseMoveEvent(event);
}

void KnobGridWidget::leaveEvent(QEvent* event) {
    if (hoveredID_) s_.hover.pointerLeft(*std::exchange(hoveredID_, std::nullopt));
    repaintChanged();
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
        repaintChanged();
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
    repaintChanged();
}

}  // namespace veldrin
