#include "Veldrin/UI/Models/Settings/SetupsModel.h"

#include <algorithm>
#include <set>
#include <utility>

#include "Veldrin/UI/Models/Common/KnobIcons.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Model/AppIdentifiers.h"
#include "VeldrinCore/Platform/Workspace.h"

namespace veldrin {

namespace {

// The applications offered whether they run or not, by the identifiers other systems give
// them; `KnobIcons::desktopFileID` finds their desktop entries here.
constexpr std::pair<const char*, const char*> kFixedApps[] = {
    {"com.ableton.live", "Ableton Live"},
    {"com.obsproject.obs-studio", "OBS"},
    {"com.uaudio.console", "UA Console"},
};

// Spaces and tabs off both ends; line breaks stay.
std::string trimmedSpacesAndTabs(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Identifiers name the same application when their desktop entries are the same.
bool sameApp(const std::string& a, const std::string& b) {
    return KnobIcons::desktopFileID(a) == KnobIcons::desktopFileID(b);
}

std::string whileRuns(const std::string& name) {
    return "While " + name + " runs";
}

}  // namespace

SetupsModel::SetupsModel(ControlEngine& engine, const Workspace* workspace)
    : engine_(engine), workspace_(workspace) {}

std::vector<SetupsModel::AppChoice> SetupsModel::fixedApps() {
    std::vector<AppChoice> apps;
    for (const auto& [id, name] : kFixedApps) apps.push_back({KnobIcons::desktopFileID(id), name});
    return apps;
}

std::vector<SetupsModel::AppChoice> SetupsModel::apps() const {
    std::vector<AppChoice> fixed = fixedApps();
    std::vector<AppChoice> running;
    if (workspace_) {
        for (const auto& app : workspace_->runningApplications()) {
            if (app.identifier.empty() || sameApp(app.identifier, AppIdentifiers::veldrin)) {
                continue;
            }
            const bool isFixed = std::any_of(fixed.begin(), fixed.end(), [&](const auto& choice) {
                return sameApp(choice.id, app.identifier);
            });
            const bool isListed =
                std::any_of(running.begin(), running.end(),
                            [&](const auto& choice) { return choice.id == app.identifier; });
            if (isFixed || isListed) continue;
            running.push_back({app.identifier, app.name.empty() ? app.identifier : app.name});
        }
    }
    // By code points after canonical composition: not localised, upper case first; equal
    // names keep the desktop's order.
    std::stable_sort(running.begin(), running.end(), [](const auto& a, const auto& b) {
        return text::canonicalForm(a.name) < text::canonicalForm(b.name);
    });
    fixed.insert(fixed.end(), running.begin(), running.end());
    return fixed;
}

std::string SetupsModel::name(const std::string& app) const {
    for (const auto& choice : apps()) {
        if (sameApp(choice.id, app)) return choice.name;
    }
    if (workspace_) {
        if (auto named = workspace_->applicationName(KnobIcons::desktopFileID(app))) {
            if (!named->empty()) return *named;
        }
    }
    return app;
}

std::string SetupsModel::banksText(const DeviceSetup& setup) const {
    if (!setup.banks) return kAllBanksTitle;
    const AppConfig& config = engine_.config();
    std::string names;
    for (int bank = 0; bank < engine_.layout().bankCount; ++bank) {
        if (!setup.banks->contains(bank)) continue;
        if (!names.empty()) names += ", ";
        names += config.bankName(bank);
    }
    return names.empty() ? std::string(kNoBanks) : names;
}

std::string SetupsModel::defaultName() const {
    const auto count = engine_.setups().setupList()->size();
    if (count == 0) return kFirstName;
    return "Setup " + std::to_string(count + 1);
}

SetupsModel::Row SetupsModel::row(const DeviceSetup& setup,
                                  const std::vector<AppChoice>& apps) const {
    Row row;
    row.id = setup.id;
    row.name = setup.name;
    row.isActive = engine_.setups().activeSetupID() == setup.id;
    row.banksText = banksText(setup);
    row.deleteTitle = "Delete \u201C" + setup.name + "\u201D";
    const Uuid id = setup.id;
    ControlEngine* engine = &engine_;

    row.banksMenu.push_back(MenuEntry::toggle(kAllBanksItem, !setup.banks, [engine, id] {
        engine->setups().setBanks(std::nullopt, id);
    }));
    row.banksMenu.push_back(MenuEntry::separator());
    const AppConfig& config = engine_.config();
    for (int bank = 0; bank < engine_.layout().bankCount; ++bank) {
        const bool covered = setup.banks && setup.banks->contains(bank);
        row.banksMenu.push_back(
            MenuEntry::toggle(menuLiteral(config.bankName(bank)), covered,
                              [engine, id, bank] { toggle(*engine, id, bank); }));
    }

    row.appText = setup.whileRunning ? whileRuns(name(*setup.whileRunning)) : kOnlyWhenChosen;
    row.appMenu.push_back(MenuEntry::toggle(kOnlyWhenChosen, !setup.whileRunning, [engine, id] {
        engine->setups().setWhileRunning(std::nullopt, id);
    }));
    row.appMenu.push_back(MenuEntry::separator());
    for (const AppChoice& app : apps) {
        const bool chosen = setup.whileRunning && sameApp(*setup.whileRunning, app.id);
        row.appMenu.push_back(MenuEntry::toggle(
            menuLiteral(whileRuns(app.name)), chosen,
            [engine, id, app = app.id] { engine->setups().setWhileRunning(app, id); }));
    }
    return row;
}

SetupsModel::Shown SetupsModel::shown() const {
    Shown shown;
    const auto& setups = *engine_.setups().setupList();
    const std::vector<AppChoice> choices = apps();
    for (const DeviceSetup& setup : setups) shown.rows.push_back(row(setup, choices));
    shown.placeholder = defaultName();
    shown.saveTitle = setups.empty() ? kSaveFirst : kSaveAnother;
    return shown;
}

std::vector<Connection> SetupsModel::observe(const std::function<void()>& handler) {
    std::vector<Connection> connections;
    const EngineSetups& setups = engine_.setups();
    connections.push_back(
        setups.setupList().changed.connect([handler](const auto&) { handler(); }));
    connections.push_back(
        setups.publishedActiveSetupID().changed.connect([handler](const auto&) { handler(); }));
    connections.push_back(
        engine_.publishedConfig().changed.connect([handler](const auto&) { handler(); }));
    return connections;
}

void SetupsModel::save() {
    std::string name = trimmedSpacesAndTabs(newName_);
    if (name.empty()) name = defaultName();
    engine_.setups().saveSetup(std::move(name));
    newName_.clear();
}

void SetupsModel::rename(const Uuid& id, const std::string& text) {
    engine_.setups().renameSetup(id, text);
}

void SetupsModel::switchTo(const Uuid& id) {
    engine_.setups().switchToSetup(id);
}

void SetupsModel::remove(const Uuid& id) {
    engine_.setups().deleteSetup(id);
}

void SetupsModel::coverAllBanks(const Uuid& id) {
    engine_.setups().setBanks(std::nullopt, id);
}

void SetupsModel::toggle(const Uuid& id, std::int64_t bank) {
    toggle(engine_, id, bank);
}

void SetupsModel::toggle(ControlEngine& engine, const Uuid& id, std::int64_t bank) {
    const DeviceSetup* found = engine.setups().setup(id);
    if (!found) return;
    std::set<std::int64_t> banks = found->banks.value_or(std::set<std::int64_t>{});
    if (!banks.erase(bank)) banks.insert(bank);
    engine.setups().setBanks(banks.empty() ? std::nullopt : EngineSetups::Banks(banks), id);
}

void SetupsModel::follow(const Uuid& id, std::optional<std::string> app) {
    engine_.setups().setWhileRunning(std::move(app), id);
}

}  // namespace veldrin
