#include "Veldrin/UI/Dashboard/DashboardView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Common/RoundedOutline.h"
#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Dashboard/AutoMapView.h"
#include "Veldrin/UI/Dashboard/GridClickMonitor.h"
#include "Veldrin/UI/Dashboard/KnobGridWidget.h"
#include "Veldrin/UI/Dashboard/PanelBackground.h"
#include "Veldrin/UI/Dashboard/UAMapBanner.h"
#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"
#include "Veldrin/UI/Models/Dashboard/GridHover.h"
#include "Veldrin/UI/Models/Dashboard/KnobGridModel.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "Veldrin/UI/Models/Settings/AppearancePreferences.h"
#include "Veldrin/UI/Shell/NewControllerBanner.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/AutoMapSources.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineEvents.h"
#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"

namespace veldrin {

namespace {

constexpr const char* kScenesHelp = "Scenes: save and recall knob settings";
constexpr const char* kDeviceMenuHelp =
    "Which controller this panel shows, and which have their own window";
constexpr const char* kEmptyMenu = "Nothing here yet";
constexpr int kPillWidth = 22;
constexpr int kPillHeight = 18;
constexpr int kDotSize = 4;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

QColor primary(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

QColor secondary(const QWidget* widget) {
    return TextColors::secondary(widget->palette());
}

QColor accent(const QWidget* widget) {
    return widget->palette().color(QPalette::Highlight);
}

// The system's text styles, from the application font.
QFont headlineFont(const QWidget* widget) {
    QFont font = widget->font();
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont captionFont(const QWidget* widget) {
    QFont font = widget->font();
    font.setPointSizeF(std::max(7.0, font.pointSizeF() - 2));
    return font;
}

QFont title3Font(const QWidget* widget) {
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() + 3);
    font.setWeight(QFont::DemiBold);
    return font;
}

// The header's symbols, drawn in a 16-point square centred in `bounds`.
void paintSymbol(QPainter& painter, const std::string& symbol, const QRectF& bounds,
                 const QColor& color) {
    const QPointF origin = bounds.center() - QPointF(8, 8);
    auto at = [&](double x, double y) { return origin + QPointF(x, y); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const bool filled = symbol.ends_with(".fill");
    if (symbol == "slider.horizontal.3") {
        const double knobs[] = {5, 11, 7};
        for (int i = 0; i < 3; ++i) {
            const double y = 3 + 5 * i;
            painter.drawLine(at(1, y), at(15, y));
            painter.setBrush(color);
            painter.drawEllipse(at(knobs[i], y), 2, 2);
            painter.setBrush(Qt::NoBrush);
        }
    } else if (symbol == "waveform") {
        const double heights[] = {4, 9, 14, 7, 11, 5};
        for (int i = 0; i < 6; ++i) {
            const double x = 2 + 2.4 * i;
            painter.drawLine(at(x, 8 - heights[i] / 2), at(x, 8 + heights[i] / 2));
        }
    } else if (symbol.starts_with("shift")) {
        const QPolygonF arrow{at(8, 1.5),  at(15, 8.5), at(11, 8.5), at(11, 14.5),
                              at(5, 14.5), at(5, 8.5),  at(1, 8.5)};
        if (filled) painter.setBrush(color);
        painter.drawPolygon(arrow);
    } else if (symbol.starts_with("pin")) {
        if (filled) painter.setBrush(color);
        painter.drawRoundedRect(QRectF(at(5, 1), at(11, 7.5)), 1.5, 1.5);
        painter.drawLine(at(3, 8.5), at(13, 8.5));
        painter.drawLine(at(8, 8.5), at(8, 15));
    } else if (symbol == "theatermasks") {
        painter.drawEllipse(QRectF(at(1, 1.5), at(10, 12.5)));
        painter.drawEllipse(QRectF(at(6, 4), at(15, 15)));
        painter.setBrush(color);
        painter.drawEllipse(at(4, 6), 0.8, 0.8);
        painter.drawEllipse(at(7, 6), 0.8, 0.8);
        painter.drawEllipse(at(9.5, 8.5), 0.8, 0.8);
        painter.drawEllipse(at(12.5, 8.5), 0.8, 0.8);
    } else if (symbol == "ellipsis.circle") {
        painter.drawEllipse(QRectF(at(1, 1), at(15, 15)));
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        for (double x : {4.8, 8.0, 11.2}) painter.drawEllipse(at(x, 8), 1.1, 1.1);
    } else if (symbol == "chevron.down") {
        painter.drawPolyline(QPolygonF{at(4, 6), at(8, 10), at(12, 6)});
    }
    painter.restore();
}

// What Auto Map offers when the engine was given no sources: nothing.
class NoAutoMapSources : public AutoMapSources {
  public:
    std::vector<UAChannel> uaChannels() const override { return {}; }
    std::vector<HueResourceChoice> hueResources() const override { return {}; }
    std::vector<std::string> obsSceneNames() const override { return {}; }
};

// A filled circle (the connection light).
class Dot : public QWidget {
  public:
    explicit Dot(int size) { setFixedSize(size, size); }
    void setColor(const QColor& color) {
        if (color == color_) return;
        color_ = color;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(QRectF(rect()));
    }

  private:
    QColor color_;
};

}  // namespace

// A borderless 22 × 22 button showing a symbol, in the accent colour while on; with a title it
// is the device menu's button instead: the title in the headline font and a chevron.
class DashboardView::HeaderButton : public QToolButton {
  public:
    explicit HeaderButton(std::string symbol) : symbol_(std::move(symbol)) {
        setAutoRaise(true);
        setCursor(Qt::ArrowCursor);
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(kIconButtonSize, kIconButtonSize);
    }

    void display(const std::string& symbol, bool isOn, const std::string& help) {
        if (symbol != symbol_ || isOn != isOn_) update();
        symbol_ = symbol;
        isOn_ = isOn;
        setToolTip(qs(help));
        setAccessibleName(qs(help));
    }
    void setTitle(const std::string& title) {
        if (title == title_) return;
        title_ = title;
        const QFontMetrics metrics(headlineFont(this));
        setFixedSize(metrics.horizontalAdvance(qs(title_ + " ")) + 14,
                     std::max(kIconButtonSize, metrics.height() + 2));
        update();
    }
    const std::string& symbol() const { return symbol_; }
    bool isOn() const { return isOn_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (title_.empty()) {
            paintSymbol(painter, symbol_, QRectF(rect()), isOn_ ? accent(this) : secondary(this));
            return;
        }
        const QFont font = headlineFont(this);
        painter.setFont(font);
        painter.setPen(primary(this));
        const QString text = qs(title_ + " ");
        painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, text);
        const double x = QFontMetricsF(font).horizontalAdvance(text);
        paintSymbol(painter, "chevron.down", QRectF(x - 2, 0, 14, height()).adjusted(0, 2, 0, 2),
                    secondary(this));
    }

  private:
    std::string symbol_;
    std::string title_;
    bool isOn_ = false;
};

// One bank's numbered capsule; the dot under it marks the Twister's bank.
class DashboardView::BankPill : public QAbstractButton {
  public:
    BankPill() {
        setFocusPolicy(Qt::NoFocus);
        // The capsule in the middle, room above and below for the dot that hangs under it.
        setFixedSize(kPillWidth, kPillHeight + 2 * kDotSize);
    }

    void display(const DashboardModel::BankPill& pill) {
        if (pill == pill_) return;
        pill_ = pill;
        setToolTip(qs(pill.tooltip));
        setAccessibleName(qs(pill.name));
        setAccessibleDescription(pill.isSelected ? QStringLiteral("selected") : QString());
        update();
    }
    const DashboardModel::BankPill& pill() const { return pill_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF capsule(0, kDotSize, kPillWidth, kPillHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(pill_.isSelected
                             ? accent(this)
                             : withAlpha(primary(this), AppearanceColors::kPillOpacity));
        painter.drawRoundedRect(capsule, kPillHeight / 2.0, kPillHeight / 2.0);
        QFont font = captionFont(this);
        font.setWeight(pill_.isSelected ? QFont::DemiBold : QFont::Normal);
        font.setStyleHint(QFont::Monospace);
        painter.setFont(font);
        painter.setPen(pill_.isSelected ? palette().color(QPalette::HighlightedText)
                                        : secondary(this));
        painter.drawText(capsule, Qt::AlignCenter, QString::number(pill_.number));
        if (pill_.showsDot) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(accent(this));
            painter.drawEllipse(
                QRectF(kPillWidth / 2.0 - kDotSize / 2.0, capsule.bottom(), kDotSize, kDotSize));
        }
    }

  private:
    DashboardModel::BankPill pill_{0, false, false, false, {}, {}};  // none shown yet
};

DashboardView::DashboardView(Setup setup, QWidget* parent)
    : QWidget(parent),
      s_(std::move(setup)),
      engine_(&s_.engine),
      hover_(s_.hover ? s_.hover : std::make_shared<GridHover>()) {
    if (!s_.flagAttention) s_.flagAttention = [](int) {};
    if (!s_.reloadShortcuts) s_.reloadShortcuts = [] {};
    setObjectName("dashboard");
    makeModel();

    auto* background = new PanelBackground(this);
    background->fillRounded(kCornerRadius);
    background->pinOnDrag(s_.panel);
    background_ = background;
    background_->lower();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSpacing);
    buildHeader(column);
    if (s_.uaCatalog) {
        const UAMixerCatalog* catalog = s_.uaCatalog;
        uaBanner_ = new UAMapBanner(
            UAMapOffer(s_.defaults, s_.devices, [catalog] { return catalog->channels()->size(); }),
            catalog, s_.devices, [this]() -> const ControlEngine& { return *engine_; }, s_.panel);
        column->addWidget(uaBanner_);
    }
    if (s_.newControllers) {
        banner_ = new NewControllerBanner(
            *s_.newControllers, [this] { return engine_->layout().configKey; },
            [this] {
                if (s_.openAddController) s_.openAddController();
            });
        column->addWidget(banner_);
    }
    buildBankBar(column);
    gridHolder_ = new QVBoxLayout;
    gridHolder_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(gridHolder_);
    column->addStretch(1);

    outline_ = new RoundedOutline(this, kCornerRadius, 1, kOutlineOpacity);
    outline_->raise();
    buildShortcuts();
    observe();
    observeEngine();
    refresh();
}

void DashboardView::makeModel() {
    model_ = std::make_unique<DashboardModel>(DashboardModel::Objects{
        *engine_, s_.panel, s_.selection, s_.faceZoom, [devices = s_.devices]() -> std::size_t {
            return devices ? devices->available().size() : 1;
        }});
}

void DashboardView::setEngine(ControlEngine& engine) {
    if (&engine == engine_) return;
    engineSubscriptions_.clear();
    model_->endBankNameEdit();
    engine_ = &engine;
    forgetShown();
    makeModel();
    observeEngine();
    // An open Auto Map popover belongs to the earlier controller; an open request stays and
    // opens it again for this one.
    if (autoMapPopover_) {
        autoMapPopover_->removeEventFilter(this);
        delete autoMapPopover_.data();
    }
    // The grid of the earlier controller goes (with its model) and the zoom keys are set anew.
    delete grid_;
    grid_ = nullptr;
    gridModel_.reset();
    buildShortcuts();
    if (isVisible()) model_->appear();
    if (uaBanner_) uaBanner_->refresh();
    refresh();
}

DashboardView::~DashboardView() {
    subscriptions_.clear();
    engineSubscriptions_.clear();
    // Closing the window moves the focus out of the name field after this object's members
    // are gone: the field no longer reports to it.
    bankName_->removeEventFilter(this);
    disconnect(bankName_, nullptr, this, nullptr);
    // Going away is no dismissal: the request stays for the next dashboard.
    if (autoMapPopover_) {
        autoMapPopover_->removeEventFilter(this);
        delete autoMapPopover_.data();
    }
    // The grid widget refers to its model: it goes first.
    delete grid_;
    grid_ = nullptr;
}

// --- Building ---

DashboardView::HeaderButton* DashboardView::makeMenuButton(
    const char* name, const std::string& symbol, const std::function<void(QMenu&)>& populate) {
    auto* button = new HeaderButton(symbol);
    button->setObjectName(name);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    menu->setObjectName(QString(name) + "Menu");
    // Built each time it opens, so engine changes cost nothing while it is closed.
    connect(menu, &QMenu::aboutToShow, menu, [menu, &populate] {
        menu->clear();
        if (populate) populate(*menu);
        if (menu->actions().isEmpty()) menu->addAction(kEmptyMenu)->setEnabled(false);
    });
    button->setMenu(menu);
    return button;
}

void DashboardView::buildHeader(QVBoxLayout* column) {
    auto* row = new QHBoxLayout;
    row->setSpacing(kHeaderSpacing);
    row->setContentsMargins(0, 0, 0, 0);

    titleColumn_ = new QWidget;
    auto* titles = new QVBoxLayout(titleColumn_);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(1);
    title_ = new QLabel;
    title_->setObjectName("title");
    title_->setFont(headlineFont(this));
    titles->addWidget(title_);
    deviceMenu_ = makeMenuButton("device", "", s_.populateDeviceMenu);
    deviceMenu_->setToolTip(kDeviceMenuHelp);
    titles->addWidget(deviceMenu_, 0, Qt::AlignLeft);

    connectionRow_ = new QWidget;
    connectionRow_->setObjectName("connection");
    auto* connection = new QHBoxLayout(connectionRow_);
    connection->setContentsMargins(0, 0, 0, 0);
    connection->setSpacing(5);
    connectionDot_ = new Dot(7);
    connection->addWidget(connectionDot_, 0, Qt::AlignVCenter);
    connectionText_ = new QLabel;
    connectionText_->setObjectName("connectionText");
    connectionText_->setFont(captionFont(this));
    connection->addWidget(connectionText_, 0, Qt::AlignVCenter);
    titles->addWidget(connectionRow_, 0, Qt::AlignLeft);

    midiError_ = new QLabel;
    midiError_->setObjectName("midiError");
    midiError_->setFont(captionFont(this));
    titles->addWidget(midiError_);
    row->addWidget(titleColumn_);

    row->addSpacerItem(new QSpacerItem(12, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    stopLEDTest_ = new QPushButton(QStringLiteral("Stop LED Test"));
    stopLEDTest_->setObjectName("stopLEDTest");
    stopLEDTest_->setFont(captionFont(this));
    stopLEDTest_->setFocusPolicy(Qt::NoFocus);
    connect(stopLEDTest_, &QPushButton::clicked, this, [this] {
        model_->stopLEDTest();
        refresh();
    });
    row->addWidget(stopLEDTest_);

    using Button = DashboardModel::Button;
    const std::pair<Button, const char*> toggles[] = {{Button::inspector, "inspectorButton"},
                                                      {Button::meterView, "meterButton"},
                                                      {Button::shift, "shiftButton"},
                                                      {Button::pin, "pinButton"}};
    for (const auto& [which, name] : toggles) {
        auto* button = new HeaderButton("");
        button->setObjectName(name);
        connect(button, &QToolButton::clicked, this, [this, which = which] {
            model_->press(which);
            refresh();
        });
        iconButtons_.push_back(button);
    }
    scenesMenu_ = makeMenuButton("scenes", "theatermasks", s_.populateScenesMenu);
    scenesMenu_->setAccessibleName("Scenes");
    moreMenu_ = makeMenuButton("more", "ellipsis.circle", s_.populateMoreMenu);
    moreMenu_->setToolTip("More");
    moreMenu_->setAccessibleName("More");

    row->addWidget(iconButtons_[0]);
    row->addWidget(scenesMenu_);
    for (std::size_t i = 1; i < iconButtons_.size(); ++i) row->addWidget(iconButtons_[i]);
    row->addWidget(moreMenu_);
    column->addLayout(row);
}

void DashboardView::buildBankBar(QVBoxLayout* column) {
    bankBar_ = new QWidget;
    bankBar_->setObjectName("bankBar");
    auto* row = new QHBoxLayout(bankBar_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kHeaderSpacing);

    bankName_ = new QLineEdit;
    bankName_->setObjectName("bankName");
    bankName_->setFrame(false);
    bankName_->setFont(title3Font(this));
    bankName_->setToolTip(DashboardModel::kBankFieldHelp);
    bankName_->setAttribute(Qt::WA_MacShowFocusRect, false);
    bankName_->setStyleSheet("QLineEdit { background: transparent; }");
    bankName_->installEventFilter(this);
    connect(bankName_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A dropped edit (no name entry for the bank) leaves the field empty again.
        if (!model_->editBankName(text.toStdString())) refreshBankBar();
    });
    connect(bankName_, &QLineEdit::editingFinished, this, [this] {
        model_->endBankNameEdit();
        pendingRefresh_.request();
    });
    row->addWidget(bankName_, 1, Qt::AlignVCenter);
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    pillRow_ = new QHBoxLayout;
    pillRow_->setSpacing(4);
    pillRow_->setContentsMargins(0, 0, 0, 0);
    row->addLayout(pillRow_);
    column->addWidget(bankBar_);
}

void DashboardView::buildShortcuts() {
    auto add = [this](QKeySequence keys, const char* name, std::function<void()> action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setObjectName(name);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, std::move(action));
        return shortcut;
    };
    if (!findChild<QShortcut*>("Settings", Qt::FindDirectChildrenOnly)) {
        add(QKeySequence(Qt::CTRL | Qt::Key_Comma), "Settings", [this] {
            if (s_.showSettings) s_.showSettings();
        });
        add(QKeySequence(Qt::CTRL | Qt::Key_Q), "Quit", [this] {
            if (s_.quit) {
                s_.quit();
            } else {
                QCoreApplication::exit(0);
            }
        });
    }
    // Only a controller drawn as its face has a zoom.
    for (QObject* shortcut : zoomShortcuts_) delete shortcut;
    zoomShortcuts_.clear();
    if (!model_->hasZoomShortcuts()) return;
    using Zoom = DashboardModel::Zoom;
    const std::tuple<QKeySequence, const char*, Zoom> zooms[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), "Bigger", Zoom::bigger},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), "Bigger", Zoom::bigger},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), "Smaller", Zoom::smaller},
        {QKeySequence(Qt::CTRL | Qt::Key_0), "Actual Size", Zoom::actualSize}};
    for (const auto& [keys, name, zoom] : zooms) {
        zoomShortcuts_.push_back(add(keys, name, [this, zoom = zoom] { model_->zoom(zoom); }));
    }
}

// --- Following the objects ---

void DashboardView::observeEngine() {
    auto later = [this](const auto&) { pendingRefresh_.request(); };
    ControlEngine& engine = *engine_;
    auto& to = engineSubscriptions_;
    to.push_back(engine.publishedConfig().changed.connect(later));
    to.push_back(engine.banks().shifted().changed.connect(later));
    to.push_back(engine.banks().meterView().changed.connect(later));
    to.push_back(engine.banks().twisterBank().changed.connect(later));
    to.push_back(engine.connection().changed.connect(later));
    to.push_back(engine.events().deviceNote().changed.connect(later));
    to.push_back(engine.midiError().changed.connect(later));
    // The UA Console offer ends once this controller maps a control to UA Console.
    if (uaBanner_) {
        to.push_back(engine.publishedConfig().changed.connect(
            [this](const auto&) { uaBanner_->refresh(); }));
    }
    // Values, texts and the LED test: the grid repaints, the header checks the test button.
    to.push_back(engine.changed.connect([this] { pendingRefresh_.requestForState(); }));
}

void DashboardView::observe() {
    auto later = [this](const auto&) { pendingRefresh_.request(); };
    subscriptions_.push_back(s_.panel.showInspector.changed.connect(later));
    subscriptions_.push_back(s_.panel.isPinned().changed.connect(later));
    subscriptions_.push_back(s_.panel.autoMap().changed.connect(later));
    subscriptions_.push_back(s_.selection.bank().changed.connect(later));
    subscriptions_.push_back(s_.selection.knob().changed.connect(later));
    subscriptions_.push_back(s_.selection.editsShift().changed.connect(later));
    subscriptions_.push_back(s_.faceZoom.zooms.changed.connect(later));
    // The screens drawn in the window show meters by the preference, at once when it changes.
    subscriptions_.push_back(s_.defaults.changed.connect([this](const std::string& key) {
        if (key == AppearancePreferences::kScreenMetersKey) pendingRefresh_.request();
    }));
    if (s_.devices) {
        subscriptions_.push_back(
            s_.devices->changed.connect([this] { pendingRefresh_.request(); }));
        subscriptions_.push_back(s_.devices->engines().changed.connect(later));
    }
}

void DashboardView::runPendingRefresh(bool full) {
    if (full) {
        refresh();
    } else {
        refreshHeader();
    }
}

void DashboardView::refresh() {
    pendingRefresh_.settle();
    refreshHeader();
    refreshBankBar();
    refreshGrid();
    refreshAutoMap();
}

void DashboardView::forgetShown() {
    shownHeader_.reset();
    shownBankBar_.reset();
}

void DashboardView::refreshHeader() {
    using Title = DashboardModel::Title;
    ShownHeader shown{model_->header(), model_->connectionLine(),
                      s_.scenesTooltip ? s_.scenesTooltip() : std::string(kScenesHelp)};
    // A value moving on the controller changes nothing here: nothing is set again.
    if (shown == shownHeader_) return;
    const auto& header = shown.header;
    title_->setVisible(header.title != Title::deviceMenu);
    title_->setText(qs(header.titleText));
    deviceMenu_->setVisible(header.title == Title::deviceMenu);
    deviceMenu_->setTitle(header.titleText);
    titleColumn_->layout()->setContentsMargins(static_cast<int>(header.titleIndent), 0, 0, 0);

    const auto& line = shown.line;
    static_cast<Dot*>(connectionDot_)
        ->setColor(line.isConnected ? QColor(52, 199, 89) : withAlpha(secondary(this), 0.5));
    connectionText_->setText(qs(line.text));
    LookFollower::setTone(connectionText_, TextColors::secondary);
    connectionRow_->setToolTip(qs(line.detail));
    LookFollower::setTone(midiError_, TextColors::error);
    midiError_->setVisible(line.midiError.has_value());
    midiError_->setText(qs(line.midiError.value_or("")));

    stopLEDTest_->setVisible(header.showsStopLEDTest);
    std::vector<bool> visible(iconButtons_.size(), false);
    for (const auto& entry : header.buttons) {
        const auto index = static_cast<std::size_t>(entry.button);
        iconButtons_[index]->display(entry.symbol, entry.isOn, entry.help);
        visible[index] = true;
    }
    for (std::size_t i = 0; i < iconButtons_.size(); ++i) iconButtons_[i]->setVisible(visible[i]);
    scenesMenu_->setToolTip(qs(shown.scenesTooltip));
    shownHeader_ = std::move(shown);
}

void DashboardView::refreshBankBar() {
    auto bar = model_->bankBar();
    if (bar == shownBankBar_ && bankName_->text() == qs(bar.fieldText)) return;
    while (pills_.size() > bar.pills.size()) {
        delete pills_.back();
        pills_.pop_back();
    }
    while (pills_.size() < bar.pills.size()) {
        auto* pill = new BankPill;
        const int bank = static_cast<int>(pills_.size());
        pill->setObjectName(QStringLiteral("bank%1").arg(bank + 1));
        connect(pill, &QAbstractButton::clicked, this, [this, bank] {
            model_->selectBank(bank);
            refresh();
        });
        pillRow_->addWidget(pill);
        pills_.push_back(pill);
    }
    for (std::size_t i = 0; i < bar.pills.size(); ++i) pills_[i]->display(bar.pills[i]);

    // Written back only when it differs, so the cursor stays where the user types.
    const QSignalBlocker blocker(bankName_);
    if (bankName_->text() != qs(bar.fieldText)) bankName_->setText(qs(bar.fieldText));
    bankName_->setPlaceholderText(qs(bar.placeholder));
    LookFollower::setTone(bankName_, TextColors::secondary, {QPalette::PlaceholderText});
    LookFollower::setTone(bankName_, TextColors::primary, {QPalette::Text});
    shownBankBar_ = std::move(bar);
}

void DashboardView::refreshGrid() {
    const int bank = model_->shownBank();
    if (!gridModel_ || gridModel_->bank() != bank) {
        // The grid shows one bank; another bank gets a grid of its own.
        delete grid_;
        grid_ = nullptr;
        gridModel_ = std::make_unique<KnobGridModel>(
            KnobGridModel::Objects{*engine_, s_.panel, s_.selection, s_.faceZoom, s_.labels}, bank);
        gridModel_->openInspector = [this] { s_.panel.setInspector(true); };
        // Clicks reach the grid once the window's click monitor runs (see `showEvent`).
        if (hover_->isMonitoring()) gridModel_->install(*hover_);
        grid_ = new KnobGridWidget({*gridModel_, *engine_, *hover_, s_.clipboard, s_.defaults,
                                    s_.reloadShortcuts, s_.flagAttention});
        grid_->setObjectName("knobGrid");
        gridHolder_->addWidget(grid_, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    gridModel_->showsScreenMeters = AppearancePreferences::screenMeters(s_.defaults);
    // Only what changed is drawn again; a new size or layout lays the grid out anew.
    grid_->repaintChanged();
}

void DashboardView::refreshAutoMap() {
    const auto kind = *s_.panel.autoMap();
    if (!kind) {
        if (autoMapPopover_) autoMapPopover_->close();
        return;
    }
    if (autoMapPopover_ && autoMapPopover_->isVisible()) return;
    if (!autoMapPopover_) {
        auto* popover = new QFrame(this, Qt::Popup);
        popover->setObjectName("autoMapPopover");
        popover->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(popover);
        layout->setContentsMargins(0, 0, 0, 0);
        popover->installEventFilter(this);
        autoMapPopover_ = popover;
    }
    // The content is made for the bank shown as it opens.
    delete autoMapPopover_->findChild<AutoMapView*>();
    const AutoMapSources* sources = engine_->services().autoMapSources;
    static const NoAutoMapSources nothing;
    autoMapPopover_->layout()->addWidget(new AutoMapView(
        {*engine_, s_.panel, sources ? *sources : nothing, s_.liveDevice, s_.showSettingsPage},
        model_->shownBank(), autoMapPopover_));
    // Below the bank bar, over the knob grid.
    autoMapPopover_->adjustSize();
    autoMapPopover_->move(bankBar_->mapToGlobal(QPoint(0, bankBar_->height())));
    autoMapPopover_->show();
}

// --- Events ---

void DashboardView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_->appear();
    // The window's click monitor starts with the window's first showing (it marks the hover
    // as monitored itself); the grid then takes the clicks.
    if (!hover_->isMonitoring()) GridClickMonitor::startMonitoringClicks(hover_, window(), this);
    if (gridModel_ && hover_->isMonitoring()) gridModel_->install(*hover_);
    refresh();
    reportSize();
}

void DashboardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    background_->setGeometry(rect());
    outline_->setGeometry(rect());
}

bool DashboardView::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The layout has settled on a new ideal size: the window fits itself to it.
    if (event->type() == QEvent::LayoutRequest) reportSize();
    // The secondary colours are taken from the palette.
    if (event->type() == QEvent::PaletteChange) {
        forgetShown();
        pendingRefresh_.request();
    }
    return handled;
}

bool DashboardView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bankName_) {
        if (event->type() == QEvent::FocusIn) model_->beginBankNameEdit();
        if (event->type() == QEvent::FocusOut) {
            model_->endBankNameEdit();
            pendingRefresh_.request();
        }
    } else if (watched == autoMapPopover_.data() && event->type() == QEvent::Hide) {
        // Dismissed (a click outside it, for example).
        if (s_.panel.autoMap()->has_value()) s_.panel.setAutoMap(std::nullopt);
    }
    return QWidget::eventFilter(watched, event);
}

void DashboardView::reportSize() {
    const QSize ideal = sizeHint();
    s_.panel.contentSize = PanelState::Size{double(ideal.width()), double(ideal.height())};
}

}  // namespace veldrin
