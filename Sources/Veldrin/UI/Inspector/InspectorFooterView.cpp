#include "Veldrin/UI/Inspector/InspectorFooterView.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Inspector/InspectorObjects.h"
#include "Veldrin/UI/Inspector/InspectorStyle.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"

namespace veldrin {

using InspectorStyle::qs;

namespace {

// A button of the small control size.
QPushButton* smallButton(const char* name, const QFont& font) {
    auto* button = new QPushButton;
    button->setObjectName(name);
    button->setFont(font);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

void showButton(QPushButton* button, const InspectorFooter::Button& model) {
    button->setText(qs(model.title));
    button->setEnabled(model.isEnabled);
    button->setToolTip(qs(model.tooltip));
}

}  // namespace

InspectorFooterView::InspectorFooterView(InspectorObjects& objects, QWidget* parent)
    : QWidget(parent), o_(objects) {
    setObjectName("inspectorFooter");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(InspectorFooter::kSpacing));
    const QFont font = InspectorStyle::caption(this);
    copy_ = smallButton("copy", font);
    paste_ = smallButton("paste", font);
    trailing_ = smallButton("trailing", font);
    row->addWidget(copy_);
    row->addWidget(paste_);
    row->addStretch(1);
    row->addWidget(trailing_);
    connect(copy_, &QPushButton::clicked, this,
            [this] { InspectorFooter::copy(o_.engine, id_, o_.clipboard); });
    connect(paste_, &QPushButton::clicked, this,
            [this] { InspectorFooter::paste(o_.engine, id_, o_.clipboard); });
    connect(trailing_, &QPushButton::clicked, this, [this] {
        if (action_) InspectorFooter::perform(*action_, o_.engine, id_);
    });
}

void InspectorFooterView::display(const KnobInspector& inspector) {
    id_ = inspector.id();
    const InspectorFooter footer(inspector, o_.clipboard);
    showButton(copy_, footer.copyButton());
    showButton(paste_, footer.pasteButton());
    const auto trailing = footer.trailing();
    action_ = trailing ? std::optional(trailing->action) : std::nullopt;
    trailing_->setVisible(trailing.has_value());
    if (trailing) {
        showButton(trailing_, trailing->button);
        // A destructive action is drawn in red.
        LookFollower::setTone(trailing_,
                              trailing->button.isDestructive
                                  ? Tone(TextColors::error)
                                  : [](const QPalette& p) { return p.color(QPalette::ButtonText); },
                              {QPalette::ButtonText});
    }
}

}  // namespace veldrin
