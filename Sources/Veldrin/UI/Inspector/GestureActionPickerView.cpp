#include "Veldrin/UI/Inspector/GestureActionPickerView.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Veldrin/UI/Inspector/InspectorChoosers.h"
#include "Veldrin/UI/Inspector/InspectorRowParts.h"
#include "Veldrin/UI/Inspector/InspectorRowsSetup.h"
#include "Veldrin/UI/Inspector/InspectorStyle.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

using InspectorStyle::qs;

GestureActionPickerView::GestureActionPickerView(ControlEngine& engine,
                                                 std::shared_ptr<const InspectorRowsSetup> setup,
                                                 GestureField field, QWidget* parent)
    : QWidget(parent),
      engine_(engine),
      setup_(std::move(setup)),
      field_(field),
      gesture_{field, "", "", false, ""} {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    button_ = new QPushButton;
    button_->setObjectName("gestureMenu");
    menu_ = new QMenu(button_);
    button_->setMenu(menu_);
    connect(menu_, &QMenu::aboutToShow, this, [this] { fillMenu(); });
    column->addWidget(InspectorRowParts::labelledRow("", button_, &title_));
}

GestureAction GestureActionPickerView::stored() const {
    return GestureActionPicker::read(engine_.config().mapping(id_), field_);
}

GestureActionPicker GestureActionPickerView::picker() const {
    const EncoderMapping mapping = engine_.config().mapping(id_);
    return GestureActionPicker(engine_, gesture_.title, stored(), mapping,
                               setup_->sources.channel(mapping.parameter), gesture_.noneLabel,
                               gesture_.stepsFirst);
}

void GestureActionPickerView::display(const KnobInspector& inspector,
                                      const PressSection::Gesture& gesture) {
    id_ = inspector.id();
    gesture_ = gesture;
    title_->setText(qs(gesture.title));
    button_->setAccessibleName(qs(gesture.title));
    setToolTip(qs(gesture.help));
    const GestureActionPicker model = picker();
    button_->setText(InspectorRowParts::menuText(model.selectedTitle().value_or("—")));
    showPayload(model.payload(), model.payloadLabel());
}

// The menu is made when it opens, from the control as it is then.
void GestureActionPickerView::fillMenu() {
    menu_->clear();
    const GestureActionPicker model = picker();
    for (const auto& entry : model.entries()) {
        if (entry.isHeader) {
            menu_->addSection(InspectorRowParts::menuText(entry.title));
            continue;
        }
        QAction* action = menu_->addAction(InspectorRowParts::menuText(entry.title));
        // Only the chosen entry is checkable, so it alone shows a mark.
        action->setCheckable(entry.isSelected);
        action->setChecked(entry.isSelected);
        connect(action, &QAction::triggered, this, [this, entry] { choose(entry); });
    }
}

void GestureActionPickerView::choose(const GestureActionPicker::Entry& entry) {
    const auto choice = picker().choose(entry);
    if (choice.write) GestureActionPicker::write(engine_, id_, field_, *choice.write);
    if (!choice.opensAppPanel) return;
    // The panel runs once the menu has closed; its answer goes to this control and gesture.
    std::weak_ptr<ControlEngine*> alive = engine_.lifetime();
    ControlEngine* engine = &engine_;
    const std::int64_t id = id_;
    const GestureField field = field_;
    auto setup = setup_;
    QTimer::singleShot(0, [setup, alive, engine, id, field] {
        ChooserFactory(setup->choosers)
            .chooseApp([alive, engine, id, field](const std::string& bundleIdentifier) {
                if (!alive.lock()) return;
                GestureActionPicker::writeChosenApp(*engine, id, field, bundleIdentifier);
            });
    });
}

void GestureActionPickerView::writePayload(const GestureAction& action) {
    GestureActionPicker::write(engine_, id_, field_, action);
}

void GestureActionPickerView::showPayload(GestureActionPicker::Payload payload,
                                          const std::string& label) {
    using Payload = GestureActionPicker::Payload;
    if (payload != shownPayload_) {
        delete payloadRow_;
        payloadRow_ = nullptr;
        payloadField_ = nullptr;
        shownPayload_ = payload;
        const ChooserFactory choosers(setup_->choosers);
        switch (payload) {
            case Payload::shortcut:
                payloadField_ = choosers.shortcut(
                    {[this] {
                         const GestureAction action = stored();
                         const auto* run = std::get_if<GestureAction::RunShortcut>(&action.value);
                         return run ? run->name : std::string();
                     },
                     [this](const std::string& name) {
                         writePayload(GestureAction::runShortcut(name));
                     },
                     [this] {
                         return std::optional(payloadField<std::string>(
                             [](const GestureAction& action) {
                                 const auto* run =
                                     std::get_if<GestureAction::RunShortcut>(&action.value);
                                 return run ? run->name : std::string();
                             },
                             GestureAction::runShortcut));
                     }},
                    "Choose a shortcut", false);
                break;
            case Payload::keys:
                payloadField_ = choosers.keys(
                    [this] { return picker().keyFieldID(); },
                    {[this] {
                         const GestureAction action = stored();
                         const auto* keys = std::get_if<GestureAction::PressKeys>(&action.value);
                         return keys ? keys->keys : std::nullopt;
                     },
                     [this](const std::optional<KeyAction>& keys) {
                         writePayload(GestureAction::pressKeys(keys));
                     },
                     [this] {
                         return std::optional(payloadField<std::optional<KeyAction>>(
                             [](const GestureAction& action) {
                                 const auto* keys =
                                     std::get_if<GestureAction::PressKeys>(&action.value);
                                 return keys ? keys->keys : std::nullopt;
                             },
                             GestureAction::pressKeys));
                     }});
                break;
            case Payload::app:
                payloadField_ = choosers.app(
                    {[this] {
                         const GestureAction action = stored();
                         const auto* app = std::get_if<GestureAction::OpenApp>(&action.value);
                         return app ? app->bundleIdentifier : std::string();
                     },
                     [this](const std::string& bundleIdentifier) {
                         writePayload(GestureAction::openApp(bundleIdentifier));
                     },
                     [this] {
                         return std::optional(payloadField<std::string>(
                             [](const GestureAction& action) {
                                 const auto* app =
                                     std::get_if<GestureAction::OpenApp>(&action.value);
                                 return app ? app->bundleIdentifier : std::string();
                             },
                             GestureAction::openApp));
                     }});
                break;
            case Payload::none:
                break;
        }
        if (payloadField_) {
            payloadRow_ = InspectorRowParts::labelledRow(label, payloadField_);
            payloadRow_->setObjectName("payloadRow");
            layout()->addWidget(payloadRow_);
        }
    }
    if (payloadField_) payloadField_->refresh();
}

}  // namespace veldrin
