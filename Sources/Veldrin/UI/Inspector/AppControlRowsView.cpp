#include "Veldrin/UI/Inspector/AppControlRowsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Inspector/InspectorRowParts.h"
#include "Veldrin/UI/Inspector/InspectorRowsSetup.h"
#include "Veldrin/UI/Inspector/InspectorStyle.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

using InspectorStyle::qs;
using Control = AppControlRows::Row::Control;

namespace {

std::string keyOf(Control control) {
    return std::to_string(static_cast<int>(control));
}

}  // namespace

AppControlRowsView::AppControlRowsView(ControlEngine& engine,
                                       std::shared_ptr<const InspectorRowsSetup> setup,
                                       QWidget* parent)
    : QWidget(parent), engine_(engine), setup_(std::move(setup)), shown_(new QVBoxLayout(this)) {
    setObjectName("appControlRows");
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
}

void AppControlRowsView::display(const KnobInspector& inspector) {
    id_ = inspector.id();
    rows_ = AppControlRows(inspector).rows();
    std::vector<std::string> keys;
    for (const auto& r : rows_) keys.push_back(keyOf(r.control));
    shown_.show(keys, [this](std::size_t place) { return make(place); });
}

QWidget* AppControlRowsView::row(Control control) const {
    return shown_.widget(keyOf(control));
}

KeyedRows::Made AppControlRowsView::make(std::size_t place) {
    const AppControlRows::Row model = rows_[place];
    switch (model.control) {
        case Control::toggle: {
            auto* toggle = new QCheckBox(qs(model.label));
            toggle->setToolTip(qs(model.help));
            connect(toggle, &QCheckBox::toggled, this,
                    [this](bool on) { AppControlRows::setChoosesOnPause(engine_, id_, on); });
            return {toggle, [this, toggle](std::size_t at) {
                        const QSignalBlocker blocker(toggle);
                        toggle->setChecked(rows_[at].isOn);
                    }};
        }
        case Control::noSetups: {
            auto* line = new QWidget;
            auto* layout = new QHBoxLayout(line);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* text = new QLabel(qs(model.label));
            layout->addWidget(text);
            layout->addStretch(1);
            auto* button = new QPushButton(AppControlRows::kSetupsButton);
            button->setObjectName("setupsButton");
            button->setFont(InspectorStyle::caption(button));
            connect(button, &QPushButton::clicked, this, [this] {
                if (setup_->showSettingsPage) {
                    setup_->showSettingsPage(
                        SettingsPage{SettingsPage::Controller{engine_.layout().shortName}});
                }
            });
            layout->addWidget(button);
            return {line, [text](std::size_t) {
                        InspectorStyle::setTextColor(text, TextColors::secondary);
                    }};
        }
        case Control::noScenes: {
            auto* text = new QLabel(qs(model.label));
            text->setWordWrap(true);
            return {text, [text](std::size_t) {
                        InspectorStyle::setTextColor(text, TextColors::secondary);
                    }};
        }
        default:
            break;
    }
    auto* box = new QComboBox;
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setAccessibleName(qs(model.label));
    const Control control = model.control;
    connect(box, &QComboBox::activated, this, [this, control](int index) {
        for (const auto& r : rows_) {
            if (r.control == control && index >= 0) {
                AppControlRows::choose(engine_, id_, r, static_cast<std::size_t>(index));
            }
        }
    });
    QWidget* line = InspectorRowParts::labelledRow(model.label, box);
    line->setToolTip(qs(model.help));
    return {line, [this, box](std::size_t at) {
                std::vector<std::string> titles;
                int current = -1;
                for (const auto& option : rows_[at].options) {
                    if (option.isCurrent) current = static_cast<int>(titles.size());
                    titles.push_back(option.title);
                }
                InspectorRowParts::showChoices(box, titles, current);
            }};
}

}  // namespace veldrin
