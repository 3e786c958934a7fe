#include "Veldrin/UI/Inspector/KnobRowsView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Inspector/AttentionRingOverlay.h"
#include "Veldrin/UI/Inspector/ChooserPopUpButton.h"
#include "Veldrin/UI/Inspector/ChooserStyle.h"
#include "Veldrin/UI/Inspector/FormSection.h"
#include "Veldrin/UI/Inspector/InspectorRowParts.h"
#include "Veldrin/UI/Inspector/InspectorStyle.h"
#include "Veldrin/UI/Models/Settings/SettingsPage.h"

namespace veldrin {

using InspectorStyle::qs;

KnobRowsView::KnobRowsView(ControlEngine& engine, Kind kind,
                           std::function<void(const SettingsPage&)> showSettingsPage,
                           QWidget* parent)
    : InspectorSlot(parent),
      engine_(engine),
      kind_(std::move(kind)),
      showSettingsPage_(std::move(showSettingsPage)),
      shown_(new QVBoxLayout(this)) {
    setObjectName("knobRows");
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(FormSection::kRowSpacing);
    if (kind_.watch) {
        changes_ = kind_.watch([this] {
            // A client's change while the rows come or go (a release that drops the
            // connection as the window closes) waits until they are on screen again.
            if (isChangingUse_) {
                missedChange_ = true;
            } else if (redraw) {
                redraw();
            }
        });
    }
}

KnobRowsView::~KnobRowsView() {
    changes_.clear();
    if (isShown_ && kind_.disappeared) kind_.disappeared();
}

void KnobRowsView::showEvent(QShowEvent* event) {
    InspectorSlot::showEvent(event);
    if (isShown_) return;
    isShown_ = true;
    isChangingUse_ = true;
    if (kind_.appeared) kind_.appeared();
    isChangingUse_ = false;
    if (std::exchange(missedChange_, false) && redraw) redraw();
}

void KnobRowsView::hideEvent(QHideEvent* event) {
    InspectorSlot::hideEvent(event);
    if (!isShown_) return;
    isShown_ = false;
    isChangingUse_ = true;
    if (kind_.disappeared) kind_.disappeared();
    isChangingUse_ = false;
}

void KnobRowsView::display(const KnobInspector& inspector) {
    rows_ = kind_.rows ? kind_.rows(engine_, inspector) : std::vector<KnobRow>{};
    std::vector<std::string> keys;
    for (const KnobRow& r : rows_) keys.push_back(r.key);
    shown_.show(keys, [this](std::size_t place) { return make(place); });
    if (kind_.displayed) kind_.displayed(inspector);
}

const KnobRow* KnobRowsView::current(const std::string& key) const {
    for (const KnobRow& r : rows_) {
        if (r.key == key) return &r;
    }
    return nullptr;
}

KeyedRows::Made KnobRowsView::make(std::size_t place) {
    const KnobRow model = rows_[place];
    switch (model.control) {
        case KnobRow::Control::warning:
            return makeWarning(model);
        case KnobRow::Control::menu:
            return makeMenu(model);
        case KnobRow::Control::toggle:
            return makeToggle(model);
        case KnobRow::Control::number:
            return makeNumber(model);
        case KnobRow::Control::text:
            return makeText(model);
        case KnobRow::Control::caption:
            return makeCaption(model);
    }
    return {new QWidget, {}};
}

// The triangle and the state in the warning colour, then a small button to the party's settings
// page.
KeyedRows::Made KnobRowsView::makeWarning(const KnobRow& model) {
    auto* line = new QWidget;
    line->setObjectName("warningRow");
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* text = new QLabel;
    text->setObjectName("warningText");
    text->setFont(ChooserStyle::callout(text->font()));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    InspectorStyle::setTextColor(text, TextColors::warning);
    const int size = QFontMetrics(text->font()).ascent();
    auto* icon = new QLabel;
    ChooserStyle::showWarningTriangle(icon, size);
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    layout->addWidget(text, 1, Qt::AlignVCenter);
    auto* button = new QPushButton(qs(model.button));
    button->setObjectName("settingsButton");
    button->setFont(InspectorStyle::caption(button));
    connect(button, &QPushButton::clicked, this, [this] {
        const KnobRow* row = current("warning");
        if (row && showSettingsPage_) showSettingsPage_(SettingsPage::control(row->page));
    });
    layout->addWidget(button, 0, Qt::AlignVCenter);
    return {line, [this, text, button](std::size_t at) {
                text->setText(qs(rows_[at].value));
                button->setText(InspectorRowParts::menuText(rows_[at].button));
            }};
}

KeyedRows::Made KnobRowsView::makeMenu(const KnobRow& model) {
    auto* button = new ChooserPopUpButton;
    button->setObjectName("menuButton");
    button->setAccessibleName(qs(model.label));
    const std::string key = model.key;
    button->setEntries([this, key] {
        const KnobRow* row = current(key);
        return row ? row->entries : std::vector<MenuEntry>{};
    });
    QLabel* label = nullptr;
    QWidget* line = InspectorRowParts::labelledRow(model.label, button, &label);
    auto ring = AttentionRingOverlay::ringSwitch(button);
    return {line, [this, button, line, label, ring](std::size_t at) {
                const KnobRow& r = rows_[at];
                button->setTitle(r.value);
                if (label) label->setText(qs(r.label));
                line->setToolTip(qs(r.help));
                ring(r.hasAttention);
            }};
}

KeyedRows::Made KnobRowsView::makeToggle(const KnobRow& model) {
    auto* toggle = new QCheckBox(qs(model.label));
    const std::string key = model.key;
    connect(toggle, &QCheckBox::toggled, this, [this, key](bool on) {
        const KnobRow* row = current(key);
        if (row && row->setOn) row->setOn(on);
    });
    return {toggle, [this, toggle](std::size_t at) {
                const QSignalBlocker blocker(toggle);
                toggle->setChecked(rows_[at].isOn);
                toggle->setToolTip(qs(rows_[at].help));
            }};
}

// The value in monospaced digits, then a stepper of two buttons.
KeyedRows::Made KnobRowsView::makeNumber(const KnobRow& model) {
    auto* stepper = new QWidget;
    auto* layout = new QHBoxLayout(stepper);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* value = new QLabel;
    value->setObjectName("numberValue");
    value->setFont(InspectorStyle::monospaced(value));
    layout->addWidget(value, 0, Qt::AlignVCenter);
    const std::string key = model.key;
    std::vector<QToolButton*> buttons;
    for (const auto& [symbol, delta] : {std::pair{"−", -1}, std::pair{"+", 1}}) {
        auto* button = new QToolButton;
        button->setText(symbol);
        button->setObjectName(delta < 0 ? "stepDown" : "stepUp");
        button->setAccessibleName(qs(model.label) + (delta < 0 ? " down" : " up"));
        connect(button, &QToolButton::clicked, this, [this, key, d = delta] {
            const KnobRow* row = current(key);
            if (row && row->step) row->step(d);
        });
        layout->addWidget(button, 0, Qt::AlignVCenter);
        buttons.push_back(button);
    }
    QLabel* label = nullptr;
    QWidget* line = InspectorRowParts::labelledRow(model.label, stepper, &label);
    return {line, [this, value, buttons, label](std::size_t at) {
                const KnobRow& r = rows_[at];
                value->setText(qs(r.value));
                if (label) label->setText(qs(r.label));
                buttons[0]->setEnabled(r.canStepDown);
                buttons[1]->setEnabled(r.canStepUp);
            }};
}

KeyedRows::Made KnobRowsView::makeText(const KnobRow& model) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(qs(model.button));
    field->setAccessibleName(qs(model.label));
    const std::string key = model.key;
    connect(field, &QLineEdit::textEdited, this, [this, key](const QString& text) {
        const KnobRow* row = current(key);
        if (row && row->setText) row->setText(text.toStdString());
    });
    QLabel* label = nullptr;
    QWidget* line = InspectorRowParts::labelledRow(model.label, field, &label);
    auto ring = AttentionRingOverlay::ringSwitch(field);
    return {line, [this, field, line, label, ring](std::size_t at) {
                const KnobRow& r = rows_[at];
                const QString text = qs(r.value);
                if (field->text() != text) {
                    const QSignalBlocker blocker(field);
                    field->setText(text);
                }
                if (label) label->setText(qs(r.label));
                line->setToolTip(qs(r.help));
                ring(r.hasAttention);
            }};
}

KeyedRows::Made KnobRowsView::makeCaption(const KnobRow& model) {
    QLabel* caption = InspectorRowParts::caption(model.value);
    return {caption, [this, caption](std::size_t at) {
                caption->setText(qs(rows_[at].value));
                InspectorStyle::setTextColor(caption, TextColors::secondary);
            }};
}

}  // namespace veldrin
