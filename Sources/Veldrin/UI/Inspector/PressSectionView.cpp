#include "Veldrin/UI/Inspector/PressSectionView.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Inspector/FormSection.h"
#include "Veldrin/UI/Inspector/GestureActionPickerView.h"
#include "Veldrin/UI/Inspector/InspectorRowParts.h"
#include "Veldrin/UI/Inspector/InspectorRowsSetup.h"
#include "Veldrin/UI/Inspector/InspectorStyle.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"

namespace veldrin {

using InspectorStyle::qs;

namespace {

QComboBox* picker(const char* name) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

void showPicker(QComboBox* box, QWidget* row, const std::vector<RowChoice>& options,
                const std::string& help) {
    std::vector<std::string> titles;
    int chosen = -1;
    for (const RowChoice& option : options) {
        if (option.isCurrent) chosen = static_cast<int>(titles.size());
        titles.push_back(option.title);
    }
    InspectorRowParts::showChoices(box, titles, chosen);
    row->setToolTip(qs(help));
}

}  // namespace

PressSectionView::PressSectionView(ControlEngine& engine,
                                   std::shared_ptr<const InspectorRowsSetup> setup, QWidget* parent)
    : InspectorSlot(parent), engine_(engine) {
    setObjectName("pressContent");
    // The gesture menus' Console entries follow the UA Console catalogue.
    if (setup->watch) {
        sourceChanges_ = setup->watch([this] {
            if (redraw) redraw();
        });
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(FormSection::kRowSpacing);

    pressing_ = new GestureActionPickerView(engine, setup, GestureField::pressAction);
    column->addWidget(pressing_);

    auto* modeValues = new QWidget;
    auto* modeLayout = new QVBoxLayout(modeValues);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    pushModeValue_ = new QLabel;
    pushModeValue_->setObjectName("pushModeValue");
    modeLayout->addWidget(pushModeValue_, 0, Qt::AlignRight);
    pushMode_ = picker("pushMode");
    pushMode_->setAccessibleName("Push mode");
    modeLayout->addWidget(pushMode_, 0, Qt::AlignRight);
    pushModeRow_ = InspectorRowParts::labelledRow("Push mode", modeValues);
    column->addWidget(pushModeRow_);
    connect(pushMode_, &QComboBox::activated, this, [this](int index) {
        const auto modes = allCases<PushMode>();
        if (index < 0 || index >= static_cast<int>(modes.size())) return;
        PressSection::setPushMode(engine_, id_, modes[static_cast<std::size_t>(index)]);
    });

    switchLED_ = picker("switchLED");
    switchLED_->setAccessibleName("Switch LED");
    switchLEDRow_ = InspectorRowParts::labelledRow("Switch LED", switchLED_);
    column->addWidget(switchLEDRow_);
    connect(switchLED_, &QComboBox::activated, this, [this](int index) {
        const auto modes = allCases<IndicatorMode>();
        if (index < 0 || index >= static_cast<int>(modes.size())) return;
        PressSection::setIndicator(engine_, id_, modes[static_cast<std::size_t>(index)]);
    });

    pushTurn_ = picker("pushTurn");
    pushTurn_->setAccessibleName("Push + turn");
    pushTurnRow_ = InspectorRowParts::labelledRow("Push + turn", pushTurn_);
    column->addWidget(pushTurnRow_);
    connect(pushTurn_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= static_cast<int>(pushTurnOptions_.size())) return;
        PressSection::setPushTurn(engine_, id_, pushTurnOptions_[static_cast<std::size_t>(index)]);
    });

    longPress_ = new GestureActionPickerView(engine, setup, GestureField::longPress);
    column->addWidget(longPress_);
    doublePress_ = new GestureActionPickerView(engine, setup, GestureField::doublePress);
    column->addWidget(doublePress_);

    footer_ = new QLabel;
    footer_->setObjectName("pressNote");
    footer_->setWordWrap(true);
    footer_->setFont(InspectorStyle::caption(footer_));
    column->addWidget(footer_);
}

// The note belongs under the section's box, not in it: it moves into the section's footer
// once the slot sits in its section.
void PressSectionView::placeFooter() {
    if (!footer_ || footer_->parentWidget() != this) return;
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* section = dynamic_cast<FormSection*>(up)) {
            section->footer()->addWidget(footer_);
            return;
        }
    }
}

void PressSectionView::display(const KnobInspector& inspector) {
    id_ = inspector.id();
    placeFooter();
    const PressSection section(inspector);

    auto showGesture = [&](GestureActionPickerView* view,
                           const std::optional<PressSection::Gesture>& gesture) {
        view->setVisible(gesture.has_value());
        if (gesture) view->display(inspector, *gesture);
    };
    showGesture(pressing_, section.pressing());

    const auto mode = section.pushMode();
    pushModeRow_->setVisible(mode.has_value());
    if (mode) {
        pushModeValue_->setVisible(mode->readValue.has_value());
        pushMode_->setVisible(!mode->readValue);
        if (mode->readValue) {
            pushModeValue_->setText(qs(*mode->readValue));
            InspectorStyle::setTextColor(pushModeValue_, TextColors::secondary);
            pushModeRow_->setToolTip(qs(mode->help));
        } else {
            showPicker(pushMode_, pushModeRow_, mode->options, mode->help);
        }
    }

    const auto led = section.switchLED();
    switchLEDRow_->setVisible(led.has_value());
    if (led) showPicker(switchLED_, switchLEDRow_, led->options, led->help);

    const auto turn = section.pushTurn();
    pushTurnRow_->setVisible(turn.has_value());
    if (turn) {
        pushTurnOptions_ = section.pushTurnOptions();
        showPicker(pushTurn_, pushTurnRow_, turn->options, turn->help);
    }

    showGesture(longPress_, section.longPress());
    showGesture(doublePress_, section.doublePress());

    if (footer_) {
        const auto note = section.footer();
        footer_->setVisible(note.has_value());
        footer_->setText(qs(note ? note->text : ""));
        if (note && note->isWarning) {
            InspectorStyle::setTextColor(footer_, TextColors::warning);
        } else {
            InspectorStyle::setTextColor(footer_, TextColors::secondary);
        }
    }
}

}  // namespace veldrin
