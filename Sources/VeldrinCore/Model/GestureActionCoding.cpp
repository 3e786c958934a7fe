#include "VeldrinCore/Model/GestureAction.h"

#include <array>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "VeldrinCore/Foundation/Json.h"

namespace veldrin {

namespace {

using Value = GestureAction::Value;

// Position of `Case` among the alternatives of `Value`.
template <typename Case, typename Variant>
struct AlternativeIndex;
template <typename Case, typename... Cases>
struct AlternativeIndex<Case, std::variant<Cases...>> {
    static constexpr std::size_t value = [] {
        constexpr std::array<bool, sizeof...(Cases)> matches{std::is_same_v<Case, Cases>...};
        for (std::size_t i = 0; i < matches.size(); ++i) {
            if (matches[i]) return i;
        }
        return matches.size();
    }();
};

// How one case is written to and read from JSON: its case name, the payload to write under
// "_0" (none for a case without payload) and the reading of its object.
struct CaseCoding {
    std::size_t index;
    std::string_view name;
    std::optional<Json> (*encodePayload)(const Value&);
    GestureAction (*decodeBody)(const DecodedCase&);
};

template <typename Case>
constexpr CaseCoding withoutPayload(std::string_view name) {
    return {AlternativeIndex<Case, Value>::value, name,
            [](const Value&) -> std::optional<Json> { return std::nullopt; },
            // Whatever the case's object holds is ignored.
            [](const DecodedCase&) { return GestureAction{Case{}}; }};
}

template <typename Case, auto Member>
constexpr CaseCoding withPayload(std::string_view name) {
    using Payload = std::remove_cvref_t<decltype(std::declval<const Case&>().*Member)>;
    return {
        AlternativeIndex<Case, Value>::value, name,
        [](const Value& value) -> std::optional<Json> {
            return toJson(std::get<Case>(value).*Member);
        },
        [](const DecodedCase& decoded) {
            return GestureAction{Case{fromJson<Payload>(decoded.payload(), decoded.payloadPath())}};
        }};
}

// Key presses may lack their key action: "_0" is then left out, and a missing or null "_0"
// reads back as no key action.
constexpr CaseCoding pressKeysCoding(std::string_view name) {
    using PressKeys = GestureAction::PressKeys;
    return {AlternativeIndex<PressKeys, Value>::value, name,
            [](const Value& value) -> std::optional<Json> {
                const auto& keys = std::get<PressKeys>(value).keys;
                if (!keys) return std::nullopt;
                return toJson(*keys);
            },
            [](const DecodedCase& decoded) {
                const auto payload = decoded.body.find("_0");
                // The optional is built in place: GCC's optimiser otherwise warns of a
                // maybe-uninitialized string when a temporary optional is destroyed.
                std::optional<KeyAction> keys;
                if (payload != decoded.body.end() && !payload->is_null()) {
                    keys.emplace(fromJson<KeyAction>(*payload, decoded.payloadPath()));
                }
                return GestureAction::pressKeys(std::move(keys));
            }};
}

using G = GestureAction;

// One entry per case, in the order of the cases.
constexpr std::array<CaseCoding, std::variant_size_v<Value>> kCases{{
    withoutPayload<G::None>("none"),
    withPayload<G::SetLevel, &G::SetLevel::level>("setLevel"),
    withPayload<G::StepLevel, &G::StepLevel::step>("stepLevel"),
    withoutPayload<G::ResetToDefault>("resetToDefault"),
    withPayload<G::UaToggle, &G::UaToggle::control>("uaToggle"),
    withPayload<G::RecallScene, &G::RecallScene::scene>("recallScene"),
    withPayload<G::SwitchSetup, &G::SwitchSetup::setup>("switchSetup"),
    withPayload<G::RunShortcut, &G::RunShortcut::name>("runShortcut"),
    pressKeysCoding("pressKeys"),
    withPayload<G::OpenApp, &G::OpenApp::bundleIdentifier>("openApp"),
    withoutPayload<G::ToggleShift>("toggleShift"),
    withPayload<G::RunCommand, &G::RunCommand::command>("runCommand"),
    withPayload<G::SetOutputDevice, &G::SetOutputDevice::deviceUID>("setOutputDevice"),
    withPayload<G::ObsScene, &G::ObsScene::sceneName>("obsScene"),
}};

constexpr bool casesAreInOrder() {
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        if (kCases[i].index != i) return false;
    }
    return true;
}
static_assert(casesAreInOrder(), "kCases must list every case once, in declaration order");

std::vector<std::string_view> gestureCaseNames() {
    std::vector<std::string_view> names;
    names.reserve(kCases.size());
    for (const auto& coding : kCases) names.push_back(coding.name);
    return names;
}

const CaseCoding& codingNamed(std::string_view name) {
    for (const auto& coding : kCases) {
        if (coding.name == name) return coding;
    }
    // decodeCase only ever gives back one of the names it was handed.
    return kCases.front();
}

}  // namespace

Json JsonCoding<GestureAction>::encode(const GestureAction& action) {
    const auto& coding = kCases.at(action.value.index());
    auto payload = coding.encodePayload(action.value);
    return payload ? encodeCase(coding.name, std::move(*payload)) : encodeCase(coding.name);
}

GestureAction JsonCoding<GestureAction>::decode(const Json& json, const std::string& path) {
    static const std::vector<std::string_view> names = gestureCaseNames();
    const auto decoded = decodeCase(json, names, path);
    return codingNamed(decoded.name).decodeBody(decoded);
}

}  // namespace veldrin
