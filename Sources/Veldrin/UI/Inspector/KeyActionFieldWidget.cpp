#include "Veldrin/UI/Inspector/KeyActionFieldWidget.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Common/MenuFiller.h"
#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Inspector/ChooserStyle.h"
#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "Veldrin/UI/Models/Inspector/KeyRecorder.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

using ChooserStyle::qs;

KeyActionFieldWidget::KeyActionFieldWidget(KeyRecorder& recorder, QWidget* parent)
    : QWidget(parent),
      recorder_(recorder),
      record_(new QPushButton(this)),
      media_(new QToolButton(this)),
      menu_(new QMenu(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    record_->setFlat(true);
    record_->setToolTip(qs(KeyActionField::kHelp));
    record_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    record_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(record_, 1);
    media_->setAutoRaise(true);
    LookFollower::setIcon(media_, [](const QPalette& p) {
        return ChooserStyle::symbol("chevron.down", TextColors::primary(p), 12);
    });
    media_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    media_->setAccessibleName(qs(KeyActionField::kMediaKeys));
    media_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(media_);

    connect(record_, &QPushButton::clicked, this, [this] {
        if (auto field = model()) field->click();
    });
    connect(media_, &QToolButton::clicked, this, [this] { showMediaMenu(); });
    recordingSubscription_ = recorder_.recordingID().changed.connect(
        [this](const std::optional<std::string>&) { refresh(); });
    refresh();
}

KeyActionFieldWidget::~KeyActionFieldWidget() {
    if (auto field = model()) field->leave();
}

void KeyActionFieldWidget::setField(std::optional<std::string> id,
                                    std::optional<CapturedField<std::optional<KeyAction>>> action) {
    const bool same = inputs_ && id && *id == inputs_->id;
    if (!same) {
        if (auto field = model()) field->leave();
    }
    configSubscription_ = {};
    if (id && action) {
        inputs_ = Inputs{*id, *action};
        if (ControlEngine* engine = action->mapping().engine()) {
            configSubscription_ =
                engine->publishedConfig().changed.connect([this](const AppConfig&) { refresh(); });
        }
    } else {
        inputs_.reset();
    }
    refresh();
}

std::optional<KeyActionField> KeyActionFieldWidget::model() const {
    if (!inputs_) return std::nullopt;
    return KeyActionField(recorder_, inputs_->id, inputs_->action);
}

void KeyActionFieldWidget::refresh() {
    const auto field = model();
    record_->setEnabled(field.has_value());
    media_->setEnabled(field.has_value());
    const auto look = field ? field->look() : KeyActionField::Look::empty;
    const QString text = field ? qs(field->buttonText()) : qs(KeyActionField::kEmpty);
    record_->setText(qs(menuLiteral(text.toStdString())));
    QFont font = look == KeyActionField::Look::action
                     ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                     : this->font();
    font = ChooserStyle::callout(font);
    record_->setFont(font);
    LookFollower::follow(record_, QStringLiteral("styleSheet"), [this, look] {
        const QPalette palette = LookFollower::inherited(record_);
        QColor color;
        switch (look) {
            case KeyActionField::Look::recording:
                color = palette.color(QPalette::Highlight);
                break;
            case KeyActionField::Look::action:
                color = palette.color(QPalette::WindowText);
                break;
            case KeyActionField::Look::empty:
                color = TextColors::secondary(palette);
                break;
        }
        record_->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; "
                                              "padding: 2px 0px; color: rgba(%1, %2, %3, %4); }")
                                   .arg(color.red())
                                   .arg(color.green())
                                   .arg(color.blue())
                                   .arg(color.alpha()));
    });
}

void KeyActionFieldWidget::showMediaMenu() {
    const auto field = model();
    if (!field) return;
    fillMenu(*menu_, field->mediaEntries());
    menu_->popup(media_->mapToGlobal(QPoint(0, media_->height())));
}

void KeyActionFieldWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    if (auto field = model()) field->leave();
}

}  // namespace veldrin
