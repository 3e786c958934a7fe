#include "Veldrin/UI/Settings/SettingsRootView.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <optional>

#include "Veldrin/UI/Models/Settings/SettingsModel.h"
#include "Veldrin/UI/Models/Settings/SidebarModel.h"
#include "Veldrin/UI/Settings/SettingsSidebar.h"

namespace veldrin {

namespace {

std::optional<int> mainScreenVisibleHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return screen->availableGeometry().height();
}

// The thin line between the sidebar and the page.
class Divider : public QWidget {
  public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedWidth(1); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor color = palette().color(QPalette::WindowText);
        color.setAlphaF(0.14f);
        painter.fillRect(rect(), color);
    }
};

}  // namespace

SettingsRootView::SettingsRootView(SettingsModel& settings, SidebarModel& sidebar,
                                   std::function<QWidget*(const SettingsPage&)> pane,
                                   QWidget* parent)
    : QWidget(parent), settings_(settings), sidebar_(sidebar), pane_(std::move(pane)) {
    setObjectName("settingsRoot");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sidebarView_ = new SettingsSidebar(sidebar_, settings_, this);
    row->addWidget(sidebarView_);
    row->addWidget(new Divider(this));
    holder_ = new QScrollArea(this);
    holder_->setObjectName("pageHolder");
    holder_->setFrameShape(QFrame::NoFrame);
    holder_->setWidgetResizable(true);
    holder_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    holder_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    holder_->viewport()->setBackgroundRole(QPalette::Window);
    row->addWidget(holder_, 1);

    subscriptions_.push_back(
        settings_.page().changed.connect([this](const SettingsPage& page) { showPage(page); }));
    subscriptions_.push_back(
        sidebar_.rows().changed.connect([this](const auto&) { updateLeastSize(); }));
    showPage(*settings_.page());
    updateLeastSize();
}

SettingsRootView::~SettingsRootView() = default;

QWidget* SettingsRootView::page() const {
    return holder_->widget();
}

void SettingsRootView::showPage(const SettingsPage& page) {
    QWidget* view = pane_ ? pane_(page) : nullptr;
    if (!view) view = new QWidget;
    view->setAutoFillBackground(false);
    // The old page is hidden at once (its timers stop) and deleted later: the change may
    // come from one of its own buttons.
    if (QWidget* old = holder_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    holder_->setWidget(view);
}

void SettingsRootView::updateLeastSize() {
    setMinimumSize(kLeastWidth, sidebar_.sidebarHeight(mainScreenVisibleHeight()));
}

}  // namespace veldrin
