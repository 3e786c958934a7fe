#include "VeldrinCore/Sharing/SharedPrivacyPass.h"

#include <algorithm>

#include "VeldrinCore/Foundation/TextEquality.h"
#include "VeldrinCore/Sharing/WholeNameReplacer.h"

namespace veldrin {

namespace {

void mark(SharedControl::Names& names, std::string_view key) {
    names.insert_or_assign(std::string(key), std::string(SharedControl::kYes));
}

}  // namespace

SharedFile SharedFile::applying(const SharedExportOptions& options,
                                const std::vector<std::string>& obsScenes) const {
    return SharedPrivacyPass(options, obsScenes).apply(*this);
}

SharedPrivacyPass::SharedPrivacyPass(const SharedExportOptions& options,
                                     std::vector<std::string> obsScenes)
    : options_(options), obsScenes_(std::move(obsScenes)) {}

SharedFile SharedPrivacyPass::apply(SharedFile file) {
    if (file.kind != SharedFile::Kind::setup || !file.controls) return file;
    for (SharedControl& control : *file.controls) {
        if (!control.names) control.names.emplace();
        if (options_.genericHue) makeHueGeneric(control);
        if (options_.genericOBS && makeOBSGeneric(control.mapping)) {
            mark(*control.names, SharedControl::kOBSGeneric);
        }
        if (options_.leaveOutCommands && leaveOutCommands(control.mapping)) {
            mark(*control.names, SharedControl::kCommandLeftOut);
        }
        std::erase_if(control.mapping.wheelItems,
                      [](const GestureAction& item) { return item.isNone(); });
        if (control.names->empty()) control.names.reset();
    }
    renameInTexts(file);
    return file;
}

void SharedPrivacyPass::makeHueGeneric(SharedControl& control) {
    if (control.mapping.kind != TargetKind::hueLight) return;
    auto& names = *control.names;
    const auto hue = names.find(std::string(SharedControl::kHue));
    if (hue == names.end()) return;
    const std::string privateName = hue->second;
    const std::string* kind = SharedControl::name(control.names, SharedControl::kHueKind);
    const std::string* room = SharedControl::name(control.names, SharedControl::kHueRoom);

    std::string generic;
    if (kind && *kind == "room") {
        generic = "Room " + std::to_string(number("room", privateName));
    } else if (kind && *kind == "zone") {
        generic = "Zone " + std::to_string(number("zone", privateName));
    } else if (room && !room->empty()) {
        const std::string roomName = *room;
        const std::string genericRoom = "Room " + std::to_string(number("room", roomName));
        rename(roomName, genericRoom);
        names.insert_or_assign(std::string(SharedControl::kHueRoom), genericRoom);
        generic =
            genericRoom + " Light " + std::to_string(number("light " + roomName, privateName));
    } else {
        generic = "Light " + std::to_string(number("light", privateName));
    }
    if (!privateName.empty()) rename(privateName, generic);
    names.insert_or_assign(std::string(SharedControl::kHue), generic);
}

bool SharedPrivacyPass::makeOBSGeneric(EncoderMapping& mapping) {
    bool changed = false;
    const auto replace = [&changed](std::string& field, const std::string& generic) {
        changed = changed || !text::equal(field, generic);
        field = generic;
    };
    if (!mapping.obsScene.empty()) replace(mapping.obsScene, genericScene(mapping.obsScene));
    if (!mapping.obsInput.empty()) {
        const std::string generic = "Input " + std::to_string(number("input", mapping.obsInput));
        rename(mapping.obsInput, generic);
        replace(mapping.obsInput, generic);
    }
    if (!mapping.obsItem.empty()) {
        const std::string category = mapping.obsPush == OBSPush::filter ? "Filter" : "Source";
        const std::string generic =
            category + " " + std::to_string(number(category, mapping.obsItem));
        rename(mapping.obsItem, generic);
        replace(mapping.obsItem, generic);
    }
    for (GestureAction* action : gestures(mapping)) {
        if (auto* scene = std::get_if<GestureAction::ObsScene>(&action->value)) {
            replace(scene->sceneName, genericScene(scene->sceneName));
        }
    }
    return changed;
}

bool SharedPrivacyPass::leaveOutCommands(EncoderMapping& mapping) {
    bool leftOut = false;
    if (mapping.kind == TargetKind::command) {
        mapping.parameter.clear();
        mapping.turnShortcut.clear();
        mapping.statusShortcut.clear();
        leftOut = true;
    }
    for (GestureAction* action : gestures(mapping)) {
        if (std::holds_alternative<GestureAction::RunCommand>(action->value)) {
            *action = GestureAction::none();
            leftOut = true;
        }
    }
    return leftOut;
}

std::vector<GestureAction*> SharedPrivacyPass::gestures(EncoderMapping& mapping) {
    std::vector<GestureAction*> all{&mapping.pressAction, &mapping.longPress, &mapping.doublePress};
    for (GestureAction& item : mapping.wheelItems) all.push_back(&item);
    return all;
}

int SharedPrivacyPass::number(const std::string& category, const std::string& name) {
    const auto [entry, isNew] = numbers_.try_emplace({category, name}, 0);
    if (isNew) entry->second = ++counts_[category];
    return entry->second;
}

std::string SharedPrivacyPass::genericScene(const std::string& name) {
    const auto listed = std::find_if(obsScenes_.begin(), obsScenes_.end(),
                                     [&](const std::string& scene) { return scene == name; });
    const auto place = listed != obsScenes_.end()
                           ? static_cast<int>(listed - obsScenes_.begin()) + 1
                           : static_cast<int>(obsScenes_.size()) + number("scene", name);
    std::string generic = "Scene " + std::to_string(place);
    if (!name.empty()) rename(name, generic);
    return generic;
}

void SharedPrivacyPass::rename(const std::string& privateName, const std::string& genericName) {
    renames_.insert_or_assign(privateName, genericName);
}

void SharedPrivacyPass::renameInTexts(SharedFile& file) const {
    const WholeNameReplacer replacer(renames_);
    for (SharedControl& control : *file.controls) {
        if (!control.mapping.name.empty()) {
            control.mapping.name = replacer.apply(control.mapping.name);
        }
    }
    if (file.bankNames) {
        for (std::string& name : *file.bankNames) name = replacer.apply(name);
    }
    if (file.setupName) file.setupName = replacer.apply(*file.setupName);
}

}  // namespace veldrin
