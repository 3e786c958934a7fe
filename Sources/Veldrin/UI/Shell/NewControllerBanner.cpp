#include "Veldrin/UI/Shell/NewControllerBanner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Models/Shell/NewControllerOffer.h"

namespace veldrin {

NewControllerBanner::NewControllerBanner(NewControllerOffer& offer,
                                         std::function<std::string()> dashboardConfigKey,
                                         std::function<void()> openAddController, QWidget* parent)
    : AccentBanner(parent),
      offer_(offer),
      dashboardConfigKey_(std::move(dashboardConfigKey)),
      openAddController_(std::move(openAddController)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 7, 10, 7);
    layout->setSpacing(10);
    auto* icon = new QLabel(QString::fromUtf8("\u2295"));
    LookFollower::setStyleSheet(icon, "color: palette(highlight); font-size: 16px;");
    layout->addWidget(icon);
    text_ = new QLabel;
    text_->setWordWrap(true);
    text_->setMinimumHeight(text_->fontMetrics().lineSpacing());
    layout->addWidget(text_, 1);
    layout->addSpacing(8);

    auto button = [&](const char* title, const char* name) {
        auto* b = new QPushButton(title);
        b->setObjectName(name);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout->addWidget(b);
        return b;
    };
    QPushButton* never = button(NewControllerOffer::kDontAskAgain, "dontAskAgain");
    QPushButton* later = button(NewControllerOffer::kNotNow, "notNow");
    later->setToolTip(NewControllerOffer::kNotNowHelp);
    QPushButton* add = button(NewControllerOffer::kAddIt, "addIt");
    add->setDefault(true);

    // Each button acts on the device shown when it is pressed.
    auto shown = [this] { return offer_.bannerDevice(dashboardConfigKey_()); };
    connect(never, &QPushButton::clicked, this, [this, shown] {
        if (auto device = shown()) offer_.dismiss(*device);
    });
    connect(later, &QPushButton::clicked, this, [this, shown] {
        if (auto device = shown()) offer_.snooze(*device);
    });
    connect(add, &QPushButton::clicked, this, [this, shown] {
        if (auto device = shown()) offer_.add(*device, openAddController_);
    });
    subscription_ = offer_.devices().changed.connect([this](const auto&) { refresh(); });
    refresh();
}

void NewControllerBanner::refresh() {
    const auto device = offer_.bannerDevice(dashboardConfigKey_());
    setVisible(device.has_value());
    if (device) text_->setText(QString::fromStdString(NewControllerOffer::bannerText(*device)));
    QWidget::update();
}

}  // namespace veldrin
