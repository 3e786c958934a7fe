#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

class ControllerDriver;
class EngineActions;
class EngineBanks;
class EngineFeedback;
class EngineLayers;

// The presses of controls that drive this program itself: setups, scenes, Shift, the meter
// view and banks.
class EngineAppControls {
  public:
    // What an app control switches. Scenes and setups are reached through the actions' hooks.
    struct Uses {
        const ControllerDriver& driver;
        EngineLayers& layers;
        EngineActions& actions;
        EngineBanks& banks;
        EngineFeedback& feedback;
    };

    explicit EngineAppControls(Uses uses) : uses_(std::move(uses)) {}

    // Runs the press of an app control with mapping `mapping`; then (except for `none`)
    // re-sends the app controls' switch LEDs.
    void appPressed(const EncoderMapping& mapping);

    // The element `delta` (+1 or −1) places from the one with id `current` in `list`, wrapping
    // around; with no such element, stepping forward gives the first and back the last. None
    // for an empty list.
    template <typename Element>
    static std::optional<Element> step(const std::vector<Element>& list,
                                       const std::optional<Uuid>& current, int delta) {
        if (list.empty()) return std::nullopt;
        const auto count = static_cast<std::int64_t>(list.size());
        std::int64_t index = delta > 0 ? -1 + delta : delta;
        for (std::int64_t i = 0; i < count; ++i) {
            if (current && list[static_cast<std::size_t>(i)].id == *current) {
                index = i + delta;
                break;
            }
        }
        return list[static_cast<std::size_t>(((index % count) + count) % count)];
    }

  private:
    void recall(const Uuid& scene, int id);
    void showBank(std::int64_t bank);

    Uses uses_;
};

}  // namespace veldrin
