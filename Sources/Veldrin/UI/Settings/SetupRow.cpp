#include "Veldrin/UI/Settings/SetupRow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Common/MenuFiller.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsIcons.h"

namespace veldrin {

namespace {

constexpr int kMarkSide = 16;
// The second line starts under the name: the mark's width and the space after it.
constexpr int kIndent = kMarkSide + 8;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// A borderless button that opens `menu`, its title in the caption font.
QToolButton* menuButton(QMenu* menu, const char* name, const char* help) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMenu(menu);
    button->setFont(SettingsForm::captionFont(button->font()));
    button->setToolTip(QString::fromUtf8(help));
    return button;
}

}  // namespace

SetupRow::SetupRow(SetupsModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName("setupRow");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(2);

    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    mark_ = new QLabel;
    mark_->setObjectName("mark");
    mark_->setFixedSize(kMarkSide, kMarkSide);
    first->addWidget(mark_, 0, Qt::AlignVCenter);
    name_ = new QLineEdit;
    name_->setObjectName("name");
    name_->setAccessibleName(QStringLiteral("Name"));
    name_->setFrame(false);
    // The field shows the row's background, as a label would.
    QPalette palette = name_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    name_->setPalette(palette);
    name_->installEventFilter(this);
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) { edited(text); });
    connect(name_, &QLineEdit::editingFinished, this, [this] { editing_.reset(); });
    first->addWidget(name_, 1);
    inUse_ = SettingsForm::captionLabel(QString::fromUtf8(SetupsModel::kInUse));
    inUse_->setObjectName("inUse");
    inUse_->setWordWrap(false);
    first->addWidget(inUse_, 0, Qt::AlignVCenter);
    switch_ = new QPushButton(QString::fromUtf8(SetupsModel::kSwitch));
    switch_->setObjectName("switch");
    switch_->setFont(SettingsForm::calloutFont(switch_->font()));
    connect(switch_, &QPushButton::clicked, this, [this] { model_.switchTo(id_); });
    first->addWidget(switch_, 0, Qt::AlignVCenter);
    moreMenu_ = new QMenu(this);
    connect(moreMenu_, &QMenu::aboutToShow, this, [this] { fillMenus(); });
    more_ = new QToolButton;
    more_->setObjectName("more");
    more_->setAutoRaise(true);
    more_->setPopupMode(QToolButton::InstantPopup);
    more_->setMenu(moreMenu_);
    LookFollower::setIcon(more_, [](const QPalette& inherited) {
        return SettingsIcons::icon("ellipsis.circle", SettingsForm::secondaryColor(inherited));
    });
    more_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    first->addWidget(more_, 0, Qt::AlignVCenter);
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setContentsMargins(kIndent, 0, 0, 0);
    second->setSpacing(6);
    banksMenu_ = new QMenu(this);
    connect(banksMenu_, &QMenu::aboutToShow, this, [this] { fillMenus(); });
    banks_ = menuButton(banksMenu_, "banks", SetupsModel::kBanksHelp);
    second->addWidget(banks_);
    appMenu_ = new QMenu(this);
    connect(appMenu_, &QMenu::aboutToShow, this, [this] { fillMenus(); });
    app_ = menuButton(appMenu_, "app", SetupsModel::kAppHelp);
    second->addWidget(app_);
    second->addStretch(1);
    column->addLayout(second);
}

void SetupRow::display(const SetupsModel::Row& row) {
    id_ = row.id;
    LookFollower::setPixmap(mark_, [active = row.isActive](const QPalette& inherited) {
        const QColor mark =
            active ? inherited.color(QPalette::Highlight) : SettingsForm::secondaryColor(inherited);
        return SettingsIcons::icon(active ? "checkmark.circle.fill" : "circle", mark)
            .pixmap(kMarkSide, kMarkSide);
    });
    mark_->setProperty("active", row.isActive);
    QFont font = name_->font();
    font.setWeight(row.isActive ? QFont::DemiBold : QFont::Normal);
    name_->setFont(font);
    // A name being edited for another setup is left alone: its writes still go to that setup.
    if (!editing_ || *editing_ == row.id) SettingsForm::showText(*name_, row.name);
    inUse_->setVisible(row.isActive);
    switch_->setVisible(!row.isActive);

    banks_->setText(qs(menuLiteral(row.banksText)));
    app_->setText(qs(menuLiteral(row.appText)));
    // The menus are filled as they open: an entry chosen changes the setups, and refilling a
    // menu while its entry is being chosen would delete that entry under it.
    row_ = row;
}

// The menus from the setup's row as it is now (the running applications read again).
void SetupRow::fillMenus() {
    for (auto& row : model_.shown().rows) {
        if (row.id == id_) row_ = std::move(row);
    }
    const Uuid id = row_.id;
    fillMenu(*moreMenu_,
             {MenuEntry::button(menuLiteral(row_.deleteTitle), [this, id] { model_.remove(id); })});
    fillMenu(*banksMenu_, row_.banksMenu);
    fillMenu(*appMenu_, row_.appMenu);
}

// Editing begins when the field takes the focus; the setup it shows then gets every edit.
bool SetupRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == name_ && event->type() == QEvent::FocusIn) editing_ = id_;
    if (watched == name_ && event->type() == QEvent::FocusOut) editing_.reset();
    return QWidget::eventFilter(watched, event);
}

void SetupRow::edited(const QString& text) {
    if (!editing_) editing_ = id_;
    model_.rename(*editing_, text.toStdString());
}

}  // namespace veldrin
