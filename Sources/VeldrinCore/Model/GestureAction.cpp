#include "VeldrinCore/Model/GestureAction.h"

#include <array>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "VeldrinCore/Foundation/Hashing.h"
#include "VeldrinCore/Foundation/TextEquality.h"

namespace veldrin {
namespace {

// Equal numbers must hash alike: 0 and -0 are equal, so both hash as 0.
void hashNumber(std::size_t& seed, double number) {
    hashCombine(seed, number == 0.0 ? 0.0 : number);
}

}  // namespace

}  // namespace veldrin

std::size_t std::hash<veldrin::GestureAction>::operator()(
    const veldrin::GestureAction& action) const noexcept {
    using G = veldrin::GestureAction;
    std::size_t seed = 0;
    veldrin::hashCombine(seed, action.value.index());
    std::visit(
        [&seed](const auto& payload) {
            using Case = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Case, G::SetLevel>) {
                veldrin::hashNumber(seed, payload.level);
            } else if constexpr (std::is_same_v<Case, G::StepLevel>) {
                veldrin::hashNumber(seed, payload.step);
            } else if constexpr (std::is_same_v<Case, G::UaToggle>) {
                veldrin::hashCombine(seed, veldrin::text::hash(payload.control));
            } else if constexpr (std::is_same_v<Case, G::RecallScene>) {
                veldrin::hashCombine(seed, payload.scene);
            } else if constexpr (std::is_same_v<Case, G::SwitchSetup>) {
                veldrin::hashCombine(seed, payload.setup);
            } else if constexpr (std::is_same_v<Case, G::RunShortcut>) {
                veldrin::hashCombine(seed, veldrin::text::hash(payload.name));
            } else if constexpr (std::is_same_v<Case, G::PressKeys>) {
                veldrin::hashCombine(seed, payload.keys.has_value());
                if (payload.keys) veldrin::hashCombine(seed, *payload.keys);
            } else if constexpr (std::is_same_v<Case, G::OpenApp>) {
                veldrin::hashCombine(seed, veldrin::text::hash(payload.bundleIdentifier));
            } else if constexpr (std::is_same_v<Case, G::RunCommand>) {
                veldrin::hashCombine(seed, veldrin::text::hash(payload.command));
            } else if constexpr (std::is_same_v<Case, G::SetOutputDevice>) {
                veldrin::hashCombine(seed, veldrin::text::hash(payload.deviceUID));
            } else if constexpr (std::is_same_v<Case, G::ObsScene>) {
                veldrin::hashCombine(seed, veldrin::text::hash(payload.sceneName));
            } else {
                static_assert(std::is_empty_v<Case>, "every case with a payload hashes it");
            }
        },
        action.value);
    return seed;
}
