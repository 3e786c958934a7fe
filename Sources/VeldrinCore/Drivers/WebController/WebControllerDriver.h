#pragma once

#include "VeldrinCore/Drivers/ControllerDriver.h"

namespace veldrin {

// The driver of the web controller, a page the app's web server offers to a browser: 8 faders
// and 8 pads a bank, in 4 banks. It owns no MIDI link and sends nothing: the page's input
// reaches the engine through the engine's own web operations, and the page reads the engine's
// state itself. The driver exists so that the web controller has an engine of its own, with
// its own layout, configuration, setups and scenes.
class WebControllerDriver final : public ControllerDriver {
  public:
    static constexpr int kFaders = 8;
    static constexpr int kPads = 8;

    WebControllerDriver();

    const ControllerLayout& layout() const override { return layout_; }
    void start() override {}

    void ring(const EncoderMapping&, std::uint8_t, bool) override {}
    void setRingBrightness(const EncoderMapping&, RingBrightness) override {}
    void resetRingBrightness(const EncoderMapping&) override {}
    void switchLED(const EncoderMapping&, std::uint8_t) override {}
    void dimSwitchLED(const EncoderMapping&) override {}
    void restoreSwitchBrightness(int) override {}
    void selectBank(int) override {}

    // The web controller's shape: faders 0–7 and pads 8–15 in each of 4 banks.
    static ControllerLayout makeLayout();

  private:
    ControllerLayout layout_;
};

}  // namespace veldrin
