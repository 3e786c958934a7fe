#include "Veldrin/UI/Models/Sharing/HueMatchModel.h"

#include <algorithm>
#include <utility>

#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Sharing/SharedFile.h"

namespace veldrin {
namespace {

constexpr const char* kLightKind = "light";

// Names compare and sort in their composed form, so that canonically equivalent spellings are
// one name; the order is that of code points, capitals before small letters, no locale.
void sortByCodePoints(std::vector<HueResource>& list) {
    std::stable_sort(list.begin(), list.end(), [](const HueResource& a, const HueResource& b) {
        return text::canonicalForm(a.name) < text::canonicalForm(b.name);
    });
}

void appendOnce(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

// The entry `key` of the names in composed form, or none.
std::optional<std::string> composedName(const SharedControl::Names& names, std::string_view key) {
    const auto found = names.find(std::string(key));
    if (found == names.end()) return std::nullopt;
    return text::canonicalForm(found->second);
}

std::string kindOf(const SharedControl::Names& names) {
    return composedName(names, SharedControl::kHueKind).value_or(kLightKind);
}

std::string chosenIn(const std::map<std::string, std::string>& table, const std::string& key) {
    const auto found = table.find(key);
    return found == table.end() ? std::string() : found->second;
}

HueMatchModel::Option optionOf(const HueResource& resource) {
    return {resource.name, resource.id(), false};
}

}  // namespace

HueMatchModel::HueMatchModel(std::vector<HueResource> resources)
    : resources_(std::move(resources)) {}

std::optional<HueMatchModel> HueMatchModel::make(const SharedFile& file,
                                                 std::vector<HueResource> resources) {
    HueMatchModel model(std::move(resources));
    model.collect(file);
    if (model.rooms_.empty() && model.zones_.empty() && model.looseLights_.empty()) {
        return std::nullopt;
    }
    model.makeFirstChoice();
    return model;
}

void HueMatchModel::collect(const SharedFile& file) {
    if (!file.controls) return;
    for (const SharedControl& control : *file.controls) {
        if (control.mapping.kind != TargetKind::hueLight || !control.names) continue;
        const SharedControl::Names& names = *control.names;
        const auto name = composedName(names, SharedControl::kHue);
        if (!name) continue;
        const std::string kind = kindOf(names);
        const auto roomNamed = [this](const std::string& roomName) -> TheirRoom& {
            const auto found = std::find_if(rooms_.begin(), rooms_.end(),
                                            [&](const TheirRoom& r) { return r.name == roomName; });
            if (found != rooms_.end()) return *found;
            return rooms_.emplace_back(TheirRoom{roomName, false, {}});
        };
        if (kind == "room") {
            roomNamed(*name).hasRoomControl = true;
        } else if (kind == "zone") {
            appendOnce(zones_, *name);
        } else if (auto room = composedName(names, SharedControl::kHueRoom);
                   room && !room->empty()) {
            appendOnce(roomNamed(*room).lights, *name);
        } else {
            appendOnce(looseLights_, *name);
        }
    }
}

void HueMatchModel::makeFirstChoice() {
    const std::vector<HueResource> yourRooms = ofKind(HueResource::Kind::room);
    const auto firstNamed = [](const std::vector<HueResource>& list, const std::string& name) {
        const auto found = std::find_if(list.begin(), list.end(), [&](const HueResource& r) {
            return text::canonicallyEqual(r.name, name);
        });
        return found == list.end() ? std::string() : found->id();
    };
    for (const TheirRoom& room : rooms_) {
        choose(room, firstNamed(yourRooms, room.name));
    }
    std::vector<HueResource> zonesThenRooms = ofKind(HueResource::Kind::zone);
    zonesThenRooms.insert(zonesThenRooms.end(), yourRooms.begin(), yourRooms.end());
    for (const std::string& zone : zones_) groupChoice_[zone] = firstNamed(zonesThenRooms, zone);
    const std::vector<HueResource> everyLight = allLights();
    for (const std::string& light : looseLights_) {
        lightChoice_[lightKey("", light)] = firstNamed(everyLight, light);
    }
}

void HueMatchModel::choose(const TheirRoom& room, const std::string& yours) {
    groupChoice_[room.name] = yours;
    std::vector<HueResource> pool = lights(yours);
    std::vector<std::optional<std::string>> given(room.lights.size());
    // Same names first, then the rest in order from what is left.
    for (std::size_t i = 0; i < room.lights.size(); ++i) {
        const auto same = std::find_if(pool.begin(), pool.end(), [&](const HueResource& light) {
            return text::canonicallyEqual(light.name, room.lights[i]);
        });
        if (same == pool.end()) continue;
        given[i] = same->id();
        pool.erase(same);
    }
    for (auto& id : given) {
        if (id) continue;
        if (pool.empty()) {
            id = std::string();
        } else {
            id = pool.front().id();
            pool.erase(pool.begin());
        }
    }
    for (std::size_t i = 0; i < room.lights.size(); ++i) {
        lightChoice_[lightKey(room.name, room.lights[i])] = *given[i];
    }
}

void HueMatchModel::chooseZone(const std::string& zone, const std::string& yours) {
    groupChoice_[zone] = yours;
}

void HueMatchModel::chooseLight(const std::string& key, const std::string& yours) {
    lightChoice_[key] = yours;
}

std::vector<HueResource> HueMatchModel::ofKind(HueResource::Kind kind) const {
    std::vector<HueResource> list;
    std::copy_if(resources_.begin(), resources_.end(), std::back_inserter(list),
                 [kind](const HueResource& resource) { return resource.kind == kind; });
    return list;
}

std::vector<HueResource> HueMatchModel::lights(const std::string& group) const {
    if (group.empty()) return {};
    const auto found = std::find_if(resources_.begin(), resources_.end(), [&](const auto& r) {
        return r.kind != HueResource::Kind::light && r.id() == group;
    });
    if (found == resources_.end() || !found->lightIDs) return {};
    const std::vector<std::string>& ids = *found->lightIDs;
    std::vector<HueResource> list;
    for (const HueResource& resource : resources_) {
        if (resource.kind == HueResource::Kind::light &&
            std::find(ids.begin(), ids.end(), resource.hueID) != ids.end()) {
            list.push_back(resource);
        }
    }
    sortByCodePoints(list);
    return list;
}

std::vector<HueResource> HueMatchModel::allLights() const {
    std::vector<HueResource> list = ofKind(HueResource::Kind::light);
    sortByCodePoints(list);
    return list;
}

std::optional<std::string> HueMatchModel::match(const SharedControl::Names& names) const {
    const auto name = composedName(names, SharedControl::kHue);
    if (!name) return std::nullopt;
    const std::string kind = kindOf(names);
    std::string value;
    if (kind == "room" || kind == "zone") {
        value = chosenIn(groupChoice_, *name);
    } else {
        const std::string room = composedName(names, SharedControl::kHueRoom).value_or("");
        value = chosenIn(lightChoice_, lightKey(room, *name));
    }
    if (value.empty()) return std::nullopt;
    return value;
}

std::string HueMatchModel::lightKey(const std::string& room, const std::string& light) {
    return room + "/" + light;
}

std::string HueMatchModel::roomHeader(const TheirRoom& room) {
    return "Their room \u201C" + room.name + "\u201D" +
           (room.hasRoomControl ? "" : " (its lights)");
}

HueMatchModel::Picker HueMatchModel::groupPicker(Picker::Kind kind, const std::string& label,
                                                 const std::string& key,
                                                 const std::vector<HueResource>& choices) const {
    Picker picker{kind, label, key, {{kNotMatched, "", false}}, chosenIn(groupChoice_, key)};
    for (const HueResource& resource : choices) picker.options.push_back(optionOf(resource));
    return picker;
}

HueMatchModel::Picker HueMatchModel::lightPicker(const std::string& name, const std::string& key,
                                                 const std::vector<HueResource>& first) const {
    Picker picker{
        Picker::Kind::light, name, key, {{kNotMatched, "", false}}, chosenIn(lightChoice_, key)};
    std::vector<HueResource> listedFirst = first;
    sortByCodePoints(listedFirst);
    for (const HueResource& light : listedFirst) picker.options.push_back(optionOf(light));
    if (!listedFirst.empty()) picker.options.push_back({"", "", true});
    for (const HueResource& light : allLights()) {
        const bool isListed =
            std::any_of(listedFirst.begin(), listedFirst.end(),
                        [&](const HueResource& listed) { return listed.id() == light.id(); });
        if (!isListed) picker.options.push_back(optionOf(light));
    }
    return picker;
}

std::vector<HueMatchModel::Section> HueMatchModel::sections() const {
    std::vector<Section> list;
    std::vector<HueResource> yourRooms = ofKind(HueResource::Kind::room);
    std::vector<HueResource> zonesAndRooms = ofKind(HueResource::Kind::zone);
    zonesAndRooms.insert(zonesAndRooms.end(), yourRooms.begin(), yourRooms.end());
    sortByCodePoints(yourRooms);
    sortByCodePoints(zonesAndRooms);
    for (const TheirRoom& room : rooms_) {
        Section section{roomHeader(room), {}};
        section.pickers.push_back(groupPicker(Picker::Kind::room, kYourRoom, room.name, yourRooms));
        const std::vector<HueResource> first = lights(chosenIn(groupChoice_, room.name));
        for (const std::string& light : room.lights) {
            section.pickers.push_back(lightPicker(light, lightKey(room.name, light), first));
        }
        list.push_back(std::move(section));
    }
    if (!zones_.empty()) {
        Section section{kTheirZones, {}};
        for (const std::string& zone : zones_) {
            section.pickers.push_back(groupPicker(Picker::Kind::zone, zone, zone, zonesAndRooms));
        }
        list.push_back(std::move(section));
    }
    if (!looseLights_.empty()) {
        Section section{kTheirOtherLights, {}};
        for (const std::string& light : looseLights_) {
            section.pickers.push_back(lightPicker(light, lightKey("", light), {}));
        }
        list.push_back(std::move(section));
    }
    return list;
}

}  // namespace veldrin
