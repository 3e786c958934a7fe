#include "Veldrin/UI/Inspector/WheelItemRowView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <random>

#include "Veldrin/UI/Common/SymbolPainter.h"
#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Inspector/InspectorChoosers.h"
#include "Veldrin/UI/Inspector/InspectorRowParts.h"
#include "Veldrin/UI/Inspector/InspectorRowsSetup.h"
#include "Veldrin/UI/Inspector/InspectorStyle.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

using InspectorStyle::qs;
using Detail = WheelItemRow::Detail;

namespace {

QToolButton* symbolButton(const char* help) {
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

}  // namespace

WheelItemRowView::WheelItemRowView(ControlEngine& engine,
                                   std::shared_ptr<const InspectorRowsSetup> setup, QWidget* parent)
    : QWidget(parent), engine_(engine), setup_(std::move(setup)) {
    setObjectName("wheelItem");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    label_ = new QLabel;
    label_->setObjectName("rowLabel");
    layout->addWidget(label_);
    layout->addStretch(1);
    detail_ = new QHBoxLayout;
    detail_->setSpacing(6);
    layout->addLayout(detail_);

    picker_ = new QComboBox;
    picker_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    detail_->addWidget(picker_);
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= static_cast<int>(values_.size())) return;
        row().choose(engine_, values_[static_cast<std::size_t>(index)]);
    });
    text_ = new QLineEdit;
    text_->setFrame(false);
    text_->setAlignment(Qt::AlignRight);
    text_->setStyleSheet("QLineEdit { background: transparent; }");
    detail_->addWidget(text_);
    connect(text_, &QLineEdit::textEdited, this,
            [this](const QString& text) { row().choose(engine_, text.toStdString()); });
    note_ = new QLabel(WheelItemRow::kShiftText);
    detail_->addWidget(note_);

    up_ = symbolButton("Move up (earlier on the wheel)");
    up_->setObjectName("moveUp");
    layout->addWidget(up_);
    connect(up_, &QToolButton::clicked, this, [this] { row().moveUp(engine_); });
    remove_ = symbolButton("Remove from the wheel");
    remove_->setObjectName("remove");
    layout->addWidget(remove_);
    connect(remove_, &QToolButton::clicked, this, [this] { row().remove(engine_); });
}

void WheelItemRowView::display(std::int64_t id, int index) {
    id_ = id;
    index_ = index;
    const WheelItemRow model = row();
    label_->setText(qs(model.label()));
    up_->setEnabled(model.canMoveUp());
    // Drawn in the palette's colours, which change with the appearance.
    const int size = QFontMetrics(font()).height();
    LookFollower::setIcon(up_, [size](const QPalette& p) {
        return SymbolPainter::icon("arrow.up", TextColors::secondary(p), size);
    });
    LookFollower::setIcon(remove_, [size](const QPalette& p) {
        return SymbolPainter::icon("minus.circle", TextColors::secondary(p), size);
    });
    InspectorStyle::setTextColor(note_, TextColors::secondary);
    showDetail(model);
}

void WheelItemRowView::showDetail(const WheelItemRow& model) {
    const Detail detail = model.detail();
    const auto choices = model.choices(setup_->sources);
    picker_->setVisible(choices.has_value());
    const bool typed = detail == Detail::command || (detail == Detail::obsScene && !choices);
    text_->setVisible(typed);
    note_->setVisible(detail == Detail::shift);
    if (choices) {
        std::vector<std::string> titles;
        values_.clear();
        int current = -1;
        for (const auto& choice : *choices) {
            if (choice.isCurrent) current = static_cast<int>(titles.size());
            titles.push_back(choice.title);
            values_.push_back(choice.value);
        }
        InspectorRowParts::showChoices(picker_, titles, current);
    }
    if (typed) {
        const GestureAction item = model.item();
        std::string value;
        if (const auto* run = std::get_if<GestureAction::RunCommand>(&item.value)) {
            value = run->command;
        } else if (const auto* obs = std::get_if<GestureAction::ObsScene>(&item.value)) {
            value = obs->sceneName;
        }
        text_->setPlaceholderText(detail == Detail::command ? "Command" : "Scene name in OBS");
        text_->setAccessibleName(detail == Detail::command ? "Command" : "Scene");
        text_->setFont(detail == Detail::command ? InspectorStyle::monospaced(this) : font());
        if (text_->text().toStdString() != value) text_->setText(qs(value));
    }

    // The shortcut, keys and app choosers are made for the item's case and kept while it stays.
    const bool chooses =
        detail == Detail::shortcut || detail == Detail::keys || detail == Detail::app;
    if (detail != fieldDetail_ || !chooses) {
        delete field_;
        field_ = nullptr;
        fieldDetail_ = detail;
        const ChooserFactory choosers(setup_->choosers);
        auto itemText = [this]() {
            const GestureAction item = row().item();
            if (const auto* s = std::get_if<GestureAction::RunShortcut>(&item.value))
                return s->name;
            if (const auto* a = std::get_if<GestureAction::OpenApp>(&item.value)) {
                return a->bundleIdentifier;
            }
            return std::string();
        };
        if (detail == Detail::shortcut) {
            field_ = choosers.shortcut(
                {itemText,
                 [this](const std::string& name) {
                     row().set(engine_, GestureAction::runShortcut(name));
                 },
                 [this] {
                     return std::optional(itemField<std::string>(
                         [](const GestureAction& item) {
                             const auto* run = std::get_if<GestureAction::RunShortcut>(&item.value);
                             return run ? run->name : std::string();
                         },
                         GestureAction::runShortcut));
                 }},
                "Shortcut", false);
        } else if (detail == Detail::app) {
            field_ = choosers.app({itemText,
                                   [this](const std::string& bundleIdentifier) {
                                       row().set(engine_, GestureAction::openApp(bundleIdentifier));
                                   },
                                   [this] {
                                       return std::optional(itemField<std::string>(
                                           [](const GestureAction& item) {
                                               const auto* app =
                                                   std::get_if<GestureAction::OpenApp>(&item.value);
                                               return app ? app->bundleIdentifier : std::string();
                                           },
                                           GestureAction::openApp));
                                   }});
        } else if (detail == Detail::keys) {
            field_ = choosers.keys(
                [this] { return row().keyFieldID(); },
                {[this] {
                     const GestureAction item = row().item();
                     const auto* keys = std::get_if<GestureAction::PressKeys>(&item.value);
                     return keys ? keys->keys : std::nullopt;
                 },
                 [this](const std::optional<KeyAction>& keys) {
                     row().set(engine_, GestureAction::pressKeys(keys));
                 },
                 [this] {
                     return std::optional(itemField<std::optional<KeyAction>>(
                         [](const GestureAction& item) {
                             const auto* keys = std::get_if<GestureAction::PressKeys>(&item.value);
                             return keys ? keys->keys : std::nullopt;
                         },
                         GestureAction::pressKeys));
                 }});
        }
        if (field_) detail_->addWidget(field_);
    }
    if (field_) field_->refresh();
}

AddWheelItemMenuView::AddWheelItemMenuView(ControlEngine& engine,
                                           std::shared_ptr<const InspectorRowsSetup> setup,
                                           QWidget* parent)
    : QWidget(parent), engine_(engine), setup_(std::move(setup)) {
    setObjectName("addWheelItem");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    button_ = new QPushButton(AddWheelItemMenu::kTitle);
    button_->setObjectName("addItem");
    auto* menu = new QMenu(button_);
    for (const auto entry : AddWheelItemMenu::entries()) {
        QAction* action =
            menu->addAction(InspectorRowParts::menuText(AddWheelItemMenu::title(entry)));
        connect(action, &QAction::triggered, this, [this, entry] { add(entry); });
    }
    button_->setMenu(menu);
    layout->addWidget(button_);
}

void AddWheelItemMenuView::display(std::int64_t id) {
    id_ = id;
    const std::size_t count = engine_.config().mapping(id).wheelItems.size();
    button_->setEnabled(AddWheelItemMenu::isEnabled(count));
    button_->setToolTip(qs(AddWheelItemMenu::help(count)));
}

void AddWheelItemMenuView::add(AddWheelItemMenu::Entry entry) {
    if (entry == AddWheelItemMenu::Entry::openApp) {
        // The panel runs once the menu has closed; a wheel filled meanwhile takes nothing.
        std::weak_ptr<ControlEngine*> alive = engine_.lifetime();
        ControlEngine* engine = &engine_;
        const std::int64_t id = id_;
        auto setup = setup_;
        QTimer::singleShot(0, [setup, alive, engine, id] {
            ChooserFactory(setup->choosers)
                .chooseApp([alive, engine, id](const std::string& bundleIdentifier) {
                    if (!alive.lock()) return;
                    AddWheelItemMenu::append(*engine, id, GestureAction::openApp(bundleIdentifier));
                });
        });
        return;
    }
    static std::random_device source;
    std::mt19937_64 generator(source());
    if (auto item =
            AddWheelItemMenu::item(entry, engine_, setup_->sources, Uuid::random(generator))) {
        AddWheelItemMenu::append(engine_, id_, *item);
    }
}

}  // namespace veldrin
