#include "Veldrin/UI/Inspector/ShortcutChooserWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Common/MenuFiller.h"
#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Inspector/ChooserStyle.h"
#include "Veldrin/UI/Inspector/ChooserWarning.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Targets/Local/ShortcutLibrary.h"

namespace veldrin {

using ChooserStyle::qs;

ShortcutChooserWidget::ShortcutChooserWidget(ShortcutLibrary& library, QWidget* parent)
    : QWidget(parent),
      library_(library),
      edit_(new QLineEdit(this)),
      list_(new QToolButton(this)),
      warning_(new ChooserWarning(true, this)),
      menu_(new QMenu(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    // A plain field: no bezel and no box of its own.
    edit_->setFrame(false);
    QPalette plain = edit_->palette();
    plain.setColor(QPalette::Base, Qt::transparent);
    edit_->setPalette(plain);
    edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit_->setAccessibleName(qs(ShortcutChooser::kFieldTitle));
    edit_->installEventFilter(this);
    row->addWidget(edit_, 1);
    list_->setAutoRaise(true);
    LookFollower::setIcon(list_, [](const QPalette& p) {
        return ChooserStyle::symbol("list.bullet", TextColors::primary(p), 14);
    });
    list_->setToolTip(qs(ShortcutChooser::kMenuHelp));
    list_->setAccessibleName(qs(ShortcutChooser::kMenuHelp));
    list_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(list_);
    layout->addLayout(row);
    layout->addWidget(warning_, 0, Qt::AlignRight);
    warning_->setText(QString());

    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) { typed(text); });
    connect(list_, &QToolButton::clicked, this, [this] { showMenu(); });
    const auto redraw = [this](const auto&) { refresh(); };
    subscriptions_.push_back(library_.unfiled.changed.connect(redraw));
    subscriptions_.push_back(library_.folders.changed.connect(redraw));
    subscriptions_.push_back(library_.hasLoaded.changed.connect(redraw));
    subscriptions_.push_back(library_.isLoading.changed.connect(redraw));
    refresh();
}

ShortcutChooserWidget::~ShortcutChooserWidget() = default;

void ShortcutChooserWidget::setField(std::optional<CapturedField<std::string>> name,
                                     std::string placeholder, bool allowsNone) {
    configSubscription_ = {};
    if (name) {
        inputs_ = Inputs{*name, std::move(placeholder), allowsNone};
        if (ControlEngine* engine = name->mapping().engine()) {
            configSubscription_ =
                engine->publishedConfig().changed.connect([this](const AppConfig&) { refresh(); });
        }
    } else {
        inputs_.reset();
    }
    refresh();
}

std::optional<ShortcutChooser> ShortcutChooserWidget::model() const {
    if (!inputs_) return std::nullopt;
    // While the user types, the chooser is the one of the name being typed, wherever the
    // inspector has moved meanwhile.
    return ShortcutChooser(library_, editing_ ? *editing_ : inputs_->name, inputs_->placeholder,
                           inputs_->allowsNone);
}

void ShortcutChooserWidget::refresh() {
    const auto chooser = model();
    edit_->setEnabled(chooser.has_value());
    list_->setEnabled(chooser.has_value());
    if (!chooser) {
        edit_->clear();
        warning_->setText(QString());
        return;
    }
    edit_->setPlaceholderText(qs(chooser->placeholder()));
    const QString name = qs(chooser->name());
    if (edit_->text() != name) {
        const QSignalBlocker blocker(edit_);
        edit_->setText(name);
    }
    warning_->setText(chooser->showsWarning() ? qs(ShortcutChooser::kWarning) : QString());
}

void ShortcutChooserWidget::typed(const QString& text) {
    if (!inputs_) return;
    if (!editing_) editing_ = inputs_->name;
    model()->type(text.toStdString());
}

bool ShortcutChooserWidget::eventFilter(QObject* watched, QEvent* event) {
    // Typing begins anew with each visit to the field.
    if (watched == edit_ &&
        (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn)) {
        editing_.reset();
    }
    return QWidget::eventFilter(watched, event);
}

void ShortcutChooserWidget::showMenu() {
    const auto chooser = model();
    if (!chooser) return;
    fillMenu(*menu_, chooser->menuEntries());
    menu_->popup(list_->mapToGlobal(QPoint(0, list_->height() + 4)));
}

void ShortcutChooserWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (auto chooser = model()) chooser->appear();
    refresh();
}

}  // namespace veldrin
