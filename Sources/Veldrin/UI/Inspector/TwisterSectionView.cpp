#include "Veldrin/UI/Inspector/TwisterSectionView.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/SymbolPainter.h"
#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Inspector/InspectorObjects.h"
#include "Veldrin/UI/Inspector/InspectorStyle.h"
#include "Veldrin/UI/Inspector/NumberFieldWidget.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"

namespace veldrin {

using InspectorStyle::qs;

TwisterSectionView::TwisterSectionView(InspectorObjects& objects, QWidget* parent)
    : FormSection(TwisterSection::kTitle, parent), o_(objects) {
    setObjectName("twisterSection");

    readRing_ = new QLabel;
    readRing_->setObjectName("readRing");
    readRingRow_ = addLabelledRow("Ring", readRing_);
    readMIDI_ = new QLabel;
    readMIDI_->setObjectName("readMIDI");
    readMIDI_->setFont(InspectorStyle::monospaced(this));
    readMIDIRow_ = addLabelledRow("MIDI", readMIDI_);

    auto* ringControls = new QWidget;
    auto* ringLayout = new QHBoxLayout(ringControls);
    ringLayout->setContentsMargins(0, 0, 0, 0);
    ringLayout->setSpacing(8);
    ring_ = new QComboBox;
    ring_->setObjectName("ringStyle");
    ring_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ringLayout->addWidget(ring_);
    useForAll_ = new QPushButton;
    useForAll_->setObjectName("useForAll");
    useForAll_->setFont(InspectorStyle::caption(this));
    useForAll_->setFocusPolicy(Qt::NoFocus);
    ringLayout->addWidget(useForAll_);
    ringRow_ = addLabelledRow("Ring", ringControls);
    connect(ring_, &QComboBox::activated, this, [this](int index) {
        const auto styles = allCases<RingStyle>();
        if (index < 0 || index >= static_cast<int>(styles.size())) return;
        TwisterSection::setRingStyle(o_.engine, id_, styles[static_cast<std::size_t>(index)]);
    });
    connect(useForAll_, &QPushButton::clicked, this,
            [this] { TwisterSection::useRingStyleForAll(o_.engine, id_); });

    numbersRow_ = new QWidget;
    numbersRow_->setObjectName("midiNumbers");
    auto* numbers = new QHBoxLayout(numbersRow_);
    numbers->setContentsMargins(0, 0, 0, 0);
    numbers->setSpacing(6);
    numbers->addWidget(new QLabel("Encoder CC"));
    encoder_ = new NumberFieldWidget;
    encoder_->setObjectName("encoderCC");
    encoder_->setAccessibleName("Encoder CC");
    numbers->addWidget(encoder_);
    numbers->addSpacerItem(new QSpacerItem(12, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pushLabel_ = new QLabel;
    pushLabel_->setObjectName("pushLabel");
    numbers->addWidget(pushLabel_);
    push_ = new NumberFieldWidget;
    push_->setObjectName("pushCC");
    numbers->addWidget(push_);
    rows()->addWidget(numbersRow_);
    encoder_->onCommit = [this](std::int64_t number) {
        TwisterSection::setEncoderCC(o_.engine, id_, number);
    };
    push_->onCommit = [this](std::int64_t number) {
        TwisterSection::setPushCC(o_.engine, id_, number);
    };

    footerLines_ = new QWidget;
    footerLines_->setObjectName("twisterFooter");
    auto* lines = new QVBoxLayout(footerLines_);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    footer()->addWidget(footerLines_);
}

void TwisterSectionView::display(const KnobInspector& inspector) {
    id_ = inspector.id();
    const TwisterSection section(inspector);

    const auto read = section.readRows();
    readRingRow_->setVisible(read.has_value());
    readMIDIRow_->setVisible(read.has_value());
    if (read) {
        readRing_->setText(qs(read->ring));
        readMIDI_->setText(qs(read->midi));
        readMIDIRow_->setToolTip(qs(read->midiHelp));
    }

    const auto manual = section.manualRows();
    ringRow_->setVisible(manual.has_value());
    numbersRow_->setVisible(manual.has_value());
    if (manual) {
        {
            const QSignalBlocker blocker(ring_);
            if (ring_->count() != static_cast<int>(manual->ring.size())) {
                ring_->clear();
                for (const auto& entry : manual->ring) ring_->addItem(qs(entry.title));
            }
            for (std::size_t i = 0; i < manual->ring.size(); ++i) {
                if (manual->ring[i].isCurrent) ring_->setCurrentIndex(static_cast<int>(i));
            }
        }
        ringRow_->setToolTip(qs(manual->ringHelp));
        useForAll_->setText(qs(manual->useForAll));
        useForAll_->setToolTip(qs(manual->useForAllHelp));
        encoder_->setValue(manual->encoderCC);
        push_->setValue(manual->pushCC);
        pushLabel_->setText(qs(manual->pushLabel));
        push_->setAccessibleName(qs(manual->pushLabel));
        numbersRow_->setToolTip(qs(manual->numbersHelp));
    }
    showFooter(section.footer());
}

// One line per note; a warning in the warning colour after the warning triangle.
void TwisterSectionView::showFooter(const std::vector<TwisterSection::FooterLine>& lines) {
    if (lines == shownLines_) return;
    shownLines_ = lines;
    auto* layout = static_cast<QVBoxLayout*>(footerLines_->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QFont caption = InspectorStyle::caption(this);
    const int iconSize = QFontMetrics(caption).height() - 2;
    for (const auto& line : lines) {
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(5);
        if (line.isWarning) {
            auto* icon = new QLabel;
            LookFollower::setPixmap(icon, [iconSize](const QPalette& palette) {
                return SymbolPainter::icon("exclamationmark.triangle.fill",
                                           TextColors::warning(palette), iconSize)
                    .pixmap(iconSize);
            });
            rowLayout->addWidget(icon, 0, Qt::AlignTop);
        }
        auto* text = new QLabel(qs(line.text));
        text->setObjectName("footerLine");
        text->setFont(caption);
        text->setWordWrap(true);
        if (line.isWarning) {
            InspectorStyle::setTextColor(text, TextColors::warning);
        } else {
            InspectorStyle::setTextColor(text, TextColors::secondary);
        }
        rowLayout->addWidget(text, 1);
        layout->addWidget(row);
    }
    footerLines_->setVisible(!lines.empty());
}

// The footer's colours come from the palette: a new appearance draws its lines anew.
void TwisterSectionView::changeEvent(QEvent* event) {
    FormSection::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) shownLines_.clear();
}

std::vector<QLabel*> TwisterSectionView::footerLines() const {
    const auto labels = footerLines_->findChildren<QLabel*>("footerLine");
    return {labels.begin(), labels.end()};
}

}  // namespace veldrin
