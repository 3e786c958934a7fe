#include "Veldrin/UI/Inspector/TargetRowsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Inspector/AppControlRowsView.h"
#include "Veldrin/UI/Inspector/AttentionRingOverlay.h"
#include "Veldrin/UI/Inspector/CommandField.h"
#include "Veldrin/UI/Inspector/FormSection.h"
#include "Veldrin/UI/Inspector/InspectorChoosers.h"
#include "Veldrin/UI/Inspector/InspectorRowParts.h"
#include "Veldrin/UI/Inspector/InspectorRowsSetup.h"
#include "Veldrin/UI/Inspector/InspectorStyle.h"
#include "Veldrin/UI/Inspector/WheelItemRowView.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

using InspectorStyle::qs;
using Control = TargetRow::Control;

TargetRowsView::TargetRowsView(ControlEngine& engine,
                               std::shared_ptr<const InspectorRowsSetup> setup, QWidget* parent)
    : InspectorSlot(parent),
      engine_(engine),
      setup_(std::move(setup)),
      shown_(new QVBoxLayout(this)) {
    setObjectName("targetRows");
    if (setup_->watch) {
        sourceChanges_ = setup_->watch([this] {
            if (redraw) redraw();
        });
    }
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(FormSection::kRowSpacing);
}

std::string TargetRowsView::keyOf(const TargetRow& row) {
    return std::to_string(static_cast<int>(row.control)) + "/" +
           std::to_string(static_cast<int>(row.field)) + "/" + row.label + "/" +
           std::to_string(row.index) + "/" + std::to_string(static_cast<int>(row.kind));
}

void TargetRowsView::display(const KnobInspector& inspector) {
    id_ = inspector.id();
    inspector_ = &inspector;
    rows_ = TargetRows(inspector, setup_->sources).rows();
    std::vector<std::string> keys;
    for (const TargetRow& r : rows_) keys.push_back(keyOf(r));
    shown_.show(keys, [this](std::size_t place) { return make(place); });
    setVisible(!rows_.empty());
    inspector_ = nullptr;
}

QWidget* TargetRowsView::row(Control control, TargetField field, const std::string& label,
                             int index) const {
    for (const TargetRow& r : rows_) {
        if (r.control == control && r.field == field && (label.empty() || r.label == label) &&
            r.index == index) {
            return shown_.widget(keyOf(r));
        }
    }
    return nullptr;
}

const TargetRow* TargetRowsView::current(TargetField field) const {
    for (const TargetRow& r : rows_) {
        if (r.field == field) return &r;
    }
    return nullptr;
}

std::string TargetRowsView::text(TargetField field) const {
    const EncoderMapping m = engine_.config().mapping(id_);
    switch (field) {
        case TargetField::parameter:
            return m.parameter;
        case TargetField::turnShortcut:
            return m.turnShortcut;
        case TargetField::statusShortcut:
            return m.statusShortcut;
        case TargetField::uaTurn:
            return m.uaTurn;
        case TargetField::uaPush:
            return m.uaPush;
        default:
            return {};
    }
}

KeyedRows::Made TargetRowsView::make(std::size_t place) {
    const TargetRow model = rows_[place];
    switch (model.control) {
        case Control::sensitivity:
            return makeSensitivity(model);
        case Control::command:
            return makeCommand(model);
        case Control::picker:
            return makePicker(model);
        case Control::toggle:
            return makeToggle(model);
        case Control::caption: {
            QLabel* caption = InspectorRowParts::caption(model.text);
            return {caption, [this, caption](std::size_t at) {
                        caption->setText(qs(rows_[at].text));
                        InspectorStyle::setTextColor(caption, TextColors::secondary);
                    }};
        }
        case Control::wheelItem: {
            auto* item = new WheelItemRowView(engine_, setup_);
            return {item, [this, item](std::size_t at) { item->display(id_, rows_[at].index); }};
        }
        case Control::addWheelItem: {
            auto* add = new AddWheelItemMenuView(engine_, setup_);
            auto ring = AttentionRingOverlay::ringSwitch(add->button());
            return {add, [this, add, ring](std::size_t at) {
                        add->display(id_);
                        ring(rows_[at].hasAttention);
                    }};
        }
        case Control::appControls: {
            auto* app = new AppControlRowsView(engine_, setup_);
            return {app, [this, app](std::size_t) {
                        if (inspector_) app->display(*inspector_);
                    }};
        }
        case Control::handOff:
            return makeHandOff(model);
        case Control::uaLearn: {
            BoundField* learn =
                ChooserFactory(setup_->choosers).uaLearn(engine_, [this] { return id_; });
            if (!learn) return {new QWidget, {}};
            return {learn, [learn](std::size_t) { learn->refresh(); }};
        }
        default:
            return makeField(model);
    }
}

// A row holding one of the choosers.
KeyedRows::Made TargetRowsView::makeField(const TargetRow& model) {
    const ChooserFactory choosers(setup_->choosers);
    const TargetField field = model.field;
    BoundField* chooser = nullptr;
    FieldBinding<std::string> textBinding{
        [this, field] { return text(field); },
        [this, field](const std::string& value) {
            TargetRows::setText(engine_, id_, field, value);
        },
        [this, field] { return std::optional(TargetRows::capturedText(engine_, id_, field)); }};
    switch (model.control) {
        case Control::keys:
            chooser = choosers.keys(
                [this, field] {
                    const TargetRow* row = current(field);
                    return row ? row->keyFieldID : std::string();
                },
                {[this, field]() -> std::optional<KeyAction> {
                     const EncoderMapping m = engine_.config().mapping(id_);
                     if (field == TargetField::keyTurnRight) return m.keyTurnRight;
                     if (field == TargetField::keyTurnLeft) return m.keyTurnLeft;
                     return m.keyPush;
                 },
                 [this, field](const std::optional<KeyAction>& keys) {
                     TargetRows::setKeys(engine_, id_, field, keys);
                 },
                 [this, field] {
                     return std::optional(TargetRows::capturedKeys(engine_, id_, field));
                 }});
            break;
        case Control::shortcut:
            chooser = choosers.shortcut(textBinding, model.placeholder, model.allowsNone);
            break;
        case Control::hueResource:
            chooser = choosers.hueResource(textBinding);
            break;
        case Control::uaChannel:
            chooser = choosers.uaChannel(
                engine_, [this] { return id_; },
                [this] {
                    const std::string path = text(TargetField::parameter);
                    const UAChannel* channel = setup_->sources.channel(path);
                    return channel ? channel->name : path;
                });
            break;
        case Control::uaControl: {
            const bool turn = field == TargetField::uaTurn;
            auto channel = [this] { return setup_->sources.channel(text(TargetField::parameter)); };
            chooser = choosers.uaControl(
                model.label, textBinding,
                [channel, turn] {
                    const UAChannel* c = channel();
                    if (!c) return std::vector<UAControl>{};
                    return turn ? c->turnOptions() : c->pushOptions();
                },
                channel);
            break;
        }
        default:
            break;
    }
    if (!chooser) return {new QWidget, {}};
    QWidget* line = InspectorRowParts::labelledRow(model.label, chooser);
    line->setToolTip(qs(model.help));
    auto ring = AttentionRingOverlay::ringSwitch(chooser);
    return {line, [this, chooser, ring](std::size_t at) {
                chooser->refresh();
                ring(rows_[at].hasAttention);
            }};
}

KeyedRows::Made TargetRowsView::makeSensitivity(const TargetRow& model) {
    auto* stepper = new QWidget;
    auto* layout = new QHBoxLayout(stepper);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* value = new QLabel;
    value->setObjectName("sensitivityText");
    InspectorStyle::setTextColor(value, TextColors::secondary);
    layout->addWidget(value, 0, Qt::AlignVCenter);
    for (const auto& [symbol, delta] : {std::pair{"−", -1}, std::pair{"+", 1}}) {
        auto* button = new QToolButton;
        button->setText(symbol);
        button->setObjectName(delta < 0 ? "stepDown" : "stepUp");
        button->setAccessibleName(delta < 0 ? "Sensitivity down" : "Sensitivity up");
        connect(button, &QToolButton::clicked, this,
                [this, d = delta] { TargetRows::stepKeyStep(engine_, id_, d); });
        layout->addWidget(button, 0, Qt::AlignVCenter);
    }
    QWidget* line = InspectorRowParts::labelledRow(model.label, stepper);
    line->setToolTip(qs(model.help));
    return {line, [this, value, stepper](std::size_t at) {
                const TargetRow& r = rows_[at];
                value->setText(qs(r.text));
                stepper->findChild<QToolButton*>("stepDown")
                    ->setEnabled(r.value > TargetRows::kMinimumKeyStep);
                stepper->findChild<QToolButton*>("stepUp")->setEnabled(r.value <
                                                                       TargetRows::kMaximumKeyStep);
            }};
}

KeyedRows::Made TargetRowsView::makeCommand(const TargetRow& model) {
    auto* command = new CommandField(model.label, model.placeholder);
    const TargetField field = model.field;
    command->onEdit = [this, field](const std::string& text) {
        TargetRows::setText(engine_, id_, field, text);
    };
    command->setToolTip(qs(model.help));
    auto ring = AttentionRingOverlay::ringSwitch(command->field());
    return {command, [this, command, field, ring](std::size_t at) {
                command->setCommand(text(field));
                ring(rows_[at].hasAttention);
            }};
}

KeyedRows::Made TargetRowsView::makePicker(const TargetRow& model) {
    auto* box = new QComboBox;
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setAccessibleName(qs(model.label));
    const TargetField field = model.field;
    connect(box, &QComboBox::activated, this, [this, field](int index) {
        const TargetRow* row = current(field);
        if (!row || index < 0 || index >= static_cast<int>(row->options.size())) return;
        TargetRows::choose(engine_, id_, field,
                           row->options[static_cast<std::size_t>(index)].value);
    });
    QWidget* line = InspectorRowParts::labelledRow(model.label, box);
    return {line, [this, box, line](std::size_t at) {
                const TargetRow& r = rows_[at];
                std::vector<std::string> titles;
                int chosen = -1;
                for (const RowChoice& option : r.options) {
                    if (option.isCurrent) chosen = static_cast<int>(titles.size());
                    titles.push_back(option.title);
                }
                InspectorRowParts::showChoices(box, titles, chosen);
                line->setToolTip(qs(r.help));
            }};
}

KeyedRows::Made TargetRowsView::makeToggle(const TargetRow& model) {
    auto* toggle = new QCheckBox(qs(model.label));
    toggle->setToolTip(qs(model.help));
    const TargetField field = model.field;
    connect(toggle, &QCheckBox::toggled, this,
            [this, field](bool on) { TargetRows::setToggle(engine_, id_, field, on); });
    return {toggle, [this, toggle](std::size_t at) {
                const QSignalBlocker blocker(toggle);
                toggle->setChecked(rows_[at].isOn);
            }};
}

// Another family's rows when it registered them; until then the sentence that it isn't here.
KeyedRows::Made TargetRowsView::makeHandOff(const TargetRow& model) {
    const auto maker = setup_->handOffs.find(model.kind);
    if (maker != setup_->handOffs.end() && maker->second) {
        if (InspectorSlot* rows = maker->second(engine_)) {
            rows->redraw = [this] {
                if (redraw) redraw();
            };
            return {rows, [this, rows](std::size_t) {
                        if (inspector_) rows->display(*inspector_);
                    }};
        }
    }
    QLabel* caption = InspectorRowParts::caption(model.text);
    caption->setObjectName("unavailable");
    return {caption, [caption](std::size_t) {
                InspectorStyle::setTextColor(caption, TextColors::secondary);
            }};
}

}  // namespace veldrin
