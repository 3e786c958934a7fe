#include "Veldrin/UI/Inspector/ControlSectionView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Common/SymbolPainter.h"
#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Inspector/InspectorObjects.h"
#include "Veldrin/UI/Inspector/InspectorSlot.h"
#include "Veldrin/UI/Inspector/InspectorStyle.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "Veldrin/UI/Models/Settings/TargetVisibility.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

using InspectorStyle::qs;

namespace {

// One entry of the Controls menu; a kind this system can't run shows disabled, with the reason
// as its tooltip.
void addKindItem(QComboBox& box, const ControlSection::KindEntry& entry) {
    box.addItem(qs(entry.title));
    if (entry.isEnabled) return;
    const int index = box.count() - 1;
    box.setItemData(index, qs(entry.help), Qt::ToolTipRole);
    if (auto* model = qobject_cast<QStandardItemModel*>(box.model())) {
        model->item(index)->setEnabled(false);
    }
}

QPixmap symbolPixmap(const char* symbol, const QColor& color, int size) {
    return SymbolPainter::icon(symbol, color, size).pixmap(size);
}

// An icon and a text side by side, the text wrapping under itself.
QWidget* iconLine(QLabel*& icon, QLabel*& text) {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    icon = new QLabel;
    layout->addWidget(icon, 0, Qt::AlignTop);
    text = new QLabel;
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    return line;
}

}  // namespace

ControlSectionView::ControlSectionView(InspectorObjects& objects, InspectorSlot* targetRows,
                                       QWidget* parent)
    : FormSection(ControlSection::kTitle, parent), o_(objects), targetRows_(targetRows) {
    setObjectName("controlSection");

    QLabel* lockedText = nullptr;
    locked_ = iconLine(lockIcon_, lockedText);
    locked_->setObjectName("lockedNote");
    lockedText->setObjectName("lockedText");
    rows()->addWidget(locked_);

    kinds_ = new QComboBox;
    kinds_->setObjectName("targetMenu");
    kinds_->setAccessibleName(ControlSection::kMenuLabel);
    kinds_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    kindRow_ = addLabelledRow(ControlSection::kMenuLabel, kinds_);
    connect(kinds_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= static_cast<int>(kindEntries_.size())) return;
        ControlSection::chooseKind(o_.engine, id_,
                                   kindEntries_[static_cast<std::size_t>(index)].kind);
    });

    if (targetRows_) rows()->addWidget(targetRows_);

    pan_ = new QComboBox;
    pan_->setObjectName("panDisplay");
    pan_->setAccessibleName(ControlSection::kPanDisplayLabel);
    panRow_ =
        addLabelledRow(ControlSection::kPanDisplayLabel, pan_, ControlSection::kPanDisplayHelp);
    connect(pan_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= static_cast<int>(panEntries_.size())) return;
        ControlSection::choosePanDisplay(o_.engine, id_,
                                         panEntries_[static_cast<std::size_t>(index)].value);
    });

    status_ = iconLine(statusIcon_, statusText_);
    status_->setObjectName("status");
    statusText_->setObjectName("statusText");
    statusText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusText_->setFont(InspectorStyle::caption(this));
    footer()->setSpacing(6);
    footer()->addWidget(status_);
    shiftHint_ = new QLabel;
    shiftHint_->setObjectName("shiftHint");
    shiftHint_->setWordWrap(true);
    shiftHint_->setFont(InspectorStyle::caption(this));
    footer()->addWidget(shiftHint_);
}

void ControlSectionView::display(const KnobInspector& inspector) {
    id_ = inspector.id();
    const ControlSection section(inspector, o_.defaults,
                                 o_.defaults.stringValue(TargetVisibility::kHiddenKey));
    const int iconSize = QFontMetrics(font()).height() - 3;

    const auto note = section.lockedNote();
    locked_->setVisible(note.has_value());
    kindRow_->setVisible(!note);
    // The rows give way to a locked control's note. Otherwise they stay as they are, so that
    // rows that hide themselves (a kind without rows) aren't shown and hidden again on every
    // refresh, which would lay the whole form out and paint it anew.
    if (targetRows_ && note) targetRows_->setVisible(false);
    if (targetRows_ && !note && rowsHiddenByNote_) targetRows_->setVisible(true);
    rowsHiddenByNote_ = note.has_value();
    if (note) {
        auto* text = locked_->findChild<QLabel*>("lockedText");
        text->setText(qs(note->text));
        InspectorStyle::setTextColor(text, TextColors::secondary);
        LookFollower::setPixmap(
            lockIcon_, QStringLiteral("%1 %2").arg(qs(note->symbol)).arg(iconSize),
            [symbol = note->symbol, iconSize](const QPalette& p) {
                return symbolPixmap(symbol.c_str(), TextColors::secondary(p), iconSize);
            });
        locked_->setToolTip(qs(note->help));
    }

    const auto kinds = section.targetMenu();
    if (kinds != kindEntries_) {
        const QSignalBlocker blocker(kinds_);
        if (kinds.size() != kindEntries_.size() ||
            !std::equal(kinds.begin(), kinds.end(), kindEntries_.begin(),
                        [](const auto& a, const auto& b) {
                            return a.kind == b.kind && a.title == b.title;
                        })) {
            kinds_->clear();
            for (const auto& entry : kinds) addKindItem(*kinds_, entry);
        }
        kindEntries_ = kinds;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (kinds[i].isCurrent) kinds_->setCurrentIndex(static_cast<int>(i));
        }
    }
    if (targetRows_ && !note) targetRows_->display(inspector);

    const auto pan = section.panDisplayMenu();
    panRow_->setVisible(pan.has_value());
    if (pan && *pan != panEntries_) {
        const QSignalBlocker blocker(pan_);
        pan_->clear();
        for (const auto& entry : *pan) pan_->addItem(qs(entry.title));
        for (std::size_t i = 0; i < pan->size(); ++i) {
            if ((*pan)[i].isCurrent) pan_->setCurrentIndex(static_cast<int>(i));
        }
        panEntries_ = *pan;
    }

    const auto status = section.statusLine();
    status_->setVisible(status.has_value());
    if (status) {
        const Tone tone = status->isError ? Tone(TextColors::warning) : Tone(TextColors::secondary);
        statusText_->setText(qs(status->text));
        InspectorStyle::setTextColor(statusText_, tone);
        const int size = QFontMetrics(statusText_->font()).height() - 2;
        // Drawn again only when the symbol, its tone or its size changes.
        LookFollower::setPixmap(statusIcon_,
                                QStringLiteral("%1 %2 %3")
                                    .arg(qs(status->symbol))
                                    .arg(tone(LookFollower::inherited(statusIcon_)).rgba())
                                    .arg(size),
                                [symbol = status->symbol, tone, size](const QPalette& p) {
                                    return symbolPixmap(symbol.c_str(), tone(p), size);
                                });
    }
    const auto hint = section.shiftHint();
    shiftHint_->setVisible(hint.has_value());
    shiftHint_->setText(qs(hint.value_or("")));
    InspectorStyle::setTextColor(shiftHint_, TextColors::secondary);
}

}  // namespace veldrin
