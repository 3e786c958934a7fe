#include "Veldrin/UI/Shell/WelcomeWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Models/Shell/WelcomeModel.h"
#include "Veldrin/UI/Shell/AppIconRenderer.h"

namespace veldrin {

namespace {

constexpr const char* kUserGuideAddress = "https://veldrin.app/guide";
constexpr int kIconSize = 64;

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string joinInUsersLanguage(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names) list << q(name);
    return QLocale().createSeparatedList(list).toStdString();
}

// A label in one of the app's text colours, following the look as it changes.
QLabel* toned(const QString& text, Tone tone) {
    auto* label = new QLabel(text);
    LookFollower::setTone(label, std::move(tone));
    return label;
}

QLabel* secondary(const QString& text) {
    QLabel* label = toned(text, TextColors::secondary);
    label->setWordWrap(true);
    return label;
}

QLabel* green(const QString& text) {
    return toned(QString::fromUtf8("\u2714 ") + text, TextColors::success);
}

// A numbered step: a badge, then the title over the step's content.
QWidget* step(int number, const char* title, QWidget* content) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* badge = new QLabel(QString::number(number));
    badge->setFixedSize(22, 22);
    badge->setAlignment(Qt::AlignCenter);
    LookFollower::setStyleSheet(
        badge,
        "background: palette(highlight); color: palette(highlighted-text); border-radius: 11px; "
        "font-weight: 600;");
    layout->addWidget(badge, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(5);
    auto* heading = new QLabel(title);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    column->addWidget(heading);
    column->addWidget(content);
    layout->addLayout(column, 1);
    return row;
}

QWidget* column(std::initializer_list<QWidget*> widgets, int spacing = 4) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets) layout->addWidget(widget);
    return box;
}

QWidget* rowWithTrailing(QWidget* text, QWidget* trailing) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text, 1);
    layout->addSpacing(12);
    layout->addWidget(trailing, 0, Qt::AlignTop);
    return box;
}

}  // namespace

WelcomeWindowController::WelcomeWindowController(WelcomeModel& model, LoginItem loginItem,
                                                 std::function<std::size_t()> uaChannelCount,
                                                 bool hasTray)
    : model_(model),
      loginItem_(std::move(loginItem)),
      uaChannelCount_(std::move(uaChannelCount)),
      hasTray_(hasTray) {
    subscriptions_.push_back(
        model_.connected().changed.connect([this](const auto&) { rebuild(); }));
    subscriptions_.push_back(
        model_.accessibilityAllowed().changed.connect([this](bool) { rebuild(); }));
}

WelcomeWindowController::~WelcomeWindowController() {
    delete window_;
}

void WelcomeWindowController::show() {
    model_.noteShown();
    if (!window_) makeWindow();
    model_.refresh();
    if (loginItem_.refresh) loginItem_.refresh();
    rebuild();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void WelcomeWindowController::makeWindow() {
    // A dialog of the app's: it stays above the dashboard's panels while shown.
    window_ = new QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window_->setWindowTitle(WelcomeModel::kTitle);
    window_->setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(28, 26, 28, 22);
    rebuild();
    window_->adjustSize();
    window_->setFixedHeight(window_->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centred; on a screen too small for it, its title and top stay on it.
        const QRect area = screen->availableGeometry();
        const QPoint centred = area.center() - window_->rect().center();
        window_->move(std::max(centred.x(), area.left()), std::max(centred.y(), area.top()));
    }
}

void WelcomeWindowController::closeThen(const std::function<void()>& callback) {
    if (window_) window_->close();
    if (callback) callback();
}

void WelcomeWindowController::rebuild() {
    if (!window_) return;
    if (content_) {
        // Later: the content may hold the button whose click changed the model.
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    content_ = new QWidget;
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(22);

    // Header.
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    auto* icon = new QLabel;
    icon->setObjectName("appIcon");
    icon->setPixmap(AppIconRenderer::icon().pixmap(kIconSize, kIconSize));
    icon->setFixedSize(kIconSize, kIconSize);
    header->addWidget(icon);
    auto* title = new QLabel(WelcomeModel::kTitle);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(title);
    titles->addWidget(secondary(WelcomeModel::kSubtitle));
    header->addLayout(titles, 1);
    // The two lines together, centred beside the icon.
    header->setAlignment(titles, Qt::AlignVCenter);
    layout->addLayout(header);

    // Step 1: the controllers.
    auto* one = new QWidget;
    auto* oneLayout = new QVBoxLayout(one);
    oneLayout->setContentsMargins(0, 0, 0, 0);
    if (model_.connected()->empty()) {
        oneLayout->addWidget(secondary(WelcomeModel::kWaiting));
        oneLayout->addWidget(
            secondary(q(WelcomeModel::worksWith(model_.supported(), joinInUsersLanguage))));
    } else {
        for (const std::string& name : *model_.connected()) {
            oneLayout->addWidget(green(q(WelcomeModel::connectedLine(name))));
        }
    }

    // Step 2: giving knobs jobs, and the UA Console offer.
    QWidget* two = secondary(WelcomeModel::stepTwoText(hasTray_));
    if (model_.showsUARow(uaChannelCount_ ? uaChannelCount_() : 0)) {
        auto* map = new QPushButton(WelcomeModel::kMapUAButton);
        map->setObjectName("mapUA");
        QObject::connect(map, &QPushButton::clicked, [this] { closeThen(onMapUA); });
        two = column({two, rowWithTrailing(secondary(WelcomeModel::kUARowText), map)}, 8);
    }

    // Step 3: access for synthetic keys.
    QWidget* status = nullptr;
    if (*model_.accessibilityAllowed()) {
        status = green(WelcomeModel::kAllowed);
    } else {
        auto* allow = new QPushButton(WelcomeModel::kAllowButton);
        allow->setObjectName("allow");
        allow->setToolTip(WelcomeModel::kAccessHelp);
        QObject::connect(allow, &QPushButton::clicked, [this] { model_.requestAccessibility(); });
        status = allow;
    }
    QWidget* three = column({rowWithTrailing(secondary(WelcomeModel::kAccessText), status),
                             secondary(WelcomeModel::kPermissionsText)});

    auto* steps = new QVBoxLayout;
    steps->setSpacing(18);
    steps->addWidget(step(1, WelcomeModel::kStepOne, one));
    steps->addWidget(step(2, WelcomeModel::kStepTwo, two));
    steps->addWidget(step(3, WelcomeModel::kStepThree, three));
    layout->addLayout(steps);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    // Footer.
    auto* footer = new QHBoxLayout;
    auto* login = new QCheckBox(WelcomeModel::kOpenAtLogin);
    login->setChecked(loginItem_.isEnabled && loginItem_.isEnabled());
    QObject::connect(login, &QCheckBox::toggled, [this](bool on) {
        if (loginItem_.setEnabled) loginItem_.setEnabled(on);
    });
    footer->addWidget(login);
    footer->addStretch(1);
    auto* guide = new QLabel(
        QString("<a href=\"%1\">%2</a>").arg(kUserGuideAddress, WelcomeModel::kUserGuide));
    guide->setOpenExternalLinks(true);
    footer->addWidget(guide);
    footer->addSpacing(8);
    auto* getStarted = new QPushButton(WelcomeModel::kGetStarted);
    getStarted->setDefault(true);
    getStarted->setObjectName("getStarted");
    QObject::connect(getStarted, &QPushButton::clicked, [this] { closeThen(onGetStarted); });
    footer->addWidget(getStarted);
    layout->addLayout(footer);

    window_->layout()->addWidget(content_);
    if (window_->isVisible() || window_->minimumHeight() > 0) {
        window_->setMinimumHeight(0);
        window_->setMaximumHeight(QWIDGETSIZE_MAX);
        window_->adjustSize();
        window_->setFixedHeight(window_->sizeHint().height());
    }
}

}  // namespace veldrin
