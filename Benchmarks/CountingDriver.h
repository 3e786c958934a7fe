#pragma once

#include <cstddef>
#include <cstdint>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Drivers/ControllerLayout.h"

namespace veldrin::bench {

// A Twister's driver that only counts the rings it is asked to show, so what a benchmark
// measures is the engine's road (and the screens'), not MIDI.
class CountingDriver : public ControllerDriver {
  public:
    CountingDriver() : layout_(ControllerLayout::twister()) {}
    const ControllerLayout& layout() const override { return layout_; }
    void start() override {}
    void ring(const EncoderMapping&, std::uint8_t value, bool) override {
        ++rings;
        lastRing = value;
    }
    void setRingBrightness(const EncoderMapping&, RingBrightness) override {}
    void switchLED(const EncoderMapping&, std::uint8_t) override {}
    void dimSwitchLED(const EncoderMapping&) override {}
    void restoreSwitchBrightness(int) override {}
    void selectBank(int) override {}

    std::size_t rings = 0;
    std::uint8_t lastRing = 0;

  private:
    ControllerLayout layout_;
};

}  // namespace veldrin::bench
