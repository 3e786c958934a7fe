#include "Veldrin/UI/Models/Dashboard/AutoMapModel.h"

#include <algorithm>
#include <set>

#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "VeldrinCore/Engine/AutoMapSources.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineAutoMap.h"
#include "VeldrinCore/Model/HueLightMapping.h"
#include "VeldrinCore/Targets/UA/UAChannelMapping.h"

namespace veldrin {

namespace {

constexpr const char* kUAExplanation =
    "One channel per control from the bank's first control: turning sets the fader, pressing "
    "mutes. Locked controls are skipped.";
constexpr const char* kOBSExplanation =
    "One scene per pad (or per pressable control when the bank has no pads): pressing switches "
    "to it. Locked controls are skipped.";
constexpr const char* kHueExplanation =
    "Each light, room or zone takes a column of controls, one control each; more than a column "
    "holds go on its Shift layer, and further lights on the next banks. Locked controls are "
    "skipped.";
constexpr const char* kLiveExplanation =
    "The selected device in Live: eight of its parameters by page, then page, device and track "
    "buttons. The controls follow whatever device is selected.";
constexpr const char* kSmartControlsExplanation =
    "Eight controls from the bank's first send controller numbers 102–109 on MIDI channel 16 "
    "of Veldrin's virtual port. Teach them to the DAW once with its MIDI learn.";

std::string counted(std::size_t n, const std::string& noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// "3 channels onto 3 controls.", or how many did not fit.
std::string preview(std::size_t chosen, std::size_t placed, std::size_t controls,
                    const std::string& noun) {
    if (chosen == 0) return AutoMapModel::kNothingChosen;
    if (placed == 0 || controls == 0) return AutoMapModel::kNoFreeControl;
    std::string text = counted(placed, noun) + " onto " + counted(controls, "control");
    if (placed < chosen) {
        const auto left = chosen - placed;
        text += "; " + std::to_string(left) + (left == 1 ? " more doesn't fit" : " more don't fit");
    }
    return text + ".";
}

std::string controlsPreview(std::size_t controls) {
    if (controls == 0) return AutoMapModel::kNoFreeControl;
    return counted(controls, "control") + ".";
}

template <typename T>
void setMember(Published<std::set<T>>& set, const T& value, bool member) {
    auto values = set.get();
    if (member) {
        values.insert(value);
    } else {
        values.erase(value);
    }
    set = std::move(values);
}

}  // namespace

AutoMapModel::AutoMapModel(Objects objects, int shownBank)
    : o_(std::move(objects)), shownBank_(shownBank) {}

std::vector<std::pair<AutoMapKind, std::string>> AutoMapModel::kinds() {
    std::vector<std::pair<AutoMapKind, std::string>> result;
    for (const auto& entry : EnumTable<AutoMapKind>::entries) {
        result.emplace_back(entry.value, std::string(entry.label));
    }
    return result;
}

AutoMapKind AutoMapModel::kind() const {
    return o_.panel.autoMap()->value_or(AutoMapKind::uaConsole);
}

void AutoMapModel::choose(AutoMapKind kind) {
    o_.panel.setAutoMap(kind);
}

int AutoMapModel::bank() const {
    if (const auto& asked = *o_.panel.autoMapBank) return static_cast<int>(*asked);
    return shownBank_;
}

AutoMapModel::Page AutoMapModel::page() const {
    Page page;
    switch (kind()) {
        case AutoMapKind::uaConsole:
            page = uaPage();
            break;
        case AutoMapKind::obs:
            page = obsPage();
            break;
        case AutoMapKind::hue:
            page = huePage();
            break;
        case AutoMapKind::liveDevice:
            page = livePage();
            break;
        case AutoMapKind::smartControls:
            page = smartControlsPage();
            break;
    }
    page.mapTitle = "Map to “" + o_.engine.config().bankName(bank()) + "”";
    if (page.unavailable) page.canMap = false;
    return page;
}

AutoMapModel::Page AutoMapModel::unavailablePage(AutoMapKind kind, const std::string& name,
                                                 ControlPage settings) {
    Page page;
    page.kind = kind;
    page.unavailable = name + " isn't connected.";
    page.settingsPage = SettingsPage::control(settings);
    return page;
}

// MARK: UA Console

UAChannelMapping AutoMapModel::uaRequest() const {
    const UAMapperModel& mapper = o_.panel.uaMapper;
    UAChannelMapping request;
    for (auto& channel : o_.sources.uaChannels()) {
        if (!mapper.skipped->contains(channel.path)) request.channels.push_back(std::move(channel));
    }
    request.bank = bank();
    request.startKnob = *mapper.startKnob;
    request.turn = *mapper.turn;
    request.push = *mapper.push;
    request.shiftTurn = *mapper.shiftTurn;
    return request;
}

AutoMapModel::Page AutoMapModel::uaPage() const {
    const auto channels = o_.sources.uaChannels();
    if (channels.empty()) {
        return unavailablePage(AutoMapKind::uaConsole, "UA Console", ControlPage::uaConsole);
    }
    Page page;
    page.kind = AutoMapKind::uaConsole;
    page.explanation = kUAExplanation;
    const auto& skipped = *o_.panel.uaMapper.skipped;
    for (const auto& channel : channels) {
        std::string detail(label(channel.kind));
        if (!channel.deviceName.empty()) detail += " · " + channel.deviceName;
        page.items.push_back({channel.path, channel.name, detail, !skipped.contains(channel.path)});
    }
    const auto request = uaRequest();
    const auto placed = o_.engine.autoMap().knobs(request).size();
    page.preview = preview(request.channels.size(), placed, placed, "channel");
    page.canMap = placed > 0;
    return page;
}

// MARK: OBS

std::vector<std::string> AutoMapModel::obsScenes() const {
    std::vector<std::string> scenes;
    for (auto& scene : o_.sources.obsSceneNames()) {
        if (!o_.panel.obsMapper.skipped->contains(scene)) scenes.push_back(std::move(scene));
    }
    return scenes;
}

AutoMapModel::Page AutoMapModel::obsPage() const {
    const auto names = o_.sources.obsSceneNames();
    if (names.empty()) return unavailablePage(AutoMapKind::obs, "OBS Studio", ControlPage::obs);
    Page page;
    page.kind = AutoMapKind::obs;
    page.explanation = kOBSExplanation;
    const auto& skipped = *o_.panel.obsMapper.skipped;
    for (const auto& name : names) page.items.push_back({name, name, "", !skipped.contains(name)});
    const auto scenes = obsScenes();
    const auto count = std::min<std::size_t>(scenes.size(), AppConfig::encodersPerBank);
    const auto placed = o_.engine.autoMap().sceneSlots(bank(), static_cast<int>(count)).size();
    page.preview = preview(scenes.size(), placed, placed, "scene");
    page.canMap = placed > 0;
    return page;
}

// MARK: Hue

std::vector<HueControl> AutoMapModel::hueControls() const {
    const auto& chosen = *o_.panel.hueMapper.controls;
    if (chosen.empty()) return {HueControl::brightness};
    return chosen;
}

HueLightMapping AutoMapModel::hueRequest() const {
    const auto& chosen = *o_.panel.hueMapper.chosen;
    HueLightMapping request;
    for (const auto& resource : o_.sources.hueResources()) {
        if (!chosen.contains(resource.id)) continue;
        request.resources.push_back(resource.id);
        if (resource.supports) request.supports[resource.id] = *resource.supports;
    }
    request.controls = hueControls();
    request.bank = bank();
    return request;
}

AutoMapModel::Page AutoMapModel::huePage() const {
    const auto resources = o_.sources.hueResources();
    if (resources.empty())
        return unavailablePage(AutoMapKind::hue, "Philips Hue", ControlPage::hue);
    Page page;
    page.kind = AutoMapKind::hue;
    page.explanation = kHueExplanation;
    const auto& chosen = *o_.panel.hueMapper.chosen;
    for (const auto& resource : resources) {
        page.items.push_back({resource.id, resource.name.empty() ? resource.id : resource.name,
                              resource.group, chosen.contains(resource.id)});
    }
    const auto controls = hueControls();
    for (const auto& entry : EnumTable<HueControl>::entries) {
        const bool checked =
            std::find(controls.begin(), controls.end(), entry.value) != controls.end();
        page.hueControls.push_back({entry.value, std::string(entry.label), checked});
    }
    const auto request = hueRequest();
    const auto placements = o_.engine.autoMap().slots(request);
    std::set<std::string> placed;
    for (const auto& placement : placements) placed.insert(placement.resource);
    page.preview = preview(request.resources.size(), placed.size(), placements.size(), "light");
    page.canMap = !placements.empty();
    return page;
}

// MARK: Live and Smart Controls

AutoMapModel::Page AutoMapModel::livePage() const {
    const auto device = o_.liveDevice ? o_.liveDevice() : std::nullopt;
    if (!device) return unavailablePage(AutoMapKind::liveDevice, "Ableton Live", ControlPage::live);
    Page page;
    page.kind = AutoMapKind::liveDevice;
    page.explanation = kLiveExplanation;
    page.note = device->empty() ? std::string("Live has no device selected.")
                                : "Selected in Live: " + *device;
    const auto controls = o_.engine.autoMap().smartControlSlots(bank(), 0, 16).size();
    page.preview = controlsPreview(controls);
    page.canMap = controls > 0;
    return page;
}

AutoMapModel::Page AutoMapModel::smartControlsPage() const {
    Page page;
    page.kind = AutoMapKind::smartControls;
    page.explanation = kSmartControlsExplanation;
    const auto controls = o_.engine.autoMap().smartControlSlots(bank(), 0, kSmartControls).size();
    page.preview = controlsPreview(controls);
    page.canMap = controls > 0;
    return page;
}

// MARK: Changes

void AutoMapModel::setChecked(const std::string& id, bool checked) {
    switch (kind()) {
        case AutoMapKind::uaConsole:
            setMember(o_.panel.uaMapper.skipped, id, !checked);
            break;
        case AutoMapKind::obs:
            setMember(o_.panel.obsMapper.skipped, id, !checked);
            break;
        case AutoMapKind::hue:
            setMember(o_.panel.hueMapper.chosen, id, checked);
            break;
        case AutoMapKind::liveDevice:
        case AutoMapKind::smartControls:
            break;
    }
}

void AutoMapModel::setHueControl(HueControl control, bool checked) {
    // Kept in the table's order; brightness stands for "nothing chosen".
    auto controls = hueControls();
    std::vector<HueControl> result;
    for (const auto& entry : EnumTable<HueControl>::entries) {
        const bool had = std::find(controls.begin(), controls.end(), entry.value) != controls.end();
        if (entry.value == control ? checked : had) result.push_back(entry.value);
    }
    o_.panel.hueMapper.controls = std::move(result);
}

std::vector<std::int64_t> AutoMapModel::map() {
    if (!page().canMap) return {};
    EngineAutoMap& autoMap = o_.engine.autoMap();
    std::vector<std::int64_t> written;
    switch (kind()) {
        case AutoMapKind::uaConsole:
            written = autoMap.mapUAChannels(uaRequest());
            break;
        case AutoMapKind::obs:
            written = autoMap.mapOBSScenes(obsScenes(), bank());
            break;
        case AutoMapKind::hue:
            written = autoMap.mapHueLights(hueRequest());
            break;
        case AutoMapKind::liveDevice:
            written = autoMap.mapLiveDevicePages(bank());
            break;
        case AutoMapKind::smartControls:
            written = autoMap.mapSmartControls(bank(), 0, kSmartControls);
            break;
    }
    o_.panel.setAutoMap(std::nullopt);
    return written;
}

void AutoMapModel::openSettings() {
    const auto shown = page();
    if (!shown.settingsPage) return;
    if (o_.openSettings) o_.openSettings(*shown.settingsPage);
    // The settings window takes over from the popover.
    o_.panel.setAutoMap(std::nullopt);
}

}  // namespace veldrin
