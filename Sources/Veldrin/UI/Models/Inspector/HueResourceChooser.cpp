#include "Veldrin/UI/Models/Inspector/HueResourceChooser.h"

#include <algorithm>
#include <utility>

#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"

namespace veldrin {
namespace {

constexpr std::string_view kGroupPrefix = "group:";
constexpr const char* kCheckMark = "✓ ";

bool isGroupKind(HueResource::Kind kind) {
    return kind == HueResource::Kind::room || kind == HueResource::Kind::zone;
}

}  // namespace

HueResourceChooser::HueResourceChooser(HueBridgeClient& hue, CapturedField<std::string> parameter,
                                       std::function<void()> openHueSettings)
    : hue_(hue), parameter_(std::move(parameter)), openHueSettings_(std::move(openHueSettings)) {}

std::string HueResourceChooser::parameter() const {
    return parameter_.value().value_or(std::string());
}

std::optional<NetworkSettings> HueResourceChooser::network() const {
    const ControlEngine* engine = parameter_.mapping().engine();
    if (!engine) return std::nullopt;
    return engine->config().network;
}

bool HueResourceChooser::isPaired() const {
    const auto settings = network();
    return settings && isHuePaired(*settings);
}

std::string HueResourceChooser::label() const {
    const std::string id = parameter();
    if (id.empty()) return kNothingChosen;
    const auto name = hue_.name(id);
    if (!name) {
        if (id.starts_with(kGroupPrefix)) return "Group " + id.substr(kGroupPrefix.size());
        return "Light " + id;
    }
    if (const auto room = hue_.room(id)) return room->name + " · " + *name;
    const auto& resources = *hue_.resources;
    const auto first = std::find_if(resources.begin(), resources.end(),
                                    [&](const HueResource& r) { return r.id() == id; });
    if (first != resources.end() && isGroupKind(first->kind)) return "All of " + *name;
    return *name;
}

bool HueResourceChooser::isLoading() const {
    return *hue_.isLoadingResources;
}

std::optional<std::string> HueResourceChooser::error() const {
    return *hue_.resourcesError;
}

MenuEntry HueResourceChooser::choice(const std::string& title, const std::string& id) const {
    return MenuEntry::toggle(menuLiteral(title), id == parameter(),
                             [field = parameter_, id] { field.write(id); });
}

MenuEntry HueResourceChooser::groupMenu(const HueResource& group) const {
    const std::string chosen = parameter();
    const auto lights = hue_.lights(group);
    const bool holdsChoice = chosen == group.id() ||
                             std::any_of(lights.begin(), lights.end(),
                                         [&](const auto& light) { return light.id() == chosen; });
    std::vector<MenuEntry> rows;
    rows.push_back(choice("All Lights in " + group.name, group.id()));
    if (!lights.empty()) {
        rows.push_back(MenuEntry::separator());
        for (const auto& light : lights) rows.push_back(choice(light.name, light.id()));
    }
    const std::string title = menuLiteral(group.name);
    return MenuEntry::menu(holdsChoice ? kCheckMark + title : title, std::move(rows));
}

std::vector<MenuEntry> HueResourceChooser::entries() const {
    std::vector<MenuEntry> rows;
    for (const auto& room : hue_.rooms()) rows.push_back(groupMenu(room));

    if (const auto loose = hue_.lightsWithoutRoom(); !loose.empty()) {
        std::vector<MenuEntry> lights;
        for (const auto& light : loose) lights.push_back(choice(light.name, light.id()));
        rows.push_back(MenuEntry::menu(kLightsNotInARoom, std::move(lights)));
    }
    if (const auto zones = hue_.zones(); !zones.empty()) {
        rows.push_back(MenuEntry::separator());
        for (const auto& zone : zones) rows.push_back(groupMenu(zone));
    }
    bool hasAll = false;
    for (const auto& resource : *hue_.resources) {
        if (resource.kind != HueResource::Kind::all) continue;
        if (!hasAll) rows.push_back(MenuEntry::separator());
        hasAll = true;
        rows.push_back(choice(resource.name, resource.id()));
    }
    rows.push_back(MenuEntry::separator());
    rows.push_back(MenuEntry::button(kReload, [field = parameter_, hue = &hue_] {
        const ControlEngine* engine = field.mapping().engine();
        if (engine) hue->loadResources(engine->config().network, true);
    }));
    return rows;
}

void HueResourceChooser::appear() {
    if (const auto settings = network(); settings && isHuePaired(*settings)) {
        hue_.loadResources(*settings, false);
    }
}

void HueResourceChooser::connectBridge() const {
    if (openHueSettings_) openHueSettings_();
}

}  // namespace veldrin
