#pragma once

#include <QWidget>
#include <vector>

#include "Veldrin/UI/Models/Settings/HueSettingsModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVariantAnimation;

namespace veldrin {

class ChooserSpinner;
class SettingsSection;

// The Philips Hue page's own sections, drawn from `HueSettingsModel`: the paired bridge or the
// wait for its link button (its symbol pulsing), the lights it offers, and, while no bridge is
// paired, the bridges found on the network and a bridge typed in by address.
class HueSettingsSections : public QWidget {
  public:
    explicit HueSettingsSections(HueSettingsModel::Services services, QWidget* parent = nullptr);

    const HueSettingsModel& model() const { return model_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void buildBridgeSection();
    void buildLightsSection();
    void buildDiscoverySection();
    void buildAddressSection();
    QWidget* waitingRow();
    void refresh();
    void showBridges(const std::vector<HueBridgeInfo>& bridges);
    QWidget* bridgeRow(const HueBridgeInfo& bridge);

    HueSettingsModel model_;

    SettingsSection* bridge_ = nullptr;
    QWidget* waitingRow_ = nullptr;
    QLabel* waitingTitle_ = nullptr;
    QLabel* waitingDetail_ = nullptr;
    QLabel* waitingSymbol_ = nullptr;
    QVariantAnimation* pulse_ = nullptr;
    QWidget* connectedRow_ = nullptr;
    QLabel* bridgeName_ = nullptr;
    QLabel* bridgeHost_ = nullptr;
    QWidget* disconnectRow_ = nullptr;
    QWidget* resourcesError_ = nullptr;
    QLabel* resourcesErrorText_ = nullptr;
    QWidget* statusRow_ = nullptr;
    QWidget* failureRow_ = nullptr;
    QLabel* failureText_ = nullptr;

    SettingsSection* lights_ = nullptr;
    QLabel* roomsAndZones_ = nullptr;
    QLabel* lightCount_ = nullptr;
    ChooserSpinner* loading_ = nullptr;

    SettingsSection* discovery_ = nullptr;
    QPushButton* searchAgain_ = nullptr;
    QWidget* emptyRow_ = nullptr;
    QLabel* emptyText_ = nullptr;
    ChooserSpinner* searching_ = nullptr;
    std::vector<QWidget*> bridgeRows_;
    std::vector<HueBridgeInfo> shownBridges_;

    SettingsSection* address_ = nullptr;
    QLineEdit* host_ = nullptr;
    QPushButton* connectAddress_ = nullptr;

    std::vector<Connection> observers_;
};

}  // namespace veldrin
