#include "Veldrin/UI/Models/Settings/SidebarModel.h"

#include <algorithm>

#include "Veldrin/UI/Models/Settings/ControlPage.h"
#include "Veldrin/UI/Models/Settings/SettingsModel.h"
#include "Veldrin/UI/Models/Settings/TargetVisibility.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

namespace {

SidebarModel::Row pageRow(std::string title, std::string icon, SettingsPage page,
                          bool isExperimental = false) {
    return {false, std::move(title), std::move(icon), isExperimental, std::move(page)};
}

SidebarModel::Row header(std::string title) {
    return {true, std::move(title), {}, false, std::nullopt};
}

}  // namespace

SidebarModel::SidebarModel(SettingsModel& model, DeviceManager* devices, KeyValueStore& defaults)
    : model_(model), devices_(devices), defaults_(defaults) {
    subscriptions_.push_back(defaults_.changed.connect([this](const std::string& key) {
        if (key == TargetVisibility::kShowInDevelopmentKey) refresh();
    }));
    if (devices_) {
        subscriptions_.push_back(devices_->changed.connect([this] { refresh(); }));
        subscriptions_.push_back(devices_->engines().changed.connect([this](const auto& engines) {
            for (ControlEngine* engine : engines) follow(*engine);
            refresh();
        }));
        for (ControlEngine* engine : *devices_->engines()) follow(*engine);
    }
    refresh();
}

// Whether a controller is offered depends on its assignments too.
void SidebarModel::follow(ControlEngine& engine) {
    if (std::find(followed_.begin(), followed_.end(), &engine) != followed_.end()) return;
    followed_.push_back(&engine);
    subscriptions_.push_back(
        engine.publishedConfig().changed.connect([this](const auto&) { refresh(); }));
}

bool SidebarModel::showsInDevelopment() const {
    return defaults_.boolValue(TargetVisibility::kShowInDevelopmentKey).value_or(false);
}

std::vector<ControlEngine*> SidebarModel::controllers(const DeviceManager& devices) {
    std::vector<ControlEngine*> listed = devices.available();
    std::erase_if(listed, [](const ControlEngine* engine) {
        return engine->layout().configKey == kPluginConfigKey;
    });
    return listed;
}

void SidebarModel::refresh() {
    std::vector<Row> rows{
        pageRow("General", "gearshape", SettingsPage::general()),
        pageRow("Appearance", "circle.lefthalf.filled", SettingsPage::appearance()),
        pageRow("Scenes", "theatermasks", SettingsPage::scenes()),
        pageRow("Permissions", "lock.shield", SettingsPage::permissions()),
        header(kControllersSection),
    };
    const std::vector<ControlEngine*> listed =
        devices_ ? controllers(*devices_) : std::vector<ControlEngine*>{};
    for (const ControlEngine* engine : listed) {
        const ControllerLayout& layout = engine->layout();
        rows.push_back(pageRow(layout.deviceName, layout.symbol(),
                               SettingsPage::controller(layout.shortName)));
    }
    rows.push_back(pageRow(kAddController, "plus.circle", SettingsPage::addController()));
    rows.push_back(header(kControlsSection));
    const std::vector<ControlPage> pages = ControlPages::shown(showsInDevelopment());
    for (ControlPage page : pages) {
        rows.push_back(pageRow(std::string(ControlPages::title(page)),
                               std::string(ControlPages::icon(page)), SettingsPage::control(page),
                               ControlPages::isExperimental(page)));
    }
    controllerCount_ = static_cast<int>(listed.size());
    controlPageCount_ = static_cast<int>(pages.size());
    rows_ = std::move(rows);
}

std::optional<std::size_t> SidebarModel::selectedRow() const {
    const SettingsPage& shown = *model_.page();
    for (std::size_t i = 0; i < rows_->size(); ++i) {
        if ((*rows_)[i].page == shown) return i;
    }
    return std::nullopt;
}

void SidebarModel::choose(std::optional<std::size_t> row) {
    if (!row || *row >= rows_->size()) return;
    if (const auto& page = (*rows_)[*row].page) model_.setPage(*page);
}

int SidebarModel::sidebarHeight(int controllerCount, int controlPageCount,
                                std::optional<int> visibleHeight) {
    // The four general pages and "Add Controller…" are the five fixed rows.
    const int rows = controllerCount + 5 + controlPageCount;
    const int wanted = rows * kRowHeight + kSectionsAndInsets + kTopBand + kBottomMargin;
    if (visibleHeight)
        return std::min(*visibleHeight - kScreenMargin, std::max(wanted, kLeastHeight));
    if (wanted <= kLeastHeight) return kLeastHeight;
    return std::min(wanted, kHeightWithoutScreen);
}

int SidebarModel::sidebarHeight(std::optional<int> visibleHeight) const {
    return sidebarHeight(controllerCount_, controlPageCount_, visibleHeight);
}

}  // namespace veldrin
