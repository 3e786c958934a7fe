#include "Veldrin/UI/Dashboard/UAMapBanner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "Veldrin/UI/Common/LookFollower.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"

namespace veldrin {

namespace {

// Three faders side by side, in the accent colour: a mixer's channels.
QPixmap faderIcon(const QColor& color, double scale) {
    constexpr int kSize = 16;
    QPixmap pixmap(int(kSize * scale), int(kSize * scale));
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap));
    const double caps[] = {10, 5, 8};
    for (int i = 0; i < 3; ++i) {
        const double x = 3 + 5 * i;
        painter.drawLine(QPointF(x, 1.5), QPointF(x, 14.5));
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(x - 2, caps[i] - 1.5, 4, 3), 1, 1);
    }
    return pixmap;
}

}  // namespace

UAMapBanner::UAMapBanner(UAMapOffer offer, const UAMixerCatalog* catalog,
                         const DeviceManager* devices,
                         std::function<const ControlEngine&()> shownEngine, PanelState& panel,
                         QWidget* parent)
    : AccentBanner(parent),
      offer_(std::move(offer)),
      devices_(devices),
      shownEngine_(std::move(shownEngine)),
      panel_(panel) {
    setObjectName("uaMapBanner");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 7, 10, 7);
    layout->setSpacing(10);
    auto* icon = new QLabel;
    LookFollower::setPixmap(icon, [icon](const QPalette& inherited) {
        return faderIcon(inherited.color(QPalette::Highlight), icon->devicePixelRatioF());
    });
    layout->addWidget(icon);
    auto* text = new QLabel(QString::fromUtf8(UAMapOffer::kBannerText));
    text->setObjectName("uaMapBannerText");
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setMinimumHeight(text->fontMetrics().lineSpacing());
    layout->addWidget(text, 1);
    layout->addSpacing(8);

    auto* later = new QPushButton(QString::fromUtf8(UAMapOffer::kNotNow));
    later->setObjectName("uaMapNotNow");
    later->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(later);
    auto* map = new QPushButton(QString::fromUtf8(UAMapOffer::kMap));
    map->setObjectName("uaMapMap");
    map->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    map->setDefault(true);
    layout->addWidget(map);

    connect(later, &QPushButton::clicked, this, [this] {
        offer_.dismiss();
        refresh();
    });
    connect(map, &QPushButton::clicked, this, [this] { UAMapOffer::map(panel_); });
    if (catalog) {
        catalogSubscription_ =
            catalog->channels().changed.connect([this](const auto&) { refresh(); });
    }
    if (devices_) {
        enginesSubscription_ = devices_->engines().changed.connect([this](const auto&) {
            followEngines();
            refresh();
        });
        followEngines();
    }
    refresh();
}

// A mapping to UA Console on any controller ends the offer; removing the last one brings it
// back.
void UAMapBanner::followEngines() {
    configSubscriptions_.clear();
    for (ControlEngine* engine : *devices_->engines()) {
        configSubscriptions_.push_back(
            engine->publishedConfig().changed.connect([this](const auto&) { refresh(); }));
    }
}

void UAMapBanner::refresh() {
    setVisible(offer_.showsBanner(shownEngine_()));
}

}  // namespace veldrin
