#include "Veldrin/UI/Inspector/InspectorHeaderView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "Veldrin/UI/Common/ControlPainter.h"
#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Common/SymbolPainter.h"
#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Inspector/AppearanceStripView.h"
#include "Veldrin/UI/Inspector/InspectorObjects.h"
#include "Veldrin/UI/Inspector/InspectorStyle.h"
#include "Veldrin/UI/Models/Inspector/InspectorPanel.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"

namespace veldrin {

using InspectorStyle::qs;

namespace {

constexpr int kCloseSize = 18;

// The control as the knob grid draws it, at the header's size and opacity, with its shape's
// edge at full strength: the drawing alone barely shows on a dark window.
class RingPreview : public QWidget {
  public:
    RingPreview() {
        const int side = static_cast<int>(InspectorHeader::kPreviewSize);
        setFixedSize(side, side);
        setObjectName("ringPreview");
    }
    void display(const InspectorHeader::Preview& preview) {
        if (preview.view == view_ && preview.opacity == opacity_) return;
        view_ = preview.view;
        opacity_ = preview.opacity;
        setAccessibleName(qs(view_.accessibilityLabel()));
        update();
    }
    double opacity() const { return opacity_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity_);
        const DrawingPalette colors = DrawingPalette::from(palette());
        ControlPainter(painter, colors).paint(view_, QSizeF(size()));
        painter.setOpacity(1);
        ControlPainter(painter, colors).paint(view_.outline(width(), height()));
    }

  private:
    LEDRingView view_;
    double opacity_ = 1;
};

// A plain text field as wide as its text (or its prompt), at least 30 points: typing widens it.
class NameLineEdit : public QLineEdit {
  public:
    NameLineEdit() {
        setFrame(false);
        setAttribute(Qt::WA_MacShowFocusRect, false);
        setStyleSheet("QLineEdit { background: transparent; padding: 0px; }");
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(this, &QLineEdit::textChanged, this, [this] { updateGeometry(); });
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        const QString shown = text().isEmpty() ? placeholderText() : text();
        const int width = std::max(static_cast<int>(InspectorHeader::kNameMinimumWidth),
                                   metrics.horizontalAdvance(shown)) +
                          2 + textMargins().left() + textMargins().right() + 4;
        return {width, QLineEdit::sizeHint().height()};
    }
    QSize minimumSizeHint() const override {
        return {static_cast<int>(InspectorHeader::kNameMinimumWidth), sizeHint().height()};
    }
};

// One line of text cut short with "…" where the row has no room for all of it.
class ElidedLabel : public QLabel {
  public:
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        const QString shown =
            QFontMetrics(font()).elidedText(text(), Qt::ElideRight, contentsRect().width());
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
};

// The "Shift layer" capsule before the subtitle.
class ShiftBadge : public QWidget {
  public:
    ShiftBadge() { setObjectName("shiftBadge"); }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        const int symbol = metrics.height() - 2;
        return {5 + symbol + 3 + metrics.horizontalAdvance(InspectorHeader::kShiftBadge) + 5,
                metrics.height() + 2};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath capsule;
        const QRectF r(rect());
        capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
        painter.fillPath(capsule, InspectorStyle::accent(this));
        const QFontMetrics metrics(font());
        const double symbol = metrics.height() - 2;
        SymbolPainter::paint(painter, InspectorHeader::kShiftBadgeSymbol,
                             QRectF(5, (r.height() - symbol) / 2, symbol, symbol), Qt::white);
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(r.adjusted(5 + symbol + 3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         InspectorHeader::kShiftBadge);
    }
};

// The 24 × 24 switch between the main layer and the Shift layer, with its dot while the knob
// has a Shift layer not shown.
class ShiftButton : public QAbstractButton {
  public:
    ShiftButton() {
        const int side = static_cast<int>(InspectorHeader::kShiftButtonSize);
        setFixedSize(side, side);
        setObjectName("shiftLayerButton");
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }
    void display(const InspectorHeader::ShiftButton& button) {
        if (button == button_) return;
        button_ = button;
        setToolTip(qs(button.help));
        setAccessibleName(qs(button.accessibilityLabel));
        update();
    }
    const InspectorHeader::ShiftButton& button() const { return button_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double symbol = InspectorHeader::kShiftSymbolSize;
        const QRectF box((width() - symbol) / 2, (height() - symbol) / 2, symbol, symbol);
        SymbolPainter::paint(painter, button_.symbol, box,
                             InspectorStyle::resolve(this, button_.color));
        if (button_.showsDot) {
            const double dot = InspectorHeader::kShiftDotSize;
            painter.setPen(Qt::NoPen);
            painter.setBrush(InspectorStyle::accent(this));
            painter.drawEllipse(QRectF(width() - dot - InspectorHeader::kShiftDotInset,
                                       InspectorHeader::kShiftDotDrop, dot, dot));
        }
    }

  private:
    InspectorHeader::ShiftButton button_;
};

// The borderless "xmark.circle.fill" that hides the inspector.
class CloseButton : public QAbstractButton {
  public:
    CloseButton() {
        setFixedSize(kCloseSize, kCloseSize);
        setObjectName("closeInspector");
        setFocusPolicy(Qt::NoFocus);
        setToolTip(InspectorHeader::kCloseHelp);
        setAccessibleName(InspectorHeader::kCloseHelp);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        SymbolPainter::paint(painter, InspectorHeader::kCloseSymbol,
                             QRectF(rect()).adjusted(1, 1, -1, -1), InspectorStyle::tertiary(this));
    }
};

}  // namespace

InspectorHeaderView::InspectorHeaderView(InspectorObjects& objects, QWidget* parent)
    : QWidget(parent), o_(objects) {
    setObjectName("inspectorHeader");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    preview_ = new RingPreview;
    row->addWidget(preview_, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);

    nameRow_ = new QWidget;
    nameRow_->setObjectName("nameRow");
    auto* nameLayout = new QHBoxLayout(nameRow_);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->setSpacing(5);
    name_ = new NameLineEdit;
    name_->setObjectName("name");
    name_->setAccessibleName("Name");
    name_->setFont(InspectorStyle::headline(this));
    nameLayout->addWidget(name_);
    pencil_ = new QLabel;
    pencil_->setObjectName("pencil");
    pencil_->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameLayout->addWidget(pencil_, 0, Qt::AlignVCenter);
    nameLayout->addStretch(1);
    column->addWidget(nameRow_);
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) { nameEdited(text); });
    connect(name_, &QLineEdit::editingFinished, this, [this] { endNameEdit(); });

    strip_ = new AppearanceStripView(o_);
    column->addWidget(strip_);

    auto* subtitleRow = new QHBoxLayout;
    subtitleRow->setContentsMargins(0, 0, 0, 0);
    subtitleRow->setSpacing(5);
    badge_ = new ShiftBadge;
    badge_->setFont(InspectorStyle::caption2(this, QFont::DemiBold));
    subtitleRow->addWidget(badge_, 0, Qt::AlignVCenter);
    subtitle_ = new ElidedLabel;
    subtitle_->setObjectName("subtitle");
    subtitle_->setFont(InspectorStyle::caption(this));
    subtitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    subtitleRow->addWidget(subtitle_, 1);
    column->addLayout(subtitleRow);
    row->addLayout(column, 1);

    shift_ = new ShiftButton;
    connect(shift_, &QAbstractButton::clicked, this,
            [this] { InspectorHeader::toggleShift(o_.selection); });
    row->addWidget(shift_, 0, Qt::AlignVCenter);
    close_ = new CloseButton;
    connect(close_, &QAbstractButton::clicked, this, [this] { InspectorPanel::close(o_.panel); });
    row->addWidget(close_, 0, Qt::AlignVCenter);
}

void InspectorHeaderView::display(const KnobInspector& inspector) {
    // Another control shown ends a name edit: what was typed stays with the control it was
    // typed for.
    if (editingID_ && *editingID_ != inspector.id()) {
        editingID_.reset();
        name_->clearFocus();
    }
    id_ = inspector.id();
    const InspectorHeader header(inspector, o_.labels);
    static_cast<RingPreview*>(preview_)->display(header.preview());

    const auto field = header.nameField();
    bool nameChanged = false;
    {
        const QSignalBlocker blocker(name_);
        if (name_->text() != qs(field.name)) {
            name_->setText(qs(field.name));
            nameChanged = true;
        }
        if (name_->placeholderText() != qs(field.prompt)) {
            name_->setPlaceholderText(qs(field.prompt));
            nameChanged = true;
        }
    }
    LookFollower::setTone(name_, TextColors::primary, {QPalette::Text});
    LookFollower::setTone(
        name_, field.isEmphasized ? Tone(TextColors::primary) : Tone(TextColors::secondary),
        {QPalette::PlaceholderText});
    // The field is as wide as its text: laid out again only when that changed.
    if (nameChanged) name_->updateGeometry();
    nameRow_->setToolTip(qs(field.help));
    const int pencil = QFontMetrics(InspectorStyle::caption(this)).height() - 3;
    LookFollower::setPixmap(pencil_, QString::number(pencil), [pencil](const QPalette& p) {
        return SymbolPainter::icon("pencil", InspectorStyle::withAlpha(TextColors::primary(p), 0.3),
                                   pencil)
            .pixmap(pencil);
    });

    strip_->display(inspector);

    badge_->setVisible(header.showsShiftBadge());
    const QString subtitle = qs(header.subtitle());
    subtitle_->setToolTip(subtitle);
    subtitle_->setText(subtitle);
    InspectorStyle::setTextColor(subtitle_, TextColors::secondary);

    const auto shift = header.shiftButton();
    shift_->setVisible(shift.has_value());
    if (shift) static_cast<ShiftButton*>(shift_)->display(*shift);
}

void InspectorHeaderView::nameEdited(const QString& text) {
    if (!editingID_) editingID_ = id_;
    InspectorHeader::setName(o_.engine, *editingID_, text.toStdString());
}

void InspectorHeaderView::endNameEdit() {
    editingID_.reset();
}

}  // namespace veldrin
