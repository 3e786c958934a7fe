#include "Veldrin/UI/Models/Dashboard/ScenesMenu.h"

#include <optional>
#include <set>
#include <utility>

#include "Veldrin/UI/Models/Dashboard/ShownBank.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/LEDSnapshot.h"

namespace veldrin {
namespace {

// More than three banks reads as every bank, whatever the controller's bank count.
constexpr std::size_t kMostBanksNamed = 3;

}  // namespace

std::string scopeDescription(const LEDSnapshot& scene, const AppConfig& config) {
    if (!scene.banks || scene.banks->size() > kMostBanksNamed) return "All banks";
    std::string text;
    for (const std::int64_t bank : *scene.banks) {  // a std::set is in ascending order
        if (!text.empty()) text += ", ";
        text += config.bankName(bank);
    }
    return text;
}

namespace ScenesMenu {

std::string toolTip(const ControlEngine& engine) {
    const LEDSnapshot* current = engine.scenes().currentSnapshot();
    if (!current) return kNoSceneToolTip;
    return "Scenes · last used: “" + current->name + "”";
}

std::vector<MenuEntry> entries(ControlEngine& engine, std::int64_t selectedBank,
                               std::function<void()> manageScenes) {
    EngineScenes* scenes = &engine.scenes();
    const AppConfig& config = engine.config();
    const LEDSnapshot* current = scenes->currentSnapshot();
    std::vector<MenuEntry> rows;

    const auto& list = *scenes->snapshots();
    if (!list.empty()) {
        rows.push_back(MenuEntry::section("Restore"));
        for (auto scene = list.rbegin(); scene != list.rend(); ++scene) {
            const std::string label = scene->name + " · " + scopeDescription(*scene, config);
            const bool isCurrent = current && current->id == scene->id;
            rows.push_back(
                MenuEntry::toggle(menuLiteral(label), isCurrent,
                                  [scenes, id = scene->id] { scenes->restoreSnapshot(id); }));
        }
    }

    const std::int64_t bank = shownBank(selectedBank, engine.layout());
    rows.push_back(MenuEntry::section("New scene"));
    rows.push_back(
        MenuEntry::button(menuLiteral("From “" + config.bankName(bank) + "”"), [scenes, bank] {
            scenes->saveSnapshot(std::nullopt, std::set<std::int64_t>{bank}, true);
        }));
    rows.push_back(MenuEntry::button(
        "From All Banks", [scenes] { scenes->saveSnapshot(std::nullopt, std::nullopt, true); }));
    if (current) {
        rows.push_back(
            MenuEntry::button(menuLiteral("Update “" + current->name + "” from the Knobs"),
                              [scenes, id = current->id] { scenes->updateSnapshot(id); }));
    }
    rows.push_back(MenuEntry::separator());
    rows.push_back(MenuEntry::button("Manage Scenes…", std::move(manageScenes)));
    return rows;
}

}  // namespace ScenesMenu

}  // namespace veldrin
