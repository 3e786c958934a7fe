#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Drivers/PlugIn/PluginLink.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class Scheduler;
class SocketFactory;

// What the companion plug-in's driver needs: the sockets, the main loop and where the
// plug-ins connect.
struct KKPluginDriverServices {
    SocketFactory& sockets;
    Scheduler& scheduler;
    std::string socketPath;
};

// The driver of the companion plug-in: every plug-in instance connected over the link
// together looks like one controller of 32 ring knobs, 8 a bank in 4 banks. A parameter the
// plug-in moves becomes an absolute turn; names, value texts and values go back to the
// plug-ins as lines, batched per turn of the main loop and each batch ended by "sync". The
// controller counts as connected from the first "hello" until the last connection closes.
class KKPluginDriver final : public ControllerDriver {
  public:
    static constexpr int kParameters = 32;
    static constexpr int kPerBank = 8;
    // How long after the last change of the controls the names are sent again.
    static constexpr double kRefreshDelay = 0.15;
    // Shown for a control that drives nothing.
    static constexpr const char* kNoName = "—";

    explicit KKPluginDriver(KKPluginDriverServices services);
    ~KKPluginDriver() override;

    const ControllerLayout& layout() const override { return layout_; }
    void start() override;
    void stop() override;

    void ring(const EncoderMapping& mapping, std::uint8_t value, bool isActive) override;
    void setRingBrightness(const EncoderMapping&, RingBrightness) override {}
    void switchLED(const EncoderMapping&, std::uint8_t) override {}
    void dimSwitchLED(const EncoderMapping&) override {}
    void restoreSwitchBrightness(int) override {}
    void selectBank(int) override {}
    void valueText(const EncoderMapping& mapping, const std::optional<std::string>& text,
                   bool isActive) override;
    void controlsChanged() override;

    PluginLink& link() { return link_; }

    // The plug-in's parameter p (0–31) is knob p mod 8 of bank p ÷ 8.
    static int slot(int parameter);
    // The parameter of a slot or layer id, none for a control the plug-in doesn't have.
    static std::optional<int> parameter(int layerID);
    // The layout: "Komplete Kontrol Plugin", 4 banks of 8 knobs with rings.
    static ControllerLayout makeLayout();
    // A value 0–1 as the lines carry it, with four decimals: "0.5039".
    static std::string formatValue(double value);

  private:
    void parameterChanged(std::int64_t parameter, double value);
    void connectionsChanged(int count);
    void sendEverything(PluginLink::Connection& connection);
    void queue(std::string line);
    void queueText(int parameter, const std::string& text);
    void flush();
    void refreshNames();

    ControllerLayout layout_;
    Scheduler& scheduler_;
    PluginLink link_;
    bool reportedConnected_ = false;
    std::array<std::optional<std::string>, kParameters> sentNames_;
    std::array<std::optional<std::string>, kParameters> sentTexts_;
    std::map<int, std::string> valueTexts_;  // layer id → the target's value text
    std::vector<std::string> pending_;
    Task flushTask_;
    Task refreshTask_;
    std::string messageText_;  // the text of the last parameter message, reused
};

}  // namespace veldrin
