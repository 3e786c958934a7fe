#include "Veldrin/UI/Settings/HueSettingsSections.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Inspector/ChooserSpinner.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"

namespace veldrin {
namespace {

using Model = HueSettingsModel;

QString hueText(const std::string& text) {
    return QString::fromStdString(text);
}

QPushButton* hueButton(const char* title, const char* name, bool small = false) {
    auto* button = new QPushButton(QString::fromUtf8(title));
    button->setObjectName(name);
    if (small) button->setFont(SettingsForm::calloutFont(button->font()));
    return button;
}

QLabel* hueNamedLabel(const char* name, QLabel* label) {
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QHBoxLayout* hueLine(QWidget* content, int spacing = 8) {
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    return line;
}

// A bridge's name with its address below, in the caption font, monospaced.
QWidget* hueNameAndHost(QLabel** name, QLabel** host, Qt::Alignment alignment) {
    auto* column = new QWidget;
    auto* texts = new QVBoxLayout(column);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    *name = hueNamedLabel("bridgeName", new QLabel);
    (*name)->setAlignment(alignment);
    texts->addWidget(*name);
    *host = hueNamedLabel("bridgeHost", SettingsForm::secondaryLabel());
    (*host)->setWordWrap(false);
    (*host)->setFont(SettingsForm::monospacedCaptionFont((*host)->font()));
    (*host)->setAlignment(alignment);
    texts->addWidget(*host);
    return column;
}

}  // namespace

HueSettingsSections::HueSettingsSections(HueSettingsModel::Services services, QWidget* parent)
    : QWidget(parent), model_(services) {
    setObjectName("hueSections");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    bridge_ = form->addSection(Model::kBridgeHeader);
    buildBridgeSection();
    lights_ = form->addSection(Model::kLightsHeader);
    buildLightsSection();
    discovery_ = form->addSection(Model::kDiscoveryHeader, Model::kDiscoveryFooter);
    buildDiscoverySection();
    address_ = form->addSection(Model::kAddressHeader);
    buildAddressSection();

    observers_ = model_.observe([this] { refresh(); });
    refresh();
}

void HueSettingsSections::buildBridgeSection() {
    waitingRow_ = bridge_->addWideRow(waitingRow());

    QWidget* connected = hueNameAndHost(&bridgeName_, &bridgeHost_, Qt::AlignRight);
    connectedRow_ = bridge_->addRow(Model::kConnectedTo, connected);

    auto* disconnect = new QWidget;
    QHBoxLayout* line = hueLine(disconnect);
    resourcesError_ = SettingsForm::warningLine(&resourcesErrorText_);
    resourcesErrorText_->setObjectName("resourcesError");
    line->addWidget(resourcesError_, 1);
    line->addStretch(0);
    QPushButton* button = hueButton(Model::kDisconnect, "disconnect");
    connect(button, &QPushButton::clicked, this, [this] { model_.disconnect(); });
    line->addWidget(button, 0, Qt::AlignVCenter);
    disconnectRow_ = bridge_->addWideRow(disconnect);

    QLabel* notConnected =
        hueNamedLabel("notConnected", SettingsForm::secondaryLabel(Model::kNotConnected));
    notConnected->setWordWrap(false);
    statusRow_ = bridge_->addRow(Model::kStatus, notConnected);

    failureRow_ = bridge_->addWideRow(SettingsForm::warningLine(&failureText_));
    failureText_->setObjectName("pairingFailure");
}

// The symbol pulsing, the two lines and "Cancel".
QWidget* HueSettingsSections::waitingRow() {
    auto* content = new QWidget;
    content->setContentsMargins(0, 4, 0, 4);
    QHBoxLayout* line = hueLine(content, 12);

    waitingSymbol_ = new QLabel;
    waitingSymbol_->setObjectName("waitingSymbol");
    const int side = 2 * QFontMetrics(SettingsForm::headlineFont(font())).height();
    LookFollower::setPixmap(waitingSymbol_, [this, side](const QPalette& inherited) {
        return SettingsForm::symbolPixmap(
            Model::kWaitingSymbol, inherited.color(QPalette::Highlight), side, devicePixelRatioF());
    });
    auto* opacity = new QGraphicsOpacityEffect(waitingSymbol_);
    waitingSymbol_->setGraphicsEffect(opacity);
    pulse_ = new QVariantAnimation(this);
    pulse_->setStartValue(1.0);
    pulse_->setKeyValueAt(0.5, 0.3);
    pulse_->setEndValue(1.0);
    pulse_->setDuration(1200);
    pulse_->setLoopCount(-1);
    connect(pulse_, &QVariantAnimation::valueChanged, opacity,
            [opacity](const QVariant& value) { opacity->setOpacity(value.toDouble()); });
    line->addWidget(waitingSymbol_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    waitingTitle_ = hueNamedLabel("waitingTitle", SettingsForm::headlineLabel({}));
    texts->addWidget(waitingTitle_);
    waitingDetail_ = hueNamedLabel("waitingDetail", SettingsForm::captionLabel());
    texts->addWidget(waitingDetail_);
    line->addLayout(texts, 1);

    QPushButton* cancel = hueButton(Model::kCancel, "cancelPairing");
    connect(cancel, &QPushButton::clicked, this, [this] { model_.cancelPairing(); });
    line->addWidget(cancel, 0, Qt::AlignVCenter);
    return content;
}

void HueSettingsSections::buildLightsSection() {
    roomsAndZones_ = hueNamedLabel("roomsAndZones", SettingsForm::secondaryLabel());
    roomsAndZones_->setWordWrap(false);
    lights_->addRow(Model::kRoomsAndZones, roomsAndZones_);
    lightCount_ = hueNamedLabel("lightCount", SettingsForm::secondaryLabel());
    lightCount_->setWordWrap(false);
    lights_->addRow(Model::kLights, lightCount_);

    auto* reloadRow = new QWidget;
    QHBoxLayout* line = hueLine(reloadRow);
    line->addWidget(SettingsForm::captionLabel(Model::kChooseNote), 1);
    loading_ = new ChooserSpinner;
    loading_->setObjectName("loadingResources");
    line->addWidget(loading_, 0, Qt::AlignVCenter);
    QPushButton* reload = hueButton(Model::kReload, "reload");
    connect(reload, &QPushButton::clicked, this, [this] { model_.reload(); });
    line->addWidget(reload, 0, Qt::AlignVCenter);
    lights_->addWideRow(reloadRow);
}

void HueSettingsSections::buildDiscoverySection() {
    searchAgain_ = hueButton(Model::kSearchAgain, "searchAgain", true);
    connect(searchAgain_, &QPushButton::clicked, this, [this] { model_.searchAgain(); });
    discovery_->setHeaderAccessory(searchAgain_);

    auto* empty = new QWidget;
    QHBoxLayout* line = hueLine(empty, 6);
    searching_ = new ChooserSpinner;
    searching_->setObjectName("searching");
    line->addWidget(searching_, 0, Qt::AlignVCenter);
    emptyText_ = hueNamedLabel("noBridges", SettingsForm::secondaryLabel());
    line->addWidget(emptyText_, 1);
    emptyRow_ = discovery_->addWideRow(empty);
}

void HueSettingsSections::buildAddressSection() {
    auto* row = new QWidget;
    QHBoxLayout* line = hueLine(row);
    host_ = new QLineEdit;
    host_->setObjectName("manualHost");
    host_->setPlaceholderText(Model::kAddressPlaceholder);
    host_->setMinimumWidth(SettingsSection::kFieldWidth);
    connect(host_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setManualHost(text.toStdString()); });
    // Return connects whatever the field holds; the client ignores a blank address.
    connect(host_, &QLineEdit::returnPressed, this, [this] { model_.connectByAddress(); });
    line->addWidget(host_, 1);
    connectAddress_ = hueButton(Model::kConnect, "connectAddress");
    connect(connectAddress_, &QPushButton::clicked, this, [this] { model_.connectByAddress(); });
    line->addWidget(connectAddress_, 0, Qt::AlignVCenter);
    address_->addWideRow(row);
}

QWidget* HueSettingsSections::bridgeRow(const HueBridgeInfo& bridge) {
    auto* content = new QWidget;
    content->setObjectName("bridge");
    QHBoxLayout* line = hueLine(content);
    QLabel* name = nullptr;
    QLabel* host = nullptr;
    line->addWidget(hueNameAndHost(&name, &host, Qt::AlignLeft), 1);
    name->setText(hueText(bridge.name));
    host->setText(hueText(bridge.host));
    QPushButton* connectButton = hueButton(Model::kConnect, "connectBridge");
    connect(connectButton, &QPushButton::clicked, this, [this, bridge] { model_.connect(bridge); });
    line->addWidget(connectButton, 0, Qt::AlignVCenter);
    return discovery_->addWideRow(content);
}

// The rows are made again only when the list changed, so a click on a row's button is never
// lost to a redraw.
void HueSettingsSections::showBridges(const std::vector<HueBridgeInfo>& bridges) {
    if (bridges == shownBridges_ && bridgeRows_.size() == bridges.size()) return;
    for (QWidget* row : bridgeRows_) discovery_->removeRow(row);
    bridgeRows_.clear();
    for (const HueBridgeInfo& bridge : bridges) bridgeRows_.push_back(bridgeRow(bridge));
    shownBridges_ = bridges;
}

void HueSettingsSections::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.appeared();
    refresh();
}

void HueSettingsSections::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_.disappeared();
    pulse_->stop();
}

void HueSettingsSections::refresh() {
    const Model::Shown shown = model_.shown();

    bridge_->setRowVisible(waitingRow_, shown.waiting.has_value());
    if (shown.waiting) {
        waitingTitle_->setText(hueText(shown.waiting->title));
        waitingDetail_->setText(hueText(shown.waiting->detail));
        if (isVisible() && pulse_->state() != QAbstractAnimation::Running) pulse_->start();
    } else {
        pulse_->stop();
    }
    bridge_->setRowVisible(connectedRow_, shown.connected.has_value());
    bridge_->setRowVisible(disconnectRow_, shown.connected.has_value());
    if (shown.connected) {
        bridgeName_->setText(hueText(shown.connected->name));
        bridgeHost_->setText(hueText(shown.connected->host));
        resourcesError_->setVisible(shown.connected->resourcesError.has_value());
        resourcesErrorText_->setText(hueText(shown.connected->resourcesError.value_or("")));
    }
    bridge_->setRowVisible(statusRow_, shown.notConnected);
    bridge_->setRowVisible(failureRow_, shown.failure.has_value());
    failureText_->setText(hueText(shown.failure.value_or("")));

    lights_->setVisible(shown.lights.has_value());
    if (shown.lights) {
        roomsAndZones_->setText(hueText(shown.lights->roomsAndZones));
        lightCount_->setText(hueText(shown.lights->lights));
        loading_->setVisible(shown.lights->isLoading);
    }

    discovery_->setVisible(shown.discovery.has_value());
    address_->setVisible(shown.discovery.has_value());
    if (shown.discovery) {
        searchAgain_->setEnabled(shown.discovery->canSearchAgain);
        discovery_->setRowVisible(emptyRow_, shown.discovery->emptyText.has_value());
        emptyText_->setText(hueText(shown.discovery->emptyText.value_or("")));
        searching_->setVisible(shown.discovery->showsProgress);
        showBridges(shown.discovery->bridges);
    }
    SettingsForm::showText(*host_, shown.manualHost);
    connectAddress_->setEnabled(shown.canConnectByAddress);

    model_.followViews(shown);
}

}  // namespace veldrin
